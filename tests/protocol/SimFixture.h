/*
 * Shared helpers for the protocol tests: they parse reply text into JSON, print the first bytes of
 * a written report as hex, and pick the read records out of one simulated device's log.
 */
#pragma once

// Helpers of the protocol tests on the simulated device.

#include "support/SimPlatform.h"

#include <json/json.h>

#include <QByteArray>
#include <QString>

#include <string>

inline Json::Value parseReply(const std::string &text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    // If the text fails to parse, the result is a null Json::Value, so a later comparison against
    // it fails rather than crashing.
    if (!reader->parse(text.data(), text.data() + text.size(), &v, &errors))
        return Json::Value();
    return v;
}

inline QByteArray hex(const sim::Bytes &b, std::size_t count)
{
    QByteArray out;
    // The loop stops at count or at the end of the buffer. Each byte becomes two upper-case hex
    // digits, so 28 gives "1C".
    for (std::size_t i = 0; i < count && i < b.size(); ++i)
        out += QByteArray::number(b[i], 16).rightJustified(2, '0').toUpper() + (i + 1 < count ? " " : "");
    return out;
}

// Reads recorded on one device, in order.
inline std::vector<sim::Record> readsOf(const sim::Device &dev)
{
    std::vector<sim::Record> out;
    for (const sim::Record &r : dev.records())
        if (r.kind == sim::Record::Read)
            out.push_back(r);
    return out;
}
