#pragma once

#include <cstddef>
#include <cstdint>

// The 64-byte report the devices speak, both directions:
//   byte 0 report id (0x02 on output, not checked on input)
//   byte 1 command on output, status on input
//   byte 2 payload length N (at most 60)
//   bytes 3 .. 2+N payload
//   byte 3+N additive checksum of bytes 0 .. 2+N (never checked on input)
namespace J6Report {

constexpr std::size_t Size = 64;
constexpr std::uint8_t ReportId = 0x02;
constexpr int MaxPayload = 60;
constexpr int PayloadOffset = 3;

// Command codes of the output report.
enum Command : std::uint8_t {
    Hello = 0x00, // hello during enumeration (4-byte payload) and ping (empty payload)
    BootInfo = 0x01,
    Save = 0x04,
    Buttons = 0x06,
    DevName = 0x08,
    SinglePassword = 0x09,
    Touch = 0x0A,
    OkPassword = 0x0B,
    Strings = 0x0C,
    Light = 0x10,
    Palette = 0x11,
    KeyInfo = 0x16,
    ScriptImage = 0xF0,
    ScriptSlots = 0xF1,
    Lock = 0xF8,
    Unlock = 0xF9,
    OptionBytes = 0xFC,
};

// Read time-outs in milliseconds.
namespace Timeout {
constexpr int Ping = 1000;
constexpr int Hello = 2000;
constexpr int BootInfo = 5;
constexpr int Save = 2000;
constexpr int ScriptSlots = 2000;
constexpr int ScriptImage = 1000;
constexpr int Default = 1000;
}

// Time-out of an exchange by its command byte; the hello and the ping share
// command 0 and differ by payload length.
constexpr int timeoutFor(std::uint8_t command, int payloadLength)
{
    switch (command) {
    case Hello: return payloadLength > 0 ? Timeout::Hello : Timeout::Ping;
    case BootInfo: return Timeout::BootInfo;
    case Save: return Timeout::Save;
    case ScriptSlots: return Timeout::ScriptSlots;
    case ScriptImage: return Timeout::ScriptImage;
    default: return Timeout::Default;
    }
}

// A length byte from the wire sizes nothing beyond what a report holds.
constexpr int clampLength(int n)
{
    return n < 0 ? 0 : (n > MaxPayload ? MaxPayload : n);
}

// Low 8 bits of the sum of bytes 0 .. 2+N.
inline std::uint8_t checksum(const std::uint8_t *report, int payloadLength)
{
    const int end = PayloadOffset + clampLength(payloadLength);
    unsigned sum = 0;
    for (int i = 0; i < end; ++i)
        sum += report[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

// Stores the checksum after the payload named by byte 2.
inline void seal(std::uint8_t *report)
{
    const int n = clampLength(report[2]);
    report[PayloadOffset + n] = checksum(report, n);
}

} // namespace J6Report
