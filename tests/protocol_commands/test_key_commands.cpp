// Simple keys, key information and the generic item command against the
// simulated device: stored state and wire bytes.

#include "CommandFixture.h"

using namespace fixture;

class KeyCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test opens its own Session on a fresh bus; no helper is involved.
    void init() { freshBus(); }

    void genericReadTakesNumbersFromTheAnswer();
    void genericReadSizesValuesByLength_data();
    void genericReadSizesValuesByLength();
    void genericReadEnds_data();
    void genericReadEnds();
    void genericReadIgnoresStaleAnswer();
    void genericWriteStoresAndEchoes();
    void genericWriteCutsAt57Values();
    void genericWriteWithoutCommandByte();
    void genericWriteRefusalEndsWrite();
    void genericWriteUnansweredItemFails();
    void unknownMethod_data();
    void unknownMethod();
    void buttonsWriteBytes();
    void buttonsRead();
    void keyInfoRead();
    void keyInfoFunctionsByLength_data();
    void keyInfoFunctionsByLength();
    void keyInfoWriteSizesEachReport();
};

void KeyCommandsTest::genericReadTakesNumbersFromTheAnswer()
{
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 3);
    Session s(dev);
    // cmd_code is the command byte written in decimal: 16 is 0x10, the lights.
    const Json::Value reply = parse(J6Protocols::apiCode(s.ctx, request("read", 16, {}, "api_code")));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["data"].size(), 16u);
    for (Json::ArrayIndex i = 0; i < 16; ++i) {
        const sim::Item &light = dev.working().lights[i];
        QCOMPARE(reply["data"][i]["number"].asInt(), int(light.number));
        QCOMPARE(reply["data"][i]["code"].asInt(), int(light.code));
        QCOMPARE(ints(reply["data"][i]["values"]), std::vector<int>(light.values.begin(), light.values.end()));
    }
    // Index 0 .. 16 in byte 4; the 17th is the end of the list.
    const std::vector<sim::Bytes> writes = dev.writesOf(0x10);
    QCOMPARE(writes.size(), size_t(17));
    for (size_t i = 0; i < writes.size(); ++i) {
        // Each read request is 2, 0x10, length 2, 0, the index, then the checksum.
        QCOMPARE(bytes(writes[i], 0, 6), (std::vector<int>{0x02, 0x10, 2, 0, int(i), sim::checksum(writes[i].data(), 2)}));
    }
    QVERIFY(clean(dev));
}

// Values are the length byte minus the three header bytes, never below 0 and at most 57: 35 gives
// 32, 6 gives 3, 3 gives 0, and 61 or 255 give 57.
void KeyCommandsTest::genericReadSizesValuesByLength_data()
{
    QTest::addColumn<int>("lengthByte");
    QTest::addColumn<int>("values");
    QTest::newRow("N 35") << 35 << 32;
    QTest::newRow("N 10") << 10 << 7;
    QTest::newRow("N 6") << 6 << 3;
    QTest::newRow("N 3") << 3 << 0;
    QTest::newRow("N 0") << 0 << 0;
    QTest::newRow("N 61 clamped") << 61 << 57;
    QTest::newRow("N 255 clamped") << 255 << 57;
}

void KeyCommandsTest::genericReadSizesValuesByLength()
{
    QFETCH(int, lengthByte);
    QFETCH(int, values);
    sim::Device &dev = sim::addFullDevice();
    // Lights with 60 values, so a clamped length still reads real bytes.
    for (sim::Item &light : dev.working().lights)
        light.values.resize(57, 9);
    // The length fault covers only the answers for indexes 0 to 2; item 3 still reads its full 57
    // values.
    dev.addFault({0x10, sim::Fault::LengthByte, 0, 3, lengthByte});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::apiCode(s.ctx, request("read", 16, {}, "api_code")));
    QCOMPARE(reply["data"].size(), 16u);
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        QCOMPARE(int(reply["data"][i]["values"].size()), values);
        // The number is taken even when the length leaves no values.
        QCOMPARE(reply["data"][i]["number"].asInt(), int(i));
    }
    QCOMPARE(reply["data"][3]["values"].size(), 57u);
}

