/*
 * Keeps the key map read from the device and writes single keys, whole lists or chosen layers
 * back, changing memory only with what the device accepted and signalling each outcome.
 */
#include "helper/manager/KeyManager.h"

KeyManager::KeyManager(QObject* parent)
    : Manager(parent)
    , apiType(int(ApiType::KeyMap))
{
}

bool KeyManager::init()
{
    return helper->init(ApiRequest::read(apiType), m_list);
}

void KeyManager::setItem(const Vexo::Key& item)
{
    const bool ok = writeItem(apiType, m_list, item);
    emit itemChanged(item.number());
    emit valueChanged(ok);
}

void KeyManager::setList(const QList<Vexo::Key>& items)
{
    const bool ok = writeList(apiType, m_list, items);
    emit listChanged();
    emit valueChanged(ok);
}

void KeyManager::setLayers(const QList<int>& layers, const QList<Vexo::Key>& keys)
{
    // Each layer is a separate device write on a fresh copy of m_list, so a layer that fails keeps
    // only the keys the device took, and the later layers still run.
    for (int layer : layers) {
        QList<Vexo::Key> next = m_list;
        for (const Vexo::Key& key : keys) {
            // A key from a backup may have fewer layers than asked for.
            if (layer < 0 || layer >= key.functions().size()) {
                qInfo() << "Key" << key.number() << "has no layer" << layer;
                continue;
            }
            for (Vexo::Key& own : next) {
                if (own.number() == key.number()) {
                    own.setFunc(layer, key.functions().at(layer));
                    break;
                }
            }
        }
        // The list follows the keys the device took, not the ones it refused.
        QList<int> accepted;
        const bool ok = helper->setList(ApiRequest::write(apiType), next, &accepted);
        if (ok)
            m_list = next;
        else
            takeAccepted(m_list, next, accepted);
        emit listChanged();
        emit valueChanged(ok);
    }
}

int KeyManager::layerCount() const
{
    // Takes the layer count from the first key alone; an empty map gives 0.
    return m_list.isEmpty() ? 0 : m_list.first().functions().size();
}
