/*
 * Runs J6Protocols::search over devices added to the simulated platform and checks the JSON reply.
 * It covers the top-level status, devices count and message, the exact keys and values of each
 * entry, and which HID interfaces are queried. It also checks the bytes and timeouts of the hello
 * and boot_info exchanges, and that no handle or enumeration stays open afterwards. Each test
 * starts from a reset simulator and a fresh J6DeviceContext. cleanup fails the test if the
 * simulator reported any handle problem.
 */
#include "SimFixture.h"

#include "protocol/J6Protocols.h"

#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(sim::Profile)

namespace {

Json::Value searchAll(J6DeviceContext &ctx, unsigned short vendor = 0)
{
    // The product argument is always 0 here, and the vendor defaults to 0 unless a test passes
    // one. The reply text goes through parseReply, so a broken reply becomes a null value.
    return parseReply(J6Protocols::search(ctx, vendor, 0));
}

QStringList keysOf(const Json::Value &v)
{
    // jsoncpp returns member names sorted, which is why the expected key list in standardDevice is
    // alphabetical. This lets a whole entry's key set be compared in one step.
    QStringList keys;
    for (const std::string &k : v.getMemberNames())
        keys << QString::fromStdString(k);
    return keys;
}

} // namespace

class TestEnumeration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void standardDevice();
    void entries_data();
    void entries();
    void filteredInterfaces_data();
    void filteredInterfaces();
    void helloWireBytes();
    void bootloader();
    void bootloaderWithoutBootInfo();
    void untrustedLengthByte_data();
    void untrustedLengthByte();
    void noHandleLeftOpen();

private:
    // Owned per test: it is built in init after the platform is hooked to the simulator, and
    // destroyed in cleanup before handle problems are read.
    std::unique_ptr<J6DeviceContext> ctx;
};

void TestEnumeration::init()
{
    // The order matters: the simulator is emptied first, then the platform hooks point at it, and
    // only then is the context built.
    sim::reset();
    hookPlatformToSim();
    ctx = std::make_unique<J6DeviceContext>();
}

void TestEnumeration::cleanup()
{
    // The context is destroyed first so that anything it still holds is released before the
    // simulator's handle problems are inspected.
    ctx.reset();
    QVERIFY2(sim::handleProblems().empty(),
             sim::handleProblems().empty() ? "" : sim::handleProblems().front().c_str());
}

void TestEnumeration::standardDevice()
{
    sim::Profile p;
    p.supportList = {6, 16, 22, 240};
    sim::Device &dev = sim::addDevice(p);
    const Json::Value reply = searchAll(*ctx);

    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["devices"].asInt(), 1);
    QVERIFY(!reply.isMember("message"));
    QCOMPARE(int(reply["data"].size()), 1);
    const Json::Value &e = reply["data"][0];
    // The full key set is pinned, including the spelling "versoin", so any added, removed or
    // renamed key fails here.
    QCOMPARE(keysOf(e),
             QStringList({"available", "interface_number", "manufacturer_string", "mode", "model",
                          "model_code", "path", "product_id", "product_string", "release_number",
                          "serial_number", "series", "support_list", "usage", "usage_page",
                          "vendor_id", "versoin"}));
    QCOMPARE(e["vendor_id"].asInt(), 0x8089);
    QCOMPARE(e["product_id"].asInt(), 2);
    QCOMPARE(e["series"].asString(), std::string("J6 STM32"));
    QCOMPARE(e["available"].asBool(), true);
    QCOMPARE(e["mode"].asString(), std::string("app"));
    QCOMPARE(e["versoin"].asInt(), 384); // 01 80 big-endian
    QCOMPARE(e["model_code"].asInt(), 2);
    QCOMPARE(e["model"].asString(), J6Protocols::modelName(2));
    QVERIFY(!J6Protocols::modelName(2).empty());
    Json::Value list(Json::arrayValue);
    for (int c : {6, 16, 22, 240})
        list.append(c);
    QCOMPARE(e["support_list"], list);
    // The reported entry is the default profile's second interface, number 1, with usage page
    // 0xFF00 and usage 1.
    QCOMPARE(e["path"].asString(), dev.profile().interfaces[1].path);
    QCOMPARE(e["release_number"].asInt(), 0x0100);
    QCOMPARE(e["interface_number"].asInt(), 1);
    QCOMPARE(e["serial_number"].asString(), std::string("SIM-0001"));
    QCOMPARE(e["manufacturer_string"].asString(), std::string("Sim Maker"));
    QCOMPARE(e["product_string"].asString(), std::string("Sim Pad"));
    QCOMPARE(e["usage_page"].asInt(), 0xFF00);
    QCOMPARE(e["usage"].asInt(), 1);
    QVERIFY(dev.violations().empty());
}

