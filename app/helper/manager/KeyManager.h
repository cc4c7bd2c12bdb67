#pragma once

#include "helper/manager/Manager.h"

// The key map: every key with its place and one function per layer.
class KeyManager : public Manager
{
    Q_OBJECT
public:
    explicit KeyManager(QObject* parent = nullptr);

    bool init();
    void setItem(const Vexo::Key& item);
    void setList(const QList<Vexo::Key>& items);
    QList<Vexo::Key>& list() { return m_list; }

    // Copies the given layers of keys into the key map, writing once per layer.
    void setLayers(const QList<int>& layers, const QList<Vexo::Key>& keys);
    int layerCount() const;

signals:
    void itemChanged(int id);
    void listChanged();

private:
    int apiType;
    QList<Vexo::Key> m_list;
};
