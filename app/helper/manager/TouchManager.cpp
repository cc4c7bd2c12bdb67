/*
 * Reads the touch list through the helper and writes single items or whole lists, reporting each
 * write's result by valueChanged.
 */
#include "helper/manager/TouchManager.h"

TouchManager::TouchManager(QObject* parent)
    : Manager(parent)
    , apiType(int(ApiType::Touch))
{
}

bool TouchManager::init()
{
    return helper->init(ApiRequest::read(apiType), m_list);
}

void TouchManager::setItem(const Vexo::Touch& item)
{
    emit valueChanged(writeItem(apiType, m_list, item));
}

void TouchManager::setList(const QList<Vexo::Touch>& items)
{
    emit valueChanged(writeList(apiType, m_list, items));
}
