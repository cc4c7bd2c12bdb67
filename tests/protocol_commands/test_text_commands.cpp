// Device name, one-key passwords, GBK strings, lock and unlock against the
// simulated device: stored state and wire bytes.

#include "CommandFixture.h"

using namespace fixture;

// Lets std::vector<int> be used as a QTest data column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The exact message the handlers return for a wrong method or a wrong value type, compared byte
// for byte.
const std::string FormatError = "read还是write？或者是数据格式错误？";

sim::Profile legacyPasswords()
{
    sim::Profile p;
    // This command list lacks 0x08 and 0x0B, so the device answers the single-password command
    // 0x09 but not the password-list command.
    p.commands = {0x00, 0x01, 0x04, 0x09, 0x0C, 0xF0, 0xF1};
    return p;
}

std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

class TextCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { freshBus(); }

    void nameWriteBytes_data();
    void nameWriteBytes();
    void nameRead_data();
    void nameRead();
    void nameWriteFailures_data();
    void nameWriteFailures();
    void badFormat_data();
    void badFormat();
    void passwordsRoundTrip();
    void passwordWriteCutsAtCharacter();
    void passwordReadFallsBack_data();
    void passwordReadFallsBack();
    void passwordWriteSinglePassword_data();
    void passwordWriteSinglePassword();
    void passwordWriteRefusedMidList();
    void gbkWritePacksUnits_data();
    void gbkWritePacksUnits();
    void gbkWriteRefusesUnencodable();
    void gbkReadFullUnits();
    void lockAndUnlock();
    void lockUnanswered();
};

void TextCommandsTest::nameWriteBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ABC") << "ABC" << "ABC";
    // At most 15 UTF-16 units are kept, so 20 letters become 15.
    QTest::newRow("20 characters") << "ABCDEFGHIJKLMNOPQRST" << "ABCDEFGHIJKLMNO";
    QTest::newRow("CJK") << QString::fromUtf8("数字键盘") << QString::fromUtf8("数字键盘");
    // A pair cut in half would leave a lone surrogate on the device.
    QTest::newRow("pair at the cut") << QString::fromUtf8("ABCDEFGHIJKLMN😀") << "ABCDEFGHIJKLMN";
}

void TextCommandsTest::nameWriteBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    // Leftovers of an earlier report must not reach the name field.
    s.ctx.output.fill(0x5A);
    const Json::Value reply = parse(J6Protocols::devName(s.ctx, request("write", 8, list({textItem(0, name.toStdString())}))));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(QString::fromStdString(reply["data"][0]["values"][0].asString()), stored);
    const sim::Bytes w = dev.writesOf(0x08).at(0);
    // The header is 2, 0x08, length 32, then write flag 1. Read requests carry 0 in that place.
    QCOMPARE(bytes(w, 0, 4), (std::vector<int>{0x02, 0x08, 32, 1}));
    const sim::Bytes wire = sim::utf16le(stored.toStdU16String());
    // The name follows as UTF-16LE from byte 4. Fifteen units fill bytes 4..33, so byte 34 is
    // always a zero terminator.
    QCOMPARE(bytes(w, 4, 4 + int(wire.size())), std::vector<int>(wire.begin(), wire.end()));
    for (int i = 4 + int(wire.size()); i <= 34; ++i)
        QCOMPARE(int(w[i]), 0);
    // The checksum sits at 3 + 32 = 35.
    QCOMPARE(w[35], sim::checksum(w.data(), 32));
    // The rest of the 64-byte report must be zero, although output was filled with 0x5A before.
    for (int i = 36; i < 64; ++i)
        QCOMPARE(int(w[i]), 0);
    QCOMPARE(dev.working().name, wire);
    QVERIFY(clean(dev));
}

void TextCommandsTest::nameRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("noTerminator");
    QTest::addColumn<QString>("read");
    QTest::newRow("Pad") << "Pad" << false << "Pad";
    QTest::newRow("CJK") << QString::fromUtf8("键盘") << false << QString::fromUtf8("键盘");
    // Without its zero unit the text ends with the payload.
    QTest::newRow("no terminator") << "Pad" << true << QString("Pad") + QString(27, QChar('x'));
}

