// Script image, script slots, save and page breaks against the simulated
// device: stored state and wire bytes.

#include "CommandFixture.h"

using namespace fixture;

// Lets std::vector<int> be used as a QTest data column and in QFETCH.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// A device whose selected slot holds `image` at its start.
sim::Device &deviceWithImage(const sim::Bytes &image, int capacity = 1024)
{
    // Slot 0 is zeroed before the image is copied in, so every byte past the image reads as 0.
    sim::Profile p;
    p.scriptCapacity = capacity;
    sim::Device &dev = sim::addFullDevice(p);
    sim::Bytes &slot = dev.working().scriptSlots[0].image;
    std::fill(slot.begin(), slot.end(), 0);
    std::copy(image.begin(), image.end(), slot.begin());
    return dev;
}

// A short alias of item(number, code, values) for building script steps.
Json::Value step(int number, int code, std::vector<int> values)
{
    return item(number, code, std::move(values));
}

// Bytes of every chunk payload written, in order, after the offset.
sim::Bytes writtenImage(const sim::Device &dev)
{
    // In each 0xF0 frame, w[2] counts the two offset bytes w[3..4] plus the data. Frames with
    // length 2 are read requests and are skipped. For w[2] = 6 the data is w[5]..w[8], four bytes.
    sim::Bytes image;
    for (const sim::Bytes &w : dev.writesOf(0xF0))
        if (w[2] > 2)
            image.insert(image.end(), w.begin() + 5, w.begin() + 3 + w[2]);
    return image;
}

} // namespace

class ScriptCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { freshBus(); }

    void readParsesSteps();
    void readStepCutByImageEnd();
    void readWholeImage();
    void readStops_data();
    void readStops();
    void stepsWriteBackAsRead_data();
    void stepsWriteBackAsRead();
    void writeChunks_data();
    void writeChunks();
    void writeTakesOnlyGivenValues();
    void writeRefusesBadRequest_data();
    void writeRefusesBadRequest();
    void writeChunkRefused();
    void scriptSlots();
    void slotNameCut();
    void save_data();
    void save();
    void pageBreaks_data();
    void pageBreaks();
};

void ScriptCommandsTest::readParsesSteps()
{
    sim::Device &dev = deviceWithImage({0x11, 0x04, 0x06, 0x14, 0x19, 0x04, 0x00});
    // The first 0xF0 answer claims 7 bytes and the next 0xF0 exchange is refused, so the read ends
    // after those 7 bytes.
    dev.addFault({0xF0, sim::Fault::LengthByte, 0, 1, 7});
    dev.addFault({0xF0, sim::Fault::Refuse, 1, 1});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::script(s.ctx, request("read", 240)));
    QCOMPARE(reply["status"].asInt(), 0);
    const Json::Value &data = reply["data"];
    // The reply keeps listing entries past the parsed steps; each later entry is an end step
    // numbered by its position, so entry 252 has number 252 and code 0.
    QCOMPARE(data.size(), 253u);
    QCOMPARE(data[0]["code"].asInt(), 17);
    QCOMPARE(ints(data[0]["values"]), (std::vector<int>{4, 0, 0, 0}));
    QCOMPARE(data[1]["code"].asInt(), 6);
    QCOMPARE(ints(data[1]["values"]), (std::vector<int>{20, 0, 0, 0}));
    QCOMPARE(data[2]["code"].asInt(), 25);
    QCOMPARE(data[3]["code"].asInt(), 0);
    QCOMPARE(data[4]["number"].asInt(), 4);
    QCOMPARE(data[252]["number"].asInt(), 252);
    QCOMPARE(data[252]["code"].asInt(), 0);
    // Capacity and byteCount both take the 7 bytes the device reported, not the 1024-byte slot.
    QCOMPARE(s.ctx.scriptCapacity(), 7);
    QCOMPARE(s.ctx.byteCount, 7);
    QCOMPARE(int(s.ctx.stepCache[1].opcode), 6);
    // The first request asks for offset 0. The last byte is the sum of the ones before it: 2 +
    // 0xF0 + 2 + 0 + 0 = 0xF4.
    QCOMPARE(bytes(dev.writesOf(0xF0)[0], 0, 6), (std::vector<int>{2, 0xF0, 2, 0, 0, 0xF4}));
    // The second request asks for offset 7, right after the bytes already received.
    QCOMPARE(bytes(dev.writesOf(0xF0)[1], 0, 5), (std::vector<int>{2, 0xF0, 2, 0, 7}));
}

