// Every kind of device data through Vexo::J6Helper::call on the simulated
// device: search, connect, reads, writes, scripts over several slots, save,
// lock and unlock, odd profiles and a device lost in the middle of a list.

#include "CommandFixture.h"

#include "helper/vexo/ApiRequest.h"
#include "helper/vexo/J6Helper.h"
#include "helper/vexo/VexoData.h"

using namespace fixture;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// One shared instance serves every test, which is why init and cleanup close it.
Vexo::J6Helper &helper()
{
    return *Vexo::J6Helper::instance();
}

// Searches and connects the first device found.
bool connectFirst()
{
    // Fails when the search fails or finds nothing; otherwise it connects to the path of the first
    // device listed.
    QList<Vexo::DeviceMeta> found;
    if (!helper().search(found, 0x8089, 0) || found.isEmpty())
        return false;
    return helper().connect(found.first().path());
}

// The reply is returned even when the call fails, so a test can still read its message; ok is
// optional.
Json::Value readAll(int apiType, bool *ok = nullptr)
{
    Json::Value reply;
    const bool done = helper().call(reply, ApiRequest::read(apiType));
    if (ok)
        *ok = done;
    return reply;
}

// The items go under the request's data key; replyOut, when given, receives the reply whether or
// not the write succeeded.
bool writeItems(int apiType, const Json::Value &data, Json::Value *replyOut = nullptr)
{
    Json::Value request(Json::objectValue);
    request["data"] = data;
    Json::Value reply;
    const bool ok = helper().call(request, reply, ApiRequest::write(apiType));
    if (replyOut)
        *replyOut = reply;
    return ok;
}

} // namespace

class HelperEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    // The helper is closed before the bus is reset, so no session from the last test stays open on
    // the new bus.
    void init()
    {
        helper().close();
        freshBus();
    }
    void cleanup() { helper().close(); }

    void readEveryKind_data();
    void readEveryKind();
    void writeEveryKind_data();
    void writeEveryKind();
    void stringsBothForms();
    void scriptOverSeveralSlots();
    void saveStoresWorkingState();
    void lockPowerCycleUnlock();
    void searchKeepsApplicationDevices();
    void lostInTheMiddleOfAList();
    void lateAnswerIsNotTaken();
};

// Each row gives the API type, the command byte its reports carry and the number of items a full
// device returns. Both string forms share command 0x0C, and a script read returns 1021 items.
void HelperEndToEndTest::readEveryKind_data()
{
    QTest::addColumn<int>("apiType");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("items");
    QTest::newRow("key map") << int(ApiType::KeyMap) << 0x16 << 16;
    QTest::newRow("simple keys") << int(ApiType::Buttons) << 0x06 << 4;
    QTest::newRow("lights") << int(ApiType::Light) << 0x10 << 16;
    QTest::newRow("palettes") << int(ApiType::Palette) << 0x11 << 10;
    QTest::newRow("option bytes") << int(ApiType::OptionByte) << 0xFC << 1;
    QTest::newRow("touch") << int(ApiType::Touch) << 0x0A << 4;
    QTest::newRow("passwords") << int(ApiType::OkPwd) << 0x0B << 8;
    QTest::newRow("GBK strings") << int(ApiType::StringGbk) << 0x0C << 8;
    QTest::newRow("16-bit strings") << int(ApiType::StringUnicode) << 0x0C << 8;
    QTest::newRow("name") << int(ApiType::DevName) << 0x08 << 1;
    QTest::newRow("script slots") << int(ApiType::ScriptSw) << 0xF1 << 8;
    QTest::newRow("script") << int(ApiType::Script) << 0xF0 << 1021;
}

void HelperEndToEndTest::readEveryKind()
{
    QFETCH(int, apiType);
    QFETCH(int, command);
    QFETCH(int, items);
    // Non-contiguous numbers: the items carry the device's, not positions.
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 3);
    QVERIFY(connectFirst());
    dev.clearRecords();
    bool ok = false;
    const Json::Value reply = readAll(apiType, &ok);
    QVERIFY(ok);
    // A read report starts with 2, byte 2 holds the length N, and the checksum sits at 3 + N, just
    // after the N bytes.
    QCOMPARE(int(reply["data"].size()), items);
    QVERIFY(!dev.writesOf(uint8_t(command)).empty());
    const sim::Bytes first = dev.writesOf(uint8_t(command)).front();
    QCOMPARE(int(first[0]), 2);
    QCOMPARE(first[3 + first[2]], sim::checksum(first.data(), first[2]));
    // With numbers spaced by 3, the second item carries number 3; script items are not checked for
    // numbers.
    if (items > 1 && apiType != int(ApiType::Script))
        QCOMPARE(reply["data"][1]["number"].asInt(), 3);
    if (apiType == int(ApiType::StringGbk))
        QCOMPARE(reply["data"][2]["values"][0].asString(), std::string("str2"));
    // A 16-bit string comes back as 56 integer values rather than text.
    if (apiType == int(ApiType::StringUnicode))
        QCOMPARE(ints(reply["data"][2]["values"]).size(), size_t(56));
    if (apiType == int(ApiType::DevName))
        QCOMPARE(reply["data"][0]["values"][0].asString(), std::string("Sim Pad"));
    // Reading the script also sets the helper's script capacity, which is 1024 here.
    if (apiType == int(ApiType::Script))
        QCOMPARE(helper().scriptCapacity(), 1024);
    QVERIFY(clean(dev));
}