void TextCommandsTest::nameRead()
{
    QFETCH(QString, stored);
    QFETCH(bool, noTerminator);
    QFETCH(QString, read);
    sim::Device &dev = sim::addFullDevice();
    dev.working().name = sim::utf16le(stored.toStdU16String());
    if (noTerminator)
        dev.addFault({0x08, sim::Fault::NoTerminator});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::devName(s.ctx, request("read", 8)));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["data"][0]["number"].asInt(), 0);
    QCOMPARE(QString::fromStdString(reply["data"][0]["values"][0].asString()), read);
    // The read request's last byte is the sum 2 + 8 + 1 + 0 = 11.
    QCOMPARE(bytes(dev.writesOf(0x08).at(0), 0, 5), (std::vector<int>{2, 8, 1, 0, 11}));
}

void TextCommandsTest::nameWriteFailures_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("silence") << int(sim::Fault::NoAnswer) << "responseTimeout_msg";
    QTest::newRow("refusal") << int(sim::Fault::Refuse) << "functionNotSupported_mag";
}

void TextCommandsTest::nameWriteFailures()
{
    QFETCH(int, fault);
    QFETCH(QString, message);
    sim::Device &dev = sim::addFullDevice();
    dev.addFault({0x08, sim::Fault(fault)});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::devName(s.ctx, request("write", 8, list({textItem(0, "Pad")}))));
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(QString::fromStdString(reply["message"].asString()), message);
    // On failure the reply has no data member at all.
    QVERIFY(!reply.isMember("data"));
}

void TextCommandsTest::badFormat_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("textValue");
    // A numeric value where text is expected and a method in the wrong case ("Write", "READ") both
    // count as bad format; the method match is case-sensitive.
    QTest::newRow("name, number value") << 8 << "write" << false;
    QTest::newRow("name, Write") << 8 << "Write" << true;
    QTest::newRow("password, number value") << 11 << "write" << false;
    QTest::newRow("lock, number value") << 248 << "write" << false;
    QTest::newRow("unlock, READ") << 249 << "READ" << true;
}

void TextCommandsTest::badFormat()
{
    QFETCH(int, code);
    QFETCH(QString, method);
    QFETCH(bool, textValue);
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    const Json::Value data = list({textValue ? textItem(0, "abc") : item(0, 0, {12})});
    const Json::Value r = request(method.toUtf8().constData(), code, data);
    // The handler is picked by code: 8 name, 11 passwords, 248 lock, anything else unlock.
    const std::string text = code == 8     ? J6Protocols::devName(s.ctx, r)
                             : code == 11  ? J6Protocols::okPwd(s.ctx, r)
                             : code == 248 ? J6Protocols::kbLock(s.ctx, r)
                                           : J6Protocols::kbUnlock(s.ctx, r);
    const Json::Value reply = parse(text);
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(reply["message"].asString(), FormatError);
    // A bad request is refused before any byte reaches the device.
    QVERIFY(dev.writes().empty());
}

void TextCommandsTest::passwordsRoundTrip()
{
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 4);
    Session s(dev);
    // In this test, item number 8 lands in passwords[2] and 12 in passwords[3].
    Json::Value reply = parse(J6Protocols::okPwd(s.ctx, request("write", 11, list({textItem(8, "secret"), textItem(12, "密码")}))));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(dev.working().passwords[2].text, raw("secret"));
    QCOMPARE(dev.working().passwords[3].text, raw("密码"));
    const sim::Bytes w = dev.writesOf(0x0B).at(0);
    // Length 9 counts flag 1, number 8, six letters and the zero terminator; the checksum is at 3
    // + 9 = 12.
    QCOMPARE(bytes(w, 0, 13), (std::vector<int>{2, 0x0B, 9, 1, 8, 's', 'e', 'c', 'r', 'e', 't', 0, sim::checksum(w.data(), 9)}));

    reply = parse(J6Protocols::okPwd(s.ctx, request("read", 11)));
    QCOMPARE(reply["data"].size(), 8u);
    QCOMPARE(reply["data"][3]["number"].asInt(), 12);
    QCOMPARE(reply["data"][3]["values"][0].asString(), std::string("密码"));
    // A device that answers 0x0B is never asked for the single password.
    QVERIFY(dev.writesOf(0x09).empty());
    QVERIFY(clean(dev));
}

