#pragma once
// Internal to the simulated device: the firmware's answers and its link to the bus.
#include "SimDevice.h"

#include <cstddef>

namespace sim {

class Firmware {
public:
    // A report written on interface `iface` of d: check it, answer it, apply faults.
    static void receive(Device& d, int iface, const uint8_t* data, size_t length);
    static void maybeUnplugBeforeWrite(Device& d);
    static void releaseLate(Device& d);
    static int generation(const Device& d) { return d.generation_; }
    static std::vector<Record>& records(Device& d) { return d.records_; }
    static void deliver(Device& d, int iface, const Bytes& answer);
    static void deliverToConfig(Device& d, const Bytes& answer);

private:
    struct Context;
    static Bytes answer(Device& d, const uint8_t* r, Context& c);
};

}  // namespace sim
