/*
 * Exercises the J6Helper singleton over simulated devices. It covers how reply text becomes a
 * success flag and message, how each request code reaches its command byte on the wire, how search
 * filters the device list, and the pool of numbered contexts behind sessions. connect opens
 * another context as the new session and closes the one that was current. Context 0 serves
 * enumeration and any request made before the first connect. Each test resets the simulator, and
 * cleanup closes every context so the singleton's open state never carries into the next test;
 * cleanup then fails on any handle problem.
 */
#include "SimFixture.h"

#include "helper/vexo/ApiRequest.h"
#include "helper/vexo/J6Helper.h"

#include <QtTest>

#include <cstring>

using Vexo::J6Helper;

namespace {

const std::string &configPath(const sim::Device &dev)
{
    // The path of interface 1 is the one the search reports, and it is what these tests pass to
    // connect.
    return dev.profile().interfaces[1].path;
}

QString qpath(const sim::Device &dev)
{
    return QString::fromStdString(configPath(dev));
}

void closeAllSessions()
{
    // The singleton outlives each test, so every context is closed here, from 0 up to ContextCount
    // - 1.
    for (int i = 0; i < J6Helper::ContextCount; ++i)
        J6Protocols::close(J6Helper::instance()->context(i));
}

} // namespace

class TestJ6Helper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void beforeAnyConnect();
    void replies_data();
    void replies();
    void routing_data();
    void routing();
    void stringRouting_data();
    void stringRouting();
    void unservedCode();
    void callAddsSession();
    void searchKeepsApplicationDevices();
    void searchOnlyBootloader();
    void searchWithoutDevice();
    void sessionsAreReused();
    void connectFailureKeepsSession();
    void connectWhenEverySessionIsOpen();
    void scriptQuestions();
    void saveAndClose();
};

void TestJ6Helper::init()
{
    sim::reset();
    hookPlatformToSim();
}

void TestJ6Helper::cleanup()
{
    closeAllSessions();
    QVERIFY2(sim::handleProblems().empty(),
             sim::handleProblems().empty() ? "" : sim::handleProblems().front().c_str());
}

// Requests before the first connect go to the enumeration context, which
// holds no device: nothing is sent and nothing breaks, closing included. A
// read there fails: no device answers it.
void TestJ6Helper::beforeAnyConnect()
{
    sim::Device &dev = sim::addFullDevice();
    J6Helper *helper = J6Helper::instance();
    QCOMPARE(helper->session(), 0);
    Json::Value reply;
    QVERIFY(!helper->call(reply, ApiRequest::read(ApiType::Light)));
    QVERIFY(!reply.isMember("data"));
    // Even with no device, an empty script still reports one page break at 0.
    QCOMPARE(helper->scriptPageBreaks({}), QList<int>({0}));
    helper->close();
    // save fails here and, like close, writes nothing to the device.
    QVERIFY(!helper->save());
    QVERIFY(dev.writes().empty());
}

void TestJ6Helper::replies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    // The message is returned only on failure, so the success row expects empty text even though
    // its reply has a message.
    QTest::newRow("success") << R"({"status": 0, "message": "successfullySaved_msg"})" << true << "";
    QTest::newRow("failure") << R"({"status": -1, "message": "deviceNotFound_msg"})" << false
                             << "deviceNotFound_msg";
    QTest::newRow("failure without message") << R"({"status": -1})" << false << "";
    QTest::newRow("no status") << R"({"data": []})" << false << "";
    // The status must be a JSON number, so "0" as text fails, and a message that is not a string
    // gives empty text.
    QTest::newRow("status as text") << R"({"status": "0", "message": 5})" << false << "";
    // Empty, non-object and truncated texts all fail without a message.
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("not an object") << "[0]" << false << "";
    QTest::newRow("broken") << "{\"status\": 0" << false << "";
}

void TestJ6Helper::replies()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    Json::Value reply;
    const auto result = J6Helper::instance()->parseReply(text.toStdString(), reply);
    QCOMPARE(result.first, ok);
    QCOMPARE(result.second, message);
}

// Every served code reaches its own command on the wire.
void TestJ6Helper::routing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("command");
    QTest::newRow("buttons") << int(ApiType::Buttons) << 0x06;
    QTest::newRow("device name") << int(ApiType::DevName) << 0x08;
    QTest::newRow("touch") << int(ApiType::Touch) << 0x0A;
    QTest::newRow("passwords") << int(ApiType::OkPwd) << 0x0B;
    QTest::newRow("strings") << int(ApiType::StringGbk) << 0x0C;
    QTest::newRow("lights") << int(ApiType::Light) << 0x10;
    QTest::newRow("palettes") << int(ApiType::Palette) << 0x11;
    QTest::newRow("key map") << int(ApiType::KeyMap) << 0x16;
    QTest::newRow("script") << int(ApiType::Script) << 0xF0;
    QTest::newRow("script slots") << int(ApiType::ScriptSw) << 0xF1;
    QTest::newRow("option bytes") << int(ApiType::OptionByte) << 0xFC;
}

