/*
 * Declares the manager of the touch list. list() hands out the cached list itself, so edits made
 * through it reach no device.
 */
#pragma once

#include "helper/manager/Manager.h"

// The sensitivity of each touch key.
class TouchManager : public Manager
{
    Q_OBJECT
public:
    explicit TouchManager(QObject* parent = nullptr);

    bool init();
    void setItem(const Vexo::Touch& item);
    void setList(const QList<Vexo::Touch>& items);
    QList<Vexo::Touch>& list() { return m_list; }

private:
    int apiType;
    QList<Vexo::Touch> m_list;
};
