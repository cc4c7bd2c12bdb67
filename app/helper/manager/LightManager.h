#pragma once

#include "helper/manager/Manager.h"

// The lights of the device and their effects.
class LightManager : public Manager
{
    Q_OBJECT
public:
    explicit LightManager(QObject* parent = nullptr);

    bool init();
    void setItem(const Vexo::Light& item);
    void setList(const QList<Vexo::Light>& items);
    QList<Vexo::Light>& list() { return m_list; }

private:
    int apiType;
    QList<Vexo::Light> m_list;
};
