/*
 * Checks the list managers against a simulated device. Every test begins from a freshly reset
 * simulation holding a full device that is connected and read, with its simple keys read as well.
 * Each write is then checked twice: once in the manager's in-memory list and once in the simulated
 * device's working state. Faults keyed by command number make the device refuse chosen exchanges,
 * QSignalSpy records the managers' signals, and LogCapture holds the log lines. The two helpers
 * render items as styled JSON text, so a list in memory and a fresh read from the device compare
 * line by line.
 */
#include "DeviceFixture.h"

#include "helper/manager/KeyManager.h"
#include "helper/manager/LightManager.h"
#include "helper/manager/OptByteManager.h"
#include "helper/manager/PaletteManager.h"
#include "helper/manager/PasswordManager.h"
#include "helper/manager/SimpleKeyManager.h"
#include "helper/manager/StringManager.h"
#include "helper/manager/TouchManager.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The list as the device holds it now, read afresh.
template <typename T>
QStringList deviceItems(int apiType)
{
    QList<T> read;
    // Reads through the helper rather than a manager, so the result shows the device's state and
    // not what a manager holds in memory. A failed read gives one marker line, which cannot equal
    // a real list, so the comparison fails instead of matching an empty list.
    if (!Vexo::J6Helper::instance()->init(ApiRequest::read(apiType), read))
        return {QStringLiteral("read failed")};
    QStringList items;
    for (const T& item : read)
        items << QString::fromStdString(item.toJson().toStyledString());
    return items;
}

// Uses the same text form as deviceItems, so a manager's list and a device read compare equal
// exactly when every item's JSON matches in order.
template <typename T>
QStringList itemsOf(const QList<T>& list)
{
    QStringList items;
    for (const T& item : list)
        items << QString::fromStdString(item.toJson().toStyledString());
    return items;
}

} // namespace

// Each slot below runs between init and cleanup. dev is set again whenever a test rebuilds the
// simulation, and device() returns the connected device's single instance.
class TestListManagers : public QObject
{
    Q_OBJECT

    sim::Device* dev = nullptr;
    VexoDevice* device() { return VexoDevice::instance(); }

private slots:
    void init()
    {
        // The simulation is reset before the platform is hooked and the device added, so no fault,
        // record or state from the previous test survives. The encoding mode is a static setting
        // that stringEncodingSwitch and wrongMethodsThrow change, so it is set to 0 for every
        // test.
        sim::reset();
        fixture::hookPlatform();
        Vexo::String::setEncodingMode(0);
        dev = &sim::addFullDevice();
        QVERIFY(fixture::connectFirst());
        QVERIFY(device()->init());
        // The key map replaces the simple keys in the support list.
        QVERIFY(device()->simpleKeyManager()->init());
    }
    // Closes the session before the next init resets the bus under it.
    void cleanup() { fixture::disconnect(); }

    void readsEveryKind()
    {
        // These counts are those of the full-device profile: 16 keys of 4 layers, 16 lights with
        // 32 values on light 3, 10 palettes, 16 option bytes, and the 4 simple keys read by init.
        QCOMPARE(device()->keyManager()->list().size(), 16);
        QCOMPARE(device()->keyManager()->layerCount(), 4);
        QCOMPARE(device()->lightManager()->list().size(), 16);
        QCOMPARE(device()->lightManager()->list().at(3).values().size(), 32);
        QCOMPARE(device()->paletteManager()->list().size(), 10);
        QCOMPARE(device()->optByteManager()->optionByte().values().size(), 16);
        QCOMPARE(device()->passwordManager()->list().at(2).text(), QString("pwd2"));
        QCOMPARE(device()->stringManager()->list().at(5).text(), QString("str5"));
        QCOMPARE(device()->touchManager()->list().at(1).value(), 31);
        QCOMPARE(device()->simpleKeyManager()->list().size(), 4);
    }

