/*
 * Drives J6Protocols sessions against the simulated platform from SimFixture and checks the
 * replies, the bytes written to the simulated device, the read timeouts and the number of live
 * handles. Each test starts in init from sim::reset with a fresh J6DeviceContext, opens it on a
 * simulated device's configuration path and closes it at the end. cleanup destroys the context and
 * fails the test if the simulator recorded a handle problem. lightItem and fillLight act as the
 * read and write handlers for a light item, and they are passed to indexedRead and writeItems.
 */
#include "SimFixture.h"

#include "protocol/J6Protocols.h"

#include <QtTest>

#include <memory>

namespace {

// Returns a reference into the device's profile, so it is valid only while that device lives;
// sessions here open the interface at index 1.
const std::string &configPath(const sim::Device &dev)
{
    return dev.profile().interfaces[1].path;
}

// The generic light item of the simulated firmware, as a handler reads it.
Json::Value lightItem(const J6DeviceContext &c)
{
    Json::Value item;
    item["number"] = c.input[4];
    item["code"] = c.input[5];
    item["values"] = Json::Value(Json::arrayValue);
    // One value is taken per byte from index 6 up to inputPayloadEnd, so a full simulated light
    // item yields 32 values.
    for (int i = 6; i < c.inputPayloadEnd(); ++i)
        item["values"].append(c.input[static_cast<std::size_t>(i)]);
    return item;
}

// Builds the write report for a light item: payload length 3 + n, byte 3 set to 1 where the
// indexed reads in this file send 0, then number, code and values. For light(0, 1, {9, 8}) the
// wire is 02 10 05 01 00 01 09 08, and the checksum is 0x02 + 0x10 + 0x05 + 0x01 + 0x01 + 0x09 +
// 0x08 = 0x2A.
J6Protocols::Fill fillLight(J6DeviceContext &c, const Json::Value &item, Json::Value &)
{
    const Json::Value &values = J6Protocols::member(item, "values");
    const int n = static_cast<int>(values.size());
    J6Protocols::beginReport(c, J6Report::Light, 3 + n);
    c.output[3] = 1;
    c.output[4] = static_cast<std::uint8_t>(J6Protocols::intOf(J6Protocols::member(item, "number")));
    c.output[5] = static_cast<std::uint8_t>(J6Protocols::intOf(J6Protocols::member(item, "code")));
    for (int i = 0; i < n; ++i)
        c.output[static_cast<std::size_t>(6 + i)] = static_cast<std::uint8_t>(J6Protocols::intOf(values[i]));
    return J6Protocols::Fill::Send;
}

// Builds a request item with the same fields that lightItem returns for an answer.
Json::Value light(int number, int code, std::initializer_list<int> values)
{
    Json::Value item;
    item["number"] = number;
    item["code"] = code;
    item["values"] = Json::Value(Json::arrayValue);
    for (int v : values)
        item["values"].append(v);
    return item;
}

std::vector<int> timeoutsOf(const sim::Device &dev)
{
    std::vector<int> out;
    // Only records with a positive timeout are kept, so the list shows the wait used for each
    // exchange.
    for (const sim::Record &r : readsOf(dev))
        if (r.timeoutMs > 0)
            out.push_back(r.timeoutMs);
    return out;
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openAndClose();
    void openFailureKeepsSession();
    void ping_data();
    void ping();
    void compactReplies();
    void methods_data();
    void methods();
    void requestsOfWrongShape();
    void indexedReadWireBytes();
    void indexedReadNoAnswer();
    void indexedReadStopsAfterLastIndex();
    void writeItemsSkipsAndStops();
    void writeItemsWithoutData();
    void staleAnswerIsDrained();
    void exchangeWithoutDevice();

private:
    // Recreated in init for every test and destroyed first in cleanup.
    std::unique_ptr<J6DeviceContext> ctx;
};

void TestSession::init()
{
    // Resetting the simulator and hooking the platform before the context is built gives each test
    // an empty device list, handle count and timeline.
    sim::reset();
    hookPlatformToSim();
    ctx = std::make_unique<J6DeviceContext>();
}

void TestSession::cleanup()
{
    // The context is destroyed before the check, so a handle problem that arises while it is torn
    // down counts against this test.
    ctx.reset();
    QVERIFY2(sim::handleProblems().empty(),
             sim::handleProblems().empty() ? "" : sim::handleProblems().front().c_str());
}

void TestSession::openAndClose()
{
    sim::Device &dev = sim::addDevice();
    const std::string reply = J6Protocols::open(*ctx, configPath(dev), 7);
    QCOMPARE(parseReply(reply), parseReply(R"({"session": 7, "status": 0})"));
    QVERIFY(ctx->isOpen());
    QCOMPARE(sim::liveHandleCount(), 1);
    // The handle the session opens is expected to be in nonblocking mode.
    QVERIFY(sim::handles().back().nonblocking);

    QCOMPARE(parseReply(J6Protocols::close(*ctx)), parseReply(R"({"status": 0})"));
    QVERIFY(!ctx->isOpen());
    QVERIFY(ctx->device == nullptr);
    QCOMPARE(sim::liveHandleCount(), 0);
    // Closing a closed session does nothing (no double close).
    QCOMPARE(parseReply(J6Protocols::close(*ctx))["status"].asInt(), 0);

    // Reopening an open context does not leak the handle it held.
    J6Protocols::open(*ctx, configPath(dev), 1);
    J6Protocols::open(*ctx, configPath(dev), 1);
    // Two opens on one context must leave exactly one live handle.
    QCOMPARE(sim::liveHandleCount(), 1);
    J6Protocols::close(*ctx);
}

void TestSession::openFailureKeepsSession()
{
    sim::Device &dev = sim::addDevice();
    J6Protocols::open(*ctx, configPath(dev), 1);
    // A failed open on a context that is already open reports deviceNotFound_msg and leaves the
    // earlier session open and usable.
    const std::string reply = J6Protocols::open(*ctx, "/dev/no-such-device", 1);
    QCOMPARE(parseReply(reply), parseReply(R"({"message": "deviceNotFound_msg", "status": -1})"));
    QVERIFY(ctx->isOpen());
    QCOMPARE(J6Protocols::ping(*ctx), 0); // the session still works

    J6DeviceContext fresh;
    sim::Profile p;
    // A device that exists but cannot be opened gives status -1 and leaves the fresh context
    // closed.
    p.openable = false;
    sim::Device &locked = sim::addDevice(p);
    QCOMPARE(parseReply(J6Protocols::open(fresh, configPath(locked), 2))["status"].asInt(), -1);
    QVERIFY(!fresh.isOpen());
    J6Protocols::close(*ctx);
}

void TestSession::ping_data()
{
    QTest::addColumn<int>("fault"); // -1: none
    QTest::addColumn<int>("result");
    QTest::newRow("answered") << -1 << 0;
    // Refuse still sends a reply, so ping counts it as success; only silence or a missing device
    // gives -1.
    QTest::newRow("any status is an answer") << int(sim::Fault::Refuse) << 0;
    QTest::newRow("no answer") << int(sim::Fault::NoAnswer) << -1;
    // 100 is not a sim::Fault value; ping() reads it as a request to unplug the device.
    QTest::newRow("unplugged") << 100 << -1;
}

void TestSession::ping()
{
    QFETCH(int, fault);
    QFETCH(int, result);
    sim::Device &dev = sim::addDevice();
    J6Protocols::open(*ctx, configPath(dev), 1);
    if (fault == 100)
        dev.unplug();
    else if (fault >= 0)
        dev.addFault({0x00, sim::Fault(fault), 0, -1, 9});
    QCOMPARE(J6Protocols::ping(*ctx), result);
    // An unplugged device takes no write, so the wire checks apply only to the other rows.
    if (fault != 100) {
        QCOMPARE(int(dev.writes().size()), 1);
        // The ping report is 02 00 00 followed by its checksum 02 at index 3, as in the framing
        // test, with one read that waits 1000 ms.
        QCOMPARE(hex(dev.writes()[0], 5), QByteArray("02 00 00 02 00"));
        QCOMPARE(timeoutsOf(dev), std::vector<int>({1000}));
        QVERIFY(dev.violations().empty());
    }
    QCOMPARE(ctx->isOpen(), result == 0);
    // A session whose ping failed holds no handle any more.
    QCOMPARE(sim::liveHandleCount(), result == 0 ? 1 : 0);
    QCOMPARE(ctx->device == nullptr, result != 0);
    J6Protocols::close(*ctx);
}

void TestSession::compactReplies()
{
    // This compares exact text, so the reply must be compact with message before status, unlike
    // the parsed comparisons elsewhere.
    QCOMPARE(QString::fromStdString(J6Protocols::failure(J6Message::FunctionNotSupported)),
             QString("{\"message\":\"functionNotSupported_mag\",\"status\":-1}"));
    // Texts of the device travel as valid JSON.
    const Json::Value back = parseReply(J6Protocols::failure(J6Message::UnknownMethodOrFormat));
    QCOMPARE(QString::fromStdString(back["message"].asString()), QString::fromUtf8("read还是write？或者是数据格式错误？"));
}

void TestSession::methods_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("method");
    const int read = int(J6Protocols::Method::Read), write = int(J6Protocols::Method::Write),
              other = int(J6Protocols::Method::Other);
    // Only the exact lowercase strings read and write select a method; a change of case, a
    // trailing space, another type, a missing key or a non-object all give Other.
    QTest::newRow("read") << R"({"method": "read"})" << read;
    QTest::newRow("write") << R"({"method": "write"})" << write;
    QTest::newRow("Read") << R"({"method": "Read"})" << other;
    QTest::newRow("READ") << R"({"method": "READ"})" << other;
    QTest::newRow("read with space") << R"({"method": "read "})" << other;
    QTest::newRow("number") << R"({"method": 0})" << other;
    QTest::newRow("absent") << R"({"cmd": "read"})" << other;
    QTest::newRow("not an object") << R"(["read"])" << other;
    QTest::newRow("null") << "null" << other;
}