void ScriptCommandsTest::readStepCutByImageEnd()
{
    // Three bytes of a five-byte step; the last image byte reads as 0.
    sim::Device &dev = deviceWithImage({0x25, 0x10, 0x27, 0x20, 0x4E});
    dev.addFault({0xF0, sim::Fault::LengthByte, 0, 1, 3});
    dev.addFault({0xF0, sim::Fault::Refuse, 1, 1});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::script(s.ctx, request("read", 240)));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["data"][0]["code"].asInt(), 37);
    QCOMPARE(ints(reply["data"][0]["values"]), (std::vector<int>{0x10, 0, 0, 0}));
    // One parsed step, then 251 end entries.
    QCOMPARE(reply["data"].size(), 1u + 251u);
    QCOMPARE(s.ctx.scriptCapacity(), 3);
}

void ScriptCommandsTest::readWholeImage()
{
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::script(s.ctx, request("read", 240)));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(s.ctx.scriptCapacity(), 1024);
    // 1024 bytes: 3 steps, then 1018 zero bytes read as end steps.
    QCOMPARE(reply["data"].size(), 3u + 1018u);
    // The third step keeps four values, padded with zeros after its one byte.
    QCOMPARE(ints(reply["data"][2]["values"]), (std::vector<int>{4, 0, 0, 0}));
    const std::vector<sim::Bytes> w = dev.writesOf(0xF0);
    QCOMPARE(w.size(), size_t(19));
    // Requests advance 60 bytes at a time, so request 1 asks for offset 60.
    QCOMPARE(bytes(w[1], 3, 5), (std::vector<int>{0, 60}));
    // Request 17 asks for offset 17 × 60 = 1020 (0x03FC).
    QCOMPARE(bytes(w[17], 3, 5), (std::vector<int>{0x03, 0xFC}));
    QVERIFY(clean(dev));
}

void ScriptCommandsTest::readStops_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("lengthByte");
    QTest::addColumn<int>("byteCount");
    // The "beyond 8192" row takes 136 full answers of 60 bytes (8160 bytes) plus one of 32, which
    // makes 137 exchanges. The "N 255 clamped" row takes nine answers of 60 bytes, 540 in all,
    // plus one more exchange.
    QTest::addColumn<int>("exchanges");
    // An empty answer would otherwise ask for the same offset forever.
    QTest::newRow("N 0") << 1024 << 0 << 0 << 1;
    // Nine answers of 60 bytes: the last one claims more than the device has.
    QTest::newRow("N 255 clamped") << 512 << 255 << 540 << 10;
    // The image buffer holds 8192 bytes; a larger device is read that far.
    QTest::newRow("beyond 8192") << 8448 << -1 << 8192 << 137;
}

void ScriptCommandsTest::readStops()
{
    QFETCH(int, capacity);
    QFETCH(int, lengthByte);
    QFETCH(int, byteCount);
    QFETCH(int, exchanges);
    sim::Device &dev = deviceWithImage({0x11, 0x04}, capacity);
    // A negative lengthByte leaves the device's answers unchanged.
    if (lengthByte >= 0)
        dev.addFault({0xF0, sim::Fault::LengthByte, 0, -1, lengthByte});
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::script(s.ctx, request("read", 240)));
    // In every row, byteCount and scriptCapacity end equal to the bytes actually taken.
    QCOMPARE(s.ctx.byteCount, byteCount);
    QCOMPARE(s.ctx.scriptCapacity(), byteCount);
    QCOMPARE(int(dev.writesOf(0xF0).size()), exchanges);
    // When nothing at all is read, the handler reports functionNotSupported_mag instead of an
    // empty script.
    if (byteCount == 0) {
        QCOMPARE(reply["status"].asInt(), -1);
        QCOMPARE(reply["message"].asString(), std::string("functionNotSupported_mag"));
    } else {
        QCOMPARE(reply["status"].asInt(), 0);
        // Even an 8192-byte read never lists more steps than the step cache holds.
        QVERIFY(int(reply["data"].size()) <= J6DeviceContext::StepCacheSize);
    }
}