// One device with a changed profile; the entry must show exactly the listed
// keys with these values ("-" marks a key that must be absent).
void TestEnumeration::entries_data()
{
    QTest::addColumn<sim::Profile>("profile");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    sim::Profile p;
    // helloLength sets N, the size of the hello answer. Per the rows below, N=2 keeps only the
    // version, N=8 adds the model code but no list, and the default profile lists the codes.
    p.helloLength = 2;
    QTest::newRow("N=2 has no model") << p << "model_code" << "-";
    QTest::newRow("N=2 has no list") << p << "support_list" << "-";
    QTest::newRow("N=2 keeps the version") << p << "versoin" << "384";
    p = sim::Profile();
    p.helloLength = 8;
    p.supportList = {6, 8};
    QTest::newRow("N=8 has a model") << p << "model_code" << "2";
    QTest::newRow("N=8 has no list") << p << "support_list" << "-";
    p = sim::Profile();
    p.supportList = {6, 16, 17, 252};
    QTest::newRow("N=12 lists four codes") << p << "support_list" << "[6,16,17,252]";
    p = sim::Profile();
    // 0xFFFE must come out as 65534, so the two version bytes are combined as an unsigned value.
    p.version = 0xFFFE;
    QTest::newRow("version is unsigned") << p << "versoin" << "65534";
    p = sim::Profile();
    p.modelCode = 9;
    // For each of these codes the model text is "unknown " followed by the code in decimal; for
    // example, 0x0102 gives "unknown 258".
    QTest::newRow("model 9") << p << "model" << "\"unknown 9\"";
    p.modelCode = 1;
    QTest::newRow("model 1") << p << "model" << "\"unknown 1\"";
    p.modelCode = 0x0102;
    QTest::newRow("model 0x0102") << p << "model" << "\"unknown 258\"";
    p.modelCode = 0x0102;
    QTest::newRow("model code 0x0102") << p << "model_code" << "258";
    p = sim::Profile();
    p.productId = 3;
    // The series follows the product id: 2 gives "J6 STM32" in standardDevice, 3 gives "J6C WCH",
    // and 5 gives "unknown".
    QTest::newRow("series 3") << p << "series" << "\"J6C WCH\"";
    p.productId = 5;
    QTest::newRow("series 5") << p << "series" << "\"unknown\"";
    p = sim::Profile();
    p.mode = sim::Mode::Unknown;
    // A status-1 answer makes the mode "unknown" and drops the version key.
    p.unknownStatus = 1;
    QTest::newRow("status 1 is unknown mode") << p << "mode" << "\"unknown\"";
    QTest::newRow("status 1 has no version") << p << "versoin" << "-";
    p = sim::Profile();
    p.serial.reset();
    // A missing serial or manufacturer string becomes a JSON null rather than a missing key.
    QTest::newRow("no serial") << p << "serial_number" << "null";
    p = sim::Profile();
    p.manufacturer.reset();
    QTest::newRow("no manufacturer") << p << "manufacturer_string" << "null";
    p = sim::Profile();
    // A CJK character and an emoji from outside the basic plane must both reach the JSON text
    // intact.
    p.product = std::wstring(L"\u4E2D Pad \U0001F600");
    QTest::newRow("product text") << p << "product_string" << "\"\u4E2D Pad \U0001F600\"";
    p = sim::Profile();
    p.serial = std::wstring(L"\u00E9-1");
    QTest::newRow("serial text") << p << "serial_number" << "\"\u00E9-1\"";
    p = sim::Profile();
    // A device that cannot be opened is still listed with its ids, but with available false and no
    // mode or version.
    p.openable = false;
    QTest::newRow("cannot open") << p << "available" << "false";
    QTest::newRow("cannot open, no mode") << p << "mode" << "-";
    QTest::newRow("cannot open, no version") << p << "versoin" << "-";
    QTest::newRow("cannot open, still has ids") << p << "vendor_id" << "32905";
}

void TestEnumeration::entries()
{
    QFETCH(sim::Profile, profile);
    QFETCH(QString, key);
    QFETCH(QString, value);
    sim::addDevice(profile);
    const Json::Value reply = searchAll(*ctx);
    QCOMPARE(reply["devices"].asInt(), 1);
    const Json::Value &e = reply["data"][0];
    const std::string k = key.toStdString();
    // A "-" means the key must be absent. Any other value is JSON text compared with the member,
    // so strings carry their quotes, as in "\"J6C WCH\"".
    if (value == "-") {
        QVERIFY2(!e.isMember(k), e.toStyledString().c_str());
        return;
    }
    QVERIFY2(e.isMember(k), e.toStyledString().c_str());
    QCOMPARE(e[k], parseReply(value.toStdString()));
}