void TestSession::methods()
{
    QFETCH(QString, request);
    QFETCH(int, method);
    QCOMPARE(int(J6Protocols::methodOf(parseReply(request.toStdString()))), method);
}

// jsoncpp throws on wrong types; the readers never do.
void TestSession::requestsOfWrongShape()
{
    const Json::Value array = parseReply(R"([1, 2])");
    // Fields whose types do not match: a string, a fractional number, and integers beyond the int
    // range in both directions.
    const Json::Value object = parseReply(R"({"data": 5, "n": "7", "d": 2.9, "big": 99999999999, "neg": -99999999999})");
    QVERIFY(J6Protocols::member(array, "data").isNull());
    QVERIFY(J6Protocols::member(Json::Value(3), "data").isNull());
    QCOMPARE(J6Protocols::dataOf(object).size(), 0u);
    QVERIFY(J6Protocols::dataOf(object).isArray());
    // A string where an int is wanted yields the given default, -5 here.
    QCOMPARE(J6Protocols::intOf(J6Protocols::member(object, "n"), -5), -5);
    // 2.9 is truncated to 2, and integers outside the int range clamp to the int limits instead of
    // wrapping.
    QCOMPARE(J6Protocols::intOf(J6Protocols::member(object, "d")), 2);
    QCOMPARE(J6Protocols::intOf(J6Protocols::member(object, "big")), std::numeric_limits<int>::max());
    QCOMPARE(J6Protocols::intOf(J6Protocols::member(object, "neg")), std::numeric_limits<int>::min());
    QCOMPARE(J6Protocols::intOf(Json::Value(true), 4), 4);
    // Indexing past the end of an array, or indexing into an object, gives null.
    QVERIFY(J6Protocols::element(array, 2).isNull());
    QVERIFY(J6Protocols::element(object, 0).isNull());
    QCOMPARE(J6Protocols::element(array, 1).asInt(), 2);
    std::string text = "keep";
    // A failed textOf returns false and leaves the output string as it was.
    QVERIFY(!J6Protocols::textOf(Json::Value(1), text));
    QCOMPARE(text, std::string("keep"));
}

