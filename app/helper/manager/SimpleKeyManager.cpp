/*
 * Reads and writes the device's button list through the shared helper, and reports each write's
 * result by valueChanged, which the device takes as an unsaved change or logs as a failure.
 */
#include "helper/manager/SimpleKeyManager.h"

SimpleKeyManager::SimpleKeyManager(QObject* parent)
    : Manager(parent)
    , apiType(int(ApiType::Buttons))
{
}

bool SimpleKeyManager::init()
{
    return helper->init(ApiRequest::read(apiType), m_list);
}

void SimpleKeyManager::setItem(const Vexo::SimpleKey& item)
{
    emit valueChanged(writeItem(apiType, m_list, item));
}

void SimpleKeyManager::setList(const QList<Vexo::SimpleKey>& items)
{
    emit valueChanged(writeList(apiType, m_list, items));
}
