#pragma once
// Pieces shared by the command handlers beyond the handler skeleton.

#include "protocol/J6Protocols.h"

#include <cstdint>
#include <string>

namespace J6Protocols {
namespace support {

inline std::uint8_t *outputOf(J6DeviceContext &ctx)
{
    return ctx.output.data();
}

inline const std::uint8_t *inputOf(const J6DeviceContext &ctx)
{
    return ctx.input.data();
}

// A JSON number into a report byte keeps its low 8 bits.
inline std::uint8_t byteOf(const Json::Value &v)
{
    return static_cast<std::uint8_t>(intOf(v) & 0xFF);
}

// The low byte of "cmd_code", the command byte of the generic and GBK
// string commands.
inline std::uint8_t commandOf(const Json::Value &request)
{
    return byteOf(member(request, "cmd_code"));
}

// An integer, strictly: no text, no fraction, no out-of-range number.
inline bool strictInt(const Json::Value &v, long long &out)
{
    if (!v.isInt64())
        return false;
    out = v.asInt64();
    return true;
}

// Cuts a UTF-8 text to at most maxBytes without splitting a character.
inline std::string cutUtf8(const std::string &text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

enum class Answer { Accepted, Missing, Refused };

// Judges the answer to one item of a write. A refusal ends the write; an
// item left unanswered does not stop the others but fails the reply, so a
// write the device never took is not reported as done.
inline Answer judgeItem(bool answered, const J6DeviceContext &ctx, Json::Value &reply)
{
    if (!answered) {
        fail(reply, J6Message::ResponseTimeout);
        return Answer::Missing;
    }
    if (ctx.status() != 0) {
        fail(reply, J6Message::FunctionNotSupported);
        return Answer::Refused;
    }
    return Answer::Accepted;
}

} // namespace support
} // namespace J6Protocols
