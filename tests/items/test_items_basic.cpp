/*
 * Checks the plain Vexo item types against their JSON forms: device entries, text records in both
 * encodings, passwords, touches, option bytes, list lookups, QDebug dumps, parse-error logging and
 * copying. The String encoding mode is process-wide state, so it is reset before each test
 * function, and tests that need mode 1 set it themselves. Most cases build an item from a J()
 * literal, write it back with toJson() and compare compact() text. Log checks create a LogCapture
 * just before the call whose output matters.
 */
#include "helper/vexo/VexoData.h"

#include "ItemTestUtil.h"

#include <QtTest>

using namespace Vexo;

class TestItemsBasic : public QObject
{
    Q_OBJECT

private slots:
    // The encoding mode is static and shared by every String, so resetting it keeps a mode set by
    // one test from reaching the next.
    void init() { String::setEncodingMode(0); }

    void supportOrder_data();
    void supportOrder();
    void deviceMetaFromEntry();
    void emptyDeviceMeta();

    void stringForms_data();
    void stringForms();
    void stringReadUnits_data();
    void stringReadUnits();
    void stringUnitsKeepEveryCharacter();
    void setEncoding_data();
    void setEncoding();
    void stringFits_data();
    void stringFits();

    void oneTextForms();
    void touchForm();
    void optionByteForm();

    void findAndChangeChangesEveryMatch();
    void findAndChangeLogsMiss();
    void findById();

    void dumps();
    void passwordDumpHidesText();

    void asJsonCpp_data();
    void asJsonCpp();
    void malformedTextQuote_data();
    void malformedTextQuote();
    void wrongTypedFormsDoNotThrow_data();
    void wrongTypedFormsDoNotThrow();
    void copyTakesMembersOnly();
};

// Expected order: 22 goes first and removes any 6; without 22, a 6 goes first. Other ids keep
// their order and repeats are dropped, so {1, 22, 6, 22} becomes {22, 1}.
void TestItemsBasic::supportOrder_data()
{
    QTest::addColumn<QList<int>>("list");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("dup key map") << QList<int>{1, 22, 6, 22} << QList<int>{22, 1};
    QTest::newRow("simple keys front") << QList<int>{10, 6} << QList<int>{6, 10};
    QTest::newRow("dup simple keys") << QList<int>{6, 2, 6} << QList<int>{6, 2};
    QTest::newRow("key map front") << QList<int>{16, 17, 22, 240} << QList<int>{22, 16, 17, 240};
    QTest::newRow("only 6") << QList<int>{6} << QList<int>{6};
    QTest::newRow("22 then 6") << QList<int>{22, 6} << QList<int>{22};
    QTest::newRow("6 then 22") << QList<int>{6, 22} << QList<int>{22};
    QTest::newRow("empty") << QList<int>{} << QList<int>{};
}

void TestItemsBasic::supportOrder()
{
    QFETCH(QList<int>, list);
    QFETCH(QList<int>, expected);
    // Only support_list changes between rows; the rest of the entry is the same fixed device
    // entry.
    Json::Value entry = J(R"({"product_id": 4660, "mode": "app"})");
    entry["support_list"] = intArray(list);
    QCOMPARE(DeviceMeta(entry).supports(), expected);
}

void TestItemsBasic::deviceMetaFromEntry()
{
    const DeviceMeta meta(J(R"({"product_id": 4660, "product_string": "Pad \u4e2d", "path": "/dev/hidraw3",
        "mode": "app", "versoin": 384, "support_list": [6, 12], "number": 9})"));
    QVERIFY(!meta.isNull());
    QCOMPARE(meta.pid(), 4660);
    QCOMPARE(meta.name(), QString::fromUtf8("Pad 中"));
    QCOMPARE(meta.path(), QStringLiteral("/dev/hidraw3"));
    QCOMPARE(meta.mode(), QStringLiteral("app"));
    QVERIFY(meta.isSupport(12));
    QVERIFY(!meta.isSupport(22));
    // The entry's number 9 is not taken: number() stays -1, and toJson() writes that number and
    // nothing else.
    QCOMPARE(meta.number(), -1);
    QCOMPARE(compact(meta.toJson()), QStringLiteral(R"({"number":-1})"));

    // The device list reply gives null for a missing product text.
    const DeviceMeta unnamed(J(R"({"product_id": 1, "product_string": null, "mode": "app"})"));
    QCOMPARE(unnamed.name(), QString());
}

