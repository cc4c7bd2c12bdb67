#pragma once

#include <QObject>

#include "helper/vexo/J6Helper.h"
#include "helper/vexo/VexoData.h"

class VexoDevice;

// Device search for the chooser, and the choice handed to VexoDevice.
class DeviceManager : public QObject
{
    Q_OBJECT
public:
    // Null once the instance was destroyed at exit.
    static DeviceManager* instance();
    ~DeviceManager() override;

    // scope 0: every vendor; 1: vendor 0x8089 only.
    bool search(int scope);
    QList<Vexo::DeviceMeta>& devices() { return m_devices; }
    void select(const Vexo::DeviceMeta& meta);
    void clear();
    VexoDevice* device() const { return m_device; }

signals:
    void deviceChanged();

private:
    DeviceManager();

    Vexo::J6Helper* helper;
    VexoDevice* m_device;
    QList<Vexo::DeviceMeta> m_devices;
};