void TestJ6Helper::routing()
{
    QFETCH(int, type);
    QFETCH(int, command);
    sim::Device &dev = sim::addFullDevice();
    J6Helper *helper = J6Helper::instance();
    QVERIFY(helper->connect(qpath(dev)));
    Json::Value reply;
    QVERIFY(helper->call(reply, ApiRequest::read(type)));
    QVERIFY(reply["data"].size() > 0);
    const auto writes = dev.writes();
    QVERIFY(!writes.empty());
    // Byte 1 of every report written during the read must carry the expected command, not just the
    // first report's.
    for (const sim::Bytes &w : writes)
        QCOMPARE(int(w[1]), command);
    QVERIFY(dev.violations().empty());
}

void TestJ6Helper::stringRouting_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<bool>("generic");
    QTest::newRow("api_code") << "api_code" << true;
    QTest::newRow("string_gbk") << "string_gbk" << false;
    QTest::newRow("other text") << "strings" << false;
    QTest::newRow("empty") << "" << false;
}

// Command 12 goes to the generic item handler only with "cmd" "api_code";
// the generic form reads the raw bytes, the GBK form a text.
void TestJ6Helper::stringRouting()
{
    QFETCH(QString, cmd);
    QFETCH(bool, generic);
    sim::Device &dev = sim::addFullDevice();
    J6Helper *helper = J6Helper::instance();
    QVERIFY(helper->connect(qpath(dev)));
    Json::Value request;
    // The request is built by hand with code 12 so that only the cmd text varies between rows.
    request["method"] = "read";
    request["cmd_code"] = 12;
    request["cmd"] = cmd.toStdString();
    std::string text;
    helper->send(text, request);
    const Json::Value reply = parseReply(text);
    QVERIFY(reply["data"].size() > 0);
    const Json::Value &values = reply["data"][0]["values"];
    if (generic) {
        // The generic handler returns 56 integer values for the item, while the text handler
        // returns a single string.
        QCOMPARE(int(values.size()), 56);
        QVERIFY(values[0].isInt());
    } else {
        QCOMPARE(int(values.size()), 1);
        QVERIFY(values[0].isString());
    }
}

void TestJ6Helper::unservedCode()
{
    sim::Device &dev = sim::addFullDevice();
    J6Helper *helper = J6Helper::instance();
    QVERIFY(helper->connect(qpath(dev)));
    // For codes with no handler, 0 included, the out text is cleared and two debug lines are
    // logged. ignoreMessage also fails the test if either line is missing or worded differently.
    for (int code : {7, 21, 80, 242, 254, 0}) {
        Json::Value request;
        request["method"] = "read";
        request["cmd_code"] = code;
        request["cmd"] = "x";
        std::string text = "untouched";
        QTest::ignoreMessage(QtDebugMsg, "Not support function!");
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("code:  %1 cmd:  x method: read").arg(code)));
        helper->send(text, request);
        QVERIFY(text.empty());
    }
    // Through call, an unserved code fails as well, and no report reaches the device.
    ApiRequest api = ApiRequest::read(ApiType::Light);
    api.cmdCode = 7;
    Json::Value reply;
    QVERIFY(!helper->call(reply, api));
    QVERIFY(dev.writes().empty());
}

void TestJ6Helper::callAddsSession()
{
    sim::Device &dev = sim::addFullDevice();
    J6Helper *helper = J6Helper::instance();
    QVERIFY(helper->connect(qpath(dev)));
    // call overwrites the session member, replacing 33 with the current session, and fills cmd,
    // cmd_code and method from the ApiRequest.
    Json::Value request = parseReply(R"({"data": [], "session": 33})");
    Json::Value reply;
    QVERIFY(helper->call(request, reply, ApiRequest::write(ApiType::Light)));
    QCOMPARE(request["session"].asInt(), helper->session());
    QCOMPARE(request["cmd"].asString(), std::string("api_code"));
    QCOMPARE(request["cmd_code"].asInt(), 16);
    QCOMPARE(request["method"].asString(), std::string("write"));
    QVERIFY(dev.writes().empty()); // nothing to write
}

void TestJ6Helper::searchKeepsApplicationDevices()
{
    sim::Profile app;
    app.supportList = {16, 22};
    sim::Device &appDev = sim::addDevice(app);
    sim::Profile boot;
    boot.mode = sim::Mode::Bootloader;
    sim::addDevice(boot);

    QList<Vexo::DeviceMeta> list;
    // The stale bootloader entry must not survive the search. The list ends holding only the
    // application device, with its two supported codes.
    Json::Value stale;
    stale["mode"] = "bootloader unknown";
    stale["product_id"] = 9;
    list.append(Vexo::DeviceMeta(stale));
    QVERIFY(J6Helper::instance()->search(list, 0x8089));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].path(), qpath(appDev));
    QCOMPARE(list[0].mode(), QString("app"));
    QCOMPARE(list[0].supports().size(), 2);
    QVERIFY(list[0].isSupport(16) && list[0].isSupport(22));
    // A search must leave no handle open.
    QCOMPARE(sim::liveHandleCount(), 0);
}