void TestItemsBasic::emptyDeviceMeta()
{
    // A default DeviceMeta is null and supports no id, not even 0 or a negative one.
    const DeviceMeta meta;
    QVERIFY(meta.isNull());
    QVERIFY(!meta.isSupport(22));
    QVERIFY(!meta.isSupport(0));
    QVERIFY(!meta.isSupport(-1));
}

// Pads with zeros up to 56 entries, the length of a mode-1 values array for short text.
static QList<int> padded(QList<int> head)
{
    while (head.size() < 56)
        head.append(0);
    return head;
}

void TestItemsBasic::stringForms_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Mode-1 form: values holds integers, two per UTF-16 unit with the low byte first, so 'A'
    // gives 65, 0 and U+4E2D gives 0x2D, 0x4E.
    auto unitForm = [](const QList<int>& values) {
        Json::Value json(Json::objectValue);
        json["number"] = 4;
        json["code"] = 0;
        json["values"] = intArray(values);
        return compact(json);
    };
    // Mode 0 writes the text itself as the only entry of values.
    QTest::newRow("gbk ascii") << 0 << "AB" << R"({"code":0,"number":4,"values":["AB"]})";
    QTest::newRow("gbk chinese") << 0 << QString::fromUtf8("中文")
                                 << QString::fromUtf8(R"({"code":0,"number":4,"values":["中文"]})");
    QTest::newRow("unit ascii") << 1 << "AB" << unitForm(padded({65, 0, 66, 0}));
    QTest::newRow("unit empty") << 1 << "" << unitForm(padded({}));
    QTest::newRow("unit chinese") << 1 << QString::fromUtf8("中") << unitForm(padded({0x2D, 0x4E}));
    // 30 units give 60 values, neither padded nor cut.
    QString long30(30, QLatin1Char('x'));
    QList<int> long30Values;
    for (int i = 0; i < 30; ++i)
        long30Values << 'x' << 0;
    QTest::newRow("unit longer than 28") << 1 << long30 << unitForm(long30Values);
    // An unknown mode writes only the number.
    QTest::newRow("other mode") << 7 << "AB" << R"({"number":4})";
}

void TestItemsBasic::stringForms()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    String::setEncodingMode(mode);
    // Non-ASCII is written as \u escapes by the writer; compare parsed forms.
    QCOMPARE(compact(String(4, text).toJson()), compact(J(expected.toStdString())));
}

void TestItemsBasic::stringReadUnits_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("text");
    // Every pair counts, the last one included; zero padding is dropped.
    QTest::newRow("two units") << "[72, 0, 105, 0]" << "Hi";
    QTest::newRow("one pair") << "[72, 0]" << "H";
    // The unpaired trailing 105 is ignored.
    QTest::newRow("odd count") << "[72, 0, 105]" << "H";
    QTest::newRow("none") << "[]" << "";
    QTest::newRow("missing") << "null" << "";
    // 45 + 78 * 256 = 0x4E2D, followed by a zero unit that is dropped.
    QTest::newRow("high byte") << "[45, 78, 0, 0]" << QString::fromUtf8("中");
    // Zero units between characters are kept; only the trailing ones go.
    QTest::newRow("inner zero kept") << "[65, 0, 0, 0, 66, 0, 0, 0]" << QString::fromUtf8("A\0B", 3);
}

void TestItemsBasic::stringReadUnits()
{
    QFETCH(QString, values);
    QFETCH(QString, text);
    String::setEncodingMode(1);
    // The row's values text is spliced into a mode-1 form with number 2.
    const String s(J(R"({"number": 2, "code": 0, "values": )" + values.toStdString() + "}"));
    QCOMPARE(s.number(), 2);
    QCOMPARE(s.text(), text);
}

