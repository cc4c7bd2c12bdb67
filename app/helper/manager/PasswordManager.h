/*
 * Declares the password manager: init reads the list from the device, setItem and setList write
 * it, and list gives direct access.
 */
#pragma once

#include "helper/manager/Manager.h"

// The one-key password texts of the device.
class PasswordManager : public Manager
{
    Q_OBJECT
public:
    explicit PasswordManager(QObject* parent = nullptr);

    bool init();
    void setItem(const Vexo::Password& item);
    void setList(const QList<Vexo::Password>& items);
    QList<Vexo::Password>& list() { return m_list; }

private:
    int apiType;
    QList<Vexo::Password> m_list;
};
