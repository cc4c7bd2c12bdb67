/*
 * Builds JSON requests and items for the command handlers, parses their replies, slices report
 * bytes and checks a simulated device for host mistakes and handle problems. freshBus resets the
 * simulated bus and hooks the platform to it, so it runs before any device is added. Session opens
 * the protocol context on the device's configuration interface and clears the device's records, so
 * only later exchanges are seen. It closes the context when it goes out of scope, and tests call
 * clean at the end.
 */
#pragma once
// A session opened straight on a simulated device, for driving the command
// handlers without the helper on top.

#include "protocol/J6Protocols.h"
#include "simdevice/SimDevice.h"
#include "support/SimPlatform.h"

#include <json/json.h>

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace fixture {

// On a parse error the reader's errors and the raw reply are logged, and whatever the reader left
// in out is returned, so the test's field checks fail rather than the parse.
inline Json::Value parse(const std::string &text)
{
    Json::Value out;
    std::string errors;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &out, &errors))
        qWarning("reply is no JSON: %s\n%s", errors.c_str(), text.c_str());
    return out;
}

// The data member is added only when data is not null, so a call without data sends no data key at
// all; cmd stays an empty string unless given.
inline Json::Value request(const char *method, int cmdCode, const Json::Value &data = Json::Value(),
                           const char *cmd = "")
{
    Json::Value r(Json::objectValue);
    r["method"] = method;
    r["cmd_code"] = cmdCode;
    r["cmd"] = cmd;
    if (!data.isNull())
        r["data"] = data;
    return r;
}

// Values keep the order given: item(2, 5, {1, 2}) is number 2, code 5, values [1, 2].
inline Json::Value item(int number, int code, std::vector<int> values)
{
    Json::Value v(Json::objectValue);
    v["number"] = number;
    v["code"] = code;
    Json::Value list(Json::arrayValue);
    for (int x : values)
        list.append(x);
    v["values"] = list;
    return v;
}

// Code is always 0, and the one string becomes a one-element values array through append.
inline Json::Value textItem(int number, const std::string &text)
{
    Json::Value v(Json::objectValue);
    v["number"] = number;
    v["code"] = 0;
    v["values"].append(text);
    return v;
}

inline Json::Value list(std::initializer_list<Json::Value> items)
{
    Json::Value l(Json::arrayValue);
    for (const Json::Value &v : items)
        l.append(v);
    return l;
}

inline std::vector<int> ints(const Json::Value &array)
{
    std::vector<int> out;
    for (const Json::Value &v : array)
        out.push_back(v.asInt());
    return out;
}

// Half-open range [from, to) of the report, each byte widened to int; both bounds must lie within
// b. bytes(w, 0, 6) is the report's first six bytes.
inline std::vector<int> bytes(const sim::Bytes &b, int from, int to)
{
    return std::vector<int>(b.begin() + from, b.begin() + to);
}

inline sim::Bytes raw(const std::string &s)
{
    return sim::Bytes(s.begin(), s.end());
}

// The first interface with a usage page above 0xFF and usage 1 wins; an empty path is returned
// when none matches.
inline std::string configPath(const sim::Device &dev)
{
    for (const sim::Interface &i : dev.profile().interfaces)
        if (i.usagePage > 0xFF && i.usage == 1)
            return i.path;
    return {};
}

// A fresh bus, the program's pause on the simulated clock, one session.
struct Session {
    J6DeviceContext ctx;
    sim::Device *dev = nullptr;

    // Only status 0 counts as opened; if the check fails, QVERIFY leaves the constructor before
    // the records are cleared.
    explicit Session(sim::Device &d) : dev(&d)
    {
        const Json::Value opened = parse(J6Protocols::open(ctx, configPath(d), 1));
        QVERIFY(opened["status"].asInt() == 0);
        dev->clearRecords();
    }
    ~Session() { J6Protocols::close(ctx); }
};

// The reset comes first so that the hook attaches to the new bus.
inline void freshBus()
{
    sim::reset();
    hookPlatformToSim();
}

// No host mistake seen by the device and no handle misuse.
inline bool clean(const sim::Device &dev)
{
    // Any violation is logged and fails the check before handle problems are looked at; otherwise
    // every handle problem is logged, and the check passes only when there are none.
    if (!dev.violations().empty()) {
        for (const std::string &v : dev.violations())
            qWarning("violation: %s", v.c_str());
        return false;
    }
    for (const std::string &p : sim::handleProblems())
        qWarning("handle problem: %s", p.c_str());
    return sim::handleProblems().empty();
}

} // namespace fixture