void TextCommandsTest::passwordWriteCutsAtCharacter()
{
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    // 28 characters of three bytes: 57 bytes hold 19 of them.
    const std::string text = repeat("中", 28);
    const Json::Value reply = parse(J6Protocols::okPwd(s.ctx, request("write", 11, list({textItem(1, text)}))));
    QCOMPARE(reply["status"].asInt(), 0);
    const sim::Bytes w = dev.writesOf(0x0B).at(0);
    // 57 text bytes plus flag, number and terminator.
    QCOMPARE(int(w[2]), 57 + 3);
    // The terminator sits at 3 + 59 = 62.
    QCOMPARE(int(w[62]), 0);
    QCOMPARE(dev.working().passwords[1].text, raw(repeat("中", 19)));
    QCOMPARE(reply["data"][0]["values"][0].asString(), repeat("中", 19));
    QVERIFY(clean(dev));
}

void TextCommandsTest::passwordReadFallsBack_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("fallback");
    // skip is how many 0x0B exchanges pass before the fault starts. items is the length of the
    // reply list. fallback says whether 0x09 was sent.
    QTest::addColumn<int>("status");
    // The single password comes back as one item numbered 0.
    QTest::newRow("legacy device") << true << -1 << 0 << 1 << true << 0;
    // A device that knows neither command.
    QTest::newRow("index 0 silent") << false << int(sim::Fault::NoAnswer) << 0 << 0 << true << -1;
    // Only the first index tells an older device; silence later cuts the
    // list short, which fails the read.
    QTest::newRow("index 2 silent") << false << int(sim::Fault::NoAnswer) << 2 << 0 << false << -1;
    // A refusal at index 2 ends the list with two items, yet the read succeeds.
    QTest::newRow("index 2 refused") << false << int(sim::Fault::Refuse) << 2 << 2 << false << 0;
}

void TextCommandsTest::passwordReadFallsBack()
{
    QFETCH(bool, legacy);
    QFETCH(int, fault);
    QFETCH(int, skip);
    QFETCH(int, items);
    QFETCH(bool, fallback);
    QFETCH(int, status);
    sim::Device &dev = sim::addFullDevice(legacy ? legacyPasswords() : sim::Profile());
    dev.working().singlePassword = raw("old");
    // From index skip on, every 0x0B exchange gets the fault.
    if (fault >= 0)
        dev.addFault({0x0B, sim::Fault(fault), skip, -1});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::okPwd(s.ctx, request("read", 11)));
    QCOMPARE(reply["status"].asInt(), status);
    if (status != 0)
        QCOMPARE(reply["message"].asString(), std::string(fallback ? "functionNotSupported_mag" : "responseTimeout_msg"));
    QCOMPARE(int(reply["data"].size()), items);
    QCOMPARE(dev.writesOf(0x09).size(), size_t(fallback ? 1 : 0));
    if (fallback && status == 0) {
        QCOMPARE(reply["data"][0]["number"].asInt(), 0);
        QCOMPARE(reply["data"][0]["values"][0].asString(), std::string("old"));
        // 0x09 read request: 2, 9, 1, 0 and the checksum 12.
        QCOMPARE(bytes(dev.writesOf(0x09)[0], 0, 5), (std::vector<int>{2, 9, 1, 0, 12}));
    }
}