// The payload is the report from byte 3 on: a 1, then for most kinds the item number, code and
// values, e.g. light 1, 9, 4, 1, 2, 3. Passwords and slot names have no code byte, and the name
// has no number. In the GBK row each character fills two bytes in reverse order, and an ASCII
// character gets a zero before it: "中a" gives D0 D6 00 61.
void HelperEndToEndTest::writeEveryKind_data()
{
    QTest::addColumn<int>("apiType");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<std::vector<int>>("payload");
    QTest::newRow("simple key") << int(ApiType::Buttons) << 0x06
                                << QByteArray(R"({"number":3,"code":9,"values":[4,5,6,7]})")
                                << std::vector<int>{1, 3, 9};
    QTest::newRow("key map") << int(ApiType::KeyMap) << 0x16
                             << QByteArray(R"({"number":6,"code":1,"key_data":[{"mode":2,"values":[8]}]})")
                             << std::vector<int>{1, 6};
    QTest::newRow("light") << int(ApiType::Light) << 0x10
                           << QByteArray(R"({"number":9,"code":4,"values":[1,2,3]})")
                           << std::vector<int>{1, 9, 4, 1, 2, 3};
    QTest::newRow("palette") << int(ApiType::Palette) << 0x11
                             << QByteArray(R"({"number":0,"code":2,"values":[0,255,0,0]})")
                             << std::vector<int>{1, 0, 2, 0, 255, 0, 0};
    QTest::newRow("option bytes") << int(ApiType::OptionByte) << 0xFC
                                  << QByteArray(R"({"number":0,"code":0,"values":[7,7]})")
                                  << std::vector<int>{1, 0, 0, 7, 7};
    QTest::newRow("touch") << int(ApiType::Touch) << 0x0A
                           << QByteArray(R"({"number":3,"code":0,"values":[0,44,0]})")
                           << std::vector<int>{1, 3, 0, 0, 44, 0};
    QTest::newRow("16-bit string") << int(ApiType::StringUnicode) << 0x0C
                                   << QByteArray(R"({"number":6,"code":0,"values":[45,78,0,0]})")
                                   << std::vector<int>{1, 6, 0, 45, 78, 0, 0};
    QTest::newRow("GBK string") << int(ApiType::StringGbk) << 0x0C
                                << QByteArray(R"({"number":6,"code":0,"values":["中a"]})")
                                << std::vector<int>{1, 6, 0, 0xD0, 0xD6, 0, 0x61};
    QTest::newRow("password") << int(ApiType::OkPwd) << 0x0B
                              << QByteArray(R"({"number":12,"code":0,"values":["pw"]})")
                              << std::vector<int>{1, 12, 'p', 'w', 0};
    QTest::newRow("name") << int(ApiType::DevName) << 0x08
                          << QByteArray(R"({"number":-1,"code":0,"values":["Pad"]})")
                          << std::vector<int>{1, 'P', 0, 'a', 0, 'd', 0, 0, 0};
    QTest::newRow("slot name") << int(ApiType::ScriptSw) << 0xF1
                               << QByteArray(R"({"number":15,"code":0,"values":["Go"]})")
                               << std::vector<int>{1, 15, 'G', 'o', 0};
}

