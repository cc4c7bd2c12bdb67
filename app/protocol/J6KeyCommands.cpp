/*
 * Turns read and write requests for generic commands, buttons and key layouts into device reports,
 * and turns the answers back into JSON items. Each handler checks the method first. A read hands
 * an item reader to indexedRead. A write sends one report per element of "data", with byte 3 set
 * to 1. judgeItem sorts each write's answer: Refused ends the loop, Accepted appends the echo
 * decoded from the input report, and any other answer leaves the item out.
 */
#include "protocol/J6CommandSupport.h"
#include "protocol/J6Protocols.h"

#include <algorithm>

using namespace J6Protocols::support;

namespace J6Protocols {

namespace {

// 3 header bytes (flag, number, code) plus 57 values fill the 60-byte payload exactly: bytes 3 ..
// 62.
constexpr int MaxGenericValues = 57;
// (60 - 16) / 6 = 7 is the most six-byte function slots that fit after the 16 fixed payload bytes
// 3 .. 18.
constexpr int MaxKeyFunctions = 7;

Json::Value genericItem(const J6DeviceContext &ctx)
{
    const std::uint8_t *in = inputOf(ctx);
    Json::Value item(Json::objectValue);
    item["code"] = in[5];
    item["number"] = in[4];
    Json::Value values(Json::arrayValue);
    // The value count follows the answer's own payload end, not a fixed size.
    for (int i = 6; i < ctx.inputPayloadEnd(); ++i)
        values.append(in[i]);
    item["values"] = values;
    return item;
}

Json::Value buttonItem(const J6DeviceContext &ctx)
{
    const std::uint8_t *in = inputOf(ctx);
    Json::Value item(Json::objectValue);
    item["code"] = in[5];
    item["number"] = in[4];
    Json::Value values(Json::arrayValue);
    // Always four values, bytes 7 .. 10; byte 6, which buttons() writes as 0, is not reported.
    for (int i = 7; i <= 10; ++i)
        values.append(in[i]);
    item["values"] = values;
    return item;
}

int le16(const std::uint8_t *p)
{
    // Little-endian: bytes 0x34, 0x12 give 0x1234 (4660).
    return p[0] | (p[1] << 8);
}

Json::Value keyItem(const J6DeviceContext &ctx, bool withType)
{
    const std::uint8_t *in = inputOf(ctx);
    Json::Value item(Json::objectValue);
    item["code"] = in[5];
    item["number"] = in[4];
    Json::Value info(Json::objectValue);
    if (withType)
        info["key_type"] = in[6];
    info["key_site_x"] = le16(in + 7);
    info["key_site_y"] = le16(in + 9);
    info["key_shape_x"] = le16(in + 13);
    info["key_shape_y"] = le16(in + 15);
    info["key_shape_r"] = le16(in + 17);
    item["info"] = info;
    const int n = ctx.inputLength();
    // Inverts the write length 16 + 6 * count: N = 28 gives 2 functions at bytes 19 .. 24 and 25
    // .. 30. Any N below 22 gives none and no key_data member.
    const int functions = n < 16 ? 0 : (n - 16) / 6;
    for (int j = 0; j < functions; ++j) {
        const std::uint8_t *f = in + 19 + 6 * j;
        Json::Value fn(Json::objectValue);
        fn["mode"] = f[0];
        Json::Value values(Json::arrayValue);
        // Byte 1 of each function is skipped; only the mode and bytes 2 .. 5 are reported.
        for (int k = 2; k < 6; ++k)
            values.append(f[k]);
        fn["values"] = values;
        item["key_data"].append(fn);
    }
    return item;
}

} // namespace

std::string apiCode(J6DeviceContext &ctx, const Json::Value &request)
{
    Json::Value reply = startReply();
    const Method method = methodOf(request);
    if (method == Method::Other)
        return failure(J6Message::UnknownMethod);
    const std::uint8_t command = commandOf(request);
    // The method is checked first, so a bad method is reported before a zero command.
    if (command == 0)
        return failure(J6Message::FunctionNotSupported);

    if (method == Method::Read) {
        indexedRead(ctx, reply, command, J6Report::Timeout::Default, genericItem);
        return replyText(reply);
    }

    for (const Json::Value &item : dataOf(request)) {
        const Json::Value &values = member(item, "values");
        // A list of 100 values sends 57 with N = 60; a missing or non-array "values" sends none
        // with N = 3.
        const int count = values.isArray() ? std::min<int>(values.size(), MaxGenericValues) : 0;
        beginReport(ctx, command, 3 + count);
        std::uint8_t *out = outputOf(ctx);
        // Every write here puts 1 in byte 3, where indexedRead puts 0 for reads.
        out[3] = 1;
        out[4] = byteOf(member(item, "number"));
        out[5] = byteOf(member(item, "code"));
        for (int v = 0; v < count; ++v)
            out[6 + v] = byteOf(values[v]);
        const Answer answer = judgeItem(exchange(ctx, J6Report::Timeout::Default), ctx, reply);
        if (answer == Answer::Refused)
            break;
        if (answer == Answer::Accepted)
            reply["data"].append(genericItem(ctx));
    }
    return replyText(reply);
}

std::string buttons(J6DeviceContext &ctx, const Json::Value &request)
{
    Json::Value reply = startReply();
    switch (methodOf(request)) {
    case Method::Read:
        indexedRead(ctx, reply, J6Report::Buttons, J6Report::Timeout::Default, buttonItem);
        return replyText(reply);
    case Method::Write:
        break;
    case Method::Other:
        return failure(J6Message::UnknownMethod);
    }

    for (const Json::Value &item : dataOf(request)) {
        const Json::Value &values = member(item, "values");
        beginReport(ctx, J6Report::Buttons, 8);
        std::uint8_t *out = outputOf(ctx);
        out[3] = 1;
        out[4] = byteOf(member(item, "number"));
        out[5] = byteOf(member(item, "code"));
        out[6] = 0;
        // element() gives a null value for a short or non-array list instead of throwing.
        for (int v = 0; v < 4; ++v)
            out[7 + v] = byteOf(element(values, static_cast<Json::ArrayIndex>(v)));
        const Answer answer = judgeItem(exchange(ctx, J6Report::Timeout::Default), ctx, reply);
        if (answer == Answer::Refused)
            break;
        if (answer == Answer::Accepted)
            reply["data"].append(buttonItem(ctx));
    }
    return replyText(reply);
}

std::string keyInfo(J6DeviceContext &ctx, const Json::Value &request)
{
    Json::Value reply = startReply();
    switch (methodOf(request)) {
    case Method::Read:
        indexedRead(ctx, reply, J6Report::KeyInfo, J6Report::Timeout::Default,
                    [](const J6DeviceContext &c) { return keyItem(c, true); });
        return replyText(reply);
    case Method::Write:
        break;
    case Method::Other:
        return failure(J6Message::UnknownMethod);
    }

    for (const Json::Value &item : dataOf(request)) {
        const Json::Value &functions = member(item, "key_data");
        // Each report is sized by its own item and cleared first, so no
        // function of the previous key rides along.
        const int count = functions.isArray() ? std::min<int>(functions.size(), MaxKeyFunctions) : 0;
        std::uint8_t *out = outputOf(ctx);
        // The clearing also zeroes bytes 5 .. 18, so code, type, site and shape go out as zero;
        // only the number and the functions come from the request.
        std::fill(out + 3, out + J6Report::Size, 0);
        // count 2 gives N = 28, so seal() puts the checksum at byte 31, right after the second
        // function.
        beginReport(ctx, J6Report::KeyInfo, 16 + 6 * count);
        out[3] = 1;
        out[4] = byteOf(member(item, "number"));
        for (int j = 0; j < count; ++j) {
            const Json::Value &fn = functions[static_cast<Json::ArrayIndex>(j)];
            const Json::Value &values = member(fn, "values");
            // Byte 20 + 6 * j stays zero from the clearing; the four values go to bytes 21 .. 24 +
            // 6 * j.
            out[19 + 6 * j] = byteOf(member(fn, "mode"));
            for (int v = 0; v < 4; ++v)
                out[21 + 6 * j + v] = byteOf(element(values, static_cast<Json::ArrayIndex>(v)));
        }
        const Answer answer = judgeItem(exchange(ctx, J6Report::Timeout::Default), ctx, reply);
        if (answer == Answer::Refused)
            break;
        if (answer == Answer::Accepted)
            reply["data"].append(keyItem(ctx, false));
    }
    return replyText(reply);
}

} // namespace J6Protocols