void TestItemsBasic::stringUnitsKeepEveryCharacter()
{
    String::setEncodingMode(1);
    // 56 zeros are an empty string, not 27 NUL characters.
    QCOMPARE(String(String(0, QString()).toJson()).text(), QString());
    // Lengths around 28 check that text past the padded size survives a round trip; characters
    // from U+4E00 up have nonzero high bytes.
    for (int length : {1, 27, 28, 40}) {
        QString text;
        for (int i = 0; i < length; ++i)
            text.append(QChar(0x4E00 + i));
        QCOMPARE(String(String(1, text).toJson()).text(), text);
    }
}

void TestItemsBasic::setEncoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("mode");
    // Only the exact name GBK selects mode 0 and returns true; any other name, Unicode included,
    // returns false and selects mode 1.
    QTest::newRow("GBK") << "GBK" << true << 0;
    QTest::newRow("Unicode") << "Unicode" << false << 1;
    QTest::newRow("lower gbk") << "gbk" << false << 1;
    QTest::newRow("empty") << "" << false << 1;
}

void TestItemsBasic::setEncoding()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(int, mode);
    // Starting from the other mode makes the check prove that setEncoding changed it.
    String::setEncodingMode(mode == 0 ? 1 : 0);
    QCOMPARE(String::setEncoding(name), result);
    QCOMPARE(String::encodingMode(), mode);
}

void TestItemsBasic::stringFits_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    // 28 units is the most that fits in either mode; 29 does not.
    const QString units28(28, QLatin1Char('a'));
    QTest::newRow("GBK ASCII") << 0 << QStringLiteral("abc") << true;
    QTest::newRow("GBK Chinese") << 0 << QStringLiteral("中文") << true;
    // 28 Chinese characters fit in GBK mode, so the limit is on characters, not encoded bytes.
    QTest::newRow("GBK 28 characters") << 0 << QString(28, QChar(0x4E2D)) << true;
    QTest::newRow("GBK 29 characters") << 0 << (units28 + QLatin1Char('b')) << false;
    // Text that GBK cannot encode does not fit, whatever its length.
    QTest::newRow("GBK without the character") << 0 << QStringLiteral("a\u0E01") << false;
    QTest::newRow("GBK emoji") << 0 << QString::fromUtf8("\xF0\x9F\x98\x80") << false;
    QTest::newRow("16-bit Thai") << 1 << QStringLiteral("a\u0E01") << true;
    // In 16-bit mode the emoji takes two units and fits.
    QTest::newRow("16-bit emoji") << 1 << QString::fromUtf8("\xF0\x9F\x98\x80") << true;
    QTest::newRow("16-bit 28 units") << 1 << units28 << true;
    QTest::newRow("16-bit 29 units") << 1 << (units28 + QLatin1Char('b')) << false;
    QTest::newRow("empty") << 0 << QString() << true;
}

void TestItemsBasic::stringFits()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(bool, fits);
    String::setEncodingMode(mode);
    QCOMPARE(String::fits(text), fits);
}

void TestItemsBasic::oneTextForms()
{
    // Password and Text share one form with the text in values; Password writes its own number,
    // and Text always writes -1.
    Json::Value password = Password(3, QStringLiteral("secret")).toJson();
    Json::Value text = Text(QStringLiteral("secret")).toJson();
    QCOMPARE(compact(password), QStringLiteral(R"({"code":0,"number":3,"values":["secret"]})"));
    QCOMPARE(compact(text), QStringLiteral(R"({"code":0,"number":-1,"values":["secret"]})"));

    const Password p(J(R"({"number": 5, "code": 0, "values": ["abc"]})"));
    QCOMPARE(p.number(), 5);
    QCOMPARE(p.text(), QStringLiteral("abc"));

    // A text form carries no number; the one it may hold is ignored.
    const Text t(J(R"({"number": 5, "code": 0, "values": ["My Pad"]})"));
    QCOMPARE(t.number(), -1);
    QCOMPARE(t.text(), QStringLiteral("My Pad"));
    // No text at values[0]: empty text, no exception.
    QCOMPARE(Text(J(R"({"values": [12]})")).text(), QString());
    QCOMPARE(Text(J(R"({"values": []})")).text(), QString());
}