void TextCommandsTest::passwordWriteSinglePassword_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("single");
    // single is the device's single password after the write. "old" means it was left alone.
    QTest::addColumn<int>("status");
    // A device that showed on this session it holds only the single password.
    QTest::newRow("older device, read first") << true << true << -1 << 0 << "first" << 0;
    // On an older device only number 0 maps to the single password; number 3 is refused.
    QTest::newRow("older device, other number") << true << true << -1 << 3 << "old" << -1;
    // Not known to be older: command 11 alone, whatever the device answers.
    QTest::newRow("older device, not read") << true << false << -1 << 0 << "old" << -1;
    // When 0x0B is refused or unanswered during a write, the handler does not fall back to 0x09.
    QTest::newRow("No.1 refused") << false << true << int(sim::Fault::Refuse) << 0 << "old" << -1;
    QTest::newRow("No.1 unanswered") << false << true << int(sim::Fault::NoAnswer) << 0 << "old" << -1;
    QTest::newRow("No.4 refused") << false << true << int(sim::Fault::Refuse) << 3 << "old" << -1;
}

void TextCommandsTest::passwordWriteSinglePassword()
{
    QFETCH(bool, legacy);
    QFETCH(bool, readFirst);
    QFETCH(int, fault);
    QFETCH(int, number);
    QFETCH(QString, single);
    QFETCH(int, status);
    sim::Profile profile = legacy ? legacyPasswords() : sim::Profile();
    // Knowing both commands, a device would store a misdirected text.
    profile.commands.push_back(0x09);
    sim::Device &dev = sim::addFullDevice(profile);
    dev.working().singlePassword = raw("old");
    // No row may change any entry of the password list.
    const std::vector<sim::Password> before = dev.working().passwords;
    Session s(dev);
    if (readFirst)
        parse(J6Protocols::okPwd(s.ctx, request("read", 11)));
    dev.clearRecords();
    if (fault >= 0)
        dev.addFault({0x0B, sim::Fault(fault), 0, 1});
    const Json::Value reply = parse(J6Protocols::okPwd(s.ctx, request("write", 11, list({textItem(number, "first")}))));
    QCOMPARE(reply["status"].asInt(), status);
    QCOMPARE(dev.working().singlePassword, raw(single.toStdString()));
    QCOMPARE(dev.writesOf(0x09).size(), size_t(status == 0 ? 1 : 0));
    // An older device that was read first gets no 0x0B frame; every other row gets exactly one.
    QCOMPARE(dev.writesOf(0x0B).size(), size_t(legacy && readFirst ? 0 : 1));
    QCOMPARE(dev.working().passwords.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        QCOMPARE(dev.working().passwords[i].text, before[i].text);
    if (status == 0) {
        QCOMPARE(reply["data"][0]["number"].asInt(), 0);
        const sim::Bytes w = dev.writesOf(0x09).at(0);
        // The single-password frame has no number byte: length 7 counts flag 1, "first" and the
        // terminator.
        QCOMPARE(bytes(w, 0, 11), (std::vector<int>{2, 9, 7, 1, 'f', 'i', 'r', 's', 't', 0, sim::checksum(w.data(), 7)}));
    }
    QVERIFY(clean(dev));
}

void TextCommandsTest::passwordWriteRefusedMidList()
{
    // The second item refused: the write ends there and fails.
    sim::Device &dev = sim::addFullDevice();
    // The second 0x0B exchange is refused.
    dev.addFault({0x0B, sim::Fault::Refuse, 1, 1});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::okPwd(s.ctx, request("write", 11, list({textItem(0, "a"), textItem(1, "b"), textItem(2, "c")}))));
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(reply["message"].asString(), std::string("functionNotSupported_mag"));
    QVERIFY(dev.writesOf(0x09).empty());
    // The third item is never sent.
    QCOMPARE(dev.writesOf(0x0B).size(), size_t(2));
    QCOMPARE(dev.working().passwords[0].text, raw("a"));
    // passwords[2] keeps its earlier text.
    QCOMPARE(dev.working().passwords[2].text, raw("pwd2"));
}

