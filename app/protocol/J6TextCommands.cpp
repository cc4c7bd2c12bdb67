/*
 * Serves the JSON requests for the device name, the OK passwords, the GBK strings and the keyboard
 * lock by turning each into HID report exchanges and building the JSON reply. Each public handler
 * takes the method from the request, fills ctx.output through beginReport, calls exchange, then
 * checks ctx.status() and parses ctx.input with the item helpers at the top. The read in okPwd
 * sets ctx.singlePasswordOnly, and later okPwd writes choose their report by it, so writes follow
 * what the last read found. Texts cross the wire as little-endian UTF-16 for the name, GBK for
 * strings and UTF-8 bytes for passwords.
 */
#include "protocol/J6CommandSupport.h"
#include "protocol/J6Protocols.h"
#include "protocol/TextConverter.h"

#include <algorithm>
#include <vector>

using namespace J6Protocols::support;

namespace J6Protocols {

namespace {

// Limits handed to cutUtf8 for the password texts; the report lengths below are built from the
// size of the cut text.
constexpr std::size_t PasswordBytes = 57;
constexpr std::size_t SinglePasswordBytes = 58;
constexpr std::size_t LockBytes = 58;
// The name report carries at most 15 UTF-16 units, two bytes each from output[4].
constexpr std::size_t NameUnits = 15;
// A string report holds 28 two-byte units from offset 6, which is 56 bytes.
constexpr int GbkUnits = 28;

// The first value of an item, when it is a text.
bool itemText(const Json::Value &item, std::string &text)
{
    return textOf(element(member(item, "values"), 0), text);
}

// The reply item shape: code and number from the device, and the text as the only entry of
// "values"; code is 0 unless the device gives one.
Json::Value textItem(int number, const std::string &text, int code = 0)
{
    Json::Value item(Json::objectValue);
    item["code"] = code;
    item["number"] = number;
    item["values"].append(text);
    return item;
}

// Every item of a text write carries its text, checked before anything
// reaches the device.
bool allTexts(const Json::Value &items)
{
    // A write with no items at all is rejected too, not treated as a no-op.
    if (items.empty())
        return false;
    std::string ignored;
    for (const Json::Value &item : items)
        if (!itemText(item, ignored))
            return false;
    return true;
}

// Little-endian UTF-16 from input[3] up to the payload end or the first zero unit; for example the
// bytes 0x41 0x00 give "A".
std::string nameOf(const J6DeviceContext &ctx)
{
    std::u16string wide;
    for (int i = 3; i + 1 < ctx.inputPayloadEnd(); i += 2) {
        const auto unit = static_cast<char16_t>(ctx.input[i] | (ctx.input[i + 1] << 8));
        if (unit == 0)
            break;
        wide.push_back(unit);
    }
    return wideToUtf8(wide);
}

// The password number is input[4] and the text runs from input[5]; sanitizeUtf8 turns bytes that
// are not UTF-8 into U+FFFD so they can go into JSON.
Json::Value passwordItem(const J6DeviceContext &ctx)
{
    return textItem(ctx.input[4], sanitizeUtf8(inputText(ctx, 5, ctx.inputPayloadEnd())));
}

// Older devices have no password number, so the text starts at input[3] and the item is numbered
// 0.
Json::Value singlePasswordItem(const J6DeviceContext &ctx)
{
    return textItem(0, sanitizeUtf8(inputText(ctx, 3, ctx.inputPayloadEnd())));
}

// Places the text and its zero byte at `from` in the output report.
void putText(J6DeviceContext &ctx, int from, const std::string &bytes)
{
    // Assumes the output report has room for from + bytes.size() + 1 bytes.
    std::copy(bytes.begin(), bytes.end(), ctx.output.begin() + from);
    ctx.output[static_cast<std::size_t>(from) + bytes.size()] = 0;
}

// The single password of older devices.
void singlePasswordWrite(J6DeviceContext &ctx, const std::string &text, Json::Value &reply)
{
    const std::string bytes = cutUtf8(text, SinglePasswordBytes);
    // The length matches what follows: the byte at 3, the text and its closing zero.
    beginReport(ctx, J6Report::SinglePassword, static_cast<int>(bytes.size()) + 2);
    ctx.output[3] = 1;
    putText(ctx, 4, bytes);
    if (exchange(ctx, J6Report::Timeout::Default) && ctx.status() == 0)
        reply["data"].append(singlePasswordItem(ctx));
    else
        fail(reply, J6Message::FunctionNotSupported);
}

// Reverses gbkPack: each unit's second byte (odd offset) is the lead byte and its first byte the
// trail, which is 0 for a one-byte character.
std::string gbkDecode(const J6DeviceContext &ctx)
{
    std::string bytes;
    for (int u = 0; u < GbkUnits; ++u) {
        const std::uint8_t first = ctx.input[static_cast<std::size_t>(6 + 2 * u)];
        const std::uint8_t second = ctx.input[static_cast<std::size_t>(7 + 2 * u)];
        // A zero lead byte ends the string, so fewer than 28 units can be read.
        if (second == 0)
            break;
        bytes.push_back(static_cast<char>(second));
        if (first != 0)
            bytes.push_back(static_cast<char>(first));
    }
    return bytes;
}

// Packs GBK bytes into the 28 units of a string report, one character per
// unit; what does not fit is not sent.
void gbkPack(const std::string &gbk, std::uint8_t *units)
{
    // Clears all 56 bytes first, so unused units read back as the end of the string.
    std::fill(units, units + 2 * GbkUnits, 0);
    std::size_t i = 0;
    for (int u = 0; u < GbkUnits && i < gbk.size(); ++u) {
        const auto lead = static_cast<std::uint8_t>(gbk[i]);
        units[2 * u + 1] = lead;
        // A lead byte of 0x80 or more starts a two-byte GBK character: the GBK bytes 0xC4 0xE3
        // give units[1] = 0xC4, units[0] = 0xE3, while "A" gives units[1] = 0x41, units[0] = 0. A
        // lead byte left alone at the end is sent without its trail.
        if (lead >= 0x80 && i + 1 < gbk.size()) {
            units[2 * u] = static_cast<std::uint8_t>(gbk[i + 1]);
            i += 2;
        } else {
            i += 1;
        }
    }
}

// Lock and unlock share their report. Their texts never reach the log or a
// reply.
bool lockExchange(J6DeviceContext &ctx, std::uint8_t command, const std::string &text)
{
    const std::string bytes = cutUtf8(text, LockBytes);
    // Zeroing the whole report leaves no bytes from an earlier exchange behind the text.
    ctx.output.fill(0);
    beginReport(ctx, command, static_cast<int>(bytes.size()) + 2);
    ctx.output[3] = 1;
    putText(ctx, 4, bytes);
    return exchange(ctx, J6Report::Timeout::Default);
}

// The lock password is never read from the device: a read answers one item with an empty text
// without any exchange.
std::string lockRead()
{
    Json::Value reply = startReply();
    reply["data"].append(textItem(0, std::string()));
    return replyText(reply);
}

} // namespace

std::string devName(J6DeviceContext &ctx, const Json::Value &request)
{
    Json::Value reply = startReply();
    const Method method = methodOf(request);
    if (method == Method::Read) {
        beginReport(ctx, J6Report::DevName, 1);
        ctx.output[3] = 0;
        // A lost answer is still a success with no data when stillAnswers says the device is
        // there; otherwise it is a timeout.
        if (!exchange(ctx, J6Report::Timeout::Default))
            return stillAnswers(ctx) ? replyText(reply) : failure(J6Message::ResponseTimeout);
        if (ctx.status() != 0)
            return failure(J6Message::FunctionNotSupported);
        reply["data"].append(textItem(0, nameOf(ctx)));
        return replyText(reply);
    }
    std::string name;
    if (method != Method::Write || !itemText(element(dataOf(request), 0), name))
        return failure(J6Message::UnknownMethodOrFormat);

    std::u16string wide = utf8ToWide(name);
    // Example: with 16 units and the 15th a high surrogate of an emoji, only 14 units are sent.
    if (wide.size() > NameUnits) {
        wide.resize(NameUnits);
        // Half a surrogate pair is no character.
        if (wide.back() >= 0xD800 && wide.back() <= 0xDBFF)
            wide.pop_back();
    }
    // The zeroed report ends the name with a zero unit whenever fewer than 15 units are written.
    ctx.output.fill(0);
    beginReport(ctx, J6Report::DevName, 32);
    ctx.output[3] = 1;
    for (std::size_t u = 0; u < wide.size(); ++u) {
        ctx.output[4 + 2 * u] = static_cast<std::uint8_t>(wide[u] & 0xFF);
        ctx.output[5 + 2 * u] = static_cast<std::uint8_t>(wide[u] >> 8);
    }
    if (!exchange(ctx, J6Report::Timeout::Default))
        return failure(J6Message::ResponseTimeout);
    if (ctx.status() != 0)
        return failure(J6Message::FunctionNotSupported);
    // The reply carries the name as the device returns it after the write, not the request's text.
    reply["data"].append(textItem(0, nameOf(ctx)));
    return replyText(reply);
}

std::string okPwd(J6DeviceContext &ctx, const Json::Value &request)
{
    Json::Value reply = startReply();
    const Method method = methodOf(request);
    if (method == Method::Read) {
        // Reset on every read, so a later write uses the multi-password report unless this read
        // falls back to the single password.
        ctx.singlePasswordOnly = false;
        const IndexedReadResult read =
            indexedRead(ctx, reply, J6Report::OkPassword, J6Report::Timeout::Default, passwordItem);
        // Only the first index tells a device that knows just the single
        // password; a silence later ends the list like any other.
        if (read.lost)
            return replyText(reply);
        // Nothing came back at index 0 and the list did not end at its last index, so the device
        // is asked for its single password instead.
        if (read.endIndex == 0 && read.end != IndexedReadResult::LastIndex) {
            beginReport(ctx, J6Report::SinglePassword, 1);
            ctx.output[3] = 0;
            if (!exchange(ctx, J6Report::Timeout::Default) || ctx.status() != 0)
                return failure(J6Message::FunctionNotSupported);
            reply["data"].append(singlePasswordItem(ctx));
            ctx.singlePasswordOnly = true;
        }
        return replyText(reply);
    }
    const Json::Value &items = dataOf(request);
    if (method != Method::Write || !allTexts(items))
        return failure(J6Message::UnknownMethodOrFormat);

    if (ctx.singlePasswordOnly) {
        // The device holds one password, the item numbered 0 of its read.
        // Any other number has no place there.
        std::string text;
        // The text is taken before the number check; it is only used once the check passes.
        itemText(items[0], text);
        if (items.size() != 1 || intOf(member(items[0], "number")) != 0)
            return failure(J6Message::FunctionNotSupported);
        singlePasswordWrite(ctx, text, reply);
        return replyText(reply);
    }
    // A one-key password the device refuses or leaves unanswered is a failed
    // write: sending its text with the single password command would put it
    // into password No.1.
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        std::string text;
        itemText(items[i], text);
        const std::string bytes = cutUtf8(text, PasswordBytes);
        // The length counts the byte at 3, the password number, the text and its closing zero.
        beginReport(ctx, J6Report::OkPassword, static_cast<int>(bytes.size()) + 3);
        ctx.output[3] = 1;
        ctx.output[4] = byteOf(member(items[i], "number"));
        putText(ctx, 5, bytes);
        // Refused stops the remaining items; Accepted adds the device's echo; any other answer
        // skips this item and goes on.
        const Answer answer = judgeItem(exchange(ctx, J6Report::Timeout::Default), ctx, reply);
        if (answer == Answer::Refused)
            break;
        if (answer == Answer::Accepted)
            reply["data"].append(passwordItem(ctx));
    }
    return replyText(reply);
}