void ScriptCommandsTest::stepsWriteBackAsRead_data()
{
    QTest::addColumn<std::vector<int>>("image");
    QTest::addColumn<int>("code");
    // Opcode 0x25 carries two little-endian 16-bit words (0x2710 = 10000, 0x4E20 = 20000). Opcode
    // 0x23 carries four single bytes. Opcode 0x4D carries three bytes, and its fourth value is
    // padded as 0.
    QTest::addColumn<std::vector<int>>("values");
    QTest::newRow("16-bit words") << std::vector<int>{0x25, 0x10, 0x27, 0x20, 0x4E} << 37 << std::vector<int>{10000, 20000, 0, 0};
    QTest::newRow("four bytes") << std::vector<int>{0x23, 1, 2, 3, 4} << 35 << std::vector<int>{1, 2, 3, 4};
    QTest::newRow("three bytes") << std::vector<int>{0x4D, 7, 8, 9} << 77 << std::vector<int>{7, 8, 9, 0};
}

void ScriptCommandsTest::stepsWriteBackAsRead()
{
    QFETCH(std::vector<int>, image);
    QFETCH(int, code);
    QFETCH(std::vector<int>, values);
    sim::Device &dev = deviceWithImage(sim::Bytes(image.begin(), image.end()));
    Session s(dev);
    Json::Value reply = parse(J6Protocols::script(s.ctx, request("read", 240)));
    QCOMPARE(reply["data"][0]["code"].asInt(), code);
    QCOMPARE(ints(reply["data"][0]["values"]), values);
    // The entry after the step reads as an end step because the slot beyond the image is zero.
    QCOMPARE(reply["data"][1]["code"].asInt(), 0);

    // Clearing records leaves only the write's chunks for writtenImage.
    dev.clearRecords();
    // The first two entries go back exactly as the read returned them.
    reply = parse(J6Protocols::script(s.ctx, request("write", 240, list({reply["data"][0], reply["data"][1]}))));
    QCOMPARE(reply["status"].asInt(), 0);
    std::vector<int> expected = image;
    // The written image must equal the original bytes followed by the FF FF end mark.
    expected.insert(expected.end(), {0xFF, 0xFF});
    const sim::Bytes written = writtenImage(dev);
    QCOMPARE(std::vector<int>(written.begin(), written.end()), expected);
    // The device's slot 0 must hold the same bytes the chunks carried.
    QCOMPARE(bytes(dev.working().scriptSlots[0].image, 0, int(expected.size())), expected);
}

void ScriptCommandsTest::writeChunks_data()
{
    QTest::addColumn<int>("steps");
    // Each chunks entry is the number of data bytes in one 0xF0 frame; no frame carries more than
    // 54.
    QTest::addColumn<std::vector<int>>("chunks");
    QTest::newRow("one step") << 1 << std::vector<int>{4};
    // 59 two-byte steps and the closing FF FF: 120 bytes.
    QTest::newRow("120 bytes") << 59 << std::vector<int>{54, 54, 12};
    // 53 steps give 106 + 2 = 108 bytes, exactly two chunks of 54, so no empty third chunk is
    // sent.
    QTest::newRow("108 bytes") << 53 << std::vector<int>{54, 54};
}