void TextCommandsTest::gbkWritePacksUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("units");
    QTest::addColumn<QString>("readBack");
    // Each character becomes a two-byte unit, and ASCII takes a zero high byte, so 'a' is 00 61.
    QTest::newRow("a中") << QString::fromUtf8("a中") << std::vector<int>{0, 0x61, 0xD0, 0xD6} << QString::fromUtf8("a中");
    QTest::newRow("empty") << QString() << std::vector<int>{} << QString();
    std::vector<int> full;
    for (int i = 0; i < 28; ++i)
        full.insert(full.end(), {0xD0, 0xD6});
    QTest::newRow("28 CJK") << QString(28, QChar(0x4E2D)) << full << QString(28, QChar(0x4E2D));
    // The 56-byte field holds 28 units, so 30 characters are cut to 28.
    QTest::newRow("30 CJK cut to 28") << QString(30, QChar(0x4E2D)) << full << QString(28, QChar(0x4E2D));
}

void TextCommandsTest::gbkWritePacksUnits()
{
    QFETCH(QString, text);
    QFETCH(std::vector<int>, units);
    QFETCH(QString, readBack);
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 2);
    Session s(dev);
    Json::Value data = list({textItem(6, text.toStdString())});
    // The item's code 4 is sent as byte 5 and comes back on read.
    data[0]["code"] = 4;
    Json::Value reply = parse(J6Protocols::stringGbk(s.ctx, request("write", 12, data, "string_gbk")));
    QCOMPARE(reply["status"].asInt(), 0);
    const sim::Bytes w = dev.writesOf(0x0C).at(0);
    // Length 0x3B = 59 counts flag, number 6, code 4 and the 56-byte field; the checksum follows
    // at 62.
    QCOMPARE(bytes(w, 0, 6), (std::vector<int>{2, 0x0C, 0x3B, 1, 6, 4}));
    std::vector<int> expected = units;
    expected.resize(56, 0);
    QCOMPARE(bytes(w, 6, 62), expected);
    QCOMPARE(w[62], sim::checksum(w.data(), 0x3B));
    // Item number 6 is stored in strings[3] in this test.
    QCOMPARE(std::vector<int>(dev.working().strings[3].bytes.begin(), dev.working().strings[3].bytes.end()), expected);
    // The echo is the raw bytes of the answer.
    QCOMPARE(reply["data"][0]["values"].size(), 56u);

    reply = parse(J6Protocols::stringGbk(s.ctx, request("read", 12, {}, "string_gbk")));
    QCOMPARE(reply["data"][3]["number"].asInt(), 6);
    QCOMPARE(reply["data"][3]["code"].asInt(), 4);
    QCOMPARE(QString::fromStdString(reply["data"][3]["values"][0].asString()), readBack);
    QVERIFY(clean(dev));
}

void TextCommandsTest::gbkWriteRefusesUnencodable()
{
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::stringGbk(
        s.ctx, request("write", 12, list({textItem(0, "ok"), textItem(1, "smile 😀")}), "string_gbk")));
    // One character that cannot be encoded fails the whole request, including the valid first
    // item.
    QCOMPARE(reply["status"].asInt(), -1);
    QVERIFY(dev.writes().empty());
    // strings[1] keeps its earlier content.
    QCOMPARE(int(dev.working().strings[1].bytes[1]), int('s'));
}

