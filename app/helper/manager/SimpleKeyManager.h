#pragma once

#include "helper/manager/Manager.h"

// The simple keys of devices without a key map.
class SimpleKeyManager : public Manager
{
    Q_OBJECT
public:
    explicit SimpleKeyManager(QObject* parent = nullptr);

    bool init();
    void setItem(const Vexo::SimpleKey& item);
    void setList(const QList<Vexo::SimpleKey>& items);
    QList<Vexo::SimpleKey>& list() { return m_list; }

private:
    int apiType;
    QList<Vexo::SimpleKey> m_list;
};