void ScriptCommandsTest::writeChunks()
{
    QFETCH(int, steps);
    QFETCH(std::vector<int>, chunks);
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    Json::Value data(Json::arrayValue);
    for (int i = 0; i < steps; ++i)
        data.append(step(i, 17, {4 + i}));
    data.append(step(steps, 0, {}));
    const Json::Value reply = parse(J6Protocols::script(s.ctx, request("write", 240, data)));
    QCOMPARE(reply["status"].asInt(), 0);
    // Two bytes per step plus two for the end mark: 59 steps make 120.
    QCOMPARE(s.ctx.byteCount, steps * 2 + 2);

    const std::vector<sim::Bytes> w = dev.writesOf(0xF0);
    QCOMPARE(w.size(), chunks.size());
    int offset = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        // The length byte counts the two offset bytes plus the chunk's data.
        QCOMPARE(int(w[i][2]), chunks[i] + 2);
        // The offset is big-endian and is the running total of earlier chunks: 0, then 54, then
        // 108.
        QCOMPARE(int(w[i][3]) << 8 | int(w[i][4]), offset);
        // The checksum sits right after the w[2] bytes that follow the length byte.
        QCOMPARE(w[i][3 + w[i][2]], sim::checksum(w[i].data(), w[i][2]));
        offset += chunks[i];
    }
    if (steps == 1)
        QCOMPARE(bytes(w[0], 3, 9), (std::vector<int>{0, 0, 0x11, 0x04, 0xFF, 0xFF}));
    const sim::Bytes &stored = dev.working().scriptSlots[0].image;
    // The last step's value byte holds 4 + steps − 1.
    QCOMPARE(int(stored[2 * steps - 1]), 4 + steps - 1);
    QCOMPARE(bytes(stored, 2 * steps, 2 * steps + 2), (std::vector<int>{0xFF, 0xFF}));

    // Each chunk: written, paused 5 ms, then read.
    const std::vector<sim::Record> &timeline = sim::timeline();
    int pauses = 0;
    for (size_t i = 0; i < timeline.size(); ++i) {
        if (timeline[i].kind != sim::Record::Pause)
            continue;
        ++pauses;
        QCOMPARE(timeline[i].timeoutMs, 5);
        QVERIFY(i > 0 && i + 1 < timeline.size());
        QCOMPARE(int(timeline[i - 1].kind), int(sim::Record::Write));
        QCOMPARE(int(timeline[i + 1].kind), int(sim::Record::Read));
        QCOMPARE(timeline[i + 1].timeoutMs, 1000);
    }
    // There is one pause per chunk, no more and no fewer.
    QCOMPARE(pauses, int(chunks.size()));
    QVERIFY(clean(dev));
}

void ScriptCommandsTest::writeTakesOnlyGivenValues()
{
    sim::Device &dev = deviceWithImage({0x23, 1, 2, 3, 4, 0x11, 9});
    Session s(dev);
    parse(J6Protocols::script(s.ctx, request("read", 240)));
    dev.clearRecords();
    // The entry of step 0 is rewritten with one value: the old 2, 3, 4 must
    // not go out with it. Step 1 keeps its cached content.
    const Json::Value reply = parse(J6Protocols::script(s.ctx, request("write", 240, list({step(0, 35, {9})}))));
    QCOMPARE(reply["status"].asInt(), 0);
    const sim::Bytes written = writtenImage(dev);
    // Step 0 goes out as 0x23 9 0 0 0, step 1 as its cached 0x11 9, then the FF FF end mark.
    QCOMPARE(std::vector<int>(written.begin(), written.end()), (std::vector<int>{0x23, 9, 0, 0, 0, 0x11, 9, 0xFF, 0xFF}));
}

void ScriptCommandsTest::writeRefusesBadRequest_data()
{
    // A number below -1 selects a bulk row in writeRefusesBadRequest: -2 sends 2000 steps and -3
    // sends 512. Any other value is used as the item's number.
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("valueCount");
    QTest::newRow("number -1") << -1 << 17 << 1;
    QTest::newRow("number 6144") << 6144 << 17 << 1;
    QTest::newRow("number 99999") << 99999 << 17 << 1;
    QTest::newRow("code 256") << 1 << 256 << 1;
    QTest::newRow("code -1") << 1 << -1 << 1;
    QTest::newRow("six values") << 1 << 17 << 6;
    // 2000 five-byte steps need 10000 bytes.
    QTest::newRow("image too long") << -2 << 35 << 4;
    // 512 two-byte steps and the end mark: 1026 bytes for a 1024-byte slot.
    QTest::newRow("longer than the slot") << -3 << 17 << 1;
}