void TestJ6Helper::searchOnlyBootloader()
{
    sim::Profile boot;
    boot.mode = sim::Mode::Bootloader;
    sim::addDevice(boot);
    QList<Vexo::DeviceMeta> list;
    // With only a bootloader device, search fails, logs this info line and leaves the list empty.
    QTest::ignoreMessage(QtInfoMsg, "No supported devices");
    QVERIFY(!J6Helper::instance()->search(list, 0));
    QVERIFY(list.isEmpty());
}

void TestJ6Helper::searchWithoutDevice()
{
    sim::Profile other;
    // The 0x8089 vendor argument filters out this device's different vendor id, so search fails
    // with an empty list.
    other.vendorId = 0x1234;
    sim::addDevice(other);
    QList<Vexo::DeviceMeta> list;
    QVERIFY(!J6Helper::instance()->search(list, 0x8089));
    QVERIFY(list.isEmpty());
}

// A connect closes the session that was current, so switching devices
// never uses the sessions up; a failed ping during a search gives the
// current one back too.
void TestJ6Helper::sessionsAreReused()
{
    sim::Device &first = sim::addFullDevice();
    sim::Profile p;
    p.productId = 3;
    sim::Device &second = sim::addFullDevice(p);
    J6Helper *helper = J6Helper::instance();
    QVERIFY(helper->connect(qpath(first)));
    QCOMPARE(helper->session(), 1);
    QVERIFY(helper->connect(qpath(second)));
    QCOMPARE(helper->session(), 2);
    QVERIFY(!helper->context(1).isOpen());
    QCOMPARE(sim::liveHandleCount(), 1);

    // After unplugging, the ping to the current device fails during the search, and context 2 ends
    // up closed.
    second.unplug();
    QList<Vexo::DeviceMeta> list;
    QVERIFY(helper->search(list, 0));
    QCOMPARE(list.size(), 1);
    QVERIFY(!helper->context(2).isOpen());

    // Three times ContextCount connects to one device must all succeed, so closed contexts are
    // handed out again and only one handle stays live.
    for (int i = 0; i < 3 * J6Helper::ContextCount; ++i)
        QVERIFY(helper->connect(qpath(first)));
    QCOMPARE(sim::liveHandleCount(), 1);
}

void TestJ6Helper::connectFailureKeepsSession()
{
    sim::Device &dev = sim::addFullDevice();
    J6Helper *helper = J6Helper::instance();
    QVERIFY(helper->connect(qpath(dev)));
    const int session = helper->session();
    // A failed connect keeps the current session and leaves the next context closed.
    QVERIFY(!helper->connect("/dev/no-such-device"));
    QCOMPARE(helper->session(), session);
    QVERIFY(!helper->context(session + 1).isOpen());
}

void TestJ6Helper::connectWhenEverySessionIsOpen()
{
    sim::Device &dev = sim::addFullDevice();
    J6Helper *helper = J6Helper::instance();
    QVERIFY(helper->connect(qpath(dev)));
    // Contexts 2 to the last are opened directly, so with session 1 every context except 0 is in
    // use. connect must then fail, keep session 1, open no new handle and leave context 0 free.
    for (int i = 2; i < J6Helper::ContextCount; ++i)
        J6Protocols::open(helper->context(i), qpath(dev).toStdString(), i);
    const int handles = sim::liveHandleCount();
    QCOMPARE(handles, J6Helper::ContextCount - 1);
    QVERIFY(!helper->connect(qpath(dev)));
    QCOMPARE(helper->session(), 1);
    QCOMPARE(sim::liveHandleCount(), handles);
    QVERIFY(!helper->context(0).isOpen());
}

void TestJ6Helper::scriptQuestions()
{
    sim::Device &dev = sim::addFullDevice();
    J6Helper *helper = J6Helper::instance();
    QVERIFY(helper->connect(qpath(dev)));
    QCOMPARE(helper->scriptPageBreaks({}), QList<int>({0}));
    QCOMPARE(helper->stepLength(37), 5);
    QCOMPARE(helper->stepLength(2), 3);
    Json::Value reply;
    // scriptCapacity is compared only after a script has been read from the device.
    QVERIFY(helper->call(reply, ApiRequest::read(ApiType::Script)));
    QCOMPARE(helper->scriptCapacity(), 1024);
}

void TestJ6Helper::saveAndClose()
{
    sim::Device &dev = sim::addFullDevice();
    J6Helper *helper = J6Helper::instance();
    QVERIFY(helper->connect(qpath(dev)));
    QVERIFY(helper->save());
    // A successful save sends exactly one report with command 0x04.
    QCOMPARE(dev.writesOf(0x04).size(), std::size_t(1));
    // Once the device refuses command 0x04, save must report failure.
    dev.addFault({0x04, sim::Fault::Refuse, 0, -1, 3});
    QVERIFY(!helper->save());
    const int session = helper->session();
    // close ends the current session's context, which leaves no live handle.
    helper->close();
    QVERIFY(!helper->context(session).isOpen());
    QCOMPARE(sim::liveHandleCount(), 0);
}

QTEST_GUILESS_MAIN(TestJ6Helper)
#include "test_j6helper.moc"