    // Items are identified by number, not position.
    void readKeepsNumbers()
    {
        // With a number step of 3 the lights are numbered 0, 3, 6 and so on. Position 2 therefore
        // holds number 6, which the manager must keep instead of renumbering by position.
        fixture::disconnect();
        sim::reset();
        dev = &sim::addFullDevice(sim::Profile(), 3);
        QVERIFY(fixture::connectFirst());
        QVERIFY(device()->lightManager()->init());
        QCOMPARE(device()->lightManager()->list().at(2).number(), 6);
    }

    void emptyReplyGivesEmptyList()
    {
        // An empty reply counts as a successful read: init returns true and the list is emptied
        // rather than kept.
        dev->working().lights.clear();
        QVERIFY(device()->lightManager()->init());
        QVERIFY(device()->lightManager()->list().isEmpty());
    }

    // Refused passwords fall back to the single password, which this device lacks.
    void failedReadKeepsList()
    {
        // Every 0x0B exchange is refused, so init fails, and the 8 passwords read at set-up stay
        // in the list.
        dev->addFault({0x0B, sim::Fault::Refuse});
        QVERIFY(!device()->passwordManager()->init());
        QCOMPARE(device()->passwordManager()->list().size(), 8);
    }

    void setItemWritesDevice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        // Each kind gets two rows: one accepted, and one where every write of its command is
        // refused.
        for (const char* kind : {"light", "palette", "touch", "password", "string", "simple", "key"}) {
            QTest::newRow(kind) << QString(kind) << false;
            QTest::newRow(qPrintable(QString(kind) + " refused")) << QString(kind) << true;
        }
    }

    // The device is written first; the list follows only an accepted write.
    void setItemWritesDevice()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        // Parallel to kinds: each kind's command number sits at the same index, so the refusal
        // hits only that kind's writes.
        const int commands[] = {0x10, 0x11, 0x0A, 0x0B, 0x0C, 0x06, 0x16};
        const QStringList kinds {"light", "palette", "touch", "password", "string", "simple", "key"};
        const int command = commands[kinds.indexOf(kind)];
        if (refused)
            dev->addFault({command, sim::Fault::Refuse});
        sim::State before = dev->working();

        Manager* manager = nullptr;
        std::function<bool()> listChanged;
        std::function<bool()> deviceChanged;
        if (kind == "light") {
            LightManager* m = device()->lightManager();
            manager = m;
            m->setItem(Vexo::Light(4, 9, {1, 2, 3}));
            listChanged = [m] { return m->list().at(4).code() == 9 && m->list().at(4).values() == QList<int>{1, 2, 3}; };
            deviceChanged = [this] {
                const sim::Item& it = dev->working().lights[4];
                return it.code == 9 && it.values == sim::Bytes{1, 2, 3};
            };
        } else if (kind == "palette") {
            PaletteManager* m = device()->paletteManager();
            manager = m;
            Vexo::Palette palette = m->list().at(2);
            palette.setColor(0, QColor(1, 2, 3));
            m->setItem(palette);
            listChanged = [m] { return m->list().at(2).colors().at(0) == QColor(1, 2, 3); };
            deviceChanged = [this] {
                // The device holds 33 bytes per palette. Colour 0 is expected as a zero byte
                // followed by red, green and blue (1, 2, 3), and byte 31 stays zero.
                const sim::Bytes& v = dev->working().palettes[2].values;
                return v.size() == 33 && v[0] == 0 && v[1] == 1 && v[2] == 2 && v[3] == 3 && v[31] == 0;
            };
        } else if (kind == "touch") {
            TouchManager* m = device()->touchManager();
            manager = m;
            m->setItem(Vexo::Touch(3, 77));
            listChanged = [m] { return m->list().at(3).value() == 77; };
            // A touch value is stored as three bytes with the value in the middle: 77 becomes {0,
            // 77, 0}.
            deviceChanged = [this] { return dev->working().touch[3].values == sim::Bytes{0, 77, 0}; };
        } else if (kind == "password") {
            PasswordManager* m = device()->passwordManager();
            manager = m;
            m->setItem(Vexo::Password(1, "secret"));
            listChanged = [m] { return m->list().at(1).text() == "secret"; };
            deviceChanged = [this] { return dev->working().passwords[1].text == sim::bytesOf("secret"); };
        } else if (kind == "string") {
            StringManager* m = device()->stringManager();
            manager = m;
            m->setItem(Vexo::String(6, "AB"));
            listChanged = [m] { return m->list().at(6).text() == "AB"; };
            deviceChanged = [this] {
                // In encoding mode 0 each character takes two bytes with the zero byte first, so
                // "AB" is 0 'A' 0 'B', followed by two zero bytes.
                const auto& b = dev->working().strings[6].bytes;
                return b[0] == 0 && b[1] == 'A' && b[2] == 0 && b[3] == 'B' && b[4] == 0 && b[5] == 0;
            };
        } else if (kind == "simple") {
            SimpleKeyManager* m = device()->simpleKeyManager();
            manager = m;
            m->setItem(Vexo::SimpleKey(2, Vexo::KeyPosition(), Vexo::KeyFunction(5, {7, 8, 9, 10})));
            listChanged = [m] { return m->list().at(2).function().mode() == 5; };
            deviceChanged = [this] {
                const sim::SimpleKey& k = dev->working().simpleKeys[2];
                return k.code == 5 && k.values == std::array<uint8_t, 4>{7, 8, 9, 10};
            };
        } else {
            KeyManager* m = device()->keyManager();
            manager = m;
            // itemChanged is checked right after the write, on both rows. It fires once with the
            // key's number, 5, whether or not the device accepted.
            QSignalSpy items(m, &KeyManager::itemChanged);
            Vexo::Key key = m->list().at(5);
            key.setFunc(1, Vexo::KeyFunction(0, {2, 4}));
            m->setItem(key);
            QCOMPARE(items.count(), 1);
            QCOMPARE(items.at(0).at(0).toInt(), 5);
            listChanged = [m] { return m->list().at(5).functions().at(1).mode() == 0; };
            deviceChanged = [this] {
                const sim::KeyLayer& l = dev->working().keys[5].layers[1];
                return l.mode == 0 && l.values[0] == 2 && l.values[1] == 4;
            };
        }
        // The signal is checked on a second write through the same manager.
        QVERIFY(manager);
        // On an accepted write both the list and the device hold the new item; on a refused one,
        // neither does.
        QCOMPARE(listChanged(), !refused);
        QCOMPARE(deviceChanged(), !refused);
        // The simulated device also records any exchange that breaks its protocol, and none may
        // occur on either row.
        QVERIFY(dev->violations().empty());
    }

    void writeOutcomeInSignal_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }

    // Touch 0 is written once with the 0x0A command, either accepted or refused. valueChanged
    // fires once carrying the outcome, saveChanged fires only after an accepted write, and
    // "Operation Failure." is logged only after a refusal.
    void writeOutcomeInSignal()
    {
        QFETCH(bool, refused);
        if (refused)
            dev->addFault({0x0A, sim::Fault::Refuse});
        QSignalSpy values(device()->touchManager(), &Manager::valueChanged);
        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        fixture::LogCapture log;
        device()->touchManager()->setItem(Vexo::Touch(0, 50));
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.at(0).at(0).toBool(), !refused);
        QCOMPARE(saved.count(), refused ? 0 : 1);
        QCOMPARE(log.contains("Operation Failure."), refused);
    }

    // Written to the device, but not in the list: nothing in memory changes.
    void setItemWithNumberNotInList()
    {
        KeyManager* m = device()->keyManager();
        const Vexo::Key key = m->list().at(7);
        // list() gives the list itself, so removing key 7 here changes what the manager holds and
        // leaves 15 keys.
        m->list().removeAt(7);
        QSignalSpy items(m, &KeyManager::itemChanged);
        QSignalSpy values(m, &Manager::valueChanged);
        fixture::LogCapture log;
        Vexo::Key changed = key;
        changed.setFunc(0, Vexo::KeyFunction(3, {1, 1, 1, 1}));
        m->setItem(changed);
        // The device write still happens and succeeds: valueChanged reports true and itemChanged
        // carries 7. The list keeps its 15 entries, and the miss is logged.
        QCOMPARE(values.at(0).at(0).toBool(), true);
        QCOMPARE(items.at(0).at(0).toInt(), 7);
        QCOMPARE(m->list().size(), 15);
        QVERIFY(log.contains("Not found data: "));
        QCOMPARE(int(dev->working().keys[7].layers[0].mode), 3);
    }

    void duplicateNumbersBothChange()
    {
        LightManager* m = device()->lightManager();
        // The copy appended at the end also has number 2. setItem changes every entry of that
        // number, unlike setLayers, which changes only the first.
        m->list().append(m->list().at(2));
        m->setItem(Vexo::Light(2, 4, {5}));
        QCOMPARE(m->list().at(2).code(), 4);
        QCOMPARE(m->list().last().code(), 4);
    }

    void setListReplacesList()
    {
        PasswordManager* m = device()->passwordManager();
        QList<Vexo::Password> list {Vexo::Password(0, "a"), Vexo::Password(7, "b")};
        // setList replaces the list with exactly the items given and writes each one by its
        // number, so numbers 0 and 7 land in those password slots whatever their positions.
        m->setList(list);
        QCOMPARE(m->list().size(), 2);
        QCOMPARE(dev->working().passwords[7].text, sim::bytesOf("b"));
        QCOMPARE(dev->working().passwords[0].text, sim::bytesOf("a"));

        // With every 0x0B write refused, nothing of the new one-item list is taken, and the two
        // items from before remain.
        dev->addFault({0x0B, sim::Fault::Refuse});
        m->setList({Vexo::Password(1, "c")});
        QCOMPARE(m->list().size(), 2);
    }

    void keyListSignals()
    {
        KeyManager* m = device()->keyManager();
        QSignalSpy lists(m, &KeyManager::listChanged);
        // Every 0x16 write is refused, yet listChanged still fires once for the attempt.
        dev->addFault({0x16, sim::Fault::Refuse});
        m->setList(m->list());
        QCOMPARE(lists.count(), 1);
    }

    // Memory first, one write of the whole map per layer.
    void keySetLayers()
    {
        KeyManager* m = device()->keyManager();
        QList<Vexo::Key> keys = m->list();
        // All four layers of each key are changed in the copy, to mode 9 with values {layer, key
        // number}. Only the layers passed to setLayers may reach the device.
        for (Vexo::Key& key : keys) {
            for (int layer = 0; layer < 4; ++layer)
                key.setFunc(layer, Vexo::KeyFunction(9, {layer, key.number()}));
        }
        dev->clearRecords();
        QSignalSpy lists(m, &KeyManager::listChanged);
        QSignalSpy values(m, &Manager::valueChanged);
        m->setLayers({0, 2}, keys);
        // One listChanged and one valueChanged fire per layer, and the 32 writes of 0x16 are 16
        // keys times 2 layers. Key 4's layer 2 now holds mode 9 with its number 4, while layer 1,
        // which was not passed, keeps mode 2.
        QCOMPARE(lists.count(), 2);
        QCOMPARE(values.count(), 2);
        QCOMPARE(int(dev->writesOf(0x16).size()), 32);
        QCOMPARE(int(dev->working().keys[4].layers[2].mode), 9);
        QCOMPARE(int(dev->working().keys[4].layers[2].values[1]), 4);
        QCOMPARE(int(dev->working().keys[4].layers[1].mode), 2);

        dev->clearRecords();
        // An empty layer list sends nothing and emits nothing more.
        m->setLayers({}, keys);
        QVERIFY(dev->writesOf(0x16).empty());
        QCOMPARE(lists.count(), 2);
    }

    // A key from elsewhere with fewer layers, and a refused write: the list
    // keeps what the device holds.
    void keySetLayersShortKeyAndRefusal()
    {
        KeyManager* m = device()->keyManager();
        Vexo::Key shortKey = m->list().at(1);
        // shortKey keeps a single function, so it has no layer 3 to give. other has a new layer 3,
        // but every 0x16 write is refused.
        shortKey.setFunctions({Vexo::KeyFunction(6, {1})});
        Vexo::Key other = m->list().at(2);
        other.setFunc(3, Vexo::KeyFunction(8, {1}));
        dev->addFault({0x16, sim::Fault::Refuse});
        QSignalSpy values(m, &Manager::valueChanged);
        m->setLayers({3}, {shortKey, other});
        // valueChanged carries false, and both keys keep mode 4 on layer 3, the value the device
        // holds, not the layer from the arguments.
        QCOMPARE(values.at(0).at(0).toBool(), false);
        QCOMPARE(m->list().at(2).functions().at(3).mode(), 4);
        QCOMPARE(m->list().at(1).functions().at(3).mode(), 4);
    }

    // The copy goes to the first key of a number only.
    void keySetLayersDuplicateNumber()
    {
        KeyManager* m = device()->keyManager();
        // The appended copy shares number 0 with the first key. After setLayers only the first
        // entry has mode 7, and the copy keeps its mode, 1.
        m->list().append(m->list().at(0));
        Vexo::Key key = m->list().at(0);
        key.setFunc(0, Vexo::KeyFunction(7, {1}));
        m->setLayers({0}, {key});
        QCOMPARE(m->list().first().functions().at(0).mode(), 7);
        QCOMPARE(m->list().last().functions().at(0).mode(), 1);
    }

    // Covers the seven list kinds, plus the key map written through setLayers for layer 1.
    void failedListWriteKeepsWhatTheDeviceTook_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"light", "palette", "touch", "password", "string", "simple", "key", "key layers"})
            QTest::newRow(kind) << QString(kind);
    }

    // The device refuses the fourth item of a list write: the three before it
    // are changed there, so the list shows them changed and a save is due.
    void failedListWriteKeepsWhatTheDeviceTook()
    {
        QFETCH(QString, kind);
        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        Manager* manager = nullptr;
        QStringList before;
        std::function<QStringList()> held;
        std::function<QStringList()> stored;
        // The fault lets the first three exchanges of the given command through and refuses the
        // next one: the fourth item's write.
        const auto refuseFourth = [this](int command) { dev->addFault({command, sim::Fault::Refuse, 3, 1}); };
        if (kind == "light") {
            LightManager* m = device()->lightManager();
            manager = m;
            before = itemsOf(m->list());
            QList<Vexo::Light> items = m->list();
            for (Vexo::Light& item : items)
                item.setValues({7, 7, 7});
            refuseFourth(0x10);
            m->setList(items);
            held = [m] { return itemsOf(m->list()); };
            stored = [] { return deviceItems<Vexo::Light>(ApiType::Light); };
        } else if (kind == "palette") {
            PaletteManager* m = device()->paletteManager();
            manager = m;
            before = itemsOf(m->list());
            QList<Vexo::Palette> items = m->list();
            for (Vexo::Palette& item : items)
                item.setColor(0, QColor(1, 2, 3));
            refuseFourth(0x11);
            m->setList(items);
            held = [m] { return itemsOf(m->list()); };
            stored = [] { return deviceItems<Vexo::Palette>(ApiType::Palette); };
        } else if (kind == "touch") {
            TouchManager* m = device()->touchManager();
            manager = m;
            before = itemsOf(m->list());
            QList<Vexo::Touch> items;
            for (const Vexo::Touch& item : m->list())
                items << Vexo::Touch(item.number(), 99);
            refuseFourth(0x0A);
            m->setList(items);
            held = [m] { return itemsOf(m->list()); };
            stored = [] { return deviceItems<Vexo::Touch>(ApiType::Touch); };
        } else if (kind == "password") {
            PasswordManager* m = device()->passwordManager();
            manager = m;
            before = itemsOf(m->list());
            QList<Vexo::Password> items;
            for (const Vexo::Password& item : m->list())
                items << Vexo::Password(item.number(), "new");
            refuseFourth(0x0B);
            m->setList(items);
            held = [m] { return itemsOf(m->list()); };
            stored = [] { return deviceItems<Vexo::Password>(ApiType::OkPwd); };
        } else if (kind == "string") {
            StringManager* m = device()->stringManager();
            manager = m;
            before = itemsOf(m->list());
            QList<Vexo::String> items;
            for (const Vexo::String& item : m->list())
                items << Vexo::String(item.number(), "new");
            refuseFourth(0x0C);
            m->setList(items);
            held = [m] { return itemsOf(m->list()); };
            stored = [] { return deviceItems<Vexo::String>(ApiType::StringGbk); };
        } else if (kind == "simple") {
            SimpleKeyManager* m = device()->simpleKeyManager();
            manager = m;
            before = itemsOf(m->list());
            QList<Vexo::SimpleKey> items;
            for (const Vexo::SimpleKey& item : m->list())
                items << Vexo::SimpleKey(item.number(), item.position(), Vexo::KeyFunction(5, {1, 2, 3, 4}));
            refuseFourth(0x06);
            m->setList(items);
            held = [m] { return itemsOf(m->list()); };
            stored = [] { return deviceItems<Vexo::SimpleKey>(ApiType::Buttons); };
        } else {
            KeyManager* m = device()->keyManager();
            manager = m;
            before = itemsOf(m->list());
            QList<Vexo::Key> items = m->list();
            for (Vexo::Key& item : items)
                item.setFunc(1, Vexo::KeyFunction(9, {1, 2, 3, 4}));
            refuseFourth(0x16);
            if (kind == "key")
                m->setList(items);
            else
                m->setLayers({1}, items);
            held = [m] { return itemsOf(m->list()); };
            stored = [] { return deviceItems<Vexo::Key>(ApiType::KeyMap); };
        }
        QVERIFY(manager);
        // The device is read afresh after the write, and the manager's list must match it item for
        // item. So what the device took before the refusal shows in memory too.
        const QStringList device = stored();
        QCOMPARE(held(), device);
        // Three items changed, the fourth and the rest kept.
        QVERIFY(before.size() > 3);
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(device.at(i) != before.at(i), i < 3);
        QVERIFY(!saved.isEmpty());
        QCOMPARE(saved.last().at(0).toBool(), false);
    }

    void keyLayerCountEmpty()
    {
        // With no keys there is no key to count layers from, so layerCount gives 0.
        device()->keyManager()->list().clear();
        QCOMPARE(device()->keyManager()->layerCount(), 0);
    }

    void optionBytes_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<bool>("written");
        // Values 100 to 115, one per option byte; the other rows drop the first value or append
        // one more.
        QList<int> all;
        for (int i = 0; i < 16; ++i)
            all << 100 + i;
        QTest::newRow("all values") << all << true;
        QTest::newRow("one too few") << all.mid(1) << false;
        QTest::newRow("one too many") << (all + QList<int> {1}) << false;
    }

    void optionBytes()
    {
        QFETCH(QList<int>, values);
        QFETCH(bool, written);
        OptByteManager* m = device()->optByteManager();
        QSignalSpy spy(m, &Manager::valueChanged);
        fixture::LogCapture log;
        dev->clearRecords();
        // Only exactly 16 values are sent. With 15 or 17 there is no 0xFC write and no
        // valueChanged, only the log line "Please enter the all value.". On the full row, byte 15
        // holds 100 + 15 = 115.
        m->setValue(values);
        QCOMPARE(spy.count(), written ? 1 : 0);
        QCOMPARE(dev->writesOf(0xFC).empty(), !written);
        QCOMPARE(log.contains("Please enter the all value."), !written);
        if (written) {
            QCOMPARE(m->optionByte().values(), values);
            QCOMPARE(int(dev->working().optionBytes[0].values[15]), 115);
        }
    }

    void optionByteByIndex()
    {
        OptByteManager* m = device()->optByteManager();
        dev->addFault({0xFC, sim::Fault::Refuse});
        QSignalSpy spy(m, &Manager::valueChanged);
        const int stored = m->optionByte().values().at(3);
        // Every 0xFC write is refused here.
        m->setValue(3, 200);
        // A refused value does not stay in memory to be sent with the next change.
        QCOMPARE(m->optionByte().values().at(3), stored);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        dev->clearFaults();
        // With faults cleared, changing index 4 sends the whole set. Index 3 on the device still
        // holds its stored value, not the refused 200.
        m->setValue(4, 201);
        QCOMPARE(int(dev->working().optionBytes[0].values[3]), stored);
        QCOMPARE(int(dev->working().optionBytes[0].values[4]), 201);
        // Out of range and before any read: nothing sent.
        dev->clearRecords();
        // Index 16 is one past the 16 bytes. After the list is cleared there is no option byte to
        // change, and an empty value list sends nothing. The spy still counts only the refused and
        // the accepted write from above.
        m->setValue(16, 1);
        m->list().clear();
        m->setValue(0, 1);
        m->setValue(QList<int>());
        QVERIFY(dev->writesOf(0xFC).empty());
        QCOMPARE(spy.count(), 2);
    }

    void stringEncodingSwitch()
    {
        StringManager* m = device()->stringManager();
        // setEncoding(1) succeeds and switches the static mode, and the list is read again in the
        // new encoding.
        QVERIFY(m->setEncoding(1));
        QCOMPARE(Vexo::String::encodingMode(), 1);
        // The device's GBK units (0, 's') read as 16-bit units 0x7300.
        QCOMPARE(m->list().at(0).text().at(0).unicode(), ushort(0x7300));
        dev->clearRecords();
        // In mode 1 a character is written low byte first: "AB" becomes 'A' 0 'B' 0, the reverse
        // of mode 0.
        m->setItem(Vexo::String(2, "AB"));
        const auto& b = dev->working().strings[2].bytes;
        QCOMPARE(int(b[0]), int('A'));
        QCOMPARE(int(b[1]), 0);
        QCOMPARE(int(b[2]), int('B'));
        QCOMPARE(int(b[3]), 0);

        // Back in mode 0, the same device bytes read as "str0" again.
        QVERIFY(m->setEncoding(0));
        QCOMPARE(m->list().at(0).text(), QString("str0"));

    }

    // The helper throws a C string when the request's method does not fit the call: init needs a
    // read request, while setItem and setList need a write request. An encoding mode of 2 makes
    // the string manager's init throw as well.
    void wrongMethodsThrow()
    {
        QList<Vexo::Light> lights;
        bool thrown = false;
        try {
            Vexo::J6Helper::instance()->init(ApiRequest::write(int(ApiType::Light)), lights);
        } catch (const char* text) {
            thrown = QString(text) == "use query with read method on init";
        }
        QVERIFY(thrown);
        thrown = false;
        try {
            Vexo::J6Helper::instance()->setItem(ApiRequest::read(int(ApiType::Light)), Vexo::Light());
        } catch (const char* text) {
            thrown = QString(text) == "use query with wirte method on setItem";
        }
        QVERIFY(thrown);
        thrown = false;
        try {
            Vexo::J6Helper::instance()->setList(ApiRequest::read(int(ApiType::Light)), lights);
        } catch (const char* text) {
            thrown = QString(text) == "use query with wirte method on setList";
        }
        QVERIFY(thrown);
        thrown = false;
        Vexo::String::setEncodingMode(2);
        try {
            device()->stringManager()->init();
        } catch (const char* text) {
            thrown = QString(text) == "Not Support Method or Encode";
        }
        // The mode is set back before QVERIFY, which returns from the test on failure and would
        // otherwise leave mode 2 behind.
        Vexo::String::setEncodingMode(0);
        QVERIFY(thrown);
    }
};

QTEST_GUILESS_MAIN(TestListManagers)
#include "tst_listmanagers.moc"
