#pragma once

#include "protocol/J6Report.h"

#include <hidapi/hidapi.h>

#include <array>
#include <cstdint>

// One entry of a session's image of the script steps.
struct J6Step {
    std::uint8_t opcode = 0;
    std::uint16_t values[5] = {0, 0, 0, 0, 0};
};

// One device session: the handle, both reports and the script state that
// later commands rely on. Not copyable: it owns the handle.
class J6DeviceContext
{
public:
    static constexpr int StepCacheSize = 6144;
    static constexpr int ImageSize = 8192;

    J6DeviceContext();
    ~J6DeviceContext();
    J6DeviceContext(const J6DeviceContext &) = delete;
    J6DeviceContext &operator=(const J6DeviceContext &) = delete;

    bool isOpen() const { return open; }
    int scriptCapacity() const { return capacity; }
    // Byte length of a step by its opcode, opcode byte included; 0 outside 0 .. 255.
    int stepLength(int opcode) const;

    // Closes the handle if one is held (the open flag is left alone); safe to
    // call again.
    void releaseHandle();

    // Input report accessors; the length is clamped to what a report holds.
    std::uint8_t status() const { return input[1]; }
    int inputLength() const { return J6Report::clampLength(input[2]); }
    // End (exclusive) of the input payload: 3 + clamped N.
    int inputPayloadEnd() const { return J6Report::PayloadOffset + inputLength(); }

    bool open = false;
    hid_device *device = nullptr;
    std::array<std::uint8_t, J6Report::Size> input{};
    std::array<std::uint8_t, J6Report::Size> output{};
    std::array<J6Step, StepCacheSize> stepCache{};
    std::array<std::uint8_t, 256> stepLengths{};
    int byteCount = 0;
    int capacity = 0;
    // End of the bytes the selected slot may still hold from an earlier
    // script: a shorter write clears up to here.
    int imageEnd = 0;
    // Bytes from the start of the last image write that the device took: a
    // write cut off after its first chunk has changed the slot all the same.
    int imageTaken = 0;
    // The password read found only the single password of older devices:
    // writes of this session then use that command, and only then.
    bool singlePasswordOnly = false;

private:
    void fillStepLengths();
};
