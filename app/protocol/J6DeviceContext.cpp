/*
 * Builds and tears down one device session. The constructor fills the opcode-to-length table read
 * by stepLength, and the destructor closes any held handle.
 */
#include "protocol/J6DeviceContext.h"

J6DeviceContext::J6DeviceContext()
{
    fillStepLengths();
}

J6DeviceContext::~J6DeviceContext()
{
    releaseHandle();
    open = false;
}

int J6DeviceContext::stepLength(int opcode) const
{
    // Guards the 256-entry table; -1 or 256 gives 0 rather than an out-of-range read.
    if (opcode < 0 || opcode > 255)
        return 0;
    return stepLengths[static_cast<std::size_t>(opcode)];
}

void J6DeviceContext::releaseHandle()
{
    if (device) {
        hid_close(device);
        device = nullptr;
    }
}

// Step byte length per opcode; every opcode not listed is one byte long.
void J6DeviceContext::fillStepLengths()
{
    // Every opcode starts at length 1, and the ranges below then overwrite their own entries.
    stepLengths.fill(1);
    struct Range {
        int first;
        int last;
        std::uint8_t length;
    };
    // The ranges are inclusive and do not overlap. stepLength(20) is 2 from {16, 31, 2}, and
    // stepLength(13) stays 1.
    static const Range ranges[] = {
        {2, 2, 3},     {3, 12, 2},    {16, 31, 2},   {33, 34, 3},   {35, 37, 5},
        {38, 38, 3},   {44, 47, 2},   {72, 73, 2},   {74, 76, 3},   {77, 77, 4},
        {78, 79, 3},   {80, 82, 4},   {83, 83, 5},   {84, 84, 3},   {86, 87, 3},
        {88, 95, 2},   {98, 103, 3},  {104, 105, 2}, {106, 106, 3}, {108, 109, 2},
        {110, 111, 3}, {224, 224, 2}, {225, 225, 4}, {246, 247, 2},
    };
    for (const Range &r : ranges)
        for (int op = r.first; op <= r.last; ++op)
            stepLengths[static_cast<std::size_t>(op)] = r.length;
}