void TestItemsBasic::touchForm()
{
    // Touch writes its value as the middle one of three values and reads it back from values[1].
    QCOMPARE(compact(Touch(2, 35).toJson()), QStringLiteral(R"({"code":0,"number":2,"values":[0,35,0]})"));
    const Touch t(J(R"({"number": 1, "values": [7, 20, 9]})"));
    QCOMPARE(t.number(), 1);
    QCOMPARE(t.value(), 20);
    // When values[1] is absent, the value reads as 0.
    QCOMPARE(Touch(J(R"({"number": 1, "values": [7]})")).value(), 0);
}

void TestItemsBasic::optionByteForm()
{
    OptionByte record(J(R"({"number": 0, "values": [1, 2, 255]})"));
    QCOMPARE(record.values(), (QList<int>{1, 2, 255}));
    QCOMPARE(compact(record.toJson()), QStringLiteral(R"({"number":0,"values":[1,2,255]})"));
    record.setValues({});
    // An empty values list drops the key from the written form.
    record.setNumber(6);
    QCOMPARE(compact(record.toJson()), QStringLiteral(R"({"number":6})"));
}

void TestItemsBasic::findAndChangeChangesEveryMatch()
{
    // findAndChange matches by number and replaces every match, here the first and third items.
    QList<Touch> list{Touch(1, 10), Touch(2, 20), Touch(1, 30)};
    findAndChange(list, Touch(1, 99));
    QCOMPARE(list.at(0).value(), 99);
    QCOMPARE(list.at(1).value(), 20);
    QCOMPARE(list.at(2).value(), 99);
}

void TestItemsBasic::findAndChangeLogsMiss()
{
    // A miss leaves the list as it was and logs the dump of the item that was sought.
    QList<Touch> list{Touch(1, 10)};
    LogCapture log;
    findAndChange(list, Touch(4, 99));
    QCOMPARE(list.at(0).value(), 10);
    QVERIFY(log.contains(QStringLiteral("Not found data:")));
    QVERIFY(log.contains(QStringLiteral("Touch {")));
}

void TestItemsBasic::findById()
{
    const QList<Password> list{Password(0, "a"), Password(3, "b")};
    QVERIFY(Vexo::findById(list, 3));
    LogCapture log;
    QVERIFY(!Vexo::findById(list, 1));
    QVERIFY(!Vexo::findById(QList<Password>(), 0));
    // Either spacing of the id message is accepted.
    QVERIFY(log.contains(QStringLiteral("Not found id:  1")) || log.contains(QStringLiteral("Not found id: 1")));
}

void TestItemsBasic::dumps()
{
    String::setEncodingMode(0);
    const DeviceMeta meta(J(R"({"product_id": 17, "product_string": "Pad", "path": "p", "mode": "app",
        "support_list": [22, 16]})"));
    QString out;
    // Each dump begins and ends with a space and puts a newline before its closing brace.
    QDebug(&out) << meta;
    QCOMPARE(out, QStringLiteral(" DeviceMeta { pid: 17 , path:  \"p\" , mode:  \"app\" , name:  \"Pad\" , "
                                 "supports:  (22, 16) \n} "));
    out.clear();
    QDebug(&out) << Touch(2, 35) << OptionByte(J(R"({"number": 1, "values": [3, 4]})"));
    QCOMPARE(out, QStringLiteral(" Touch { id: 2 , value: 35 \n}  OptionByte { id: 1 , values:  (3, 4) \n} "));
    out.clear();
    QDebug(&out).nospace() << Text(QStringLiteral("N")) << String(1, QStringLiteral("s"));
    // A dump writes spaced parts even into a stream without spacing.
    QCOMPARE(out, QStringLiteral(" DeviceName { name:  \"N\" \n}  String { id: 1 , text:  \"s\" \n} "));
}