void KeyCommandsTest::genericReadEnds_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("exchanges");
    QTest::addColumn<int>("status");
    // A list cut short by silence is no list: the read fails.
    QTest::newRow("silence at index 2") << int(sim::Fault::NoAnswer) << 0 << 3 << -1;
    QTest::newRow("refusal at index 2") << int(sim::Fault::Refuse) << 2 << 3 << 0;
    // A device answering every index stops after index 255.
    QTest::newRow("endless list") << int(sim::Fault::EndlessList) << 256 << 256 << 0;
}

void KeyCommandsTest::genericReadEnds()
{
    QFETCH(int, fault);
    QFETCH(int, items);
    QFETCH(int, exchanges);
    QFETCH(int, status);
    sim::Device &dev = sim::addFullDevice();
    const auto kind = sim::Fault(fault);
    // Silence and refusal start at index 2, while the endless list starts at index 0.
    dev.addFault({0x0A, kind, kind == sim::Fault::EndlessList ? 0 : 2, -1, 3});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::apiCode(s.ctx, request("read", 10, {}, "api_code")));
    QCOMPARE(reply["status"].asInt(), status);
    QCOMPARE(int(reply["data"].size()), items);
    QCOMPARE(int(dev.writesOf(0x0A).size()), exchanges);
    // The endless list repeats the four touch items, so item 255 carries touch[3]'s number.
    if (kind == sim::Fault::EndlessList)
        QCOMPARE(reply["data"][255]["number"].asInt(), dev.working().touch[255 % 4].number);
}

void KeyCommandsTest::genericReadIgnoresStaleAnswer()
{
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    // An answer left over from another exchange, with a different item.
    sim::Bytes stale(64, 0);
    stale[0] = 2;
    stale[2] = 6;
    stale[3] = 0;
    stale[4] = 99;
    stale[5] = 7;
    dev.injectInput(stale);
    const Json::Value reply = parse(J6Protocols::apiCode(s.ctx, request("read", 10, {}, "api_code")));
    QCOMPARE(reply["data"].size(), 4u);
    // The reply still starts with the device's real first touch item, number 0.
    QCOMPARE(reply["data"][0]["number"].asInt(), 0);
    QCOMPARE(ints(reply["data"][0]["values"]), (std::vector<int>{0, 30, 0}));
}

void KeyCommandsTest::genericWriteStoresAndEchoes()
{
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 2);
    Session s(dev);
    // Item number 4 is the third touch key: found by number, not position.
    const Json::Value reply = parse(J6Protocols::apiCode(
        s.ctx, request("write", 10, list({item(4, 0, {0, 77, 0}), item(6, 1, {300})}), "api_code")));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["data"].size(), 2u);
    QCOMPARE(dev.working().touch[2].values, (sim::Bytes{0, 77, 0}));
    QCOMPARE(dev.working().touch[3].code, uint8_t(1));
    QCOMPARE(dev.working().touch[3].values, (sim::Bytes{300 & 0xFF}));
    // Touch items that are not written keep their values.
    QCOMPARE(dev.working().touch[0].values, (sim::Bytes{0, 30, 0}));
    const sim::Bytes first = dev.writesOf(0x0A)[0];
    // Length 6 covers the 1, number 4, code 0 and the three values.
    QCOMPARE(bytes(first, 0, 10), (std::vector<int>{0x02, 0x0A, 6, 1, 4, 0, 0, 77, 0, sim::checksum(first.data(), 6)}));
    QCOMPARE(reply["data"][0]["number"].asInt(), 4);
    QCOMPARE(ints(reply["data"][0]["values"]), (std::vector<int>{0, 77, 0}));
    QVERIFY(clean(dev));
}

