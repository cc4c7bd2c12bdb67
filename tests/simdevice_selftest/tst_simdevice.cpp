// The simulated device answered through the raw hid_* calls, byte by byte.
#include "simdevice/SimDevice.h"

#include <hidapi/hidapi.h>

#include <QtTest>

using sim::Bytes;

namespace {

// Builds a host report: 02, command, N, payload, checksum.
Bytes report(uint8_t cmd, const Bytes& payload)
{
    // Every host report is a full 64-byte buffer: byte 0 is 02, byte 1 the command, byte 2 the
    // payload length, the payload from byte 3, then a one-byte checksum; unused bytes stay zero.
    Bytes r(64, 0);
    r[0] = 0x02;
    r[1] = cmd;
    r[2] = uint8_t(payload.size());
    std::copy(payload.begin(), payload.end(), r.begin() + 3);
    // The checksum is the low byte of the sum of the header and payload bytes. For a ping (command
    // 00, no payload) that is 02+00+00 = 02, which is the value pingIsAnswered expects at byte 3.
    unsigned sum = 0;
    for (size_t i = 0; i < 3 + payload.size(); ++i)
        sum += r[i];
    r[3 + payload.size()] = uint8_t(sum);
    return r;
}

// One write and one read; returns the answer (empty when none came).
Bytes exchange(hid_device* h, uint8_t cmd, const Bytes& payload, int timeout = 1000)
{
    // The result of hid_write is not checked, so a failed write shows up only as a missing answer.
    Bytes r = report(cmd, payload);
    hid_write(h, r.data(), r.size());
    Bytes in(64, 0);
    // n is 0 on a timeout and -1 on a dead or unplugged handle; both give an empty answer, so
    // callers must check empty() before indexing.
    int n = hid_read_timeout(h, in.data(), in.size(), timeout);
    if (n <= 0)
        return {};
    return in;
}

// Cuts the payload out of an answer by its length byte, clamped to 60 so that a bad length such as
// the 255 of the LengthByte fault stays inside the 64-byte report.
Bytes payloadOf(const Bytes& answer)
{
    return Bytes(answer.begin() + 3, answer.begin() + 3 + std::min<int>(answer[2], 60));
}

// The last interface of the profile is the one that answers; the first is the keyboard interface,
// which never does.
std::string configPath(sim::Device& d)
{
    return d.profile().interfaces.back().path;
}

}  // namespace

