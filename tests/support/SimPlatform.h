#pragma once

// Hooks the protocol's pause and local clock to the simulated device, so no
// test waits and the hello carries a known time.

#include "protocol/J6Platform.h"
#include "simdevice/SimDevice.h"

inline void hookPlatformToSim()
{
    J6Platform::setPause(sim::pauseMs);
    J6Platform::setClock([] {
        const sim::LocalTime t = sim::localTime();
        J6Platform::LocalTime local;
        local.day = t.day;
        local.hour = t.hour;
        local.minute = t.minute;
        local.second = t.second;
        return local;
    });
}