void TestEnumeration::filteredInterfaces_data()
{
    QTest::addColumn<int>("usagePage");
    QTest::addColumn<int>("usage");
    QTest::addColumn<int>("entries");
    // Only usage pages 0xFF00 and 0x100 with usage 1 are reported. Page 0xFF, usage 2 and the
    // keyboard page give no entry.
    QTest::newRow("vendor page, usage 1") << 0xFF00 << 1 << 1;
    QTest::newRow("page 0x100, usage 1") << 0x100 << 1 << 1;
    QTest::newRow("page 0xFF") << 0xFF << 1 << 0;
    QTest::newRow("usage 2") << 0xFF00 << 2 << 0;
    QTest::newRow("keyboard page") << 0x01 << 6 << 0;
}

void TestEnumeration::filteredInterfaces()
{
    QFETCH(int, usagePage);
    QFETCH(int, usage);
    QFETCH(int, entries);
    sim::Profile p;
    // Interface 0 is a keyboard-page interface that must never be reported; interface 1 takes the
    // row's page and usage.
    p.interfaces = {{0x0001, 6, 0, {}}, {static_cast<uint16_t>(usagePage), static_cast<uint16_t>(usage), 1, {}}};
    sim::Device &dev = sim::addDevice(p);
    const Json::Value reply = searchAll(*ctx);
    QCOMPARE(reply["devices"].asInt(), entries);
    // With no entry the reply becomes a failure: status -1, the deviceNotFound_msg text, and no
    // data member at all.
    if (entries == 0) {
        QCOMPARE(reply["status"].asInt(), -1);
        QCOMPARE(reply["message"].asString(), std::string("deviceNotFound_msg"));
        QVERIFY(!reply.isMember("data"));
        QVERIFY(dev.writes().empty()); // a filtered interface is not even greeted
    } else {
        QCOMPARE(reply["status"].asInt(), 0);
        QCOMPARE(int(reply["data"].size()), 1);
    }
}

void TestEnumeration::helloWireBytes()
{
    // Fixes the local time the hello sends to day 28, 23:59:58; those four values appear as bytes
    // 3 to 6 of the expected frame.
    sim::setLocalTimeStart({28, 23, 59, 58});
    sim::Device &dev = sim::addDevice();
    searchAll(*ctx);
    const auto writes = dev.writes();
    QCOMPARE(int(writes.size()), 1);
    // Each written report is 64 bytes, but only the first 8 are compared.
    QCOMPARE(int(writes[0].size()), 64);
    // 02 00 04 day hour minute second, checksum 0x02 + 4 + 28 + 23 + 59 + 58 = 0xAE
    QCOMPARE(hex(writes[0], 8), QByteArray("02 00 04 1C 17 3B 3A AE"));
    // Only reads with a positive timeout are kept, and the hello must produce exactly one of them,
    // of 2000 ms.
    std::vector<int> timeouts;
    for (const sim::Record &r : readsOf(dev))
        if (r.timeoutMs > 0)
            timeouts.push_back(r.timeoutMs);
    QCOMPARE(timeouts, std::vector<int>({2000}));
    QVERIFY(dev.violations().empty());
}

void TestEnumeration::bootloader()
{
    sim::Profile p;
    p.mode = sim::Mode::Bootloader;
    p.bootVersion = "B1";
    p.bootModel = 3;
    sim::Device &dev = sim::addDevice(p);
    const Json::Value e = searchAll(*ctx)["data"][0];
    QCOMPARE(e["available"].asBool(), true);
    // In bootloader mode the mode text is "bootloader" joined to modelName of the boot model, the
    // version is the boot text, and both model_code and support_list are absent.
    QCOMPARE(e["mode"].asString(), "bootloader" + J6Protocols::modelName(3));
    QCOMPARE(e["versoin"].asString(), std::string("B1"));
    QVERIFY(!e.isMember("model_code"));
    QVERIFY(!e.isMember("support_list"));

    // The boot_info query is the hello with only the command byte changed:
    // the checksum stays the hello's, and it waits 5 ms.
    const auto writes = dev.writes();
    QCOMPARE(int(writes.size()), 2);
    sim::Bytes expected = writes[0];
    // Byte 1 is the command byte: 0x00 for the hello and 0x01 for boot_info.
    expected[1] = 0x01;
    QCOMPARE(writes[1], expected);
    std::vector<int> timeouts;
    for (const sim::Record &r : readsOf(dev))
        if (r.timeoutMs > 0)
            timeouts.push_back(r.timeoutMs);
    // The waits appear in send order: the hello's 2000 ms first, then boot_info's.
    QCOMPARE(timeouts, std::vector<int>({2000, 5}));
}

