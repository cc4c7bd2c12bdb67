#pragma once
// The device pages' set-up: the simulated device read as the main window
// reads it before it builds the pages.

#include <QList>

#include "ViewTestUtil.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/VexoDevice.h"

namespace pagetest {

// Connects the first device on the bus and reads everything it offers.
inline bool connectFirstDevice()
{
    DeviceManager* manager = DeviceManager::instance();
    if (!manager->search(0) || manager->devices().isEmpty())
        return false;
    manager->select(manager->devices().first());
    VexoDevice* device = manager->device();
    if (!device->connect())
        return false;
    DocHelper::instance()->init(device->meta().pid());
    return device->init();
}

// A fresh bus with one full device, connected and read. `edit` changes the
// device's stored state before the read.
template <typename Edit>
sim::Device& openDevice(sim::Profile profile, int numberStep, Edit edit)
{
    viewtest::resetBus();
    sim::Device& dev = sim::addFullDevice(profile, numberStep);
    sim::State state = dev.working();
    edit(state);
    dev.setState(state);
    connectFirstDevice();
    dev.clearRecords();
    return dev;
}

inline sim::Device& openDevice(sim::Profile profile = sim::Profile(), int numberStep = 1)
{
    return openDevice(profile, numberStep, [](sim::State&) {});
}

// Closes the session before the next test resets the bus under it.
inline void closeDevice()
{
    viewtest::dropPendingAnswers();
    if (!VexoDevice::instance()->meta().isNull())
        Vexo::J6Helper::instance()->close();
    DeviceManager::instance()->clear();
}

inline QList<int> ints(const sim::Bytes& bytes)
{
    QList<int> out;
    for (uint8_t b : bytes)
        out.append(b);
    return out;
}

} // namespace pagetest
