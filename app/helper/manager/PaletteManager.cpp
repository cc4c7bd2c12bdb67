/*
 * Holds the palettes read from the device; single and list writes go through the Manager helpers,
 * which change memory only with what the device accepted.
 */
#include "helper/manager/PaletteManager.h"

PaletteManager::PaletteManager(QObject* parent)
    : Manager(parent)
    , apiType(int(ApiType::Palette))
{
}

bool PaletteManager::init()
{
    return helper->init(ApiRequest::read(apiType), m_list);
}

void PaletteManager::setItem(const Vexo::Palette& item)
{
    emit valueChanged(writeItem(apiType, m_list, item));
}

void PaletteManager::setList(const QList<Vexo::Palette>& items)
{
    emit valueChanged(writeList(apiType, m_list, items));
}
