/*
 * Holds the session, exchange and reply code shared by the command handlers. Each exchange seals
 * the checksum, drains stale input, writes all 64 bytes and does one timed read into the input
 * report. Replies start as status 0, and fail() turns them into status -1 with a message. Requests
 * are read through accessors that return null values or defaults rather than throwing.
 */
#include "protocol/J6Protocols.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Bounds the drain: a device streaming reports must not hold the caller.
constexpr int MaxDrainedReports = 32;

// Returned by reference from member() and element(), so a missing key or index still yields a
// reference that outlives the call.
const Json::Value &nullValue()
{
    static const Json::Value v;
    return v;
}

const Json::Value &emptyArray()
{
    static const Json::Value v(Json::arrayValue);
    return v;
}

} // namespace

namespace J6Protocols {

// The old handle is released only after the new path opens, so a failed open leaves the previous
// session as it was.
std::string open(J6DeviceContext &ctx, const std::string &path, int session)
{
    hid_device *handle = hid_open_path(path.c_str());
    if (!handle)
        return failure(J6Message::DeviceNotFound);
    ctx.releaseHandle(); // a handle held from before would leak
    ctx.device = handle;
    hid_set_nonblocking(handle, 1);
    ctx.open = true;
    ctx.singlePasswordOnly = false;
    Json::Value reply = startReply();
    reply["session"] = session;
    return replyText(reply);
}

std::string close(J6DeviceContext &ctx)
{
    ctx.releaseHandle();
    ctx.open = false;
    return replyText(startReply());
}

int ping(J6DeviceContext &ctx)
{
    // A ping is a Hello with an empty payload, read with the 1000 ms ping time-out; silence closes
    // the session.
    beginReport(ctx, J6Report::Hello, 0);
    if (exchange(ctx, J6Report::Timeout::Ping))
        return 0;
    ctx.releaseHandle();
    ctx.open = false;
    return -1;
}

bool stillAnswers(J6DeviceContext &ctx)
{
    return ping(ctx) == 0;
}

void beginReport(J6DeviceContext &ctx, std::uint8_t command, int length)
{
    ctx.output[0] = J6Report::ReportId;
    ctx.output[1] = command;
    // Clamped: 70 is stored as 60 and -1 as 0, so seal() never writes past byte 63.
    ctx.output[2] = static_cast<std::uint8_t>(J6Report::clampLength(length));
}

void drainInput(J6DeviceContext &ctx)
{
    if (!ctx.device)
        return;
    // A separate buffer, so draining leaves ctx.input holding the last answer.
    unsigned char stale[J6Report::Size];
    for (int i = 0; i < MaxDrainedReports; ++i)
        if (hid_read_timeout(ctx.device, stale, sizeof stale, 0) <= 0)
            break;
}

void writeReport(J6DeviceContext &ctx)
{
    if (!ctx.device)
        return;
    drainInput(ctx);
    // A failed write shows as a missing answer.
    hid_write(ctx.device, ctx.output.data(), ctx.output.size());
}

bool readReport(J6DeviceContext &ctx, int timeoutMs)
{
    if (!ctx.device)
        return false;
    return hid_read_timeout(ctx.device, ctx.input.data(), ctx.input.size(), timeoutMs) > 0;
}

bool exchange(J6DeviceContext &ctx, int timeoutMs)
{
    // Sealing comes first because byte 2 places the checksum: N = 2 puts it at byte 5.
    J6Report::seal(ctx.output.data());
    writeReport(ctx);
    return readReport(ctx, timeoutMs);
}

bool exchange(J6DeviceContext &ctx)
{
    // A Hello with N = 4 waits 2000 ms, one with N = 0 waits 1000 ms, and unlisted commands wait
    // 1000 ms.
    return exchange(ctx, J6Report::timeoutFor(ctx.output[1], ctx.output[2]));
}

std::string inputText(const J6DeviceContext &ctx, int from, int end)
{
    // from = 5 with end = 200 reads bytes 5 .. 63 at most; a zero byte ends the text earlier, and
    // a negative from starts at 0.
    const int limit = std::min(end, static_cast<int>(J6Report::Size));
    std::string text;
    for (int i = std::max(from, 0); i < limit; ++i) {
        const auto c = ctx.input[static_cast<std::size_t>(i)];
        if (c == 0)
            break;
        text += static_cast<char>(c);
    }
    return text;
}

Json::Value startReply()
{
    Json::Value reply(Json::objectValue);
    reply["status"] = 0;
    return reply;
}

void fail(Json::Value &reply, const char *message)
{
    reply["status"] = -1;
    reply["message"] = message;
}

std::string failure(const char *message)
{
    Json::Value reply(Json::objectValue);
    fail(reply, message);
    return replyText(reply);
}

std::string replyText(const Json::Value &reply)
{
    // Never destroyed: sessions are still closed by singletons at exit.
    static const Json::StreamWriterBuilder* const builder = [] {
        auto* b = new Json::StreamWriterBuilder;
        (*b)["indentation"] = "";
        return b;
    }();
    return Json::writeString(*builder, reply);
}

Method methodOf(const Json::Value &request)
{
    std::string method;
    if (!textOf(member(request, "method"), method))
        return Method::Other;
    if (method == "read")
        return Method::Read;
    if (method == "write")
        return Method::Write;
    return Method::Other;
}

const Json::Value &member(const Json::Value &value, const char *key)
{
    if (!value.isObject())
        return nullValue();
    const Json::Value *found = value.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : nullValue();
}

const Json::Value &element(const Json::Value &value, Json::ArrayIndex index)
{
    if (!value.isArray() || index >= value.size())
        return nullValue();
    return value[index];
}

// 42 gives 42; 3.9 gives 3 and -3.9 gives -3; 1e12, or an unsigned value above the int range,
// gives INT_MAX; an int64 below INT_MIN gives INT_MIN; NaN, strings, booleans and null give def.
int intOf(const Json::Value &value, int def)
{
    if (value.isInt())
        return value.asInt();
    if (value.isUInt64() || value.isUInt())
        return std::numeric_limits<int>::max();
    if (value.isInt64())
        return value.asInt64() < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (value.isDouble()) {
        const double d = value.asDouble();
        if (std::isnan(d))
            return def;
        if (d >= static_cast<double>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (d <= static_cast<double>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return static_cast<int>(d);
    }
    return def;
}

bool textOf(const Json::Value &value, std::string &text)
{
    if (!value.isString())
        return false;
    text = value.asString();
    return true;
}

const Json::Value &dataOf(const Json::Value &request)
{
    const Json::Value &data = member(request, "data");
    return data.isArray() ? data : emptyArray();
}

IndexedReadResult indexedRead(J6DeviceContext &ctx, Json::Value &reply, std::uint8_t command,
                              int timeoutMs, const ItemReader &item)
{
    IndexedReadResult result;
    // Answers at indices 0, 1 and 2 with silence at 3 give items 3, endIndex 3 and lost set, with
    // a status -1 reply and no data.
    for (int index = 0; index <= 255; ++index) {
        beginReport(ctx, command, 2);
        ctx.output[3] = 0;
        ctx.output[4] = static_cast<std::uint8_t>(index);
        result.endIndex = index;
        if (!exchange(ctx, timeoutMs)) {
            result.end = IndexedReadResult::NoAnswer;
            // A list cut short must not pass for the whole list.
            if (index > 0 || !stillAnswers(ctx)) {
                result.lost = true;
                reply.removeMember("data");
                fail(reply, J6Message::ResponseTimeout);
            }
            return result;
        }
        // A non-zero status ends the list without error: the reply keeps status 0 and the items
        // already appended.
        if (ctx.status() != 0) {
            result.end = IndexedReadResult::Refused;
            return result;
        }
        reply["data"].append(item(ctx));
        ++result.items;
    }
    // The index byte has no room for more; a device that never ends its list
    // must not hold the caller forever.
    result.endIndex = 256;
    result.end = IndexedReadResult::LastIndex;
    return result;
}

bool writeItems(J6DeviceContext &ctx, const Json::Value &request, Json::Value &reply, int timeoutMs,
                const ItemFiller &fill, const ItemReader &echo)
{
    // Unlike indexedRead, a missing answer only skips its item and leaves the status at 0; only a
    // refusal or Fill::Stop ends the loop early.
    for (const Json::Value &item : dataOf(request)) {
        switch (fill(ctx, item, reply)) {
        case Fill::Skip:
            continue;
        case Fill::Stop:
            return false;
        case Fill::Send:
            break;
        }
        if (!exchange(ctx, timeoutMs))
            continue;
        if (ctx.status() != 0) {
            fail(reply, J6Message::FunctionNotSupported);
            return false;
        }
        reply["data"].append(echo(ctx));
    }
    return true;
}

} // namespace J6Protocols