class TestSimDevice : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from an empty simulator, with no devices, handles, faults or clock time
    // carried over.
    void init() { sim::reset(); }

    void enumerationListsEveryInterface()
    {
        sim::Profile p;
        // With the serial cleared, the device reports a null serial_number, as checked below.
        p.serial.reset();
        sim::addDevice(p);
        sim::Profile other;
        other.vendorId = 0x1234;
        sim::addDevice(other);

        // Vendor 0 and product 0 list every interface of every device: two devices with two
        // interfaces each give four entries.
        hid_device_info* all = hid_enumerate(0, 0);
        int count = 0;
        for (hid_device_info* i = all; i; i = i->next)
            ++count;
        QCOMPARE(count, 4);
        hid_free_enumeration(all);

        // Filtering by vendor 0x8089 leaves only the two interfaces of the first device, whose
        // profile kept its vendor.
        hid_device_info* list = hid_enumerate(0x8089, 0);
        QVERIFY(list && list->next && !list->next->next);
        QCOMPARE(int(list->usage_page), 0x0001);   // keyboard first
        QCOMPARE(int(list->next->usage_page), 0xFF00);
        QCOMPARE(int(list->next->usage), 1);
        QVERIFY(list->next->serial_number == nullptr);
        QCOMPARE(QString::fromWCharArray(list->next->product_string), QString("Sim Pad"));
        // Enumerations not yet freed are counted, so a leaked list would show here.
        QCOMPARE(sim::liveEnumerationCount(), 1);
        hid_free_enumeration(list);
        QCOMPARE(sim::liveEnumerationCount(), 0);
        QVERIFY(sim::handleProblems().empty());
    }

    void helloAnswer_data()
    {
        // A helloLength of -1 lets the device size its hello answer itself; any other value forces
        // that many payload bytes.
        QTest::addColumn<int>("helloLength");
        QTest::addColumn<QByteArray>("payload");
        const QByteArray head = QByteArray::fromHex("0180000200000000");
        // Auto answers the eight fixed bytes followed by the support list 06 16 set below, ten
        // bytes in all; N=2 truncates to the first two bytes, and N=12 pads after the support list
        // with zeros.
        QTest::newRow("auto") << -1 << head + QByteArray::fromHex("0616");
        QTest::newRow("N=2") << 2 << QByteArray::fromHex("0180");
        QTest::newRow("N=8") << 8 << head;
        QTest::newRow("N=12") << 12 << head + QByteArray::fromHex("06160000");
    }

    void helloAnswer()
    {
        QFETCH(int, helloLength);
        QFETCH(QByteArray, payload);
        sim::Profile p;
        p.supportList = {0x06, 0x16};
        p.helloLength = helloLength;
        sim::Device& d = sim::addDevice(p);
        hid_device* h = hid_open_path(configPath(d).c_str());
        QVERIFY(h);
        // The hello carries four time fields, which the device keeps and reports as lastHelloTime.
        Bytes a = exchange(h, 0x00, {14, 9, 30, 5}, 2000);
        QCOMPARE(int(a.size()), 64);
        QCOMPARE(int(a[1]), 0);
        QCOMPARE(int(a[2]), payload.size());
        Bytes pl = payloadOf(a);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(pl.data()), int(pl.size())), payload);
        // The checksum byte sits right after the payload, at index 3 + length.
        QCOMPARE(int(a[3 + a[2]]), int(sim::checksum(a.data(), a[2])));
        QCOMPARE(d.lastHelloTime(), (std::array<int, 4>{14, 9, 30, 5}));
        QVERIFY(d.violations().empty());
        hid_close(h);
        // Closing the only handle must leave the handle registry empty.
        QCOMPARE(sim::liveHandleCount(), 0);
    }

    void pingIsAnswered()
    {
        sim::Device& d = sim::addDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        Bytes r = report(0x00, {});
        // A ping report is 02 00 00 02, and the device answers with the same four bytes.
        QCOMPARE(Bytes(r.begin(), r.begin() + 4), (Bytes{0x02, 0x00, 0x00, 0x02}));
        Bytes a = exchange(h, 0x00, {});
        QCOMPARE(Bytes(a.begin(), a.begin() + 4), (Bytes{0x02, 0x00, 0x00, 0x02}));
        hid_close(h);
    }

    void bootloaderAcceptsTheHelloChecksum()
    {
        sim::Profile p;
        // In bootloader mode the hello answer carries status 2 and the boot version string in
        // place of the normal hello payload.
        p.mode = sim::Mode::Bootloader;
        p.bootVersion = "B7";
        p.bootModel = 4;
        sim::Device& d = sim::addDevice(p);
        hid_device* h = hid_open_path(configPath(d).c_str());
        Bytes hello = report(0x00, {1, 2, 3, 4});
        hid_write(h, hello.data(), 64);
        Bytes in(64);
        QCOMPARE(hid_read_timeout(h, in.data(), 64, 2000), 64);
        QCOMPARE(int(in[1]), 2);
        QCOMPARE(in[3], uint8_t('B'));
        QCOMPARE(in[4], uint8_t('7'));
        QCOMPARE(in[5], uint8_t(0));
        // Only the command byte changes, so the trailing checksum still belongs to the hello; the
        // bootloader answers this command anyway and records no violation.
        hello[1] = 0x01;   // checksum left as computed for the hello
        hid_write(h, hello.data(), 64);
        // The answer is expected to be readable within a 5 ms timeout.
        QCOMPARE(hid_read_timeout(h, in.data(), 64, 5), 64);
        QCOMPARE(int(in[1]), 0);
        QCOMPARE(in[3], uint8_t('B'));
        QCOMPARE(in[4], uint8_t('7'));
        QCOMPARE(in[5], uint8_t(0x00));
        // After the version and its terminator comes the profile's bootModel.
        QCOMPARE(in[6], uint8_t(0x04));
        QVERIFY2(d.violations().empty(), d.violations().empty() ? "" : d.violations()[0].c_str());
        hid_close(h);
    }

    void unknownStatusAndUnopenable()
    {
        sim::Profile p;
        p.mode = sim::Mode::Unknown;
        // A device in Unknown mode answers the hello with this status in byte 1.
        p.unknownStatus = 7;
        sim::Device& d = sim::addDevice(p);
        hid_device* h = hid_open_path(configPath(d).c_str());
        QCOMPARE(int(exchange(h, 0x00, {1, 2, 3, 4})[1]), 7);
        hid_close(h);

        sim::Profile q;
        q.openable = false;
        sim::Device& e = sim::addDevice(q);
        // Both an unopenable profile and a path that no device has make hid_open_path return null.
        QVERIFY(hid_open_path(configPath(e).c_str()) == nullptr);
        QVERIFY(hid_open_path("/no/such") == nullptr);
    }

    void badChecksumIsRecorded()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        Bytes r = report(0x00, {});
        // Byte 3 is the checksum of an empty ping (02); changing it makes the report invalid, and
        // this is recorded as one violation.
        r[3] = 0x03;
        hid_write(h, r.data(), 64);
        QCOMPARE(int(d.violations().size()), 1);
        Bytes shortReport = report(0x00, {});
        // Writing only 10 of the 64 bytes is recorded as a second violation, even though the
        // checksum is right.
        hid_write(h, shortReport.data(), 10);
        QCOMPARE(int(d.violations().size()), 2);
        hid_close(h);
    }

    void timedOutReadAdvancesTheClockOnly()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        // In non-blocking mode hid_read returns 0 at once, while hid_read_timeout still waits out
        // its timeout on the simulated clock.
        hid_set_nonblocking(h, 1);
        QElapsedTimer t;
        t.start();
        Bytes in(64);
        // With nothing queued the read times out and moves the simulated clock from 0 to 1000 ms
        // without real waiting, as the wall-clock check below confirms.
        QCOMPARE(hid_read_timeout(h, in.data(), 64, 1000), 0);
        // The non-blocking read adds no time, so the clock stays at 1000.
        QCOMPARE(hid_read(h, in.data(), 64), 0);
        QCOMPARE(sim::nowMs(), int64_t(1000));
        QVERIFY(t.elapsed() < 500);
        // pauseMs adds 5 ms to the simulated clock and appends a Pause record to the timeline.
        sim::pauseMs(5);
        QCOMPARE(sim::nowMs(), int64_t(1005));
        QCOMPARE(sim::timeline().back().kind, sim::Record::Pause);
        // The local time derived from the simulated clock is expected to be in second 1 after 1005
        // ms.
        QCOMPARE(sim::localTime().second, 1);
        hid_close(h);
    }

    void handleRegistryFlagsMisuse()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        hid_device* h2 = hid_open_path(configPath(d).c_str());
        QCOMPARE(sim::liveHandleCount(), 2);
        // The second close of h and the write through the closed h are each recorded as a handle
        // problem; the write also fails with -1.
        hid_close(h);
        hid_close(h);
        Bytes r = report(0x00, {});
        QCOMPARE(hid_write(h, r.data(), 64), -1);
        QCOMPARE(int(sim::handleProblems().size()), 2);
        // Only h2 is still open.
        QCOMPARE(sim::liveHandleCount(), 1);
        hid_close(h2);
    }

    // A handle kept across reset (a singleton's session) is dead, not freed.
    void handleKeptAcrossReset()
    {
        sim::Device& d = sim::addFullDevice();
        // Both a handle and an enumeration list are taken before the reset.
        hid_device* h = hid_open_path(configPath(d).c_str());
        hid_device_info* list = hid_enumerate(0, 0);
        sim::reset();
        sim::Device& e = sim::addFullDevice();
        Bytes r = report(0x00, {});
        // After the reset the old handle is dead: write and read fail with -1 and reach neither
        // the old device nor the new one.
        QCOMPARE(hid_write(h, r.data(), 64), -1);
        Bytes in(64);
        QCOMPARE(hid_read_timeout(h, in.data(), 64, 0), -1);
        // Closing the dead handle once and freeing the list from before the reset record no
        // problem and leave the live count at zero.
        hid_close(h);
        hid_free_enumeration(list);
        QVERIFY(sim::handleProblems().empty());
        QCOMPARE(sim::liveHandleCount(), 0);
        // Nothing sent through the dead handle reached the new device.
        QVERIFY(e.records().empty());
        // A second close of the same dead handle is recorded as a problem.
        hid_close(h);
        QCOMPARE(int(sim::handleProblems().size()), 1);
    }

    void answersReachEveryOpenHandle()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* a = hid_open_path(configPath(d).c_str());
        hid_device* b = hid_open_path(configPath(d).c_str());
        // exchange consumes the hello answer on a, while a copy of the same answer sits in the
        // queue of b.
        exchange(a, 0x00, {1, 2, 3, 4});
        Bytes in(64);
        QCOMPARE(hid_read_timeout(b, in.data(), 64, 0), 64);   // stale hello answer
        // Its length is the eight fixed hello bytes plus the full support list, as in the auto row
        // of helloAnswer.
        QCOMPARE(int(in[2]), 8 + int(sim::fullSupportList().size()));
        hid_close(a);
        hid_close(b);
    }

    void keyboardInterfaceNeverAnswers()
    {
        sim::Device& d = sim::addFullDevice();
        // The first interface, the keyboard one, takes writes but never answers, so exchange times
        // out and returns empty.
        hid_device* h = hid_open_path(d.profile().interfaces[0].path.c_str());
        QVERIFY(exchange(h, 0x00, {}).empty());
        hid_close(h);
    }

    // Indexed reads answer by position with the item's own number; writes go by number.
    void genericItemsByIndexAndNumber()
    {
        sim::Device& d = sim::addFullDevice(sim::Profile(), 3);
        hid_device* h = hid_open_path(configPath(d).c_str());
        // Method 0 reads by position: 0, 2 asks for the item at position 2.
        Bytes a = exchange(h, 0x10, {0, 2});
        QCOMPARE(int(a[1]), 0);
        QCOMPARE(int(a[2]), 35);
        QCOMPARE(int(a[4]), 6);                 // number of the third light
        QCOMPARE(int(a[5]), 3);
        QCOMPARE(int(a[6]), 14);                // values[0] = 2 * 7
        // Position 16 lies past the list and is answered with kStatusEnd.
        QCOMPARE(int(exchange(h, 0x10, {0, 16})[1]), int(sim::kStatusEnd));

        // Method 1 writes by number: item 6 gets code 9 and the three values 1, 2, 3. They land in
        // lights[2], the position that holds number 6, and replace its values entirely.
        a = exchange(h, 0x10, {1, 6, 9, 1, 2, 3});
        QCOMPARE(int(a[1]), 0);
        QCOMPARE(d.working().lights[2].values, (Bytes{1, 2, 3}));
        QCOMPARE(int(d.working().lights[2].code), 9);
        // Writes change only the working state; the persisted copy keeps its 32 values until a
        // save.
        QCOMPARE(int(d.persisted().lights[2].values.size()), 32);
        QCOMPARE(int(exchange(h, 0x10, {1, 2, 9, 1})[1]), int(sim::kStatusRefused));   // no light 2

        a = exchange(h, 0xFC, {0, 0});
        QCOMPARE(int(a[2]), 19);
        a = exchange(h, 0x0A, {0, 1});
        QCOMPARE(Bytes(a.begin() + 3, a.begin() + 9), (Bytes{0, 3, 0, 0, 31, 0}));
        hid_close(h);
        QVERIFY(d.violations().empty());
    }

    void keysAndSimpleKeys()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        // Reading key 1 answers 40 bytes: 16 bytes of key data, then four 6-byte layer entries.
        Bytes a = exchange(h, 0x16, {0, 1});
        QCOMPARE(int(a[2]), 16 + 6 * 4);
        QCOMPARE(Bytes(a.begin() + 4, a.begin() + 19),
                 (Bytes{1, 2, 0, 0xB8, 0x0B, 0xE8, 0x03, 0, 0, 0x08, 0x07, 0x08, 0x07, 0xC8, 0}));
        // The first layer entry starts at byte 19, which is payload offset 16.
        QCOMPARE(Bytes(a.begin() + 19, a.begin() + 25), (Bytes{1, 0, 1, 0, 0x11, 0x20}));

        // A write with two functions changes only those layers, never the geometry.
        Bytes w(28, 0);
        // Byte 0 selects a write and byte 1 the key. Each layer entry is six bytes, with the mode
        // first and the four values at offsets 2 to 5, so layer 0 spans bytes 16 to 21 and layer 1
        // bytes 22 to 27.
        w[0] = 1;
        w[1] = 1;
        w[2] = 0x55;             // code: ignored
        w[16] = 7;               // layer 0 mode
        w[18] = 0xA0;
        w[22] = 8;               // layer 1 mode
        w[27] = 0xB3;
        a = exchange(h, 0x16, w);
        QCOMPARE(int(a[1]), 0);
        // Code 2 is the value from the read above, so the code byte in the write had no effect.
        const sim::Key& k = d.working().keys[1];
        QCOMPARE(int(k.code), 2);
        QCOMPARE(int(k.layers[0].mode), 7);
        QCOMPARE(k.layers[0].values, (std::array<uint8_t, 4>{0xA0, 0, 0, 0}));
        QCOMPARE(int(k.layers[1].mode), 8);
        QCOMPARE(k.layers[1].values, (std::array<uint8_t, 4>{0, 0, 0, 0xB3}));
        // Layer 2 was not in the 28-byte write and keeps the mode it had before.
        QCOMPARE(int(k.layers[2].mode), 3);

        // Writes simple key 2: the answer echoes the eight payload bytes, and the key's four
        // values come from bytes 4 to 7.
        a = exchange(h, 0x06, {1, 2, 5, 0, 1, 2, 0, 0});
        QCOMPARE(Bytes(a.begin() + 3, a.begin() + 11), (Bytes{1, 2, 5, 0, 1, 2, 0, 0}));
        QCOMPARE(d.working().simpleKeys[2].values, (std::array<uint8_t, 4>{1, 2, 0, 0}));
        // Position 4 lies past the simple keys, so the read is answered with kStatusEnd.
        QCOMPARE(int(exchange(h, 0x06, {0, 4})[1]), int(sim::kStatusEnd));
        QCOMPARE(int(exchange(h, 0x06, {2, 0})[1]), int(sim::kStatusRefused));   // unknown method
        hid_close(h);
        QVERIFY(d.violations().empty());
    }

    // GBK and 16-bit strings share one 56-byte store per string.
    void stringsShareOneStore()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        Bytes a = exchange(h, 0x0C, {0, 0});
        // 59 is the 3 header bytes plus the 56-byte store, read as 16-bit units.
        QCOMPARE(int(a[2]), 59);
        QCOMPARE(Bytes(a.begin() + 6, a.begin() + 12), (Bytes{0, 's', 0, 't', 0, 'r'}));

        std::optional<Bytes> gbk = sim::toGbk("a\xE4\xB8\xAD");   // "a中"
        QVERIFY(gbk);
        QCOMPARE(*gbk, (Bytes{0x61, 0xD6, 0xD0}));
        auto units = sim::gbkUnits(*gbk);
        // The header is a write of string 3 followed by a zero byte, then the units that gbkUnits
        // makes from the GBK bytes.
        Bytes w{1, 3, 0};
        w.insert(w.end(), units.begin(), units.end());
        a = exchange(h, 0x0C, w);
        QCOMPARE(int(a[1]), 0);
        // The store now holds those units, with zeros after them.
        QCOMPARE(Bytes(d.working().strings[3].bytes.begin(), d.working().strings[3].bytes.begin() + 6),
                 (Bytes{0, 0x61, 0xD0, 0xD6, 0, 0}));

        // The 16-bit form with fewer values zeroes the rest.
        a = exchange(h, 0x0C, {1, 3, 0, 'H', 0});
        // A 16-bit write of the one value 'H' plus a terminator leaves the rest of the store zero.
        QCOMPARE(int(a[2]), 59);
        QCOMPARE(Bytes(a.begin() + 6, a.begin() + 10), (Bytes{'H', 0, 0, 0}));
        QVERIFY(!sim::toGbk("\xF0\x9F\x98\x80"));   // an emoji has no GBK form
        hid_close(h);
    }

    void deviceNameAndPasswords()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        // Reads the device name: 16 bytes of UTF-16LE, "Sim Pad" with its terminating zero unit.
        Bytes a = exchange(h, 0x08, {0});
        QCOMPARE(int(a[2]), 16);
        QCOMPARE(Bytes(a.begin() + 3, a.begin() + 19), sim::utf16le(std::u16string(u"Sim Pad\0", 8)));

        Bytes w(32, 0);
        // Method 1 writes the name from byte 1, here 'A' and 'B' as 16-bit units followed by
        // zeros; the stored name stops before the terminating unit.
        w[0] = 1;
        w[1] = 'A';
        w[3] = 'B';
        a = exchange(h, 0x08, w);
        QCOMPARE(d.working().name, (Bytes{'A', 0, 'B', 0}));
        QCOMPARE(Bytes(a.begin() + 3, a.begin() + 9), (Bytes{'A', 0, 'B', 0, 0, 0}));

        a = exchange(h, 0x0B, {0, 7});
        // The payload is 0, index 7, "pwd7" and its terminator, seven bytes; the last byte
        // compared is the checksum, compared with itself so that any value passes.
        QCOMPARE(Bytes(a.begin() + 2, a.begin() + 11), (Bytes{7, 0, 7, 'p', 'w', 'd', '7', 0, a[10]}));
        a = exchange(h, 0x0B, {1, 7, 'x', 'y', 0});
        QCOMPARE(d.working().passwords[7].text, (Bytes{'x', 'y'}));
        // Index 8 lies past the password list, so the read is answered with kStatusEnd.
        QCOMPARE(int(exchange(h, 0x0B, {0, 8})[1]), int(sim::kStatusEnd));
        // The full device has no single-password command 09.
        QCOMPARE(int(exchange(h, 0x09, {0})[1]), int(sim::kStatusUnknownCommand));
        hid_close(h);

        // The legacy profile swaps the two commands: 0B is unknown, and 09 reads and writes one
        // password.
        sim::Device& old = sim::addFullDevice(sim::legacyPasswordProfile());
        h = hid_open_path(configPath(old).c_str());
        QCOMPARE(int(exchange(h, 0x0B, {0, 0})[1]), int(sim::kStatusUnknownCommand));
        a = exchange(h, 0x09, {0});
        QCOMPARE(Bytes(a.begin() + 1, a.begin() + 10), (Bytes{0, 7, 's', 'i', 'n', 'g', 'l', 'e', 0}));
        exchange(h, 0x09, {1, 'n', 'e', 'w', 0});
        QCOMPARE(old.working().singlePassword, (Bytes{'n', 'e', 'w'}));
        hid_close(h);
        QVERIFY(d.violations().empty());
        QVERIFY(old.violations().empty());
    }

    // Lock takes effect at the next power cycle; a locked device answers only hello, ping,
    // unlock and save.
    void lockPowerCycleUnlock()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        // F8 with method 1 stores the lock password in the persisted state at once, but the device
        // stays unlocked until the next power cycle.
        Bytes a = exchange(h, 0xF8, {1, 'k', 'e', 'y', 0});
        QCOMPARE(int(a[1]), 0);
        QVERIFY(!d.locked());
        QCOMPARE(d.persisted().lockPassword, (Bytes{'k', 'e', 'y'}));

        d.powerCycle();
        QVERIFY(d.locked());
        // While locked, other commands and even a new lock (F8) are answered with kStatusLocked.
        QCOMPARE(int(exchange(h, 0x10, {0, 0})[1]), int(sim::kStatusLocked));
        QCOMPARE(int(exchange(h, 0xF8, {1, 'd', 'e', 'l', 0})[1]), int(sim::kStatusLocked));
        a = exchange(h, 0x00, {1, 2, 3, 4});
        // The locked hello answer is 9 bytes long, and its last payload byte, at index 3 + 8, is
        // F9.
        QCOMPARE(int(a[2]), 9);
        QCOMPARE(int(a[11]), 0xF9);
        QCOMPARE(int(exchange(h, 0x00, {})[1]), 0);
        // Unlock (F9) refuses a wrong password and unlocks with the stored one.
        QCOMPARE(int(exchange(h, 0xF9, {1, 'n', 'o', 0})[1]), int(sim::kStatusRefused));
        QCOMPARE(int(exchange(h, 0xF9, {1, 'k', 'e', 'y', 0})[1]), 0);
        QVERIFY(!d.locked());
        QCOMPARE(int(exchange(h, 0x10, {0, 0})[1]), 0);

        // Once unlocked, F8 with another text answers kStatusCleared, and the next power cycle
        // leaves the device unlocked.
        QCOMPARE(int(exchange(h, 0xF8, {1, 'd', 'e', 'l', 0})[1]), int(sim::kStatusCleared));
        d.powerCycle();
        QVERIFY(!d.locked());
        hid_close(h);
        QVERIFY(d.violations().empty());
    }

    // Save copies the working state; a power cycle without save loses the edits.
    void saveAndPowerCycle()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        // Sets palette 0 to the single value 9 in the working state only; the power cycle restores
        // the 31 persisted values.
        exchange(h, 0x11, {1, 0, 0, 9});
        d.powerCycle();
        QCOMPARE(int(d.working().palettes[0].values.size()), 31);

        exchange(h, 0x11, {1, 0, 0, 9});
        // Save (04) needs the two kSaveGuard bytes; other bytes are refused and recorded as one
        // violation.
        QCOMPARE(int(exchange(h, 0x04, {0x00, 0x00})[1]), int(sim::kStatusRefused));
        QCOMPARE(int(d.violations().size()), 1);
        // The save gets a 2000 ms timeout, and after it the power cycle keeps the edit.
        QCOMPARE(int(exchange(h, 0x04, {sim::kSaveGuard[0], sim::kSaveGuard[1]}, 2000)[1]), 0);
        d.powerCycle();
        QCOMPARE(d.working().palettes[0].values, (Bytes{9}));
        hid_close(h);
    }

    void scriptSlotsAndImage()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        Bytes a = exchange(h, 0xF1, {0, 0}, 2000);
        // Reading slot 0 gives status 0, length 11, then 1, 0 and the name "Script 1" with its
        // terminator.
        QCOMPARE(Bytes(a.begin() + 1, a.begin() + 14), (Bytes{0, 11, 1, 0, 'S', 'c', 'r', 'i', 'p', 't', ' ', '1', 0}));
        QCOMPARE(int(exchange(h, 0xF1, {0, 1}, 2000)[3]), 0);
        // Position 8 lies past the slots, so the read is answered with kStatusEnd.
        QCOMPARE(int(exchange(h, 0xF1, {0, 8}, 2000)[1]), int(sim::kStatusEnd));

        // Reading the selected image by offset: 60 bytes at a time, then the end.
        int total = 0;
        for (int offset = 0;; ) {
            // The offset is sent big-endian in two bytes, and each answer's length byte says how
            // far to advance.
            a = exchange(h, 0xF0, {uint8_t(offset >> 8), uint8_t(offset)});
            // A nonzero status or a missing answer stops the loop; 1024 bytes arrive as 17 answers
            // of 60 and one of 4.
            if (a.empty() || a[1] != 0)
                break;
            if (offset == 0)
                QCOMPARE(Bytes(a.begin() + 3, a.begin() + 9), (Bytes{0x11, 0x04, 0x06, 0x14, 0x19, 0x04}));
            total += a[2];
            offset += a[2];
        }
        QCOMPARE(total, 1024);

        // A slot write renames and selects; the image then goes to that slot.
        Bytes w(34, 0);
        // Method 1 writes slot 2 with the name 'M'; the rest of the 34-byte payload stays zero.
        w[0] = 1;
        w[1] = 2;
        w[2] = 'M';
        exchange(h, 0xF1, w, 2000);
        QCOMPARE(d.working().selectedSlot, 2);
        QCOMPARE(d.working().scriptSlots[2].name, (Bytes{'M'}));
        // Offset 0x0036 is 54, so the four bytes after it go to image[54..57] of slot 2, now the
        // selected slot.
        a = exchange(h, 0xF0, {0x00, 0x36, 0x11, 0x04, 0xFF, 0xFF});
        QCOMPARE(int(a[1]), 0);
        QCOMPARE(Bytes(d.working().scriptSlots[2].image.begin() + 54, d.working().scriptSlots[2].image.begin() + 58),
                 (Bytes{0x11, 0x04, 0xFF, 0xFF}));
        // Offset 0x03FF is 1023; two bytes written there would end at 1025.
        QCOMPARE(int(exchange(h, 0xF0, {0x03, 0xFF, 1, 2})[1]), int(sim::kStatusRefused));   // past 1024
        hid_close(h);
        QVERIFY(d.violations().empty());
    }

    void faults()
    {
        sim::Device& d = sim::addFullDevice();
        hid_device* h = hid_open_path(configPath(d).c_str());
        // With these fields the fault hits the next 10 request once: that request is lost, and the
        // repeat is answered.
        d.addFault({0x10, sim::Fault::NoAnswer, 0, 1});
        QVERIFY(exchange(h, 0x10, {0, 0}).empty());
        QCOMPARE(int(exchange(h, 0x10, {0, 0})[1]), 0);

        // A Refuse fault answers with status 9 and applies nothing.
        d.addFault({0x11, sim::Fault::Refuse, 0, 1, 9});
        QCOMPARE(int(exchange(h, 0x11, {1, 0, 0, 1})[1]), 9);
        QCOMPARE(int(d.working().palettes[0].values.size()), 31);   // refused: unchanged
        d.addFault({0x11, sim::Fault::NoAnswer, 0, 1});
        QVERIFY(exchange(h, 0x11, {1, 0, 0, 1}).empty());
        QCOMPARE(int(d.working().palettes[0].values.size()), 31);   // lost: unchanged

        // With fields 1, 1 the first request passes, the second is refused with 9 and the third
        // passes again.
        d.addFault({0x06, sim::Fault::Refuse, 1, 1, 9});
        QCOMPARE(int(exchange(h, 0x06, {0, 0})[1]), 0);
        QCOMPARE(int(exchange(h, 0x06, {0, 1})[1]), 9);
        QCOMPARE(int(exchange(h, 0x06, {0, 2})[1]), 0);

        // LengthByte overwrites the length byte with 255; payloadOf would clamp it to 60.
        d.addFault({0x11, sim::Fault::LengthByte, 0, 1, 255});
        QCOMPARE(int(exchange(h, 0x11, {0, 0})[2]), 255);

        // Late holds this answer back until the next request: the next exchange reads it, and the
        // next answer stays queued.
        d.addFault({0x0B, sim::Fault::Late, 0, 1});
        QVERIFY(exchange(h, 0x0B, {0, 0}).empty());
        Bytes late = exchange(h, 0x0B, {0, 1});   // gets index 0's answer
        QCOMPARE(int(late[4]), 0);
        Bytes stale(64);
        QCOMPARE(hid_read_timeout(h, stale.data(), 64, 0), 64);   // index 1's answer waits
        QCOMPARE(int(stale[4]), 1);

        // Drops any faults still registered, so that only the ones added next apply.
        d.clearFaults();
        // NoTerminator fills the 60-byte payload with no zero byte, so bytes 5 through 63, the
        // checksum included, are all nonzero.
        d.addFault({0xF1, sim::Fault::NoTerminator, 0, 1});
        Bytes slot = exchange(h, 0xF1, {0, 0});
        QCOMPARE(int(slot[2]), 60);
        for (int i = 5; i < 64; ++i)
            QVERIFY(slot[i] != 0);

        // EndlessList, given without counts, answers positions 200 and 255 with status 0 in place
        // of kStatusEnd.
        d.addFault({0x06, sim::Fault::EndlessList});
        QCOMPARE(int(exchange(h, 0x06, {0, 200})[1]), 0);
        QCOMPARE(int(exchange(h, 0x06, {0, 255})[1]), 0);

        // The next exchange is still answered. After it the device is gone: I/O on the handle
        // fails, opening fails and enumeration finds nothing.
        d.unplugAfter(1);
        QCOMPARE(int(exchange(h, 0x00, {})[1]), 0);
        Bytes r = report(0x00, {});
        QCOMPARE(hid_write(h, r.data(), 64), -1);
        Bytes in(64);
        QCOMPARE(hid_read_timeout(h, in.data(), 64, 1000), -1);
        QVERIFY(hid_open_path(configPath(d).c_str()) == nullptr);
        QVERIFY(hid_enumerate(0, 0) == nullptr);
        hid_close(h);
        QVERIFY(d.violations().empty());
    }
};

QTEST_GUILESS_MAIN(TestSimDevice)
#include "tst_simdevice.moc"