void HelperEndToEndTest::writeEveryKind()
{
    QFETCH(int, apiType);
    QFETCH(int, command);
    QFETCH(QByteArray, item);
    QFETCH(std::vector<int>, payload);
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 3);
    QVERIFY(connectFirst());
    dev.clearRecords();
    Json::Value reply;
    QVERIFY(writeItems(apiType, list({parse(item.toStdString())}), &reply));
    QCOMPARE(reply["data"].size(), 1u);
    const sim::Bytes w = dev.writesOf(uint8_t(command)).at(0);
    QCOMPARE(bytes(w, 3, 3 + int(payload.size())), payload);
    QCOMPARE(w[3 + w[2]], sim::checksum(w.data(), w[2]));

    // The device holds what was written, under the item's number.
    const sim::State &st = dev.working();
    switch (apiType) {
    case ApiType::Buttons:
        QCOMPARE(st.simpleKeys[1].values, (std::array<uint8_t, 4>{4, 5, 6, 7}));
        break;
    case ApiType::KeyMap:
        QCOMPARE(st.keys[2].layers[0].mode, uint8_t(2));
        // The key's one value is padded with zeros to four bytes.
        QCOMPARE(st.keys[2].layers[0].values, (std::array<uint8_t, 4>{8, 0, 0, 0}));
        break;
    case ApiType::Light:
        QCOMPARE(st.lights[3].values, (sim::Bytes{1, 2, 3}));
        break;
    case ApiType::Palette:
        QCOMPARE(st.palettes[0].values, (sim::Bytes{0, 255, 0, 0}));
        break;
    case ApiType::OptionByte:
        QCOMPARE(st.optionBytes[0].values, (sim::Bytes{7, 7}));
        break;
    case ApiType::Touch:
        QCOMPARE(int(st.touch[1].values[1]), 44);
        break;
    case ApiType::StringUnicode:
        QCOMPARE(int(st.strings[2].bytes[0]), 45);
        QCOMPARE(int(st.strings[2].bytes[1]), 78);
        break;
    case ApiType::StringGbk:
        QCOMPARE(int(st.strings[2].bytes[1]), 0xD6);
        QCOMPARE(int(st.strings[2].bytes[3]), 0x61);
        break;
    case ApiType::OkPwd:
        QCOMPARE(st.passwords[4].text, raw("pw"));
        break;
    case ApiType::DevName:
        QCOMPARE(st.name, sim::utf16le(u"Pad"));
        break;
    case ApiType::ScriptSw:
        QCOMPARE(st.scriptSlots[5].name, raw("Go"));
        // Writing a slot's name also selects that slot.
        QCOMPARE(st.selectedSlot, 15);
        break;
    }
    QVERIFY(clean(dev));
}

void HelperEndToEndTest::stringsBothForms()
{
    sim::Device &dev = sim::addFullDevice();
    QVERIFY(connectFirst());
    // 28 CJK characters fill the 56 bytes in either form.
    const QString text(28, QChar(0x952E));
    // The encoding mode is set before each write, 1 for the 16-bit form and 0 for GBK.
    Vexo::String::setEncodingMode(1);
    QVERIFY(writeItems(ApiType::StringUnicode, list({Vexo::String(5, text).toJson()})));
    const sim::Bytes wire = sim::utf16le(text.toStdU16String());
    QCOMPARE(std::vector<int>(dev.working().strings[5].bytes.begin(), dev.working().strings[5].bytes.end()),
             std::vector<int>(wire.begin(), wire.end()));
    // Length 59 is 3 header bytes (1, number, code) plus the 56 string bytes.
    QCOMPARE(int(dev.writesOf(0x0C).at(0)[2]), 59);
    Json::Value reply = readAll(ApiType::StringUnicode);
    QCOMPARE(Vexo::String(reply["data"][5]).text(), text);

    Vexo::String::setEncodingMode(0);
    QVERIFY(writeItems(ApiType::StringGbk, list({Vexo::String(4, text).toJson()})));
    // Bytes 54 and 55 hold the 28th and last character.
    QCOMPARE(int(dev.working().strings[4].bytes[54]), 0xFC); // GBK of U+952E is BC FC
    QCOMPARE(int(dev.working().strings[4].bytes[55]), 0xBC);
    reply = readAll(ApiType::StringGbk);
    QCOMPARE(Vexo::String(reply["data"][4]).text(), text);
    QVERIFY(clean(dev));
}