void TestItemsBasic::passwordDumpHidesText()
{
    QString out;
    // A Password dump must not show its text, whether written directly or inside findAndChange's
    // miss log.
    QDebug(&out) << Password(2, QStringLiteral("hunter2"));
    QVERIFY2(!out.contains(QStringLiteral("hunter2")), qPrintable(out));
    QVERIFY(out.startsWith(QStringLiteral(" Password { id: 2 ,")));

    QList<Password> list{Password(1, QStringLiteral("old"))};
    LogCapture log;
    findAndChange(list, Password(9, QStringLiteral("hunter2")));
    QVERIFY(log.contains(QStringLiteral("Not found data:")));
    QVERIFY(!log.contains(QStringLiteral("hunter2")));
}

void TestItemsBasic::asJsonCpp_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("object") << QByteArray(R"({"status": 0, "data": []})") << true;
    QTest::newRow("array") << QByteArray("[1, 2]") << true;
    QTest::newRow("truncated") << QByteArray(R"({"status": 0)") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("garbage") << QByteArray("\x01\xff") << false;
    // 5000 nested brackets must be rejected, not parsed.
    QTest::newRow("deep nesting") << QByteArray(5000, '[') << false;
}

void TestItemsBasic::asJsonCpp()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    LogCapture log;
    Json::Value out;
    QCOMPARE(Vexo::asJsonCpp(text.toStdString(), out), ok);
    // Every failure logs parser err., and a success logs no such line.
    QCOMPARE(log.contains(QStringLiteral("parser err.")), !ok);
}

void TestItemsBasic::malformedTextQuote_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("quoted");
    QTest::addColumn<bool>("cut");

    // Texts up to 1024 bytes are quoted whole. Longer ones are cut at 1024, or just before a UTF-8
    // character that crosses that mark.
    const QByteArray shortText = R"({"name": "a \"quoted\" name")";
    QTest::newRow("short") << shortText << shortText << false;
    const QByteArray chinese = u8"{\"name\": \"脚本\", ";
    QTest::newRow("short with characters") << chinese << chinese << false;
    // 1 + 1022 + 1 = 1024 bytes, exactly at the limit.
    const QByteArray atLimit = "[" + QByteArray(1022, '1') + "x";
    QTest::newRow("just the limit") << atLimit << atLimit << false;
    const QByteArray overLimit = atLimit + "x";
    QTest::newRow("one byte over") << overLimit << overLimit.left(1024) << true;
    // The three bytes of the character straddle the limit.
    const QByteArray across = "[\"" + QByteArray(1021, 'a') + u8"脚本";
    // 2 + 1021 = 1023 bytes come first, then the character takes bytes 1023 to 1025 across the
    // mark, so the quote stops at 1023.
    QTest::newRow("character across the limit") << across << across.left(1023) << true;
    const QByteArray endsAtLimit = "[\"" + QByteArray(1019, 'a') + u8"脚本";
    // 2 + 1019 = 1021; the first character fills bytes 1021 to 1023 and ends at 1024, so the cut
    // falls before the second.
    QTest::newRow("character ends at the limit") << endsAtLimit << endsAtLimit.left(1024) << true;
    // Two bytes of three, and three of four, before the limit.
    const QByteArray twoBefore = "[\"" + QByteArray(1020, 'a') + u8"脚本";
    // 1022 bytes plus two of the character's three reach 1024, so the cut is at 1022.
    QTest::newRow("two bytes of a character before the limit") << twoBefore << twoBefore.left(1022) << true;
    const QByteArray threeBefore = "[\"" + QByteArray(1019, 'a') + u8"\U0001F600";
    // 1021 bytes plus three of the emoji's four bytes reach the limit, so the cut is at 1021.
    QTest::newRow("three bytes of four before the limit") << threeBefore << threeBefore.left(1021) << true;
    // A collection file of some megabytes broken at its last byte.
    QByteArray large = R"({"scripts": [)";
    while (large.size() < 4 * 1024 * 1024)
        large += u8R"({"name": "脚本", "note": "", "steps": [[1, 4, 0]]}, )";
    large += '\x01';
    // However large the text, the quote is its first 1024 bytes.
    QTest::newRow("large collection") << large << large.left(1024) << true;
}