void KeyCommandsTest::genericWriteCutsAt57Values()
{
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    std::vector<int> values;
    for (int i = 0; i < 60; ++i)
        values.push_back(i + 1);
    const Json::Value reply = parse(J6Protocols::apiCode(s.ctx, request("write", 16, list({item(1, 2, values)}), "api_code")));
    QCOMPARE(reply["status"].asInt(), 0);
    const sim::Bytes w = dev.writesOf(0x10).at(0);
    // Sixty values are cut to 57, so the length is 3 + 57 = 60. The last value, 57, is at byte 3 +
    // 3 + 56 = 62, and the checksum fills byte 63, the last of the 64-byte report.
    QCOMPARE(int(w[2]), 60);
    QCOMPARE(int(w[62]), 57);
    QCOMPARE(w[63], sim::checksum(w.data(), 60));
    QCOMPARE(dev.working().lights[1].values.size(), size_t(57));
    QVERIFY(clean(dev));
}

void KeyCommandsTest::genericWriteWithoutCommandByte()
{
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    for (const char *method : {"read", "write"}) {
        // 256 does not fit in a command byte, so both methods are refused before anything is sent.
        const Json::Value reply = parse(J6Protocols::apiCode(s.ctx, request(method, 256, list({item(0, 0, {1})}), "api_code")));
        QCOMPARE(reply["status"].asInt(), -1);
        QCOMPARE(reply["message"].asString(), std::string("functionNotSupported_mag"));
    }
    QVERIFY(dev.writes().empty());
}

void KeyCommandsTest::genericWriteRefusalEndsWrite()
{
    sim::Device &dev = sim::addFullDevice();
    // The refusal hits the second item: the first is stored, the second is sent and refused, and
    // the third is never sent.
    dev.addFault({0x11, sim::Fault::Refuse, 1, 1, 3});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::apiCode(
        s.ctx, request("write", 17, list({item(0, 1, {0, 1, 2, 3}), item(1, 1, {0, 4, 5, 6}), item(2, 1, {0, 7, 8, 9})}), "api_code")));
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(reply["message"].asString(), std::string("functionNotSupported_mag"));
    QCOMPARE(reply["data"].size(), 1u);
    QCOMPARE(reply["data"][0]["number"].asInt(), 0);
    QCOMPARE(dev.writesOf(0x11).size(), size_t(2));
    QCOMPARE(dev.working().palettes[0].values, (sim::Bytes{0, 1, 2, 3}));
    // Palette 2 keeps its original 31 values.
    QCOMPARE(dev.working().palettes[2].values.size(), size_t(31));
}

void KeyCommandsTest::genericWriteUnansweredItemFails()
{
    sim::Device &dev = sim::addFullDevice();
    dev.addFault({0xFC, sim::Fault::NoAnswer, 0, 1});
    dev.addFault({0x10, sim::Fault::NoAnswer, 1, 1});
    Session s(dev);
    // 252 is command 0xFC, the option bytes, whose only answer is withheld.
    Json::Value reply = parse(J6Protocols::apiCode(s.ctx, request("write", 252, list({item(0, 0, {1, 2})}), "api_code")));
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(reply["message"].asString(), std::string("responseTimeout_msg"));
    // The silent item fails the reply but the others still go out.
    reply = parse(J6Protocols::apiCode(
        s.ctx, request("write", 16, list({item(0, 1, {5}), item(1, 1, {6}), item(2, 1, {7})}), "api_code")));
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(reply["message"].asString(), std::string("responseTimeout_msg"));
    // Item 1 went unanswered, so only items 0 and 2 are echoed, and item 2 is still stored.
    QCOMPARE(reply["data"].size(), 2u);
    QCOMPARE(dev.working().lights[2].values, (sim::Bytes{7}));
}

// Method names match only exactly: capitals, an empty name or a trailing space are all rejected.
void KeyCommandsTest::unknownMethod_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("code");
    QTest::newRow("Read generic") << "Read" << 16;
    QTest::newRow("READ keys") << "READ" << 22;
    QTest::newRow("empty buttons") << "" << 6;
    QTest::newRow("write  generic") << "write " << 10;
}