void TextCommandsTest::gbkReadFullUnits()
{
    sim::Device &dev = sim::addFullDevice();
    // 28 units in use, then a bad GBK sequence in another string.
    for (int u = 0; u < 28; ++u) {
        // 28 units of 00 plus a letter fill all 56 bytes with no zero unit, and the read must
        // still return all 28.
        dev.working().strings[0].bytes[2 * u] = 0;
        dev.working().strings[0].bytes[2 * u + 1] = uint8_t('A' + u % 26);
    }
    dev.working().strings[1].bytes.fill(0);
    // The unit 20 FF sits between 'x' and 'y', and the read keeps the text around it.
    const uint8_t bad[] = {0, 'x', 0x20, 0xFF, 0, 'y'};
    std::copy(std::begin(bad), std::end(bad), dev.working().strings[1].bytes.begin());
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::stringGbk(s.ctx, request("read", 12, {}, "string_gbk")));
    QCOMPARE(reply["data"].size(), 8u);
    std::string expected;
    for (int u = 0; u < 28; ++u)
        expected += char('A' + u % 26);
    QCOMPARE(reply["data"][0]["values"][0].asString(), expected);
    const QString damaged = QString::fromStdString(reply["data"][1]["values"][0].asString());
    QVERIFY(damaged.startsWith('x'));
    QVERIFY(damaged.endsWith('y'));
}

void TextCommandsTest::lockAndUnlock()
{
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    // Reading the lock sends nothing to the device and returns empty text.
    Json::Value reply = parse(J6Protocols::kbLock(s.ctx, request("read", 248)));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["data"][0]["values"][0].asString(), std::string());
    QVERIFY(dev.writes().empty());

    // Leftover output bytes must not leak into the lock frame.
    s.ctx.output.fill(0x77);
    const std::string lockText = "1234";
    reply = parse(J6Protocols::kbLock(s.ctx, request("write", 248, list({textItem(0, lockText)}))));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["message"].asString(), std::string("密码已设置，断电即上锁"));
    // The echo masks the password.
    QCOMPARE(reply["data"][0]["values"][0].asString(), std::string("******"));
    const sim::Bytes w = dev.writesOf(0xF8).at(0);
    // Length 6 counts flag 1, "1234" and the terminator; the bytes after the checksum up to 64 are
    // zero.
    QCOMPARE(bytes(w, 0, 10), (std::vector<int>{2, 0xF8, 6, 1, '1', '2', '3', '4', 0, sim::checksum(w.data(), 6)}));
    for (int i = 10; i < 64; ++i)
        QCOMPARE(int(w[i]), 0);
    // The lock password is persisted right away, without a separate save.
    QCOMPARE(dev.persisted().lockPassword, raw(lockText));

    // The device comes back locked after power returns.
    dev.powerCycle();
    QVERIFY(dev.locked());
    // A wrong password is rejected and the device stays locked.
    reply = parse(J6Protocols::kbUnlock(s.ctx, request("write", 249, list({textItem(0, "0000")}))));
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(reply["message"].asString(), std::string("密码错误。"));
    QVERIFY(dev.locked());
    reply = parse(J6Protocols::kbUnlock(s.ctx, request("write", 249, list({textItem(0, lockText)}))));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["message"].asString(), std::string("码密正确，请重新打开设定程序"));
    QCOMPARE(reply["data"][0]["values"][0].asString(), std::string("******"));
    QVERIFY(!dev.locked());

    // Writing "del" clears the lock password; that reply carries no data.
    reply = parse(J6Protocols::kbLock(s.ctx, request("write", 248, list({textItem(0, "del")}))));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["message"].asString(), std::string("密码已清除"));
    QVERIFY(!reply.isMember("data"));
    QVERIFY(dev.persisted().lockPassword.empty());
    QVERIFY(clean(dev));
}

void TextCommandsTest::lockUnanswered()
{
    sim::Device &dev = sim::addFullDevice();
    // The fault has command -1, and both lock and unlock must then report a timeout.
    dev.addFault({-1, sim::Fault::NoAnswer});
    Session s(dev);
    for (int code : {248, 249}) {
        const Json::Value r = request("write", code, list({textItem(0, "1234")}));
        const Json::Value reply = parse(code == 248 ? J6Protocols::kbLock(s.ctx, r) : J6Protocols::kbUnlock(s.ctx, r));
        QCOMPARE(reply["status"].asInt(), -1);
        QCOMPARE(reply["message"].asString(), std::string("responseTimeout_msg"));
    }
}

QTEST_GUILESS_MAIN(TextCommandsTest)
#include "test_text_commands.moc"
