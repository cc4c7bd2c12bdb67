/*
 * Checks the ApiRequest table that maps each ApiType to a command name and code, for both read and
 * write requests. It also checks that method numbers other than 0 and 1 are rejected. Finally it
 * checks how fill overwrites the cmd, cmd_code and method members of a request object while
 * leaving other members, such as data, as they were.
 */
#include "helper/vexo/ApiRequest.h"

#include <QtTest>

#include <cstring>

namespace {

Json::Value parse(const char *text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    // Parse errors are discarded, because every input here is a fixed literal written in this
    // file.
    reader->parse(text, text + std::strlen(text), &v, nullptr);
    return v;
}

} // namespace

class TestApiRequest : public QObject
{
    Q_OBJECT

private slots:
    void apiTable_data();
    void apiTable();
    void apiMethods();
    void apiFill();
};

void TestApiRequest::apiTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<int>("code");
    QTest::newRow("StringGbk") << int(ApiType::StringGbk) << "string_gbk" << 12;
    QTest::newRow("StringUnicode") << int(ApiType::StringUnicode) << "api_code" << 12;
    QTest::newRow("OkPwd") << int(ApiType::OkPwd) << "ok_pwd" << 11;
    QTest::newRow("KeyMap") << int(ApiType::KeyMap) << "key_map" << 22;
    QTest::newRow("Buttons") << int(ApiType::Buttons) << "buttons" << 6;
    QTest::newRow("DevName") << int(ApiType::DevName) << "dev_name" << 8;
    QTest::newRow("ScriptSw") << int(ApiType::ScriptSw) << "script_sw" << 241;
    QTest::newRow("Script") << int(ApiType::Script) << "script" << 240;
    QTest::newRow("OptionByte") << int(ApiType::OptionByte) << "api_code" << 252;
    QTest::newRow("Touch") << int(ApiType::Touch) << "api_code" << 10;
    QTest::newRow("Light") << int(ApiType::Light) << "api_code" << 16;
    QTest::newRow("Palette") << int(ApiType::Palette) << "api_code" << 17;
    QTest::newRow("KbLock") << int(ApiType::KbLock) << "" << 248;
    QTest::newRow("KbUnlock") << int(ApiType::KbUnlock) << "" << 249;
    // Types outside the table, such as 14 and -1, must give an empty command and code 0 rather
    // than an error.
    QTest::newRow("outside, 14") << 14 << "" << 0;
    QTest::newRow("outside, -1") << -1 << "" << 0;
}

void TestApiRequest::apiTable()
{
    QFETCH(int, type);
    QFETCH(QString, cmd);
    QFETCH(int, code);
    // Both factories read the same table, so read and write differ only in method and in the
    // isRead/isWrite pair.
    const ApiRequest read = ApiRequest::read(type);
    QCOMPARE(read.cmd, cmd);
    QCOMPARE(read.cmdCode, code);
    QCOMPARE(read.method, QString("read"));
    QVERIFY(read.isRead() && !read.isWrite());
    const ApiRequest write = ApiRequest::write(type);
    QCOMPARE(write.cmd, cmd);
    QCOMPARE(write.cmdCode, code);
    QCOMPARE(write.method, QString("write"));
    QVERIFY(write.isWrite() && !write.isRead());
}

void TestApiRequest::apiMethods()
{
    QCOMPARE(ApiRequest(ApiType::Light, 0).method, QString("read"));
    QCOMPARE(ApiRequest(ApiType::Light, 1).method, QString("write"));
    // Method numbers 2 and -1 must throw the C string "Not Support Method". An exception of any
    // other type would escape this handler and end the test run.
    for (int method : {2, -1}) {
        bool thrown = false;
        try {
            ApiRequest(ApiType::Light, method);
        } catch (const char *text) {
            thrown = std::strcmp(text, "Not Support Method") == 0;
        }
        QVERIFY(thrown);
    }
}

void TestApiRequest::apiFill()
{
    // Every member that fill owns is replaced; cmd becomes empty because KbLock has no command
    // name. The unrelated data array [1] survives unchanged.
    Json::Value request = parse(R"({"cmd": "x", "cmd_code": 99, "method": "nope", "data": [1]})");
    ApiRequest::read(ApiType::KbLock).fill(request);
    QCOMPARE(request, parse(R"({"cmd": "", "cmd_code": 248, "method": "read", "data": [1]})"));
}

QTEST_APPLESS_MAIN(TestApiRequest)
#include "test_api_request.moc"