std::string stringGbk(J6DeviceContext &ctx, const Json::Value &request)
{
    Json::Value reply = startReply();
    const std::uint8_t command = commandOf(request);
    const Method method = methodOf(request);
    // Rejected before the command check so an unknown method gets its own message.
    if (method == Method::Other)
        return failure(J6Message::UnknownMethod);
    // Command 0 is the hello: never send a string report under it.
    if (command == 0)
        return failure(J6Message::FunctionNotSupported);
    switch (method) {
    case Method::Read:
        // Each answer gives the number at input[4], the code at input[5] and the GBK text from
        // input[6], converted to UTF-8.
        indexedRead(ctx, reply, command, J6Report::Timeout::Default, [](const J6DeviceContext &c) {
            return textItem(c.input[4], localToUtf8(gbkDecode(c)), c.input[5]);
        });
        return replyText(reply);
    case Method::Write:
    case Method::Other:
        break;
    }

    const Json::Value &items = dataOf(request);
    // Unlike the other writes, an empty list passes here, sends no report and replies with no
    // data.
    if (!items.empty() && !allTexts(items))
        return failure(J6Message::UnknownMethodOrFormat);
    // Everything is converted first: a text GBK cannot hold is refused whole
    // instead of reaching the device as an empty string.
    std::vector<std::string> encoded;
    for (const Json::Value &item : items) {
        std::string text;
        itemText(item, text);
        bool ok = true;
        std::string gbk = utf8ToLocal(text, &ok);
        if (!ok)
            return failure(J6Message::FunctionNotSupported);
        encoded.push_back(std::move(gbk));
    }

    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        // 0x3B is 59: the byte at 3, the number, the code and the 56 bytes of packed units.
        beginReport(ctx, command, 0x3B);
        ctx.output[3] = 1;
        ctx.output[4] = byteOf(member(items[i], "number"));
        ctx.output[5] = byteOf(member(items[i], "code"));
        gbkPack(encoded[i], ctx.output.data() + 6);
        const Answer answer = judgeItem(exchange(ctx, J6Report::Timeout::Default), ctx, reply);
        if (answer == Answer::Refused)
            break;
        if (answer == Answer::Missing)
            continue;
        // The echo's values are the raw answer bytes from input[6] to the payload end, not a
        // decoded text.
        Json::Value echo(Json::objectValue);
        echo["code"] = ctx.input[5];
        echo["number"] = ctx.input[4];
        Json::Value values(Json::arrayValue);
        for (int b = 6; b < ctx.inputPayloadEnd(); ++b)
            values.append(ctx.input[static_cast<std::size_t>(b)]);
        echo["values"] = values;
        reply["data"].append(echo);
    }
    return replyText(reply);
}