void HelperEndToEndTest::scriptOverSeveralSlots()
{
    sim::Device &dev = sim::addFullDevice();
    QVERIFY(connectFirst());
    // The script is read first so that the helper learns the slot capacity.
    QVERIFY(readAll(ApiType::Script)["data"].size() > 0);
    QCOMPARE(helper().scriptCapacity(), 1024);

    // 1200 two-byte steps: pages end where 1012 bytes are reached.
    QList<Vexo::ScriptStep> steps;
    for (int i = 0; i < 1200; ++i)
        steps.append(Vexo::ScriptStep(i, 17, {i & 0xFF}));
    // 506 two-byte steps make 1012 bytes, so page 1 holds steps 0 to 505, page 2 holds 506 to 1011
    // and page 3 holds the remaining 188. The break list is 0 followed by the last index of each
    // full page.
    const QList<int> breaks = helper().scriptPageBreaks(steps);
    QCOMPARE(breaks, (QList<int>{0, 505, 1011}));
    QCOMPARE(helper().stepLength(17), 2);
    QCOMPARE(helper().stepLength(37), 5);

    // One page per slot: select the slot, write its steps and an end step.
    const QList<int> starts{0, 506, 1012};
    for (int page = 0; page < 3; ++page) {
        const int from = starts[page];
        const int to = page + 1 < 3 ? starts[page + 1] : steps.size();
        // Writing the slot name first selects the slot that the following script write fills.
        QVERIFY(writeItems(ApiType::ScriptSw, list({textItem(page, "Page " + std::to_string(page + 1))})));
        Json::Value data(Json::arrayValue);
        for (int i = from; i < to; ++i)
            data.append(Vexo::ScriptStep(i - from, 17, steps[i].values()).toJson());
        // The closing step with code 0 is numbered after the page's last step.
        data.append(Vexo::ScriptStep(to - from, 0, {}).toJson());
        QVERIFY(writeItems(ApiType::Script, data));
    }
    for (int page = 0; page < 3; ++page) {
        // Each step takes two bytes, code then value, so a page of count steps fills 2 * count
        // bytes and the FF FF end follows. Page 1 uses 1014 of the 1024 bytes.
        const sim::Bytes &image = dev.working().scriptSlots[size_t(page)].image;
        const int count = (page + 1 < 3 ? starts[page + 1] : 1200) - starts[page];
        QVERIFY(2 * count + 2 <= 1024);
        QCOMPARE(int(image[0]), 17);
        QCOMPARE(int(image[1]), starts[page] & 0xFF);
        // The last value byte is at 2 * count - 1: for page 1, step 505 gives 505 & 0xFF.
        QCOMPARE(int(image[2 * count - 1]), (starts[page] + count - 1) & 0xFF);
        QCOMPARE(bytes(image, 2 * count, 2 * count + 2), (std::vector<int>{0xFF, 0xFF}));
    }

    // Read back the second slot after selecting it again.
    QVERIFY(writeItems(ApiType::ScriptSw, list({textItem(1, "Page 2")})));
    const Json::Value back = readAll(ApiType::Script);
    QCOMPARE(back["data"][0]["code"].asInt(), 17);
    // The first step of slot 2 is original step 506, so its value is 506 & 0xFF, 250.
    QCOMPARE(back["data"][0]["values"][0].asInt(), 506 & 0xFF);
    // Index 505 is the slot's last real step.
    QCOMPARE(back["data"][505]["code"].asInt(), 17);
    // The closing FF FF reads as two steps, the last byte as the end step.
    QCOMPARE(back["data"][506]["code"].asInt(), 255);
    QVERIFY(clean(dev));
}

void HelperEndToEndTest::saveStoresWorkingState()
{
    sim::Device &dev = sim::addFullDevice();
    QVERIFY(connectFirst());
    QVERIFY(writeItems(ApiType::Light, list({item(2, 1, {9, 9})})));
    // A write changes only the working state until save.
    QVERIFY(dev.persisted().lights[2].values != (sim::Bytes{9, 9}));
    QVERIFY(helper().save());
    QCOMPARE(dev.persisted().lights[2].values, (sim::Bytes{9, 9}));
    const sim::Bytes w = dev.writesOf(0x04).at(0);
    // The save report is 2, command 4, length 2, bytes 0x55 0xAA, then the checksum over the
    // length.
    QCOMPARE(bytes(w, 0, 6), (std::vector<int>{2, 4, 2, 0x55, 0xAA, sim::checksum(w.data(), 2)}));

    dev.addFault({0x04, sim::Fault::Refuse, 0, 1, 3});
    // With command 0x04 refused, save reports failure.
    QVERIFY(!helper().save());
    QVERIFY(clean(dev));
}