void KeyCommandsTest::unknownMethod()
{
    QFETCH(QString, method);
    QFETCH(int, code);
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    const Json::Value r = request(method.toUtf8().constData(), code, list({item(0, 0, {1})}), "api_code");
    // 16 and 10 go through the generic command, 6 through buttons and the rest through key
    // information.
    const std::string text = code == 16 || code == 10 ? J6Protocols::apiCode(s.ctx, r)
                             : code == 6             ? J6Protocols::buttons(s.ctx, r)
                                                     : J6Protocols::keyInfo(s.ctx, r);
    const Json::Value reply = parse(text);
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(reply["message"].asString(), std::string("read还是write？"));
    QVERIFY(dev.writes().empty());
}

void KeyCommandsTest::buttonsWriteBytes()
{
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::buttons(s.ctx, request("write", 6, list({item(2, 5, {1, 2})}))));
    QCOMPARE(reply["status"].asInt(), 0);
    const sim::Bytes w = dev.writesOf(0x06).at(0);
    // Length 8: the 1, number 2, code 5, a zero reserved byte and the values padded to four.
    QCOMPARE(bytes(w, 0, 3), (std::vector<int>{0x02, 0x06, 8}));
    QCOMPARE(bytes(w, 3, 11), (std::vector<int>{1, 2, 5, 0, 1, 2, 0, 0}));
    QCOMPARE(w[11], sim::checksum(w.data(), 8));
    QCOMPARE(dev.working().simpleKeys[2].code, uint8_t(5));
    QCOMPARE(dev.working().simpleKeys[2].values, (std::array<uint8_t, 4>{1, 2, 0, 0}));
    QCOMPARE(ints(reply["data"][0]["values"]), (std::vector<int>{1, 2, 0, 0}));
    QVERIFY(clean(dev));
}

void KeyCommandsTest::buttonsRead()
{
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 5);
    dev.working().simpleKeys[1].reserved = 0xEE;
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::buttons(s.ctx, request("read", 6)));
    QCOMPARE(reply["data"].size(), 4u);
    // Numbers are spaced by 5, so the second key is number 5.
    QCOMPARE(reply["data"][1]["number"].asInt(), 5);
    QCOMPARE(reply["data"][1]["code"].asInt(), 2);
    // The reserved byte is not a value.
    QCOMPARE(ints(reply["data"][1]["values"]), (std::vector<int>{1, 2, 3, 4}));
}

void KeyCommandsTest::keyInfoRead()
{
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 2);
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::keyInfo(s.ctx, request("read", 22)));
    QCOMPARE(reply["data"].size(), 16u);
    const Json::Value &key = reply["data"][15];
    const sim::Key &stored = dev.working().keys[15];
    // Numbers are spaced by 2, so key index 15 is number 30.
    QCOMPARE(key["number"].asInt(), 30);
    QCOMPARE(key["code"].asInt(), int(stored.code));
    QCOMPARE(key["info"]["key_type"].asInt(), 2);
    QCOMPARE(key["info"]["key_site_x"].asInt(), int(stored.x));
    QCOMPARE(key["info"]["key_site_y"].asInt(), int(stored.y));
    QCOMPARE(key["info"]["key_shape_x"].asInt(), 1800);
    QCOMPARE(key["info"]["key_shape_y"].asInt(), 1800);
    QCOMPARE(key["info"]["key_shape_r"].asInt(), 200);
    QCOMPARE(key["key_data"].size(), 4u);
    // The fourth function of the stored key is mode 4 with values 15, 3, 0x1F, 0x23.
    QCOMPARE(key["key_data"][3]["mode"].asInt(), 4);
    QCOMPARE(ints(key["key_data"][3]["values"]), (std::vector<int>{15, 3, 0x1F, 0x23}));
}

// A key report has a 16-byte header and 6 bytes per function, with at most seven: 58 gives 7, 22
// gives 1, 21 and anything below give 0, and 255 is held to 7.
void KeyCommandsTest::keyInfoFunctionsByLength_data()
{
    QTest::addColumn<int>("lengthByte");
    QTest::addColumn<int>("functions");
    QTest::newRow("N 58") << 58 << 7;
    QTest::newRow("N 22") << 22 << 1;
    QTest::newRow("N 21") << 21 << 0;
    QTest::newRow("N 16") << 16 << 0;
    QTest::newRow("N 10") << 10 << 0;
    QTest::newRow("N 255") << 255 << 7;
}