void TestSession::indexedReadWireBytes()
{
    sim::Device &dev = sim::addFullDevice();
    J6Protocols::open(*ctx, configPath(dev), 1);
    Json::Value reply = J6Protocols::startReply();
    // The full simulated device answers indexes 0 to 15 and refuses 16, so the read ends as
    // Refused with endIndex 16, 16 items and 17 writes.
    const auto result = J6Protocols::indexedRead(*ctx, reply, J6Report::Light, 1000, lightItem);
    QCOMPARE(result.items, 16);
    QCOMPARE(result.end, J6Protocols::IndexedReadResult::Refused);
    QCOMPARE(result.endIndex, 16);
    QCOMPARE(int(reply["data"].size()), 16);
    QCOMPARE(int(reply["data"][0]["values"].size()), 32);
    const auto writes = dev.writesOf(0x10);
    QCOMPARE(int(writes.size()), 17);
    // 02 10 02, read, index, checksum 0x02 + 0x10 + 0x02 + index
    QCOMPARE(hex(writes[0], 6), QByteArray("02 10 02 00 00 14"));
    // For index 0x10 the checksum is 0x02 + 0x10 + 0x02 + 0x10 = 0x24.
    QCOMPARE(hex(writes[16], 6), QByteArray("02 10 02 00 10 24"));
    // Every one of the 17 reads, the refused one included, waits the 1000 ms passed to
    // indexedRead.
    QCOMPARE(timeoutsOf(dev), std::vector<int>(17, 1000));
    QVERIFY(dev.violations().empty());
    J6Protocols::close(*ctx);
}

