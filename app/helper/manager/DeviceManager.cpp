/*
 * Singleton that fills a device list for the chooser through the J6Helper search, hands the chosen
 * DeviceMeta to VexoDevice, and forwards VexoDevice's deviceChanged as its own.
 */
#include "helper/manager/DeviceManager.h"

#include "helper/manager/VexoDevice.h"

namespace {
bool instanceGone = false;
const int OwnVendor = 0x8089;
}

DeviceManager* DeviceManager::instance()
{
    // Set by the destructor, so calls made during static destruction get null instead of a
    // destroyed object.
    if (instanceGone)
        return nullptr;
    static DeviceManager manager;
    return &manager;
}

DeviceManager::DeviceManager()
    : helper(Vexo::J6Helper::instance())
    , m_device(VexoDevice::instance())
{
    connect(m_device, &VexoDevice::deviceChanged, this, &DeviceManager::deviceChanged);
}

DeviceManager::~DeviceManager()
{
    instanceGone = true;
}

bool DeviceManager::search(int scope)
{
    m_devices.clear();
    int vendor = 0;
    if (scope == 0)
        vendor = 0;
    else if (scope == 1)
        vendor = OwnVendor;
    else
        return false;
    return helper->search(m_devices, vendor, 0);
}

void DeviceManager::select(const Vexo::DeviceMeta& meta)
{
    m_device->setDeviceMeta(meta);
}

void DeviceManager::clear()
{
    m_device->setDeviceMeta(Vexo::DeviceMeta());
}