void ScriptCommandsTest::writeRefusesBadRequest()
{
    QFETCH(int, number);
    QFETCH(int, code);
    QFETCH(int, valueCount);
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    // A read first fills stepCache, so the test can show that a refused write leaves it as it was.
    parse(J6Protocols::script(s.ctx, request("read", 240)));
    const auto cacheBefore = s.ctx.stepCache;
    auto sameCache = [&] {
        for (size_t i = 0; i < cacheBefore.size(); ++i) {
            const J6Step &a = cacheBefore[i];
            const J6Step &b = s.ctx.stepCache[i];
            // Two cache entries match when the opcode and all five values are equal.
            if (a.opcode != b.opcode || !std::equal(a.values, a.values + 5, b.values))
                return false;
        }
        return true;
    };
    dev.clearRecords();

    // A valid first step makes sure the refusal comes from the bad entry that follows.
    Json::Value data = list({step(0, 17, {5})});
    if (number < -1) {
        const int count = number == -2 ? 2000 : 512;
        for (int i = 0; i < count; ++i)
            data.append(step(i, code, std::vector<int>(size_t(valueCount), 1)));
    } else {
        data.append(step(number, code, std::vector<int>(size_t(valueCount), 1)));
    }
    const Json::Value reply = parse(J6Protocols::script(s.ctx, request("write", 240, data)));
    QCOMPARE(reply["status"].asInt(), -1);
    // A refused request sends nothing, not even the chunks before the bad entry.
    QVERIFY(dev.writes().empty());
    QVERIFY(sameCache());
}

void ScriptCommandsTest::writeChunkRefused()
{
    sim::Device &dev = sim::addFullDevice();
    // The second 0xF0 exchange gets no answer.
    dev.addFault({0xF0, sim::Fault::NoAnswer, 1, 1});
    Session s(dev);
    Json::Value data(Json::arrayValue);
    // 59 two-byte steps and the end mark make 120 bytes, three chunks of 54, 54 and 12.
    for (int i = 0; i < 59; ++i)
        data.append(step(i, 17, {1}));
    data.append(step(59, 0, {}));
    const Json::Value reply = parse(J6Protocols::script(s.ctx, request("write", 240, data)));
    QCOMPARE(reply["status"].asInt(), -1);
    QCOMPARE(reply["message"].asString(), std::string("writeLengthExceeds_msg"));
    // The write stops at that unanswered chunk, so the third chunk is never sent.
    QCOMPARE(dev.writesOf(0xF0).size(), size_t(2));
}

void ScriptCommandsTest::scriptSlots()
{
    sim::Device &dev = sim::addFullDevice(sim::Profile(), 2);
    Session s(dev);
    Json::Value reply = parse(J6Protocols::scriptSw(s.ctx, request("read", 241)));
    QCOMPARE(reply["data"].size(), 8u);
    // Code 1 marks the selected slot. Writing slot number 6 below returns code 1 and sets
    // selectedSlot to 6.
    QCOMPARE(reply["data"][0]["code"].asInt(), 1);
    QCOMPARE(reply["data"][3]["code"].asInt(), 0);
    QCOMPARE(reply["data"][3]["number"].asInt(), 6);
    QCOMPARE(reply["data"][3]["values"][0].asString(), std::string("Script 4"));
    // Every read that waits at all waits 2000 ms.
    for (const sim::Record &r : dev.records())
        if (r.kind == sim::Record::Read && r.timeoutMs > 0)
            QCOMPARE(r.timeoutMs, 2000);

    dev.clearRecords();
    reply = parse(J6Protocols::scriptSw(s.ctx, request("write", 241, list({textItem(6, "Macro")}))));
    QCOMPARE(reply["status"].asInt(), 0);
    QCOMPARE(reply["data"][0]["values"][0].asString(), std::string("Macro"));
    QCOMPARE(reply["data"][0]["code"].asInt(), 1);
    const sim::Bytes w = dev.writesOf(0xF1).at(0);
    // The frame is 2, 0xF1, length 0x22 = 34 (the flag byte 1, slot number 6 and 32 name bytes),
    // then the name zero-padded to 32 bytes.
    std::vector<int> expected{2, 0xF1, 0x22, 1, 6, 0x4D, 0x61, 0x63, 0x72, 0x6F};
    expected.resize(5 + 32, 0);
    QCOMPARE(bytes(w, 0, 37), expected);
    // The checksum follows at 3 + 34 = 37.
    QCOMPARE(w[37], sim::checksum(w.data(), 0x22));
    QCOMPARE(dev.working().scriptSlots[3].name, raw("Macro"));
    QCOMPARE(dev.working().selectedSlot, 6);
    QVERIFY(clean(dev));
}