void TestEnumeration::bootloaderWithoutBootInfo()
{
    sim::Profile p;
    p.mode = sim::Mode::Bootloader;
    p.bootVersion = "B7";
    // The device never answers boot_info, so no mode key can be written.
    p.bootInfoAnswers = false;
    sim::addDevice(p);
    const Json::Value e = searchAll(*ctx)["data"][0];
    QCOMPARE(e["available"].asBool(), true);
    QVERIFY(!e.isMember("mode"));
    // Read from the hello answer, which is still the last report read.
    QCOMPARE(e["versoin"].asString(), std::string("B7"));

    sim::reset();
    p.bootInfoAnswers = true;
    // A boot model with no name, 42 here, gives the mode text "bootloader unknown".
    p.bootModel = 42;
    sim::addDevice(p);
    QCOMPARE(searchAll(*ctx)["data"][0]["mode"].asString(), std::string("bootloader unknown"));
}

// A length byte from the device never makes a read run past the report.
void TestEnumeration::untrustedLengthByte_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("value");
    // The columns give the device mode, the command byte the fault hits (0x00 hello, 0x01
    // boot_info), the fault kind, and the value it carries, such as a forged length byte.
    const int app = int(sim::Mode::App), boot = int(sim::Mode::Bootloader);
    QTest::newRow("app hello N=255") << app << 0x00 << int(sim::Fault::LengthByte) << 255;
    QTest::newRow("app hello N=61") << app << 0x00 << int(sim::Fault::LengthByte) << 61;
    QTest::newRow("app hello N=0") << app << 0x00 << int(sim::Fault::LengthByte) << 0;
    QTest::newRow("boot_info N=255") << boot << 0x01 << int(sim::Fault::LengthByte) << 255;
    QTest::newRow("boot_info without terminator") << boot << 0x01 << int(sim::Fault::NoTerminator) << 0;
    QTest::newRow("boot hello without terminator") << boot << 0x00 << int(sim::Fault::NoTerminator) << 0;
}

void TestEnumeration::untrustedLengthByte()
{
    QFETCH(int, mode);
    QFETCH(int, command);
    QFETCH(int, fault);
    QFETCH(int, value);
    sim::Profile p;
    p.mode = sim::Mode(mode);
    // A 70-character boot version cannot fit in one report, so the version that comes out must be
    // bounded by the report, at most 60 characters.
    p.bootVersion = std::string(70, 'V');
    p.supportList = {6, 16};
    sim::Device &dev = sim::addDevice(p);
    // The fault applies to the answer to the row's command byte and carries the row's value.
    dev.addFault({command, sim::Fault(fault), 0, -1, value});
    const Json::Value e = searchAll(*ctx)["data"][0];
    QCOMPARE(e["available"].asBool(), true);
    if (p.mode == sim::Mode::App) {
        QVERIFY(int(e["support_list"].size()) <= 52); // payload bytes 8 .. 59 at most
        // A length of 0 yields no codes, so the key is omitted rather than left as an empty array.
        if (value == 0)
            QVERIFY(!e.isMember("support_list"));
    } else {
        QVERIFY(e["versoin"].isString());
        QVERIFY(e["versoin"].asString().size() <= 60);
    }
}

// The enumeration context holds a device only for the device's own turn.
void TestEnumeration::noHandleLeftOpen()
{
    // Three devices: two that answer, and a third whose hello gets no answer; the third is listed
    // as unavailable and without a mode.
    sim::addDevice();
    sim::Profile p;
    p.productId = 3;
    sim::addDevice(p);
    sim::Profile silent;
    silent.productId = 4;
    sim::addDevice(silent).addFault({0x00, sim::Fault::NoAnswer});
    const Json::Value reply = searchAll(*ctx);
    QCOMPARE(reply["devices"].asInt(), 3);
    QCOMPARE(reply["data"][0]["product_id"].asInt(), 2);
    QCOMPARE(reply["data"][1]["product_id"].asInt(), 3);
    QCOMPARE(reply["data"][2]["available"].asBool(), false);
    QVERIFY(!reply["data"][2].isMember("mode"));
    // After the walk the context holds no device and no open handle, and the simulator counts no
    // live handles or enumerations.
    QVERIFY(ctx->device == nullptr);
    QVERIFY(!ctx->isOpen());
    QCOMPARE(sim::liveHandleCount(), 0);
    QCOMPARE(sim::liveEnumerationCount(), 0);
    // A second walk reuses the context cleanly.
    QCOMPARE(searchAll(*ctx)["devices"].asInt(), 3);
    QCOMPARE(sim::liveHandleCount(), 0);
}

QTEST_GUILESS_MAIN(TestEnumeration)
#include "test_enumeration.moc"
