/*
 * Holds the light records read from the device and writes one or all of them back through the
 * Manager helpers, reporting each result in valueChanged.
 */
#include "helper/manager/LightManager.h"

LightManager::LightManager(QObject* parent)
    : Manager(parent)
    , apiType(int(ApiType::Light))
{
}

bool LightManager::init()
{
    return helper->init(ApiRequest::read(apiType), m_list);
}

void LightManager::setItem(const Vexo::Light& item)
{
    emit valueChanged(writeItem(apiType, m_list, item));
}

void LightManager::setList(const QList<Vexo::Light>& items)
{
    emit valueChanged(writeList(apiType, m_list, items));
}
