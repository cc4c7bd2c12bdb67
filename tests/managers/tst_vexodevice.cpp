/*
 * Qt tests that drive the shared VexoDevice against simulated devices from the sim namespace,
 * covering search, connect, the initial read, edits, saves, renames and the lock. Before each test
 * the simulator is reset. A test adds a simulated device whose profile lists the command codes it
 * supports, connects to it through the fixture, and then checks the device's stored state, the
 * device's recorded writes and the app's signals. Faults injected on the simulated device
 * (refusals, silence, unplugging after some exchanges) check that failures are reported and that
 * no partial list is kept. The helpers build profiles and snapshot the in-memory lists as text so
 * that two reads can be compared.
 */
#include "DeviceFixture.h"
#include "support/StoredState.h"

#include "helper/manager/KeyManager.h"
#include "helper/manager/LightManager.h"
#include "helper/manager/OptByteManager.h"
#include "helper/manager/PaletteManager.h"
#include "helper/manager/PasswordManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/SimpleKeyManager.h"
#include "helper/manager/StringManager.h"
#include "helper/manager/TouchManager.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Returns the singleton, so one VexoDevice serves every test and keeps its lists between them
// unless a read replaces them; several tests check exactly this carry-over.
VexoDevice* device()
{
    return VexoDevice::instance();
}

// Only the supported code list differs from a default profile, so the device answers just these
// codes.
sim::Profile withSupport(std::vector<uint8_t> codes)
{
    sim::Profile profile;
    profile.supportList = std::move(codes);
    return profile;
}

// Serialises each item through its toJson into one styled JSON array, so whole lists compare as
// plain strings; an empty list gives an empty array.
template <typename T>
QString dump(const QList<T>& list)
{
    Json::Value array(Json::arrayValue);
    for (const T& item : list)
        array.append(item.toJson());
    return QString::fromStdString(array.toStyledString());
}

// Everything the initial read put in memory.
QStringList readState()
{
    VexoDevice* d = device();
    // The order is fixed: the name, the eight manager lists, then scripts and steps. Comparisons
    // of two snapshots are positional, so both must be built by this function.
    return {d->name().text(), dump(d->keyManager()->list()), dump(d->simpleKeyManager()->list()),
            dump(d->lightManager()->list()), dump(d->paletteManager()->list()),
            dump(d->optByteManager()->list()), dump(d->passwordManager()->list()),
            dump(d->stringManager()->list()), dump(d->touchManager()->list()),
            dump(d->scriptManager()->scripts()), dump(d->scriptManager()->steps())};
}

// The full support list without 0xF0 and 0xF1, the script-slot commands of the save tests.
// Erase-remove drops every occurrence of each code, not just the first.
sim::Profile withoutScripts()
{
    sim::Profile profile;
    profile.supportList = sim::fullSupportList();
    for (uint8_t code : {0xF0, 0xF1})
        profile.supportList.erase(std::remove(profile.supportList.begin(), profile.supportList.end(), code),
                                  profile.supportList.end());
    return profile;
}

} // namespace

// The dev field points at the current test's simulated device; it is set by start or by hand and
// is only valid until the next sim::reset.
class TestVexoDevice : public QObject
{
    Q_OBJECT

    sim::Device* dev = nullptr;

    // QVERIFY inside a helper returns only from the helper: a failed connect marks the test
    // failed, but the caller keeps running.
    void start(const sim::Profile& profile = sim::Profile())
    {
        dev = &sim::addFullDevice(profile);
        QVERIFY(fixture::connectFirst());
    }

private slots:
    void initTestCase() { fixture::hookPlatform(); }
    // Resetting before each test drops the devices and faults left by the previous one; cleanup
    // disconnects the shared device afterwards.
    void init() { sim::reset(); }
    void cleanup() { fixture::disconnect(); }

