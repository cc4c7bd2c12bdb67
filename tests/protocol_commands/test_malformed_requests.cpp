// Requests of the wrong shape reach every handler: jsoncpp throws on wrong
// types, and no exception may leave a handler or reach the device as bytes
// of another item.

#include "CommandFixture.h"

using namespace fixture;

namespace {

using Handler = std::string (*)(J6DeviceContext &, const Json::Value &);

// Each row ties a label, used as the failure message when that handler throws or returns a bad
// reply, to a command code and the handler under test.
struct Named {
    const char *name;
    int code;
    Handler handler;
};

// Every request row in neverThrow_data goes to all ten of these handlers, whatever cmd_code the
// request carries.
const Named Handlers[] = {
    {"generic", 16, J6Protocols::apiCode},   {"buttons", 6, J6Protocols::buttons},
    {"keys", 22, J6Protocols::keyInfo},      {"name", 8, J6Protocols::devName},
    {"passwords", 11, J6Protocols::okPwd},   {"gbk", 12, J6Protocols::stringGbk},
    {"lock", 248, J6Protocols::kbLock},      {"unlock", 249, J6Protocols::kbUnlock},
    {"script", 240, J6Protocols::script},    {"slots", 241, J6Protocols::scriptSw},
};

// The row text only has to be valid JSON, so a top-level array such as [1,2] reaches the handlers
// unchanged.
Json::Value shape(const std::string &json)
{
    return parse(json);
}

} // namespace

class MalformedRequestsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { freshBus(); }
    void neverThrow_data();
    void neverThrow();
};

void MalformedRequestsTest::neverThrow_data()
{
    // Rows that break the request shape before any item is read set mayWrite false and must send
    // no bytes; rows with odd item contents may still reach the device.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("mayWrite");
    QTest::newRow("array") << QByteArray("[1,2]") << false;
    QTest::newRow("method number") << QByteArray(R"({"method":1,"cmd_code":16})") << false;
    QTest::newRow("data object") << QByteArray(R"({"method":"write","cmd_code":16,"data":{"number":1}})") << false;
    QTest::newRow("item text") << QByteArray(R"({"method":"write","cmd_code":16,"data":["x"]})") << true;
    QTest::newRow("values object") << QByteArray(R"({"method":"write","cmd_code":16,"data":[{"number":"a","code":[],"values":{"a":1}}]})") << true;
    QTest::newRow("values texts") << QByteArray(R"({"method":"write","cmd_code":16,"data":[{"number":1,"code":1,"values":["a",null,2.5,-7,1e30]}]})") << true;
    QTest::newRow("key_data odd") << QByteArray(R"({"method":"write","cmd_code":22,"data":[{"number":1,"key_data":[1,{"mode":"x","values":"y"}]}]})") << true;
    // The generic and string commands take their command byte from it: 0
    // would be the hello.
    QTest::newRow("cmd_code text") << QByteArray(R"({"method":"read","cmd_code":"x"})") << true;
}

void MalformedRequestsTest::neverThrow()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, mayWrite);
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    const Json::Value r = shape(request.toStdString());
    // catch (...) turns any exception leaving a handler into a failure named after that handler,
    // which jsoncpp's type errors would otherwise cause.
    for (const Named &h : Handlers) {
        std::string text;
        try {
            text = h.handler(s.ctx, r);
        } catch (...) {
            QFAIL(h.name);
        }
        // The reply must itself parse as an object with an integer status, so empty or broken text
        // fails as well.
        const Json::Value reply = parse(text);
        QVERIFY2(reply.isObject() && reply["status"].isInt(), h.name);
    }
    if (!mayWrite)
        QVERIFY(dev.writes().empty());
    // Even rows allowed to write must never send command 0x00.
    QVERIFY(dev.writesOf(0x00).empty());
    QVERIFY(clean(dev));
}

QTEST_GUILESS_MAIN(MalformedRequestsTest)
#include "test_malformed_requests.moc"