void KeyCommandsTest::keyInfoFunctionsByLength()
{
    QFETCH(int, lengthByte);
    QFETCH(int, functions);
    sim::Device &dev = sim::addFullDevice();
    for (sim::Key &k : dev.working().keys)
        k.layers.resize(7);
    dev.addFault({0x16, sim::Fault::LengthByte, 0, 1, lengthByte});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::keyInfo(s.ctx, request("read", 22)));
    QCOMPARE(reply["data"].size(), 16u);
    QCOMPARE(int(reply["data"][0]["key_data"].size()), functions);
    // With no function, key_data is left out rather than sent empty.
    QCOMPARE(reply["data"][0].isMember("key_data"), functions > 0);
}

void KeyCommandsTest::keyInfoWriteSizesEachReport()
{
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 3);
    Session s(dev);
    // Function j has mode 0x40 + j and values j and 0xAA.
    auto key = [](int number, int functions) {
        Json::Value k(Json::objectValue);
        k["number"] = number;
        k["code"] = 1;
        for (int j = 0; j < functions; ++j) {
            Json::Value fn(Json::objectValue);
            fn["mode"] = 0x40 + j;
            fn["values"].append(j);
            fn["values"].append(0xAA);
            k["key_data"].append(fn);
        }
        return k;
    };
    const Json::Value reply = parse(J6Protocols::keyInfo(
        s.ctx, request("write", 22, list({key(3, 3), key(6, 3), key(9, 1), key(12, 9)}))));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["data"].size(), 4u);
    // The echoed info has the key position but no key type.
    QVERIFY(!reply["data"][0]["info"].isMember("key_type"));
    QVERIFY(reply["data"][0]["info"].isMember("key_site_x"));

    const std::vector<sim::Bytes> w = dev.writesOf(0x16);
    QCOMPARE(w.size(), size_t(4));
    // Three functions give 16 + 3 * 6 = 34, and one gives 22.
    QCOMPARE(int(w[0][2]), 34);
    QCOMPARE(int(w[1][2]), 34);
    QCOMPARE(int(w[2][2]), 22);
    QCOMPARE(int(w[3][2]), 58);
    for (const sim::Bytes &r : w)
        QCOMPARE(r[3 + r[2]], sim::checksum(r.data(), r[2]));
    // The one-function key carries nothing of the three-function key before it.
    QCOMPARE(bytes(w[2], 3, 19), (std::vector<int>{1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A function is sent as its mode, a zero byte and four value bytes.
    QCOMPARE(bytes(w[2], 19, 25), (std::vector<int>{0x40, 0, 0, 0xAA, 0, 0}));
    QCOMPARE(int(w[2][3 + 22]), int(sim::checksum(w[2].data(), 22)));

    // Number 3 is keys[1]: its third function sets layer 2, while layer 3, not written, keeps its
    // stored mode 4.
    const sim::Key &stored = dev.working().keys[1];
    QCOMPARE(stored.layers[2].mode, uint8_t(0x42));
    QCOMPARE(stored.layers[2].values, (std::array<uint8_t, 4>{2, 0xAA, 0, 0}));
    QCOMPARE(stored.layers[3].mode, uint8_t(4));
    // Number 9, keys[3], gets only layer 0, and its layer 1 keeps mode 2.
    QCOMPARE(dev.working().keys[3].layers[0].mode, uint8_t(0x40));
    QCOMPARE(dev.working().keys[3].layers[1].mode, uint8_t(2));
    // Geometry is not taken from a write.
    QCOMPARE(stored.x, dev.persisted().keys[1].x);
    QVERIFY(clean(dev));
}

QTEST_GUILESS_MAIN(KeyCommandsTest)
#include "test_key_commands.moc"