void HelperEndToEndTest::lockPowerCycleUnlock()
{
    sim::Device &dev = sim::addFullDevice();
    QVERIFY(connectFirst());
    Json::Value reply;
    // Number -1 marks a device-wide item; the lock takes effect only on the next power cycle, so
    // the device is still open right after.
    QVERIFY(writeItems(ApiType::KbLock, list({textItem(-1, "4321")}), &reply));
    QCOMPARE(reply["message"].asString(), std::string("密码已设置，断电即上锁"));
    QVERIFY(!dev.locked());

    dev.powerCycle();
    QVERIFY(dev.locked());
    // A locked device lists only unlock, and refuses the rest.
    QList<Vexo::DeviceMeta> found;
    QVERIFY(helper().search(found, 0x8089, 0));
    QCOMPARE(found.size(), 1);
    // While locked, the only supported command listed is 0xF9.
    QCOMPARE(found[0].supports(), (QList<int>{0xF9}));
    // A read on a locked device returns no data, and a write fails.
    QVERIFY(readAll(ApiType::Light)["data"].isNull());
    QVERIFY(!writeItems(ApiType::Light, list({item(0, 1, {1})})));

    // A wrong password leaves the device locked, fails the write and comes back with its own
    // message.
    QVERIFY(!writeItems(ApiType::KbUnlock, list({textItem(-1, "1111")}), &reply));
    QCOMPARE(reply["message"].asString(), std::string("密码错误。"));
    QVERIFY(writeItems(ApiType::KbUnlock, list({textItem(-1, "4321")}), &reply));
    QVERIFY(!dev.locked());
    QCOMPARE(readAll(ApiType::Light)["data"].size(), 16u);

    // Clearing the lock: the next power cycle leaves the device open.
    QVERIFY(writeItems(ApiType::KbLock, list({textItem(-1, "del")}), &reply));
    QCOMPARE(reply["message"].asString(), std::string("密码已清除"));
    dev.powerCycle();
    QVERIFY(!dev.locked());
    QVERIFY(clean(dev));
}

// A device in bootloader mode alone makes the search fail with an empty list; once an application
// device is added, only that one is listed.
void HelperEndToEndTest::searchKeepsApplicationDevices()
{
    sim::Profile boot;
    boot.mode = sim::Mode::Bootloader;
    sim::addDevice(boot);
    QList<Vexo::DeviceMeta> found;
    QVERIFY(!helper().search(found, 0x8089, 0));
    QVERIFY(found.isEmpty());

    sim::Device &app = sim::addFullDevice();
    QVERIFY(helper().search(found, 0x8089, 0));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].mode(), QString("app"));
    QCOMPARE(found[0].path(), QString::fromStdString(configPath(app)));
    QVERIFY(helper().connect(found[0].path()));
    QCOMPARE(readAll(ApiType::Touch)["data"].size(), 4u);
}

void HelperEndToEndTest::lostInTheMiddleOfAList()
{
    sim::Device &dev = sim::addFullDevice();
    QVERIFY(connectFirst());
    // The device drops off the bus after three exchanges, in the middle of the 16-light read.
    dev.unplugAfter(3);
    bool ok = false;
    const Json::Value reply = readAll(ApiType::Light, &ok);
    // Three lights are not the device's lights.
    QVERIFY(!ok);
    QCOMPARE(reply["message"].asString(), std::string("responseTimeout_msg"));
    // No partial list is kept: the failed read has no data member at all.
    QVERIFY(!reply.isMember("data"));
    Json::Value writeReply;
    QVERIFY(!writeItems(ApiType::Light, list({item(0, 1, {1})}), &writeReply));
    QCOMPARE(writeReply["message"].asString(), std::string("responseTimeout_msg"));
    // Writes and save fail the same way while the device is gone.
    QVERIFY(!helper().save());

    // The next search finds it gone and frees its session; plugged in again
    // it connects on that session.
    QList<Vexo::DeviceMeta> found;
    // The search fails here because the lost device is no longer on the bus.
    QVERIFY(!helper().search(found, 0x8089, 0));
    dev.replug();
    QVERIFY(connectFirst());
    QCOMPARE(readAll(ApiType::Light)["data"].size(), 16u);
    // Freeing the lost session and reconnecting leave no handle problems.
    QVERIFY(sim::handleProblems().empty());
}

void HelperEndToEndTest::lateAnswerIsNotTaken()
{
    sim::Device &dev = sim::addFullDevice();
    QVERIFY(connectFirst());
    // The name's answer comes too late and waits in the input queue.
    dev.addFault({0x08, sim::Fault::Late, 0, 1});
    Json::Value reply = readAll(ApiType::DevName);
    // The read that got no answer in time returns no data.
    QVERIFY(!reply.isMember("data"));
    reply = readAll(ApiType::Touch);
    QCOMPARE(reply["data"].size(), 4u);
    // The touch read still gets its own first item, number 0 with values 0, 30, 0, rather than the
    // late name answer.
    QCOMPARE(ints(reply["data"][0]["values"]), (std::vector<int>{0, 30, 0}));
    QCOMPARE(reply["data"][0]["number"].asInt(), 0);
}

QTEST_GUILESS_MAIN(HelperEndToEndTest)
#include "test_helper_end_to_end.moc"