// A broken text is quoted in one bounded log line: its start in whole
// characters and, when cut, how long it was.
void TestItemsBasic::malformedTextQuote()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, quoted);
    QFETCH(bool, cut);

    LogCapture log;
    Json::Value out;
    QVERIFY(!Vexo::asJsonCpp(text.toStdString(), out));
    QCOMPARE(log.lines().size(), 1);
    const QString line = log.lines().first();
    // The log line stays under 4096 characters however long the text is.
    QVERIFY2(line.size() < 4096, qPrintable(QString::number(line.size())));
    QVERIFY(line.startsWith(QStringLiteral("parser err.\n")));
    QVERIFY(line.contains(QStringLiteral("* Line 1, Column ")));

    QString expected;
    // The expected tail is built with QDebug, so its quotes and escapes match the log.
    QDebug(&expected) << "Source Data: \n" << QString::fromUtf8(quoted);
    const QString size = QStringLiteral("(first %1 of %2 bytes)").arg(quoted.size()).arg(text.size());
    // A cut quote is followed by "... " and the byte counts; a whole quote ends the line, without
    // QDebug's trailing space.
    if (cut)
        QVERIFY2(line.endsWith(expected + QStringLiteral("... ") + size), qPrintable(line.right(200)));
    else
        QVERIFY2(line.endsWith(expected.trimmed()), qPrintable(line.right(200)));
}

void TestItemsBasic::wrongTypedFormsDoNotThrow_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<bool>("logged");
    // Each form has a field of the wrong type, the wrong shape or out of range. Reading it must
    // log, not throw.
    QTest::newRow("array item") << QByteArray("[1, 2, 3]") << true;
    QTest::newRow("string item") << QByteArray(R"("item")") << true;
    QTest::newRow("text number") << QByteArray(R"({"number": "3", "values": "x", "code": {}})") << true;
    QTest::newRow("object values") << QByteArray(R"({"number": 1, "values": {"a": 1}})") << true;
    QTest::newRow("mixed values") << QByteArray(R"({"number": 1, "values": [[1], 5, null, true, 2.5]})") << true;
    QTest::newRow("huge number") << QByteArray(R"({"number": 1e40, "product_id": 99999999999})") << true;
}

void TestItemsBasic::wrongTypedFormsDoNotThrow()
{
    QFETCH(QByteArray, form);
    QFETCH(bool, logged);
    const Json::Value json = J(form.toStdString());
    LogCapture log;
    try {
        // String is read in both encoding modes because each mode reads values differently.
        for (int mode : {0, 1}) {
            String::setEncodingMode(mode);
            String s(json);
            Q_UNUSED(s);
        }
        DeviceMeta meta(json);
        Text text(json);
        Password password(json);
        Touch touch(json);
        OptionByte record(json);
        // Whatever the input, number and pid stay at -1 or above.
        QVERIFY(record.number() >= -1);
        QVERIFY(meta.pid() >= -1);
        Q_UNUSED(text);
        Q_UNUSED(password);
        Q_UNUSED(touch);
    } catch (...) {
        QFAIL("reading an item threw");
    }
    QCOMPARE(!log.lines().isEmpty(), logged);
}

void TestItemsBasic::copyTakesMembersOnly()
{
    // Touch is a QObject, yet copying it takes only the number and value: no object name, children
    // or parent.
    Touch original(3, 40);
    original.setObjectName(QStringLiteral("touch"));
    QObject child(&original);
    Touch copy(original);
    QCOMPARE(copy.number(), 3);
    QCOMPARE(copy.value(), 40);
    QVERIFY(copy.objectName().isEmpty());
    QVERIFY(copy.children().isEmpty());
    QVERIFY(copy.parent() == nullptr);
    Touch other(1, 1);
    other = original;
    QCOMPARE(other.value(), 40);
    QVERIFY(other.objectName().isEmpty());
    // Equality compares numbers alone.
    QVERIFY(Touch(3, 1) == Touch(3, 2));
    QVERIFY(Touch(3, 1) != Touch(4, 1));
}

QTEST_GUILESS_MAIN(TestItemsBasic)
#include "test_items_basic.moc"