void TestSession::indexedReadNoAnswer()
{
    sim::Device &dev = sim::addFullDevice();
    J6Protocols::open(*ctx, configPath(dev), 1);
    dev.addFault({0x10, sim::Fault::NoAnswer});
    Json::Value reply = J6Protocols::startReply();
    const auto result = J6Protocols::indexedRead(*ctx, reply, J6Report::Light, 1000, lightItem);
    // With no answer to the first light read, no item is added and the reply keeps only the status
    // that startReply put there.
    QCOMPARE(result.items, 0);
    QCOMPARE(result.end, J6Protocols::IndexedReadResult::NoAnswer);
    QCOMPARE(result.endIndex, 0);
    QCOMPARE(QString::fromStdString(J6Protocols::replyText(reply)), QString("{\"status\":0}"));
    J6Protocols::close(*ctx);
}

void TestSession::indexedReadStopsAfterLastIndex()
{
    sim::Device &dev = sim::addFullDevice();
    J6Protocols::open(*ctx, configPath(dev), 1);
    dev.addFault({0x10, sim::Fault::EndlessList});
    Json::Value reply = J6Protocols::startReply();
    const auto result = J6Protocols::indexedRead(*ctx, reply, J6Report::Light, 1000, lightItem);
    // EndlessList answers every index, so only the one-byte index stops the read: indexes 0 to
    // 255, 256 items, and 255 in byte 4 of the last write.
    QCOMPARE(result.end, J6Protocols::IndexedReadResult::LastIndex);
    QCOMPARE(result.items, 256);
    const auto writes = dev.writesOf(0x10);
    QCOMPARE(int(writes.size()), 256);
    QCOMPARE(int(writes.back()[4]), 255);
    J6Protocols::close(*ctx);
}