    // Three app-mode devices are added per row: the full device, one from vendor 0x1234 and a
    // bootloader one. Scope 0 lists both app devices, scope 1 only the full device, and an unknown
    // scope fails with an empty list.
    void searchScopes_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("count");
        QTest::newRow("all vendors") << 0 << true << 2;
        QTest::newRow("own vendor") << 1 << true << 1;
        QTest::newRow("unknown scope") << 2 << false << 0;
    }

    void searchScopes()
    {
        QFETCH(int, scope);
        QFETCH(bool, found);
        QFETCH(int, count);
        sim::addFullDevice();
        sim::Profile other;
        other.vendorId = 0x1234;
        other.productId = 7;
        other.supportList = {0x10};
        sim::addDevice(other);
        sim::Profile boot;
        boot.mode = sim::Mode::Bootloader;
        sim::addDevice(boot);

        DeviceManager* manager = DeviceManager::instance();
        // The second search replaces the list from the first: after scope 2 fails, no device is
        // left listed. The loop below checks that the bootloader device is never among them.
        QVERIFY(manager->search(0));
        QCOMPARE(manager->search(scope), found);
        QCOMPARE(manager->devices().size(), count);
        for (const Vexo::DeviceMeta& meta : manager->devices())
            QCOMPARE(meta.mode(), QString("app"));
    }

    void connectNeedsDevice()
    {
        sim::addFullDevice();
        fixture::LogCapture log;
        // With the selection cleared, connect has no device to open, and it must leave no open
        // handle behind.
        DeviceManager::instance()->clear();
        QVERIFY(!device()->connect());
        QVERIFY(log.contains("Not found device connect."));
        QVERIFY(sim::handles().empty());

        sim::reset();
        sim::Profile closed;
        closed.openable = false;
        // A device that cannot be opened, selected through a hand-made meta that points at the
        // path of its last interface.
        sim::Device& unopenable = sim::addFullDevice(closed);
        // Such a device is never listed by a search: describe it by hand.
        Json::Value entry;
        entry["product_id"] = 2;
        entry["path"] = unopenable.profile().interfaces.back().path;
        entry["mode"] = "app";
        entry["support_list"].append(22);
        DeviceManager* manager = DeviceManager::instance();
        manager->select(Vexo::DeviceMeta(entry));
        QSignalSpy changed(manager, &DeviceManager::deviceChanged);
        QVERIFY(!device()->connect());
        QVERIFY(log.contains("Conenct device failure. device is: "));
        // A failed open must not announce a device change.
        QCOMPARE(changed.count(), 0);
        manager->clear();
    }

    void connectAnnouncesDevice()
    {
        sim::addFullDevice();
        // One successful connect emits deviceChanged exactly once. Code 241 is in the full support
        // list and code 9 is not.
        QSignalSpy changed(DeviceManager::instance(), &DeviceManager::deviceChanged);
        QVERIFY(fixture::connectFirst());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(device()->meta().pid(), 2);
        QVERIFY(device()->isSupport(241));
        QVERIFY(!device()->isSupport(9));
    }

    // Searched, connected, read, edited, saved: the device's stored state follows.
    void fullDeviceEndToEnd()
    {
        start();
        // Defaults of the full simulated device: the name "Sim Pad", 16 keys and 8 scripts.
        QVERIFY(device()->init());
        QCOMPARE(device()->name().text(), QString("Sim Pad"));
        QCOMPARE(device()->keyManager()->list().size(), 16);
        QCOMPARE(device()->scriptManager()->scripts().size(), 8);

        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        // The edit reaches the device's working state at once (light 4 gets code 2), while the
        // persisted state keeps 5 until a save. saveChanged(false) marks the pending save.
        device()->lightManager()->setItem(Vexo::Light(4, 2, {9, 8, 7}));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toBool(), false);
        QCOMPARE(int(dev->working().lights[4].code), 2);
        QCOMPARE(int(dev->persisted().lights[4].code), 5);

        // Script edits stay in memory until the save.
        ScriptManager* scripts = device()->scriptManager();
        // Setting steps also writes the working slot image and emits a second saveChanged.
        scripts->setSteps({Vexo::ScriptStep(0, 17, {30}), Vexo::ScriptStep(1, 0, {})});
        QCOMPARE(int(dev->working().scriptSlots[0].image[1]), 0x04);
        QCOMPARE(saved.count(), 2);

        QVERIFY(device()->save());
        QCOMPARE(saved.last().at(0).toBool(), true);
        QCOMPARE(int(dev->persisted().lights[4].code), 2);
        // Step code 17 with value 30 gives bytes 11 1e. The closing step of code 0 appears only as
        // the ff ff end marker.
        QCOMPARE(fixture::bytes(dev->persisted().scriptSlots[0].image), fixture::slotImage(QByteArray::fromHex("111effff")));
        // Exactly one save command: every edit above is stored by a single 0x04.
        QCOMPARE(dev->writesOf(0x04).size(), size_t(1));
        QCOMPARE(scripts->steps().size(), 2);
        // The simulator recorded no protocol violations and no handle problems during the whole
        // flow.
        QVERIFY(dev->violations().empty());
        QVERIFY(sim::handleProblems().empty());
    }

    // The device gone after k exchanges of the initial read: either the
    // read fails, or every kind was read whole. Never a list cut short
    // shown as the device's.
    void initFailsWhenDeviceGoes_data()
    {
        // Each row type first runs a probe read on its own device, counting the writes to get
        // total. Rows then cover every k from 0 to total, with and without script support.
        QTest::addColumn<bool>("scripts");
        QTest::addColumn<int>("k");
        for (bool scripts : {true, false}) {
            sim::reset();
            sim::Device& probe = sim::addFullDevice(scripts ? sim::Profile() : withoutScripts());
            if (!fixture::connectFirst())
                QFAIL("no device");
            probe.clearRecords();
            device()->init();
            const int total = int(probe.writes().size());
            // The probe's connection is closed here, so the shared device does not stay connected
            // to the probe.
            fixture::disconnect();
            for (int k = 0; k <= total; ++k)
                QTest::addRow("%s, k=%d", scripts ? "scripts" : "no scripts", k) << scripts << k;
        }
    }

    void initFailsWhenDeviceGoes()
    {
        QFETCH(bool, scripts);
        QFETCH(int, k);
        const sim::Profile profile = scripts ? sim::Profile() : withoutScripts();
        start(profile);
        // The reference read on an unfaulted device gives the complete state to compare against.
        QVERIFY(device()->init());
        const QStringList whole = readState();
        fixture::disconnect();

        sim::reset();
        start(profile);
        // A successful read must match the reference exactly, and a failed one must be failing
        // because the device was unplugged. No other outcome passes.
        dev->unplugAfter(k);
        if (device()->init())
            QCOMPARE(readState(), whole);
        else
            QVERIFY(!dev->plugged());
    }

    // Every code is tried; one refusal fails the whole.
    void initReportsRefusedCode()
    {
        // The meta keeps the profile's code order: 0x10, 0x08 and 0x11 give 16, 8 and 17.
        start(withSupport({0x10, 0x08, 0x11}));
        QCOMPARE(device()->meta().supports(), QList<int>({16, 8, 17}));
        // Code 8 is refused, yet the palette (17, after 8 in the list) is still read, holding 10
        // entries. So init tries every code and only then reports failure.
        dev->addFault({0x08, sim::Fault::Refuse});
        fixture::LogCapture log;
        QVERIFY(!device()->init());
        QVERIFY(log.contains("init failure, code is 8"));
        QCOMPARE(device()->lightManager()->list().size(), 16);
        QCOMPARE(device()->paletteManager()->list().size(), 10);
    }

    void initCodesWithoutData_data()
    {
        // Rows: an empty list, codes 240 and 254 that init passes over quietly, and codes 7 and 80
        // that are logged as unsupported. In each case no exchange reaches the device and init
        // still succeeds.
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<bool>("logged");
        QTest::newRow("empty list") << QList<int>() << false;
        QTest::newRow("240 and 254") << QList<int>({240, 254}) << false;
        QTest::newRow("no handler") << QList<int>({7, 80}) << true;
    }

    void initCodesWithoutData()
    {
        QFETCH(QList<int>, codes);
        QFETCH(bool, logged);
        sim::Profile profile;
        for (int code : codes)
            profile.supportList.push_back(uint8_t(code));
        // addDevice rather than addFullDevice, so the device supports only the listed codes.
        dev = &sim::addDevice(profile);
        QVERIFY(fixture::connectFirst());
        QCOMPARE(device()->meta().supports(), codes);
        dev->clearRecords();
        fixture::LogCapture log;
        QVERIFY(device()->init());
        QVERIFY(dev->records().empty());
        QCOMPARE(log.contains("Not support function, code is: "), logged);
    }

    // A device without the name command shows no name, not the one read
    // from the device used before it.
    void nameNotCarriedToDeviceWithoutName()
    {
        start();
        QVERIFY(device()->init());
        QVERIFY(!device()->name().text().isEmpty());
        fixture::disconnect();

        sim::reset();
        // The second device supports only 0x10 and lacks 0x08, the code the rename tests use.
        // Init's result is ignored because only the name matters here.
        dev = &sim::addDevice(withSupport({0x10}));
        QVERIFY(fixture::connectFirst());
        device()->init();
        QCOMPARE(device()->name().text(), QString());
    }

    // A list the next device fails to read stays empty: it is not the
    // previous device's list, which a backup or a whole-list write would
    // carry over.
    void listsNotCarriedToNextDevice_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("supports");
        // Row codes match the positions in sizes(): 22 keys, 16 lights, 17 palette, 252 opt bytes,
        // 11 passwords, 12 strings, 10 touch, and 6 simple keys. Code 6 is tested on a device that
        // supports it alone.
        const QList<int> full {22, 16, 17, 252, 11, 12, 10};
        for (int code : full)
            QTest::addRow("%d", code) << code << full;
        QTest::newRow("6") << 6 << QList<int>({6});
    }

    void listsNotCarriedToNextDevice()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, supports);
        std::vector<uint8_t> codes;
        for (int c : supports)
            codes.push_back(uint8_t(c));
        auto sizes = [] {
            VexoDevice* d = device();
            return QList<int> {d->keyManager()->list().size(),      d->lightManager()->list().size(),
                               d->paletteManager()->list().size(),  d->optByteManager()->list().size(),
                               d->passwordManager()->list().size(), d->stringManager()->list().size(),
                               d->touchManager()->list().size(),    d->simpleKeyManager()->list().size()};
        };
        start(withSupport(codes));
        QVERIFY(device()->init());
        const QList<int> first = sizes();
        fixture::disconnect();

        sim::reset();
        start(withSupport(codes));
        // Silence after the first item: a list cut short (silence at the
        // first item of a device that still answers is an empty list).
        dev->addFault({code, sim::Fault::NoAnswer, 1});
        QVERIFY(!device()->init());
        const QList<int> kinds {22, 16, 17, 252, 11, 12, 10, 6};
        const QList<int> second = sizes();
        // Only the faulted kind must come back empty; every other list must equal the size read
        // from the first device.
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(second.at(i), kinds.at(i) == code ? 0 : first.at(i));
    }

    // No script slots: the save must not touch a current script.
    void saveWithoutScripts_data()
    {
        // Two ways to have no slots: code 241 missing from the support list, or listed but with
        // the slot list emptied.
        QTest::addColumn<bool>("listed");
        QTest::newRow("241 not listed") << false;
        QTest::newRow("empty slot list") << true;
    }

    void saveWithoutScripts()
    {
        QFETCH(bool, listed);
        // A device with slots first, so the script manager holds some.
        start();
        QVERIFY(device()->init());
        fixture::disconnect();
        sim::reset();
        start(listed ? sim::Profile() : withSupport({0x10, 0x08}));
        if (listed)
            dev->working().scriptSlots.clear();
        // With an empty slot list init fails; without 241 it succeeds. In both cases the save
        // below must still succeed.
        QCOMPARE(device()->init(), !listed);
        dev->clearRecords();
        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        QVERIFY(device()->save());
        QCOMPARE(saved.count(), 1);
        // Neither slot command is sent, and the single 0x04 is the save itself.
        QVERIFY(dev->writesOf(0xF0).empty());
        QVERIFY(dev->writesOf(0xF1).empty());
        QCOMPARE(dev->writesOf(0x04).size(), size_t(1));
    }

    void saveFailures_data()
    {
        // Each row names the faulted command, how many of its exchanges pass first, and whether
        // the save command is still sent.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("skip");
        QTest::addColumn<bool>("saveSent");
        QTest::newRow("slot rewrite refused") << 0xF0 << 0 << false;
        // The reset steps were written, selecting the slot again failed.
        QTest::newRow("slot reselect refused") << 0xF1 << 1 << false;
        QTest::newRow("save refused") << 0x04 << 0 << true;
        QTest::newRow("save unanswered") << 0x04 << 0 << true;
    }

    void saveFailures()
    {
        QFETCH(int, command);
        QFETCH(int, skip);
        QFETCH(bool, saveSent);
        start();
        QVERIFY(device()->init());
        device()->scriptManager()->setSteps({Vexo::ScriptStep(0, 17, {30}), Vexo::ScriptStep(1, 0, {})});
        dev->clearRecords();
        // Both 0x04 rows fault the same command, so the data tag decides between silence and
        // refusal.
        const bool unanswered = QString(QTest::currentDataTag()).contains("unanswered");
        dev->addFault({command, unanswered ? sim::Fault::NoAnswer : sim::Fault::Refuse, skip});
        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        fixture::LogCapture log;
        QVERIFY(!device()->save());
        QVERIFY(log.contains("Save to device failure."));
        // A failed save may emit saveChanged, but never with true.
        for (const QList<QVariant>& signal : saved)
            QCOMPARE(signal.at(0).toBool(), false);
        QCOMPARE(dev->writesOf(0x04).empty(), !saveSent);
        // The edits are still there to save again.
        QCOMPARE(device()->scriptManager()->steps().at(0).values().at(0), 30);
        // With the faults cleared the kept steps save whole, giving the same image as the
        // end-to-end test.
        dev->clearFaults();
        QVERIFY(device()->save());
        QCOMPARE(fixture::bytes(dev->persisted().scriptSlots[0].image), fixture::slotImage(QByteArray::fromHex("111effff")));
    }

    // The device refuses a read of the slot, which ends its image early: the
    // slot seems too small for the steps. The save fails without a word of
    // its own, keeps the steps and saves them whole once the device answers.
    void saveKeepsStepsAfterShortRead_data()
    {
        // Exchanges of the save: two chunks, the select, 19 reads, the
        // reset's two chunks (zeros over the steps), the select, the reads
        // after the reset.
        QTest::addColumn<int>("readSkip");
        // A selectSkip of -1 means no fault on the select command.
        QTest::addColumn<int>("selectSkip");
        QTest::newRow("read after the reset cut short") << 24 << -1;
        QTest::newRow("read before the reset cut short, select again refused") << 3 << 1;
    }

    void saveKeepsStepsAfterShortRead()
    {
        QFETCH(int, readSkip);
        QFETCH(int, selectSkip);
        start();
        QVERIFY(device()->init());
        ScriptManager* scripts = device()->scriptManager();
        // 82 bytes: more than one answer of a read carries.
        QList<Vexo::ScriptStep> steps;
        QByteArray bytes;
        for (int i = 0; i < 40; ++i) {
            steps << Vexo::ScriptStep(i, 6, {i + 1});
            bytes += char(6);
            bytes += char(i + 1);
        }
        bytes += QByteArray::fromHex("ffff");
        QVERIFY(scripts->setSteps(steps));
        const sim::State before = dev->persisted();
        dev->clearRecords();
        dev->addFault({0xF0, sim::Fault::Refuse, readSkip, 1});
        if (selectSkip >= 0)
            dev->addFault({0xF1, sim::Fault::Refuse, selectSkip, 1});
        QSignalSpy tooLong(scripts, &ScriptManager::tooLong);
        QVERIFY(!device()->save());
        // A short read must not be taken for a slot too small for the steps, so tooLong must stay
        // silent.
        QCOMPARE(tooLong.count(), 0);
        QVERIFY(dev->writesOf(0x04).empty());
        // The persisted state is untouched, and the steps in memory are unchanged for the retry
        // below.
        QCOMPARE(storedstate::differences(before, dev->persisted()), QStringList());
        QCOMPARE(Vexo::ScriptStep::listToJson(scripts->steps()), Vexo::ScriptStep::listToJson(steps));

        dev->clearFaults();
        QVERIFY(device()->save());
        // The expected state is the old one with slot 0 holding the 82 bytes, zero-filled to the
        // old image size. The working state must match it as well.
        sim::State saved = before;
        saved.scriptSlots[0].image = sim::Bytes(bytes.begin(), bytes.end());
        saved.scriptSlots[0].image.resize(before.scriptSlots[0].image.size(), 0);
        QCOMPARE(storedstate::differences(saved, dev->persisted()), QStringList());
        QCOMPARE(storedstate::differences(saved, dev->working()), QStringList());
    }

    // Whatever the old slot held, a save leaves the new steps, the end
    // marker and zeros: nothing of a longer old script after them.
    void saveLeavesNothingOfOlderScript_data()
    {
        // The old slot holds oldSteps pairs of 06 23 and a marker in a 1024-byte image. With 300
        // steps, the marker lands at bytes 600 and 601.
        QTest::addColumn<int>("oldSteps");
        QTest::addColumn<int>("newSteps");
        QTest::addColumn<bool>("endStep");
        QTest::newRow("short over long") << 300 << 10 << true;
        QTest::newRow("short over long, no end step") << 300 << 10 << false;
        QTest::newRow("long without end step") << 400 << 300 << false;
        QTest::newRow("empty over long") << 300 << 0 << true;
        QTest::newRow("longer than the old one") << 10 << 300 << false;
    }

    void saveLeavesNothingOfOlderScript()
    {
        QFETCH(int, oldSteps);
        QFETCH(int, newSteps);
        QFETCH(bool, endStep);
        start();
        sim::Bytes old(1024, 0);
        for (int i = 0; i < oldSteps; ++i) {
            old[size_t(2 * i)] = 0x06;
            old[size_t(2 * i + 1)] = 0x23;
        }
        old[size_t(2 * oldSteps)] = 0xFF;
        old[size_t(2 * oldSteps + 1)] = 0xFF;
        dev->working().scriptSlots[0].image = old;
        QVERIFY(device()->init());

        QList<Vexo::ScriptStep> steps;
        QByteArray expected;
        for (int i = 0; i < newSteps; ++i) {
            steps << Vexo::ScriptStep(i, 0x10, {i % 200 + 1});
            expected += char(0x10);
            expected += char(i % 200 + 1);
        }
        if (endStep)
            steps << Vexo::ScriptStep(newSteps, 0, {});
        // The marker follows any non-empty new list, whether or not an end step was given. An
        // empty list leaves the whole image zero.
        if (newSteps > 0)
            expected += QByteArray::fromHex("ffff");
        expected += QByteArray(1024 - expected.size(), '\0');

        device()->scriptManager()->setSteps(steps);
        QVERIFY(device()->save());
        QCOMPARE(fixture::bytes(dev->persisted().scriptSlots[0].image), expected);
        // Read back: the steps, the end marker, then only padding.
        QVERIFY(device()->scriptManager()->toggle(0));
        const QList<Vexo::ScriptStep> read = device()->scriptManager()->steps();
        for (int i = 0; i < read.size(); ++i) {
            const int code = i < newSteps ? 0x10 : (newSteps > 0 && i < newSteps + 2 ? 0xFF : 0);
            QCOMPARE(read.at(i).code(), code);
        }
    }

    void setName()
    {
        start();
        QVERIFY(device()->init());
        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        // The name is written at once as UTF-16LE. With no other edit pending, saveChanged reports
        // true.
        QVERIFY(device()->setName(Vexo::Text(QString("ABC"))));
        QCOMPARE(device()->name().text(), QString("ABC"));
        QCOMPARE(dev->working().name, sim::utf16le(u"ABC"));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toBool(), true);
    }

    void setNameFailureKeepsName()
    {
        start();
        QVERIFY(device()->init());
        // Code 0x08 is refused, so the shown name stays the one read by init.
        dev->addFault({0x08, sim::Fault::Refuse});
        fixture::LogCapture log;
        QVERIFY(!device()->setName(Vexo::Text(QString("Lost"))));
        QCOMPARE(device()->name().text(), QString("Sim Pad"));
        QVERIFY(log.contains("set device name failure, data: "));
    }

    // A rename is stored at once, but the other edits still wait for a save.
    void renameKeepsOtherChangesUnsaved()
    {
        start();
        QVERIFY(device()->init());
        // The pending touch edit is why the rename emits no saveChanged. After the save, a rename
        // emits true again.
        device()->touchManager()->setItem(Vexo::Touch(1, 40));
        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        QVERIFY(device()->setName(Vexo::Text(QString("Pad 2"))));
        QCOMPARE(saved.count(), 0);
        QVERIFY(device()->save());
        saved.clear();
        QVERIFY(device()->setName(Vexo::Text(QString("Pad 3"))));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.last().at(0).toBool(), true);
    }

    void lockPowerCycleUnlock()
    {
        start();
        QVERIFY(device()->init());
        // Locking sends 0xF8 but no save command.
        QVERIFY(device()->lock("1234"));
        QCOMPARE(fixture::bytes(dev->writesOf(0xF8).back()).mid(2, 7), QByteArray::fromHex("06013132333400"));
        QVERIFY(dev->writesOf(0x04).empty());
        // After a power cycle the device stays locked and refuses the initial read.
        dev->powerCycle();
        QVERIFY(dev->locked());
        QVERIFY(!device()->init());

        dev->clearRecords();
        // A wrong password leaves the device locked and sends no save.
        QVERIFY(!device()->unlock("9999"));
        QVERIFY(dev->writesOf(0x04).empty());
        QVERIFY(dev->locked());

        // The right password sends one save, unlocks the device and lets init succeed.
        QVERIFY(device()->unlock("1234"));
        QCOMPARE(dev->writesOf(0x04).size(), size_t(1));
        QVERIFY(!dev->locked());
        QVERIFY(device()->init());
    }

    void clearLockSendsDelAndReportsSave_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("saves");
        // A command of -1 adds no fault. A refused save still counts as sent but fails the call.
        // An unanswered removal fails the call, sends no save and keeps the password.
        QTest::newRow("saved") << -1 << true << 1;
        QTest::newRow("save refused") << 0x04 << false << 1;
        // A removal the device never answered is not reported as done.
        QTest::newRow("removal unanswered") << 0xF8 << false << 0;
    }

    void clearLockSendsDelAndReportsSave()
    {
        QFETCH(int, command);
        QFETCH(bool, result);
        QFETCH(int, saves);
        start();
        QVERIFY(device()->lock("1234"));
        if (command == 0x04)
            dev->addFault({command, sim::Fault::Refuse});
        else if (command == 0xF8)
            dev->addFault({command, sim::Fault::NoAnswer});
        dev->clearRecords();
        QCOMPARE(device()->clearLock(), result);
        const QByteArray report = fixture::bytes(dev->writesOf(0xF8).back());
        QCOMPARE(report.mid(1, 7), QByteArray::fromHex("f8050164656c00"));
        // The working password is cleared unless the removal went unanswered.
        QCOMPARE(dev->working().lockPassword.empty(), command != 0xF8);
        QCOMPARE(int(dev->writesOf(0x04).size()), saves);
    }
};

// Runs the suite without a GUI application. The moc include is required because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestVexoDevice)
#include "tst_vexodevice.moc"