std::string kbLock(J6DeviceContext &ctx, const Json::Value &request)
{
    const Method method = methodOf(request);
    if (method == Method::Read)
        return lockRead();
    std::string text;
    if (method != Method::Write || !itemText(element(dataOf(request), 0), text))
        return failure(J6Message::UnknownMethodOrFormat);
    // A failed exchange is a timeout; the status only chooses which message the reply carries.
    if (!lockExchange(ctx, J6Report::Lock, text))
        return failure(J6Message::ResponseTimeout);
    Json::Value reply = startReply();
    // Status 0 means the password was set, so the reply shows only a masked item; any other status
    // is still a success whose message reports a cleared password.
    if (ctx.status() == 0) {
        reply["data"].append(textItem(0, "******"));
        reply["message"] = "密码已设置，断电即上锁";
    } else {
        // The device cleared its password.
        reply["message"] = "密码已清除";
    }
    return replyText(reply);
}

std::string kbUnlock(J6DeviceContext &ctx, const Json::Value &request)
{
    const Method method = methodOf(request);
    if (method == Method::Read)
        return lockRead();
    std::string text;
    if (method != Method::Write || !itemText(element(dataOf(request), 0), text))
        return failure(J6Message::UnknownMethodOrFormat);
    if (!lockExchange(ctx, J6Report::Unlock, text))
        return failure(J6Message::ResponseTimeout);
    // A nonzero status means the password did not match, and the reply carries no data.
    if (ctx.status() != 0)
        return failure("密码错误。");
    Json::Value reply = startReply();
    reply["data"].append(textItem(0, "******"));
    reply["message"] = "码密正确，请重新打开设定程序";
    return replyText(reply);
}

} // namespace J6Protocols