void TestSession::writeItemsSkipsAndStops()
{
    sim::Device &dev = sim::addFullDevice();
    J6Protocols::open(*ctx, configPath(dev), 1);
    Json::Value request;
    request["method"] = "write";
    request["data"].append(light(0, 1, {9, 8}));
    request["data"].append(light(1, 1, {7}));
    request["data"].append(light(2, 1, {6}));
    request["data"].append(light(3, 1, {5}));

    // The second item gets no answer (skipped), the third is refused (ends).
    dev.addFault({0x10, sim::Fault::NoAnswer, 1, 1});
    dev.addFault({0x10, sim::Fault::Refuse, 2, 1, 3});
    Json::Value reply = J6Protocols::startReply();
    // writeItems returns false once an item is refused; the reply gets status -1 with the
    // functionNotSupported text, and data holds only the one item answered before, number 0.
    QVERIFY(!J6Protocols::writeItems(*ctx, request, reply, 1000, fillLight, lightItem));
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(reply["message"].asString(), std::string("functionNotSupported_mag"));
    QCOMPARE(int(reply["data"].size()), 1);
    QCOMPARE(reply["data"][0]["number"].asInt(), 0);
    const auto writes = dev.writesOf(0x10);
    QCOMPARE(int(writes.size()), 3); // the fourth item is not sent
    QCOMPARE(hex(writes[0], 9), QByteArray("02 10 05 01 00 01 09 08 2A"));
    // The first write reached the simulated working state: light 0 now holds the two values 9 and
    // 8.
    QCOMPARE(int(dev.working().lights[0].values.size()), 2);
    QCOMPARE(int(dev.working().lights[0].values[0]), 9);
    QVERIFY(dev.violations().empty());
    J6Protocols::close(*ctx);
}

void TestSession::writeItemsWithoutData()
{
    sim::Device &dev = sim::addFullDevice();
    J6Protocols::open(*ctx, configPath(dev), 1);
    // A missing data field, an empty array and an object in place of an array all mean nothing to
    // write: success, a bare status 0 reply and no bytes sent.
    for (const char *text : {R"({"method": "write"})", R"({"method": "write", "data": []})",
                             R"({"method": "write", "data": {"number": 1}})"}) {
        Json::Value reply = J6Protocols::startReply();
        QVERIFY(J6Protocols::writeItems(*ctx, parseReply(text), reply, 1000, fillLight, lightItem));
        QCOMPARE(reply, parseReply(R"({"status": 0})"));
    }
    QVERIFY(dev.writes().empty());
    J6Protocols::close(*ctx);
}

// An enumeration greets a device that a session already holds open; the
// hello's answer also reaches the session's handle and must not be taken as
// the answer to the session's next exchange.
void TestSession::staleAnswerIsDrained()
{
    sim::Device &dev = sim::addFullDevice();
    J6Protocols::open(*ctx, configPath(dev), 1);
    J6DeviceContext enumeration;
    QCOMPARE(parseReply(J6Protocols::search(enumeration, 0, 0))["devices"].asInt(), 1);

    // A 64-byte report with 02 at byte 0, length 5, and 0x63 in byte 4, where lightItem reads the
    // number. If it were taken as an answer, a number 0x63 would show up out of sequence.
    sim::Bytes stale(64, 0);
    stale[0] = 0x02;
    stale[2] = 0x05;
    stale[4] = 0x63;
    dev.injectInput(stale);

    Json::Value reply = J6Protocols::startReply();
    J6Protocols::indexedRead(*ctx, reply, J6Report::Light, 1000, lightItem);
    QCOMPARE(int(reply["data"].size()), 16);
    // Numbers 0 to 15 in order, each with full values, show that the injected report was dropped
    // before the first read.
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(reply["data"][i]["number"].asInt(), i);
        QCOMPARE(int(reply["data"][i]["values"].size()), 32);
    }
    J6Protocols::close(*ctx);
}

// A session that was never opened gets no answer and calls nothing on a
// null handle.
void TestSession::exchangeWithoutDevice()
{
    J6Protocols::beginReport(*ctx, J6Report::Light, 2);
    QVERIFY(!J6Protocols::exchange(*ctx));
    QCOMPARE(J6Protocols::ping(*ctx), -1);
    Json::Value reply = J6Protocols::startReply();
    QCOMPARE(J6Protocols::indexedRead(*ctx, reply, J6Report::Light, 1000, lightItem).items, 0);
    // The simulator's timeline stays empty, so none of these calls reached the platform.
    QVERIFY(sim::timeline().empty());
}

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