void ScriptCommandsTest::slotNameCut()
{
    sim::Device &dev = sim::addFullDevice();
    Session s(dev);
    // Eleven three-byte characters: 32 bytes hold ten of them.
    std::string name;
    for (int i = 0; i < 11; ++i)
        name += "脚";
    const Json::Value reply = parse(J6Protocols::scriptSw(s.ctx, request("write", 241, list({textItem(2, name)}))));
    QCOMPARE(reply["status"].asInt(), 0);
    // Only 30 bytes are kept, ten whole characters, so no part of the eleventh is stored.
    QCOMPARE(dev.working().scriptSlots[2].name, raw(name.substr(0, 30)));
    // The name field starts at byte 5, so byte 35 is name byte 30 and is zero after the cut.
    QCOMPARE(int(dev.writesOf(0xF1).at(0)[35]), 0);
}

void ScriptCommandsTest::save_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // A fault of -1 adds none. errorCode -1 means the reply must have no error_code member.
    QTest::addColumn<int>("errorCode");
    QTest::newRow("stored") << -1 << 0 << "successfullySaved_msg" << -1;
    QTest::newRow("refused with 3") << int(sim::Fault::Refuse) << -1 << "saveFailed_msg" << 3;
    QTest::newRow("silence") << int(sim::Fault::NoAnswer) << -1 << "responseTimeout_msg" << -1;
}

void ScriptCommandsTest::save()
{
    QFETCH(int, fault);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(int, errorCode);
    sim::Device &dev = sim::addFullDevice();
    if (fault >= 0)
        dev.addFault({0x04, sim::Fault(fault), 0, -1, 3});
    // Changing the working state lets a successful save show up in the persisted state.
    dev.working().lights[0].values = {1, 2, 3};
    Session s(dev);
    const Json::Value reply = parse(J6Protocols::save(s.ctx));
    QCOMPARE(reply["status"].asInt(), status);
    QCOMPARE(QString::fromStdString(reply["message"].asString()), message);
    QCOMPARE(reply.isMember("error_code"), errorCode >= 0);
    if (errorCode >= 0)
        QCOMPARE(reply["error_code"].asInt(), errorCode);
    const sim::Bytes w = dev.writesOf(0x04).at(0);
    // The save frame is 2, 4, length 2, then 0x55 0xAA and the checksum, in every row.
    QCOMPARE(bytes(w, 0, 6), (std::vector<int>{2, 4, 2, 0x55, 0xAA, sim::checksum(w.data(), 2)}));
    for (const sim::Record &r : dev.records())
        if (r.kind == sim::Record::Read && r.timeoutMs > 0)
            QCOMPARE(r.timeoutMs, 2000);
    if (fault < 0)
        QCOMPARE(dev.persisted().lights[0].values, sim::Bytes({1, 2, 3}));
}

void ScriptCommandsTest::pageBreaks_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("steps");
    // With capacity 0 every step starts a new page. Ten five-byte opcode-37 steps, 50 bytes, stay
    // under 1024, so there is no break.
    QTest::addColumn<std::vector<int>>("breaks");
    QTest::newRow("capacity 100, two-byte steps") << 100 << 17 << 180 << std::vector<int>{43, 87, 131, 175};
    QTest::newRow("capacity 0") << 0 << 17 << 3 << std::vector<int>{0, 1, 2};
    QTest::newRow("short list") << 1024 << 37 << 10 << std::vector<int>{};
    // Opcodes outside the table count one byte each.
    QTest::newRow("opcode 300") << 20 << 300 << 10 << std::vector<int>{7};
}

void ScriptCommandsTest::pageBreaks()
{
    QFETCH(int, capacity);
    QFETCH(int, code);
    QFETCH(int, steps);
    QFETCH(std::vector<int>, breaks);
    // A bare context with only capacity set: page breaks need no device or session.
    J6DeviceContext ctx;
    ctx.capacity = capacity;
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < steps; ++i)
        list.append(step(i, code, {1}));
    QCOMPARE(J6Protocols::scriptPageBreaks(ctx, list), breaks);
}

QTEST_GUILESS_MAIN(ScriptCommandsTest)
#include "test_script_commands.moc"
