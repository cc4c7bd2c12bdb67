/*
 * Holds the password texts read from the device; writes of one or all pass through the Manager
 * helpers, and valueChanged reports each result.
 */
#include "helper/manager/PasswordManager.h"

PasswordManager::PasswordManager(QObject* parent)
    : Manager(parent)
    , apiType(int(ApiType::OkPwd))
{
}

bool PasswordManager::init()
{
    return helper->init(ApiRequest::read(apiType), m_list);
}

void PasswordManager::setItem(const Vexo::Password& item)
{
    emit valueChanged(writeItem(apiType, m_list, item));
}

void PasswordManager::setList(const QList<Vexo::Password>& items)
{
    emit valueChanged(writeList(apiType, m_list, items));
}
