/*
 * Qt Test cases for BackUp, run against a simulated device that start() adds and connects as the
 * VexoDevice singleton. Each test builds a QTreeWidget of groups and children to choose what to
 * save or restore. Groups carry a group code and children an item number in column 1 under
 * BackUp::IdRole, with check states marking the choice. backup() saves through backupToFile to a
 * temporary folder, and load() reads text back through fromString and init; both files are named
 * by the dialog hooks set in initTestCase. Results are judged on the simulator's working state,
 * the writes it recorded, its violations, BackUp's report and the saveChanged signal. init()
 * clears the settings, the string encoding mode and BackUp, then starts a fresh full device, so no
 * test sees what an earlier one changed.
 */
#include "managers/DeviceFixture.h"

#include "helper/BackUp.h"
#include "helper/Translator.h"
#include "helper/manager/KeyManager.h"
#include "helper/manager/LightManager.h"
#include "helper/manager/OptByteManager.h"
#include "helper/manager/PaletteManager.h"
#include "helper/manager/PasswordManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/SimpleKeyManager.h"
#include "helper/manager/StringManager.h"
#include "helper/manager/TouchManager.h"
#include "helper/utils/Utils.h"
#include "support/StoredState.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Backup files written from the simulated device and read back into it. A
// round trip is judged by what the device stores afterwards.

Q_DECLARE_METATYPE(BackUp::Note)

namespace {

using Ids = QList<int>;

// Shorthand for the program's single VexoDevice, which start() connects to the newest simulated
// device before each test.
VexoDevice* device()
{
    return VexoDevice::instance();
}

// A group of the tree with the given children, `checked` of them ticked;
// the group is checked, partly checked or unchecked as the tree would show it.
QTreeWidgetItem* addGroup(QTreeWidget& tree, int code, const Ids& children, const Ids& checked)
{
    auto* group = new QTreeWidgetItem(&tree);
    // The code sits in column 1 under BackUp::IdRole, as do the children's numbers; column 0 stays
    // blank because only column 1 carries data and check state.
    group->setData(1, BackUp::IdRole, code);
    for (int id : children) {
        auto* child = new QTreeWidgetItem(group);
        child->setData(1, BackUp::IdRole, id);
        // Numbers in `checked` that are not among the children are ignored here and in the count
        // below.
        child->setCheckState(1, checked.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
    int ticked = 0;
    for (int id : children)
        ticked += checked.contains(id) ? 1 : 0;
    // Worked case: children {0, 1, 2} with {0, 2} checked give ticked 2, which is neither 0 nor 3,
    // so the group stays PartiallyChecked. A group with no children counts as Checked, which is
    // how the childless name group (code 8) gets chosen.
    Qt::CheckState state = Qt::PartiallyChecked;
    if (children.isEmpty() || ticked == children.size())
        state = Qt::Checked;
    else if (ticked == 0)
        state = Qt::Unchecked;
    group->setCheckState(1, state);
    return group;
}

QTreeWidgetItem* addAll(QTreeWidget& tree, int code, const Ids& children)
{
    // Every child is ticked, so the group is always Checked, with or without children.
    return addGroup(tree, code, children, children);
}

// Keeps the order of the list, so the tree follows the numbering of the device or file it came
// from. On the device started with numberStep 3 this gives 0, 3, 6 and so on.
template <typename T>
Ids numbersOf(const QList<T>& list)
{
    Ids ids;
    for (const T& item : list)
        ids << item.number();
    return ids;
}

// Every group of the device with every child ticked, by layers.
void tickEverything(QTreeWidget& tree)
{
    // The key group's children here are the four layer indexes, not key numbers. Tests that back
    // up in key mode delete this first top-level item and add one of key numbers instead.
    addAll(tree, 22, {0, 1, 2, 3});
    // The name (8) and option bytes (252) have no children: the checked group alone chooses them.
    addAll(tree, 8, {});
    // The remaining groups take their numbers from what the managers read at start(), so the tree
    // matches this device.
    addAll(tree, 16, numbersOf(device()->lightManager()->list()));
    addAll(tree, 17, numbersOf(device()->paletteManager()->list()));
    addAll(tree, 252, {});
    addAll(tree, 11, numbersOf(device()->passwordManager()->list()));
    addAll(tree, 12, numbersOf(device()->stringManager()->list()));
    addAll(tree, 10, numbersOf(device()->touchManager()->list()));
    addAll(tree, 241, numbersOf(device()->scriptManager()->scripts()));
    addAll(tree, 6, numbersOf(device()->simpleKeyManager()->list()));
}

// The steps of a script image up to its end step, by the step lengths the
// device uses for the steps the full state holds.
sim::Bytes stepsOf(const sim::Bytes& image)
{
    // The steps are gathered as raw bytes, with no decoding beyond the one-byte or two-byte
    // length.
    sim::Bytes steps;
    std::size_t i = 0;
    // A 0 byte ends the walk. For the image 11 04 06 14 00 19 05 this yields 11 04 06 14, and the
    // 19 05 after the end is dropped.
    while (i < image.size() && image[i] != 0) {
        // A 0xFF byte is a one-byte step and any other byte opens a two-byte step.
        const std::size_t length = image[i] == 0xFF ? 1 : 2;
        // The inner bound keeps a two-byte step that starts on the last byte from reading past the
        // image.
        for (std::size_t k = 0; k < length && i + k < image.size(); ++k)
            steps.push_back(image[i + k]);
        i += length;
    }
    return steps;
}

// A restore writes each script back with the end mark after its steps.
sim::State withEndMarks(sim::State s)
{
    // `s` is taken by value, so the caller's state stays as it was and the marked copy is
    // returned.
    for (sim::ScriptSlot& slot : s.scriptSlots) {
        // `end` is the length of the steps before the first 0. For steps 06 30 followed by 00 it
        // is 2, and the image becomes 06 30 FF FF with the rest unchanged.
        const std::size_t end = stepsOf(slot.image).size();
        slot.image[end] = 0xFF;
        slot.image[end + 1] = 0xFF;
    }
    return s;
}

// What a user's round trip must bring back: everything the device stores.
void compareStates(const sim::State& actual, const sim::State& expected)
{
    // A failed QCOMPARE or QVERIFY returns from this helper only. The failure is still recorded,
    // but the calling test carries on with its next line.
    QCOMPARE(actual.keys.size(), expected.keys.size());
    for (std::size_t i = 0; i < expected.keys.size(); ++i) {
        QCOMPARE(actual.keys[i].layers.size(), expected.keys[i].layers.size());
        for (std::size_t j = 0; j < expected.keys[i].layers.size(); ++j) {
            // Each key must have the same number of layers, and each layer the same mode and
            // values, in the same order.
            QCOMPARE(actual.keys[i].layers[j].mode, expected.keys[i].layers[j].mode);
            QVERIFY(actual.keys[i].layers[j].values == expected.keys[i].layers[j].values);
        }
    }
    QCOMPARE(actual.simpleKeys.size(), expected.simpleKeys.size());
    for (std::size_t i = 0; i < expected.simpleKeys.size(); ++i) {
        // Simple keys are matched by index, on code and values.
        QCOMPARE(actual.simpleKeys[i].code, expected.simpleKeys[i].code);
        QVERIFY(actual.simpleKeys[i].values == expected.simpleKeys[i].values);
    }
    // Used for lights, touch and option bytes: the same count, and each item equal in number, code
    // and values at the same place.
    const auto sameItems = [](const std::vector<sim::Item>& a, const std::vector<sim::Item>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].number != b[i].number || a[i].code != b[i].code || a[i].values != b[i].values)
                return false;
        }
        return true;
    };
    QVERIFY(sameItems(actual.lights, expected.lights));
    // A palette write carries two trailing zeros the device did not give.
    QCOMPARE(actual.palettes.size(), expected.palettes.size());
    for (std::size_t i = 0; i < expected.palettes.size(); ++i) {
        const std::vector<uint8_t>& values = actual.palettes[i].values;
        const std::vector<uint8_t>& wanted = expected.palettes[i].values;
        // Only a prefix is required, so the extra trailing values of a write still pass. For
        // example, the device's 31 palette values match a 33-value write that starts with them.
        QVERIFY(values.size() >= wanted.size() && std::equal(wanted.begin(), wanted.end(), values.begin()));
    }
    QVERIFY(sameItems(actual.touch, expected.touch));
    QVERIFY(sameItems(actual.optionBytes, expected.optionBytes));
    QCOMPARE(actual.passwords.size(), expected.passwords.size());
    for (std::size_t i = 0; i < expected.passwords.size(); ++i)
        QVERIFY(actual.passwords[i].text == expected.passwords[i].text);
    QCOMPARE(actual.strings.size(), expected.strings.size());
    for (std::size_t i = 0; i < expected.strings.size(); ++i) {
        const auto& a = actual.strings[i].bytes;
        const auto& e = expected.strings[i].bytes;
        // Compared as hex so that a failure prints the differing bytes readably.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(a.data()), int(a.size())).toHex(),
                 QByteArray(reinterpret_cast<const char*>(e.data()), int(e.size())).toHex());
    }
    QVERIFY(actual.name == expected.name);
    QCOMPARE(actual.scriptSlots.size(), expected.scriptSlots.size());
    // Script slots must match in name and in the whole image, including the bytes after the end
    // mark.
    for (std::size_t i = 0; i < expected.scriptSlots.size(); ++i) {
        QVERIFY(actual.scriptSlots[i].name == expected.scriptSlots[i].name);
        QCOMPARE(fixture::bytes(actual.scriptSlots[i].image), fixture::bytes(expected.scriptSlots[i].image));
    }
    // The slot left selected is part of what the device stores and must match too.
    QCOMPARE(actual.selectedSlot, expected.selectedSlot);
}

// One text item of a backup entry; the strings in the GBK form.
QByteArray textItem(int code, int number, const QByteArray& text)
{
    Json::Value item(Json::objectValue);
    // A negative number leaves the "number" key out. The tests use this for the name (code 8),
    // which they give no item number.
    if (number >= 0)
        item["number"] = number;
    // The text is the item's one value, as a JSON string.
    item["values"].append(text.toStdString());
    Json::Value entry(Json::objectValue);
    entry["code"] = code;
    // Only strings (code 12) get the GBK tag, so their value is read as text rather than as 16-bit
    // unit values.
    if (code == 12)
        entry["encode"] = "GBK";
    entry["data"].append(item);
    Json::StreamWriterBuilder builder;
    // Empty indentation gives compact one-line JSON, the same form the program's own files take.
    builder["indentation"] = "";
    return QByteArray::fromStdString(Json::writeString(builder, entry));
}

// A file's items that a restore must refuse carry this mark; the program
// reads the file with the marks taken out.
const char* const RefusedMark = "refused";

// With dropMarked, objects carrying the mark are removed from the arrays they sit in. Without it,
// only the mark itself goes. Either way, the mark is taken off every object at any depth.
void unmark(Json::Value& value, bool dropMarked)
{
    if (value.isObject()) {
        // An object's own mark is removed before recursing. Dropping a marked object happens one
        // level up, in the array branch.
        value.removeMember(RefusedMark);
        for (const std::string& name : value.getMemberNames())
            unmark(value[name], dropMarked);
    } else if (value.isArray()) {
        // The array is rebuilt rather than edited in place, so elements can be skipped without
        // upsetting the loop.
        Json::Value kept(Json::arrayValue);
        for (Json::Value element : value) {
            // The mark is checked before unmark strips it from the element. Worked case:
            // [{"number":1,"refused":1},{"number":2}] becomes [{"number":2}] with dropMarked and
            // [{"number":1},{"number":2}] without it.
            if (dropMarked && element.isObject() && element.isMember(RefusedMark))
                continue;
            unmark(element, dropMarked);
            kept.append(element);
        }
        // Because marks are only dropped from arrays, a mark on an entry removes the whole entry,
        // a mark on an item removes that item, and a mark on a key layer removes that layer.
        value = kept;
    }
}

// The file as the program gets it, or, with dropMarked, as it would be
// without the parts to refuse.
QByteArray unmarked(const QByteArray& text, bool dropMarked)
{
    Json::Value root;
    // Text that does not parse gives an empty QByteArray.
    if (!Vexo::asJsonCpp(text.toStdString(), root))
        return QByteArray();
    unmark(root, dropMarked);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return QByteArray::fromStdString(Json::writeString(builder, root));
}

// A line of the restore report; item is what it names of the group ("No.2",
// "No.17–100", "Fn 5"), empty for the group as a whole.
QString named(int code, const QString& item, const char* reason)
{
    // Builds the line as the report is expected to show it. For example, named(16, "No.5",
    // missing) gives reportName(16), " No.5: " and the translated reason, so expectations follow
    // the current translation.
    QString line = BackUp::reportName(code);
    if (!item.isEmpty())
        line += QLatin1Char(' ') + item;
    // The reasons in these tests are Chinese source texts, hence the UTF-8 read before
    // translation.
    return line + QStringLiteral(": ") + Translator::translate(QString::fromUtf8(reason));
}

QByteArray hex(const std::array<uint8_t, sim::kStringBytes>& bytes)
{
    // Hex text of a fixed-size string slot, so a QCOMPARE failure shows the bytes readably.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())).toHex();
}

// Changes every kind of stored data, as another program would.
void scramble(sim::State& s)
{
    // Every layer gets mode 9, which emptyFunctionsKeepTheDevicesInKeyMode later looks for on the
    // layers a restore must leave alone.
    for (sim::Key& key : s.keys) {
        for (sim::KeyLayer& layer : key.layers)
            layer = sim::KeyLayer{9, 0, {7, 7, 7, 7}};
    }
    for (sim::SimpleKey& key : s.simpleKeys)
        key.values = {9, 9, 9, 9};
    // std::fill keeps each item's value count and sets every value to 1.
    // otherDeviceSkipsMissingItems expects exactly such a list of 1s where nothing was restored.
    for (auto* list : {&s.lights, &s.palettes, &s.touch, &s.optionBytes}) {
        for (sim::Item& item : *list)
            std::fill(item.values.begin(), item.values.end(), 1);
    }
    for (sim::Password& p : s.passwords)
        p.text = sim::bytesOf("changed");
    // Strings are changed in the GBK unit form, whatever form they held before.
    for (sim::StringSlot& st : s.strings)
        st.bytes = sim::gbkUnits(sim::bytesOf("changed"));
    s.name = sim::utf16le(u"Changed");
    // Only the first ten bytes of each image are overwritten. The rest of the old image stays
    // behind these steps.
    for (sim::ScriptSlot& slot : s.scriptSlots) {
        slot.name = sim::bytesOf("Other");
        // Longer than the backed-up script, so a restore must end it.
        const uint8_t steps[] = {0x06, 0x30, 0x06, 0x30, 0x06, 0x30, 0x06, 0x30, 0x06, 0x30};
        std::copy(std::begin(steps), std::end(steps), slot.image.begin());
    }
}

} // namespace

// Each private slot is one test that Qt Test runs in declaration order, with init() before and
// cleanup() after each one; a *_data slot supplies the rows of the test of the same name. Members
// declared outside `private slots` are helpers, not tests.
class TestBackUp : public QObject
{
    Q_OBJECT

    sim::Device* dev = nullptr;
    // Holds every backup and load file. It is removed with its contents when the test object is
    // destroyed.
    QTemporaryDir dir;
    // What the save dialog hook returns. An empty path makes backupToFile report Cancelled, as
    // failedWriteIsReported checks.
    QString savePath;
    // What the open dialog hook returns. cancelledOpenLoadsNothing clears it to act as a cancelled
    // dialog.
    QString openPath;

    BackUp* backUp() { return BackUp::instance(); }

    QString filePath(const QString& name) const { return dir.filePath(name); }

    // A file that cannot be opened gives an empty array, so a missing backup compares as empty
    // text.
    QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failed open returns from this helper and fails the running test, but the caller
        // continues.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray backup(QTreeWidget& tree)
    {
        savePath = filePath(QStringLiteral("backup.json"));
        // Any earlier file is removed first, so a stale backup cannot pass for this one.
        QFile::remove(savePath);
        // Any outcome other than Written gives an empty array. Passing that to load() then fails
        // or loads nothing.
        if (backUp()->backupToFile(&tree) != BackUp::Outcome::Written)
            return QByteArray();
        return readFile(savePath);
    }

    // Loads text as a user would through the open dialog.
    bool load(const QByteArray& text)
    {
        // The text goes through a real file so that fromString reads it the way the open dialog
        // would give it.
        openPath = filePath(QStringLiteral("load.json"));
        writeFile(openPath, text);
        std::string read;
        // fromString fills `read` from the file the open dialog hook names, then init reads it
        // into BackUp's lists. A false result from either step is returned as is.
        if (!backUp()->fromString(read))
            return false;
        return backUp()->init(read);
    }

    // numberStep spaces the simulated items' numbers; with 3 they are 0, 3, 6 and so on.
    void start(sim::Profile profile = sim::Profile(), int numberStep = 1)
    {
        // The old connection is closed before the simulator is reset. The new device is added only
        // after the platform is hooked.
        fixture::disconnect();
        sim::reset();
        fixture::hookPlatform();
        dev = &sim::addFullDevice(profile, numberStep);
        QVERIFY(fixture::connectFirst());
        // The two manager reads fill the lists that numbersOf and the restore work from. A test
        // that edits dev->working() directly calls readAgain() to repeat them.
        QVERIFY(device()->init());
        QVERIFY(device()->simpleKeyManager()->init());
    }

    // Slots of the smallest size are read in five exchanges, and only what
    // the restore writes is read: its exchanges stay few enough to try each.
    void startSmallSlots()
    {
        sim::Profile profile;
        // A 256-byte script capacity is the smallest slot size, so the
        // saveFollowsWhatTheRestoreWrote rows stay few.
        profile.scriptCapacity = 256;
        // Only these command codes are listed as supported, so the restore touches nothing else.
        profile.supportList = {8, 16, 240, 241};
        start(profile);
    }

    // Scripts, or lights, the name and a script, with items the restore
    // does not write between those it does.
    void fillRestoreTree(QTreeWidget& tree, bool mixed)
    {
        // Ticked items sit between unticked ones, so a restore must pick items out rather than
        // stop after the first few.
        const Ids scripts = numbersOf(device()->scriptManager()->scripts());
        if (mixed) {
            // Lights 2 and 5 are ticked, the name group is chosen, and script 1 is ticked.
            addGroup(tree, 16, numbersOf(device()->lightManager()->list()), {2, 5});
            addAll(tree, 8, {});
            addGroup(tree, 241, scripts, {1});
        } else {
            addGroup(tree, 241, scripts, {1, 2});
        }
    }

    // After the device was changed behind the program's back.
    void readAgain()
    {
        // Reloads the managers so the program sees what the simulator now holds.
        QVERIFY(device()->init());
        QVERIFY(device()->simpleKeyManager()->init());
    }

private slots:
    void initTestCase()
    {
        // Every file of the run lives in this folder, so nothing can start without it.
        QVERIFY(dir.isValid());
        // The hooks capture `this`, so the paths they return are read at call time. A test can
        // change savePath or openPath just before a call.
        Utils::setFileDialogs(
            [this](QWidget*, const QString&, const QString&, const QString&) { return openPath; },
            [this](QWidget*, const QString&, const QString&, const QString&) { return savePath; });
    }

    void init()
    {
        // Clearing the settings drops BackupKeyboard and BackupEncode, so each test starts in
        // layer mode with no encode set.
        QSettings().clear();
        // Encoding mode 0 is the starting form; stringsComeBackByteForByte and textsAtTheirLimits
        // check what a restore leaves it at.
        Vexo::String::setEncodingMode(0);
        // Clearing BackUp means nothing loaded by an earlier test can be restored.
        backUp()->clear();
        start();
    }

    // Disconnecting after each test leaves the next start() with no open connection.
    void cleanup() { fixture::disconnect(); }

    void nameOnlyGivesExactText()
    {
        QTreeWidget tree;
        addAll(tree, 8, {});
        // The exact text pins key order, no spacing, the name item's code 0 and number -1, and the
        // device's name and pid.
        QCOMPARE(backup(tree),
                 QByteArray(R"({"datas":[{"code":8,"data":[{"code":0,"number":-1,"values":["Sim Pad"]}]}],)"
                            R"("mode":"app","pid":2,"version":"1.0"})"));
    }

    void checkedGroupWithoutChildrenWritesNull()
    {
        QTreeWidget tree;
        addAll(tree, 17, {});
        // An unchecked group with no ticked children is left out. Only the checked childless
        // palette group is written, with data null.
        addGroup(tree, 16, {0, 1}, {});
        QVERIFY(backup(tree).startsWith(R"({"datas":[{"code":17,"data":null}],)"));
    }

    void fileIsAsciiAndOwnerOnly()
    {
        device()->passwordManager()->setItem(Vexo::Password(0, QStringLiteral("密码")));
        QTreeWidget tree;
        addAll(tree, 11, {0});
        const QByteArray text = backup(tree);
        QVERIFY(text.contains(R"(\u5bc6\u7801)"));
        // Every byte is ASCII, and the compact form has no newline or space.
        for (char c : text)
            QVERIFY(uchar(c) < 0x80 && c != '\n' && c != ' ');
        // Neither group nor others may read the saved file.
        QCOMPARE(QFile::permissions(savePath) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    void failedWriteIsReported()
    {
        QTreeWidget tree;
        addAll(tree, 8, {});
        // A path the file cannot be written to.
        savePath = filePath(QStringLiteral("folder.json"));
        // A directory stands where the file should go, so opening it for writing fails.
        QVERIFY(QDir().mkpath(savePath));
        // An unwritable path is reported as Failed, not as Cancelled.
        QCOMPARE(int(backUp()->backupToFile(&tree)), int(BackUp::Outcome::Failed));

        // An empty path, as from a closed dialog, counts as Cancelled.
        savePath.clear();
        QCOMPARE(int(backUp()->backupToFile(&tree)), int(BackUp::Outcome::Cancelled));
    }

    // Unset setting and any text but "Key" mean layers.
    void layerModeBlanksLayersNotChosen_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::newRow("unset") << QVariant();
        QTest::newRow("Fn") << QVariant(QStringLiteral("Fn"));
    }
    void layerModeBlanksLayersNotChosen()
    {
        QFETCH(QVariant, setting);
        // The "unset" row leaves the setting absent, since init() cleared it.
        if (setting.isValid())
            QSettings().setValue(Settings::BackupKeyboard, setting);
        QTreeWidget tree;
        // In layer mode the children are layers: layers 0 and 2 are chosen, layer 1 is not, and
        // layer 3 is not in the tree at all.
        addGroup(tree, 22, {0, 1, 2}, {0, 2});
        QVERIFY(load(backup(tree)));
        // All 16 keys of the device are saved, each with its four layers.
        QCOMPARE(backUp()->keys().size(), 16);
        for (const Vexo::Key& key : backUp()->keys()) {
            QCOMPARE(key.functions().size(), 4);
            // Chosen layers keep their modes, 1 and 3 here. Unchosen layers, listed in the tree or
            // not, come back as mode -1 with no values.
            QCOMPARE(key.functions().at(0).mode(), 1);
            QCOMPARE(key.functions().at(1).mode(), -1);
            QVERIFY(key.functions().at(1).values().isEmpty());
            QCOMPARE(key.functions().at(2).mode(), 3);
            QCOMPARE(key.functions().at(3).mode(), -1);
        }
    }

    void keyModeWritesChosenKeysWhole()
    {
        // Key mode: the children are key numbers and the chosen keys are saved with every layer.
        QSettings().setValue(Settings::BackupKeyboard, QStringLiteral("Key"));
        QTreeWidget tree;
        addGroup(tree, 22, {0, 1, 2, 3}, {1, 3});
        QVERIFY(load(backup(tree)));
        // Only keys 1 and 3 are in the file, so keys().at(1) is key 3.
        QCOMPARE(numbersOf(backUp()->keys()), Ids({1, 3}));
        // Layer 3 of key 3 must hold the device's four values unchanged.
        QCOMPARE(backUp()->keys().at(1).functions().at(3).values(), QList<int>({3, 3, 0x13, 0x23}));
    }

    void scriptStopsAtEndStep_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QList<int>>("codes");
        // The image is read as code and value pairs: 11 04 is code 17 and 06 14 is code 6, then 00
        // ends the script, so 19 05 is never read. Without the 00, the 19 05 pair gives code 25.
        QTest::newRow("end in the middle") << QByteArray::fromHex("1104 0614 00 1905") << QList<int>({17, 6});
        QTest::newRow("no end step") << QByteArray::fromHex("1104 0614 1905") << QList<int>({17, 6, 25});
    }
    void scriptStopsAtEndStep()
    {
        QFETCH(QByteArray, image);
        QFETCH(QList<int>, codes);
        // Slot 2's image is changed directly on the simulator. The script manager has not read it,
        // so the backup must read it from the device.
        sim::Bytes& slot = dev->working().scriptSlots[2].image;
        // Fill the slot so the only end is the one in the image.
        std::fill(slot.begin(), slot.end(), 0xFF);
        // The image's bytes overwrite the start of the 0xFF-filled slot.
        std::copy(image.begin(), image.end(), slot.begin());
        QTreeWidget tree;
        // Only script 2 is chosen, so the backup has to switch away from the selected slot.
        addGroup(tree, 241, {0, 1, 2}, {2});
        const QByteArray text = backup(tree);
        QVERIFY(load(text));
        QCOMPARE(backUp()->scripts().size(), 1);
        QList<int> read;
        for (const Vexo::ScriptStep& step : backUp()->scripts().first().steps())
            read << step.code();
        // Only the leading codes are pinned. In the "no end step" row the slot's 0xFF fill follows
        // them.
        QCOMPARE(read.mid(0, codes.size()), codes);
        QVERIFY(!read.contains(0));
        // The slot selected before is selected again, with its steps read.
        QCOMPARE(dev->working().selectedSlot, 0);
        QCOMPARE(device()->scriptManager()->currentId(), 0);
        QVERIFY(device()->scriptManager()->stepsKnown());
    }

    void unreadScriptIsLeftOut()
    {
        QTreeWidget tree;
        addGroup(tree, 241, {0, 1, 2}, {1, 2});
        // Slot 1's image read is refused: saving it empty would wipe the slot.
        dev->addFault({0xF0, sim::Fault::Refuse, 1, 1});
        QVERIFY(load(backup(tree)));
        // The refused script is listed as skipped and left out of the scripts, while script 2 is
        // still saved.
        QCOMPARE(backUp()->skippedScripts(), Ids({1}));
        QCOMPARE(numbersOf(backUp()->scripts()), Ids({2}));
    }

    void readingLogsAndRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("log");
        // Each row gives the text, whether load() accepts it, the group codes BackUp keeps, and a
        // log text to find; an empty log text skips that check.
        QTest::newRow("array root") << QByteArray("[1,2]") << false << QList<int>() << "Incompatible type: Array";
        // Text that is not valid JSON is refused, with no log line checked.
        QTest::newRow("not json") << QByteArray("{\"datas\":") << false << QList<int>() << "";
        QTest::newRow("no datas") << QByteArray("{\"pid\":2}") << false << QList<int>() << "datas";
        QTest::newRow("datas object") << QByteArray("{\"datas\":{}}") << false << QList<int>() << "datas";
        // A root that is not an object has no "datas", so it is refused like an object without
        // one.
        QTest::newRow("number root") << QByteArray("7") << false << QList<int>() << "datas";
        // An unknown code is kept in codes() and is logged as not supported.
        QTest::newRow("unknown code") << QByteArray(R"({"datas":[{"code":7,"data":[]}]})") << true << QList<int>({7})
                                      << "Not Support Operation! 7";
        // An entry whose code is text is dropped, and the other entry is still read.
        QTest::newRow("code text") << QByteArray(R"({"datas":[{"code":"16","data":[]},{"code":8,"data":[]}]})")
                                   << true << QList<int>({8}) << "no command code";
        // An entry that is not an object is dropped. An entry with a code but no data is still
        // kept.
        QTest::newRow("entry not object") << QByteArray(R"({"datas":[5,{"code":16}]})") << true << QList<int>({16})
                                          << "no command code";
        // A "data" that is an object instead of a list refuses the whole file.
        QTest::newRow("data object") << QByteArray(R"({"datas":[{"code":16,"data":{"number":1}}]})") << false
                                     << QList<int>() << "no item list";
        // A repeated code is kept once and logged.
        QTest::newRow("repeated code") << QByteArray(R"({"datas":[{"code":16,"data":[]},{"code":16,"data":[]}]})")
                                       << true << QList<int>({16}) << "repeats code 16";
    }
    void readingLogsAndRefuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QFETCH(QList<int>, codes);
        QFETCH(QString, log);
        // Collects log lines for as long as it lives, so it is created before load().
        fixture::LogCapture capture;
        QCOMPARE(load(text), accepted);
        QCOMPARE(backUp()->codes(), codes);
        if (!log.isEmpty())
            QVERIFY2(capture.contains(log), qPrintable(capture.all().join('\n')));
    }

    // Items of any integer or kind: the bad ones are skipped, the rest read.
    void badItemsAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("kept");
        const char* light = R"({"number":1,"code":2,"values":[1,2,3]})";
        // The rows show the ranges an item must keep: numbers 0 to 255, byte values, lists where
        // lists are due, and integers rather than text.
        QTest::newRow("light ok") << QByteArray(R"({"code":16,"data":[)") + light + "]}" << 1;
        QTest::newRow("light number 256") << QByteArray(R"({"code":16,"data":[{"number":256,"code":2}]})") << 0;
        QTest::newRow("light number -1") << QByteArray(R"({"code":16,"data":[{"number":-1}]})") << 0;
        QTest::newRow("light number text") << QByteArray(R"({"code":16,"data":[{"number":"1"}]})") << 0;
        QTest::newRow("light value 300") << QByteArray(R"({"code":16,"data":[{"number":1,"values":[300]}]})") << 0;
        QTest::newRow("light values text") << QByteArray(R"({"code":16,"data":[{"number":1,"values":"abc"}]})") << 0;
        QTest::newRow("light value list") << QByteArray(R"({"code":16,"data":[{"number":1,"values":[[1]]}]})") << 0;
        // A non-object item is skipped, and the valid light after it is still kept.
        QTest::newRow("light not object") << QByteArray(R"({"code":16,"data":[3,)") + light + "]}" << 1;
        QTest::newRow("simple key huge number")
            << QByteArray(R"({"code":6,"data":[{"number":2147483647,"code":1,"values":[0,4]}]})") << 0;
        QTest::newRow("key huge centre")
            << QByteArray(R"({"code":22,"data":[{"number":1,"info":{"key_site_x":2147483647,"key_shape_x":2147483647}}]})")
            << 0;
        QTest::newRow("key negative size")
            << QByteArray(R"({"code":22,"data":[{"number":1,"info":{"key_shape_y":-5}}]})") << 0;
        QTest::newRow("key info list") << QByteArray(R"({"code":22,"data":[{"number":1,"info":[1]}]})") << 0;
        QTest::newRow("key layers object") << QByteArray(R"({"code":22,"data":[{"number":1,"key_data":{}}]})") << 0;
        QTest::newRow("key layer mode text")
            << QByteArray(R"({"code":22,"data":[{"number":1,"key_data":[{"mode":"1"}]}]})") << 0;
        // A layer of mode -1 followed by a layer with values is a valid key.
        QTest::newRow("key ok")
            << QByteArray(R"({"code":22,"data":[{"number":1,"info":{"key_site_x":900},"key_data":[{"mode":-1},{"mode":1,"values":[0,4]}]}]})")
            << 1;
        QTest::newRow("password number big") << QByteArray(R"({"code":11,"data":[{"number":999,"values":["x"]}]})") << 0;
        QTest::newRow("password text number") << QByteArray(R"({"code":11,"data":[{"number":1,"values":[5]}]})") << 0;
        // The out-of-range step number 6000 does not refuse the script. Steps are renumbered by
        // position, as the loop in the test checks.
        QTest::newRow("script steps renumbered")
            << QByteArray(R"({"code":241,"data":[{"number":1,"values":["a"],"step":{"code":240,"data":[{"number":6000,"code":6,"values":[1]}]}}]})")
            << 1;
        QTest::newRow("script step data object")
            << QByteArray(R"({"code":241,"data":[{"number":1,"values":["a"],"step":{"data":{"number":1}}}]})") << 0;
        // Script numbers above what a slot number holds are refused.
        QTest::newRow("script number big") << QByteArray(R"({"code":241,"data":[{"number":300,"values":["a"]}]})") << 0;
    }
    void badItemsAreSkipped()
    {
        QFETCH(QByteArray, entry);
        QFETCH(int, kept);
        QVERIFY(load("{\"datas\":[" + entry + "]}"));
        // Each row holds one entry, so at most one of these lists is non-empty.
        const int count = backUp()->lights().size() + backUp()->simpleKeys().size() + backUp()->keys().size()
                          + backUp()->passwords().size() + backUp()->scripts().size();
        QCOMPARE(count, kept);
        // Every loaded script's steps must be numbered 0, 1, 2 and so on in file order, whatever
        // numbers the file gave them.
        for (const Vexo::Script& script : backUp()->scripts()) {
            for (int i = 0; i < script.steps().size(); ++i)
                QCOMPARE(script.steps().at(i).number(), i);
        }
    }

    void stringFormFollowsEncode_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("text");
        // Without an encode tag the values are 16-bit units, low byte first: 65,0,66,0 is "AB".
        QTest::newRow("no encode reads 16-bit")
            << QByteArray(R"({"code":12,"data":[{"number":0,"code":0,"values":[65,0,66,0]}]})") << "AB";
        QTest::newRow("GBK") << QByteArray(R"({"code":12,"encode":"GBK","data":[{"number":0,"code":0,"values":["AB"]}]})")
                             << "AB";
    }
    void stringFormFollowsEncode()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, text);
        // Loading must not switch the encoding mode the string page uses.
        Vexo::String::setEncodingMode(0);
        QVERIFY(load("{\"datas\":[" + entry + "]}"));
        QCOMPARE(backUp()->strings().size(), 1);
        QCOMPARE(backUp()->strings().first().text(), text);
        QCOMPARE(Vexo::String::encodingMode(), 0);
    }

    void cancelledOpenLoadsNothing()
    {
        // A good file is loaded first, so the check below shows that a cancelled open throws it
        // away.
        QVERIFY(load(R"({"datas":[{"code":8,"data":[{"values":["x"]}]}]})"));
        // An empty open path acts as a cancelled dialog.
        openPath.clear();
        std::string text;
        // A cancelled open returns false and leaves BackUp empty, not holding the earlier file.
        QVERIFY(!backUp()->fromString(text));
        QVERIFY(backUp()->isEmpty());
        // Nothing loaded: a restore is refused and writes nothing.
        dev->clearRecords();
        QTreeWidget tree;
        addAll(tree, 8, {});
        // With nothing loaded, the restore is refused even though the name group is chosen.
        QVERIFY(!backUp()->restore(&tree));
        // clearRecords dropped the writes of start(), so only the restore's writes could show
        // here.
        QVERIFY(dev->writesOf(0x08).empty());
    }

    void fullRoundTrip_data()
    {
        QTest::addColumn<QString>("keyboard");
        QTest::addColumn<QString>("encode");
        QTest::newRow("layers, 16-bit strings") << "Fn" << "";
        QTest::newRow("keys, GBK strings") << "Key" << "GBK";
    }
    void fullRoundTrip()
    {
        QFETCH(QString, keyboard);
        QFETCH(QString, encode);
        // The row's settings choose the key grouping and the string form of the backup.
        QSettings().setValue(Settings::BackupKeyboard, keyboard);
        QSettings().setValue(Settings::BackupEncode, encode);
        // The strings are read in the form the file keeps them in.
        Vexo::String::setEncoding(encode);
        // A full 28-character string must come back whole.
        dev->working().strings[3].bytes = sim::gbkUnits(sim::bytesOf("abcdefghijklmnopqrstuvwxyz01"));
        // The 28-character string fills the slot. readAgain makes the program read it before the
        // snapshot below.
        readAgain();
        // The state to come back, taken after the program has read the device.
        const sim::State original = dev->working();

        QTreeWidget tree;
        tickEverything(tree);
        // In key mode, the first top-level item is replaced with one whose children are key
        // numbers.
        if (keyboard == "Key") {
            delete tree.topLevelItem(0);
            addAll(tree, 22, numbersOf(device()->keyManager()->list()));
        }
        const QByteArray text = backup(tree);
        QVERIFY(!text.isEmpty());

        // Scrambling and reading again means the program sees the changed data, so every item must
        // really be written.
        scramble(dev->working());
        readAgain();
        // The spy is created before load(), so it sees every saveChanged the load and restore
        // emit.
        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        QVERIFY(load(text));
        // The same tree that chose the backup chooses the restore.
        QVERIFY(backUp()->restore(&tree));
        // The scrambled scripts were longer: nothing of them may be left.
        compareStates(dev->working(), withEndMarks(original));
        // Restored, not saved: the save button must be offered.
        QVERIFY(!saved.isEmpty());
        QCOMPARE(saved.last().at(0).toBool(), false);
        // The simulator records nothing the device would refuse.
        QVERIFY(dev->violations().empty());
    }

    void partialRestoreLeavesTheRest()
    {
        QTreeWidget tree;
        tickEverything(tree);
        const QByteArray text = backup(tree);
        scramble(dev->working());
        readAgain();
        const sim::State scrambled = dev->working();

        QVERIFY(load(text));
        QTreeWidget chosen;
        // Only lights 2 and 5 are ticked in the restore tree, although the file holds them all.
        addGroup(chosen, 16, numbersOf(backUp()->lights()), {2, 5});
        // In layer mode this restores layer 1 of every key and no other layer.
        addGroup(chosen, 22, {0, 1, 2, 3}, {1});
        QVERIFY(backUp()->restore(&chosen));
        // The backup was taken from the fresh full device, so fullState() gives the values that
        // file holds.
        const sim::State full = sim::fullState();
        sim::State expected = scrambled;
        expected.lights[2] = full.lights[2];
        expected.lights[5] = full.lights[5];
        for (std::size_t i = 0; i < expected.keys.size(); ++i)
            expected.keys[i].layers[1] = full.keys[i].layers[1];
        // Everything not chosen must stay scrambled.
        compareStates(dev->working(), expected);
    }

    // A backup of a device with items 0..15 restored into one numbered 0, 3, 6...
    void otherDeviceSkipsMissingItems()
    {
        QTreeWidget tree;
        tickEverything(tree);
        QSettings().setValue(Settings::BackupKeyboard, QStringLiteral("Key"));
        delete tree.topLevelItem(0);
        addAll(tree, 22, numbersOf(device()->keyManager()->list()));
        const QByteArray text = backup(tree);
        QVERIFY(text.contains("\"pid\":2"));

        sim::Profile other;
        // Another product id: the restore still goes ahead, as the checks below show.
        other.productId = 7;
        // With numberStep 3 the new device's 16 lights and keys are numbered 0, 3, 6, up to 45.
        start(other, 3);
        scramble(dev->working());
        readAgain();
        fixture::LogCapture capture;
        QVERIFY(load(text));
        // The restore returns false because some items had no place on this device.
        QVERIFY(!backUp()->restore(&tree));
        QVERIFY(capture.contains("the device has no such item"));
        // What had no place there is named, one line per group.
        const QStringList report = backUp()->report();
        // Backup numbers 1, 2, 4, 5, 7, 8, 10, 11, 13 and 14 have no match. Shown from 1, they
        // read as the ranges in `missing`.
        const QString missing = "No.2–3, 5–6, 8–9, 11–12, 14–15";
        QVERIFY2(report.contains(named(16, missing, "设备没有此项")) && report.contains(named(22, missing, "设备没有此项")),
                 qPrintable(report.join('\n')));
        const sim::State full = sim::fullState();
        // Number 3 here took item 3 of the backup; 48 had no counterpart.
        QVERIFY(dev->working().lights[1].values == full.lights[3].values);
        // Device index 5 is number 15, which the backup holds, so layer 2 gets the saved mode 3.
        QCOMPARE(int(dev->working().keys[5].layers[2].mode), 3);
        // Index 6 is number 18, which the backup of 0 to 15 lacks, so it keeps the scrambled 1s.
        QVERIFY(dev->working().lights[6].values == std::vector<uint8_t>(32, 1));
        QVERIFY(dev->violations().empty());
    }

    void failedRestoreIsReported()
    {
        QTreeWidget tree;
        addAll(tree, 16, numbersOf(device()->lightManager()->list()));
        addAll(tree, 17, numbersOf(device()->paletteManager()->list()));
        const QByteArray text = backup(tree);
        QVERIFY(load(text));
        // Three 0x10 exchanges are let through and the next one is refused.
        dev->addFault({0x10, sim::Fault::Refuse, 3, 1});
        // One refused write is enough for the restore to return false.
        QVERIFY(!backUp()->restore(&tree));
    }

    // Layers left out of a layer-mode backup keep what the device has.
    void emptyFunctionsKeepTheDevicesInKeyMode()
    {
        QTreeWidget layers;
        // The backup is taken in layer mode with layer 0 only, so layers 1 to 3 are written as
        // mode -1.
        addGroup(layers, 22, {0, 1, 2, 3}, {0});
        const QByteArray text = backup(layers);
        scramble(dev->working());
        readAgain();
        QSettings().setValue(Settings::BackupKeyboard, QStringLiteral("Key"));
        QTreeWidget keys;
        // The restore runs in key mode over every key.
        addAll(keys, 22, numbersOf(device()->keyManager()->list()));
        QVERIFY(load(text));
        QVERIFY(backUp()->restore(&keys));
        for (const sim::Key& key : dev->working().keys) {
            // Layer 0 comes back as mode 1. The file's -1 layers leave the scrambled mode 9 in
            // place.
            QCOMPARE(int(key.layers[0].mode), 1);
            for (int j = 1; j < 4; ++j)
                QCOMPARE(int(key.layers[j].mode), 9);
        }
    }

    void missingNameIsNotWritten()
    {
        QTreeWidget tree;
        addAll(tree, 8, {});
        addAll(tree, 16, {0});
        // The name entry's data is null, and the light entry sets light 0 to code 1 with value 5.
        QVERIFY(load(R"({"datas":[{"code":8,"data":null},{"code":16,"data":[{"number":0,"code":1,"values":[5]}]}]})"));
        dev->clearRecords();
        QVERIFY(backUp()->restore(&tree));
        // A null name writes no 0x08 exchange and the name stays as it was, but the light is still
        // restored.
        QVERIFY(dev->writesOf(0x08).empty());
        QVERIFY(dev->working().name == sim::utf16le(u"Sim Pad"));
        QCOMPARE(int(dev->working().lights[0].values[0]), 5);
    }

    void stringTheFormCannotHoldIsRefused()
    {
        fixture::LogCapture capture;
        // The first string is a character that GBK cannot hold; the second fits.
        QVERIFY(load(R"({"datas":[{"code":12,"encode":"GBK","data":[{"number":1,"code":0,"values":["\ud83d\ude00"]},)"
                     R"({"number":2,"code":0,"values":["ok"]}]}]})"));
        QTreeWidget tree;
        addAll(tree, 12, {1, 2});
        // The string page shows the 16-bit form; the file's GBK form is used.
        Vexo::String::setEncodingMode(1);
        QVERIFY(!backUp()->restore(&tree));
        QVERIFY(capture.contains("does not fit"));
        // The string that does not fit keeps what the device held, and the other string is still
        // written.
        QVERIFY(dev->working().strings[1].bytes == sim::fullState().strings[1].bytes);
        QVERIFY(dev->working().strings[2].bytes == sim::gbkUnits(sim::bytesOf("ok")));
        // The page's 16-bit mode is left as it was before the restore.
        QCOMPARE(Vexo::String::encodingMode(), 1);
    }

    void optionBytesOfAnotherSizeAreRefused()
    {
        // Three values, where the device's option-byte record holds sixteen.
        QVERIFY(load(R"({"datas":[{"code":252,"data":[{"number":0,"values":[1,2,3]}]}]})"));
        QTreeWidget tree;
        addAll(tree, 252, {});
        dev->clearRecords();
        QVERIFY(!backUp()->restore(&tree));
        // A record of the wrong size is refused and no 0xFC exchange happens.
        QVERIFY(dev->writesOf(0xFC).empty());
    }

    void scriptThatDoesNotFitIsSkipped()
    {
        QByteArray steps;
        // 600 steps of code 6, each two bytes by the lengths stepsOf uses.
        for (int i = 0; i < 600; ++i)
            steps += QByteArray(i ? "," : "") + R"({"code":6,"number":0,"values":[1]})";
        QVERIFY(load(R"({"datas":[{"code":241,"data":[{"number":1,"values":["long"],"step":{"code":240,"data":[)" + steps
                     + R"(]}},{"number":2,"values":["short"],"step":{"code":240,"data":[{"code":6,"values":[1]}]}}]}]})"));
        QTreeWidget tree;
        addAll(tree, 241, {1, 2});
        // Slot 1 must keep this image: a script that does not fit is skipped, not cut.
        const sim::Bytes before = dev->working().scriptSlots[1].image;
        fixture::LogCapture capture;
        QVERIFY(!backUp()->restore(&tree));
        QVERIFY(capture.contains("does not fit"));
        QVERIFY(dev->working().scriptSlots[1].image == before);
        // Script 2 is still written, as step 06 01 followed by the FF FF end mark.
        QCOMPARE(fixture::bytes(dev->working().scriptSlots[2].image), fixture::slotImage(QByteArray::fromHex("0601ffff")));
    }

    // The device holds strings of both forms; the string page reads them in
    // one. Whatever that form, backup and restore leave every byte as it was.
    void stringsComeBackByteForByte_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("GBK page") << 0;
        QTest::newRow("16-bit page") << 1;
    }
    void stringsComeBackByteForByte()
    {
        QFETCH(int, mode);
        // Slots 0 and 2 hold GBK units and slots 4 and 5 hold 16-bit units, so both forms sit on
        // one device.
        std::vector<sim::StringSlot>& strings = dev->working().strings;
        strings[0].bytes = sim::gbkUnits(*sim::toGbk("中文abc"));
        strings[2].bytes = sim::gbkUnits(sim::bytesOf("abcdefghijklmnopqrstuvwxyz01"));
        strings[4].bytes = sim::wideUnits(u"wide");
        strings[5].bytes = sim::wideUnits(u"中文");
        // The string manager reads every slot in the page's form before the backup.
        QVERIFY(device()->stringManager()->setEncoding(mode));
        const std::vector<sim::StringSlot> original = strings;
        QTreeWidget tree;
        addAll(tree, 12, numbersOf(device()->stringManager()->list()));
        const QByteArray text = backup(tree);
        // The file's encode tag follows the page's form.
        QVERIFY(text.contains(mode == 0 ? R"("encode":"GBK")" : R"("encode":"Unicode")"));

        // Changed behind the program's back: what the page's form reads whole.
        for (std::size_t i = 0; i < strings.size(); ++i) {
            // On the GBK page the 16-bit slots 4 and 5 are left alone, so only slots that form
            // reads whole are changed.
            if (mode == 1 || (i != 4 && i != 5))
                strings[i].bytes = sim::gbkUnits(sim::bytesOf("changed"));
        }
        // The managers read the changed strings again, in the same form.
        QVERIFY(device()->stringManager()->setEncoding(mode));
        QVERIFY(load(text));
        QVERIFY(backUp()->restore(&tree));
        for (std::size_t i = 0; i < original.size(); ++i)
            QCOMPARE(hex(dev->working().strings[i].bytes), hex(original[i].bytes));
        QCOMPARE(Vexo::String::encodingMode(), mode);
    }

    // An item the device would get blank, cut or changed is not written, and
    // the restore says so; nothing else on the device changes.
    void unsoundItemsWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("reason");
        const QString missing = "文字缺失";
        const QString tooLong = "文字超出设备可保存的长度";
        const QString values = "数值超出设备可保存的范围";
        // numbers(3, 7) gives "7,7,7", for value lists of a given length.
        const auto numbers = [](int count, int value) {
            QByteArray list;
            for (int i = 0; i < count; ++i)
                list += QByteArray(i ? "," : "") + QByteArray::number(value);
            return list;
        };
        // An item with no text, or with a number where text is due, is reported as missing text.
        QTest::newRow("name without text") << QByteArray(R"({"code":8,"data":[{}]})") << QList<int>() << 0x08 << missing;
        QTest::newRow("name of numbers") << QByteArray(R"({"code":8,"data":[{"values":[5]}]})") << QList<int>() << 0x08
                                         << missing;
        QTest::newRow("name of 200 characters")
            << textItem(8, -1, QByteArray(200, 'n')) << QList<int>() << 0x08 << tooLong;
        QTest::newRow("password without values") << QByteArray(R"({"code":11,"data":[{"number":1}]})") << QList<int>({1})
                                                 << 0x0B << missing;
        QTest::newRow("password of 300 bytes")
            << textItem(11, 1, QByteArray(300, 'p')) << QList<int>({1}) << 0x0B
            << tooLong;
        QTest::newRow("GBK string of numbers")
            << QByteArray(R"({"code":12,"encode":"GBK","data":[{"number":1,"code":0,"values":[65,66]}]})") << QList<int>({1})
            << 0x0C << missing;
        QTest::newRow("string of 40 characters")
            << textItem(12, 1, QByteArray(40, 's'))
            << QList<int>({1}) << 0x0C << tooLong;
        // 60 values is 30 units, more than the 28 a string slot holds.
        QTest::newRow("16-bit string of 60 values")
            << R"({"code":12,"encode":"Unicode","data":[{"number":1,"code":0,"values":[)" + numbers(60, 65) + "]}]}"
            << QList<int>({1}) << 0x0C << values;
        QTest::newRow("light of 60 values")
            << R"({"code":16,"data":[{"number":1,"code":1,"values":[)" + numbers(60, 7) + "]}]}" << QList<int>({1}) << 0x10
            << values;
        // 36 values is a leading 0, eleven colours of three values and the two trailing zeros,
        // which is one colour more than the ten a palette holds.
        QTest::newRow("palette of 11 colours")
            << R"({"code":17,"data":[{"number":1,"code":0,"values":[)" + numbers(36, 7) + "]}]}" << QList<int>({1}) << 0x11
            << values;
        QTest::newRow("simple key of 5 values")
            << QByteArray(R"({"code":6,"data":[{"number":1,"code":1,"values":[1,2,3,4,5]}]})") << QList<int>({1}) << 0x06
            << values;
        // The id 0 is the layer index, since the tree is in layer mode.
        QTest::newRow("key layer of 5 values")
            << QByteArray(R"({"code":22,"data":[{"number":1,"key_data":[{"mode":1,"values":[1,2,3,4,5]}]}]})")
            << QList<int>({0}) << 0x16 << values;
        QTest::newRow("script name of 100 characters")
            << textItem(241, 1, QByteArray(100, 'x')) << QList<int>({1}) << 0xF1
            << tooLong;
        QTest::newRow("script without a name")
            << QByteArray(R"({"code":241,"data":[{"number":1,"values":[]}]})") << QList<int>({1}) << 0xF1 << missing;
    }
    void unsoundItemsWriteNothing()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QList<int>, ids);
        QFETCH(int, command);
        QFETCH(QString, reason);
        QVERIFY(load("{\"datas\":[" + entry + "]}"));
        QTreeWidget tree;
        // Each row's file has one entry, so codes().first() is its group.
        addAll(tree, backUp()->codes().first(), ids);
        // The device must end exactly as before, and none of that group's command exchanges may
        // happen.
        const sim::State before = dev->working();
        dev->clearRecords();
        QVERIFY(!backUp()->restore(&tree));
        QVERIFY(dev->writesOf(uint8_t(command)).empty());
        compareStates(dev->working(), before);
        QVERIFY2(backUp()->report().join('\n').contains(Translator::translate(reason)),
                 qPrintable(backUp()->report().join('\n')));
    }

    // Every group and item of the loaded backup ticked, as the restore page
    // lists them; by layers, the layers the file's first key brings.
    void tickLoaded(QTreeWidget& tree)
    {
        // Builds one checked group per code, in the order codes() gives them.
        for (int code : backUp()->codes()) {
            Ids ids;
            switch (code) {
            case 6: ids = numbersOf(backUp()->simpleKeys()); break;
            case 10: ids = numbersOf(backUp()->touches()); break;
            case 11: ids = numbersOf(backUp()->passwords()); break;
            case 12: ids = numbersOf(backUp()->strings()); break;
            case 16: ids = numbersOf(backUp()->lights()); break;
            case 17: ids = numbersOf(backUp()->palettes()); break;
            case 241: ids = numbersOf(backUp()->scripts()); break;
            case 22:
                // In key mode the children are the loaded key numbers.
                if (BackUp::keyMode()) {
                    ids = numbersOf(backUp()->keys());
                } else if (!backUp()->keys().isEmpty()) {
                    // In layer mode, a layer is listed when the first key has a mode other than -1
                    // there. A row whose first key has five layers therefore also ticks layer
                    // index 4.
                    const QList<Vexo::KeyFunction> functions = backUp()->keys().first().functions();
                    for (int i = 0; i < functions.size(); ++i) {
                        if (functions.at(i).mode() != -1)
                            ids << i;
                    }
                }
                break;
            default:
                break;
            }
            addAll(tree, code, ids);
        }
    }

    // An edited or foreign file: what the device would not store as the
    // file holds it, or has no place for, is named and left as it is on the
    // device; the rest of the file is restored as it would be without it.
    void refusedItemsAreNamedRestRestored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QStringList>("report");
        const char* const zero = "文字含有空字符";
        const char* const range = "数值超出设备可保存的范围";
        const char* const stored = "设备无法照文件保存";
        const char* const missing = "设备没有此项";
        const char* const layers = "按键层数超出设备";
        const char* const number = "项目编号无效";
        // An item or entry without a usable number or code is named by its
        // place in the file.
        const auto item = [](int place) { return Translator::translate("文件中第%1项").arg(place); };
        // An entry with no usable code is named by its place among the entries. The marked entry
        // is always the first one here.
        const QString noCode =
            Translator::translate("文件中第%1组").arg(1) + QStringLiteral(": ") + Translator::translate("组代码无效");
        // list({1, 2, 3}) gives "[1,2,3]".
        const auto list = [](const QList<int>& values) {
            QByteArray text;
            for (int v : values)
                text += (text.isEmpty() ? "" : ",") + QByteArray::number(v);
            return "[" + text + "]";
        };
        // A whole palette: the leading 0, ten colours, the two trailing 0s.
        QList<int> palette {0};
        // The palette is 33 values: 0, then 10 to 39, then 0 and 0.
        for (int i = 0; i < 30; ++i)
            palette << 10 + i;
        palette << 0 << 0;
        // goodPalette is number 2. The refused item in each palette row is number 1, which the
        // report shows as "No.2", because numbers are shown from 1.
        const QByteArray goodPalette = R"({"number":2,"code":10,"values":)" + list(palette) + "}";
        // A light entry added to rows whose own entry is removed whole, so the clean pass still
        // writes something.
        const QByteArray light = R"({"code":16,"data":[{"number":2,"code":3,"values":[1,2]}]})";
        // A valid key of two layers, used in key rows alongside the refused key.
        const QByteArray goodKey = R"({"number":2,"key_data":[{"mode":5,"values":[1,2,3,4]},{"mode":6}]})";
        // Wraps entries in the "datas" list of a file.
        const auto file = [](const QByteArray& entries) { return "{\"datas\":[" + entries + "]}"; };

        // Each row gives a file with the parts to refuse marked, whether the restore runs by key,
        // and the exact report.
        QTest::newRow("password holding a zero")
            << file(R"({"code":11,"data":[{"number":1,"code":0,"values":["ab\u0000cd"],"refused":1},)"
                    R"({"number":2,"code":0,"values":["ok"]}]})")
            << false << QStringList {named(11, "No.2", zero)};
        QTest::newRow("name holding a zero")
            << file(R"({"code":8,"data":[{"code":0,"values":["Pad\u0000X"],"refused":1}]},)" + light) << false
            << QStringList {named(8, "", zero)};
        QTest::newRow("script name holding a zero")
            << file(R"({"code":241,"data":[{"number":1,"code":0,"values":["a\u0000b"],"refused":1,)"
                    R"("step":{"code":240,"data":[{"code":6,"values":[1]}]}},)"
                    R"({"number":2,"code":0,"values":["ok"],"step":{"code":240,"data":[{"code":6,"values":[2]}]}}]})")
            << false << QStringList {named(241, "No.2", zero)};
        QTest::newRow("GBK string holding a zero")
            << file(R"({"code":12,"encode":"GBK","data":[{"number":1,"code":0,"values":["ab\u0000cd"],"refused":1},)"
                    R"({"number":2,"code":0,"values":["ok"]}]})")
            << false << QStringList {named(12, "No.2", zero)};
        QTest::newRow("palette without values")
            << file(R"({"code":17,"data":[{"number":1,"code":10,"refused":1},)" + goodPalette + "]}") << false
            << QStringList {named(17, "No.2", stored)};
        QTest::newRow("palette short of a colour")
            << file(R"({"code":17,"data":[{"number":1,"code":10,"refused":1,"values":)" + list(palette.mid(0, 30))
                    + "}," + goodPalette + "]}")
            << false << QStringList {named(17, "No.2", stored)};
        QTest::newRow("palette of one colour")
            << file(R"({"code":17,"data":[{"number":1,"code":10,"refused":1,"values":[0,1,2,3]},)" + goodPalette + "]}")
            << false << QStringList {named(17, "No.2", stored)};
        QList<int> leading = palette;
        // A palette whose first value is not 0.
        leading[0] = 5;
        QTest::newRow("palette with a leading value")
            << file(R"({"code":17,"data":[{"number":1,"code":10,"refused":1,"values":)" + list(leading) + "},"
                    + goodPalette + "]}")
            << false << QStringList {named(17, "No.2", stored)};
        QList<int> trailing = palette;
        // A palette whose last trailing value is not 0.
        trailing[32] = 7;
        QTest::newRow("palette with a trailing value")
            << file(R"({"code":17,"data":[{"number":1,"code":10,"refused":1,"values":)" + list(trailing) + "},"
                    + goodPalette + "]}")
            << false << QStringList {named(17, "No.2", stored)};
        // The 31-value palette is not marked: it must be accepted. The refused light gives the
        // report its one line.
        QTest::newRow("palette of the device's 31 values")
            << file(R"({"code":17,"data":[{"number":2,"code":10,"values":)" + list(palette.mid(0, 31)) + "}]},"
                    R"({"code":16,"data":[{"number":1,"code":-1,"values":[1],"refused":1}]})")
            << false << QStringList {named(16, "No.2", range)};
        QTest::newRow("16-bit string of an odd count")
            << file(R"({"code":12,"encode":"Unicode","data":[{"number":1,"code":0,"values":[65,0,66,0,0],"refused":1},)"
                    R"({"number":2,"code":0,"values":[79,0,75,0]}]})")
            << false << QStringList {named(12, "No.2", stored)};
        QTest::newRow("16-bit string with a code")
            << file(R"({"code":12,"data":[{"number":1,"code":5,"values":[65,0],"refused":1},)"
                    R"({"number":2,"code":0,"values":[79,0,75,0]}]})")
            << false << QStringList {named(12, "No.2", stored)};
        QTest::newRow("GBK string with a code")
            << file(R"({"code":12,"encode":"GBK","data":[{"number":1,"code":5,"values":["ab"],"refused":1},)"
                    R"({"number":2,"code":0,"values":["ok"]}]})")
            << false << QStringList {named(12, "No.2", stored)};
        QTest::newRow("password with a second value")
            << file(R"({"code":11,"data":[{"number":1,"code":0,"values":["ab","cd"],"refused":1},)"
                    R"({"number":2,"code":0,"values":["ok"]}]})")
            << false << QStringList {named(11, "No.2", stored)};
        QTest::newRow("touch of three values")
            << file(R"({"code":10,"data":[{"number":1,"code":0,"values":[7,20,9],"refused":1},)"
                    R"({"number":2,"code":0,"values":[0,40,0]}]})")
            << false << QStringList {named(10, "No.2", stored)};
        QTest::newRow("touch with a fourth value")
            << file(R"({"code":10,"data":[{"number":1,"code":0,"values":[0,20,0,5],"refused":1},)"
                    R"({"number":2,"code":0,"values":[0,40,0]}]})")
            << false << QStringList {named(10, "No.2", stored)};
        QTest::newRow("touch with a code")
            << file(R"({"code":10,"data":[{"number":1,"code":3,"values":[0,20,0],"refused":1},)"
                    R"({"number":2,"code":0,"values":[0,40,0]}]})")
            << false << QStringList {named(10, "No.2", stored)};
        QTest::newRow("light of code -1")
            << file(R"({"code":16,"data":[{"number":1,"code":-1,"values":[1],"refused":1},{"number":2,"code":3,"values":[1]}]})")
            << false << QStringList {named(16, "No.2", range)};
        QTest::newRow("simple key of code -1")
            << file(R"({"code":6,"data":[{"number":1,"code":-1,"values":[1],"refused":1},{"number":2,"code":3,"values":[1]}]})")
            << false << QStringList {named(6, "No.2", range)};
        QTest::newRow("palette of code -1")
            << file(R"({"code":17,"data":[{"number":1,"code":-1,"refused":1,"values":)" + list(palette) + "},"
                    + goodPalette + "]}")
            << false << QStringList {named(17, "No.2", range)};
        // Light 40 is shown as "No.41": the device has no such number.
        QTest::newRow("light the device lacks")
            << file(R"({"code":16,"data":[{"number":40,"code":1,"values":[1],"refused":1},{"number":2,"code":3,"values":[1]}]})")
            << false << QStringList {named(16, "No.41", missing)};
        QTest::newRow("string the device lacks")
            << file(R"({"code":12,"data":[{"number":30,"code":0,"values":[65,0],"refused":1},)"
                    R"({"number":2,"code":0,"values":[79,0,75,0]}]})")
            << false << QStringList {named(12, "No.31", missing)};
        QTest::newRow("script the device lacks")
            << file(R"({"code":241,"data":[{"number":20,"code":0,"values":["x"],"refused":1},)"
                    R"({"number":2,"code":0,"values":["ok"],"step":{"code":240,"data":[{"code":6,"values":[2]}]}}]})")
            << false << QStringList {named(241, "No.21", missing)};
        QTest::newRow("key the device lacks")
            << file(R"({"code":22,"data":[{"number":40,"key_data":[{"mode":1,"values":[1]}],"refused":1},)" + goodKey
                    + "]}")
            << true << QStringList {named(22, "No.41", missing)};
        QTest::newRow("option bytes of a record the device lacks")
            << file(R"({"code":252,"data":[{"number":0,"values":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]},)"
                    R"({"number":1,"values":[9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9],"refused":1}]})")
            << false << QStringList {named(252, "No.2", missing)};
        // A layer of mode -1 that still carries values cannot be stored as the file holds it.
        QTest::newRow("key layer of no function with values")
            << file(R"({"code":22,"data":[{"number":1,"refused":1,"key_data":[{"mode":1},{"mode":-1,"values":[3]}]},)"
                    + goodKey + "]}")
            << true << QStringList {named(22, "No.2", stored)};
        // A key of five layers, on a device of four.
        QTest::newRow("key of more layers than the device")
            << file(R"({"code":22,"data":[{"number":1,"refused":1,"key_data":[{"mode":1},{"mode":1},{"mode":1},{"mode":1},)"
                    R"({"mode":1,"values":[9]}]},)" + goodKey + "]}")
            << true << QStringList {named(22, "No.2", layers)};
        // Only the fifth layer of each key is refused, named by its label "Fn 5". The other layers
        // of both keys are still restored.
        QTest::newRow("layer the device lacks")
            << file(R"({"code":22,"data":[{"number":1,"key_data":[{"mode":5},{"mode":6},{"mode":7},{"mode":8},)"
                    R"({"mode":9,"refused":1}]},{"number":2,"key_data":[{"mode":5},{"mode":-1},{"mode":7},{"mode":-1},)"
                    R"({"mode":9,"refused":1}]}]})")
            << false << QStringList {named(22, "Fn 5", missing)};
        // Layers left out of a backup by layers are no fault.
        QTest::newRow("layers left out")
            << file(R"({"code":22,"data":[{"number":1,"key_data":[{"mode":5},{"mode":-1},{"mode":7},{"mode":-1}]},)"
                    R"({"number":2,"key_data":[{"mode":-1},{"mode":-1},{"mode":7,"values":[1]},{"mode":-1}]}]},)"
                    R"({"code":16,"data":[{"number":1,"code":-1,"values":[1],"refused":1}]})")
            << false << QStringList {named(16, "No.2", range)};
        // A number given as text is named by the item's place in the file, since it has no usable
        // number.
        QTest::newRow("light numbered by a text")
            << file(R"({"code":16,"data":[{"number":"3","code":3,"values":[9],"refused":1},{"number":2,"code":3,"values":[1]}]})")
            << false << QStringList {named(16, item(1), number)};
        // The second item in the file, so it is named as the file's item 2.
        QTest::newRow("light numbered 300")
            << file(R"({"code":16,"data":[{"number":2,"code":3,"values":[1]},{"number":300,"code":3,"values":[9],"refused":1}]})")
            << false << QStringList {named(16, item(2), number)};
        QTest::newRow("light numbered -1")
            << file(R"({"code":16,"data":[{"number":-1,"code":3,"values":[9],"refused":1},{"number":2,"code":3,"values":[1]}]})")
            << false << QStringList {named(16, item(1), number)};
        // Read as 0, it would stand for item 0 and push the real one out.
        QTest::newRow("light without a number before item 0")
            << file(R"({"code":16,"data":[{"code":3,"values":[9],"refused":1},{"number":0,"code":3,"values":[1]}]})")
            << false << QStringList {named(16, item(1), number)};
        QTest::newRow("password without a number")
            << file(R"({"code":11,"data":[{"code":0,"values":["x"],"refused":1},{"number":2,"code":0,"values":["ok"]}]})")
            << false << QStringList {named(11, item(1), number)};
        QTest::newRow("key without a number, by keys")
            << file(R"({"code":22,"data":[{"key_data":[{"mode":1,"values":[9]}],"refused":1},)" + goodKey + "]}")
            << true << QStringList {named(22, item(1), number)};
        QTest::newRow("key numbered by a text, by layers")
            << file(R"({"code":22,"data":[)" + goodKey + R"(,{"number":"1","key_data":[{"mode":9},{"mode":9}],"refused":1}]})")
            << false << QStringList {named(22, item(2), number)};
        QTest::newRow("script without a number before script 0")
            << file(R"({"code":241,"data":[{"code":0,"values":["bad"],"refused":1,)"
                    R"("step":{"code":240,"data":[{"code":6,"values":[9]}]}},)"
                    R"({"number":0,"code":0,"values":["ok"],"step":{"code":240,"data":[{"code":6,"values":[2]}]}}]})")
            << false << QStringList {named(241, item(1), number)};
        QTest::newRow("simple key numbered 300")
            << file(R"({"code":6,"data":[{"number":300,"code":3,"values":[1],"refused":1},{"number":2,"code":3,"values":[1]}]})")
            << false << QStringList {named(6, item(1), number)};
        QTest::newRow("touch numbered -1")
            << file(R"({"code":10,"data":[{"number":-1,"code":0,"values":[0,20,0],"refused":1},)"
                    R"({"number":2,"code":0,"values":[0,40,0]}]})")
            << false << QStringList {named(10, item(1), number)};
        QTest::newRow("string without a number")
            << file(R"({"code":12,"encode":"GBK","data":[{"code":0,"values":["ab"],"refused":1},)"
                    R"({"number":2,"code":0,"values":["ok"]}]})")
            << false << QStringList {named(12, item(1), number)};
        QTest::newRow("palette numbered by a text")
            << file(R"({"code":17,"data":[{"number":"1","code":10,"refused":1,"values":)" + list(palette) + "},"
                    + goodPalette + "]}")
            << false << QStringList {named(17, item(1), number)};
        QTest::newRow("option bytes without a number")
            << file(R"({"code":252,"data":[{"values":[9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9],"refused":1}]},)" + light)
            << false << QStringList {named(252, item(1), number)};
        // Entries with a text code or none at all are named only by their place.
        QTest::newRow("entry of a text code")
            << file(R"({"code":"16","data":[{"number":1,"code":3,"values":[9]}],"refused":1},)" + light) << false
            << QStringList {noCode};
        QTest::newRow("entry without a code")
            << file(R"({"data":[{"number":1,"code":3,"values":[9]}],"refused":1},)" + light) << false
            << QStringList {noCode};
        // A touch key's value would be written as 0.
        QTest::newRow("touch without values")
            << file(R"({"code":10,"data":[{"number":1,"code":0,"refused":1},{"number":2,"code":0,"values":[0,40,0]}]})")
            << false << QStringList {named(10, "No.2", stored)};
        QTest::newRow("touch without its value")
            << file(R"({"code":10,"data":[{"number":1,"code":0,"values":[0],"refused":1},)"
                    R"({"number":2,"code":0,"values":[0,40,0]}]})")
            << false << QStringList {named(10, "No.2", stored)};
    }
    void refusedItemsAreNamedRestRestored()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, byKey);
        QFETCH(QStringList, report);
        // The empty model keeps the full device that init() started.
        restoresAsWithoutRefused(file, byKey, report, QString());
    }

    // The same on other models: what the device lacks is named.
    void otherModelsNameWhatTheyLack_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QStringList>("report");
        const char* const missing = "设备没有此项";
        const QByteArray light = R"({"code":16,"data":[{"number":2,"code":3,"values":[1,2]}]})";
        const auto file = [](const QByteArray& entries) { return "{\"datas\":[" + entries + "]}"; };
        // The name is refused on a model without the name command, and the light is still
        // restored.
        QTest::newRow("name onto a model without one")
            << "no name" << file(R"({"code":8,"data":[{"code":0,"values":["New"],"refused":1}]},)" + light) << false
            << QStringList {named(8, "", missing)};
        // On keys of two layers, layers 3 and 4 are named together as "Fn 3, Fn 4".
        QTest::newRow("four layers onto two, by layers")
            << "two layers"
            << file(R"({"code":22,"data":[{"number":1,"key_data":[{"mode":5},{"mode":6},{"mode":7,"refused":1},)"
                    R"({"mode":8,"refused":1}]},{"number":2,"key_data":[{"mode":5},{"mode":-1},{"mode":7,"refused":1},)"
                    R"({"mode":8,"values":[1],"refused":1}]}]})")
            << false << QStringList {named(22, "Fn 3, Fn 4", missing)};
        // By key, a key of four layers onto two is refused whole and named by its number.
        QTest::newRow("key of four layers onto two, by keys")
            << "two layers"
            << file(R"({"code":22,"data":[{"number":1,"refused":1,"key_data":[{"mode":1},{"mode":1},{"mode":1},)"
                    R"({"mode":1,"values":[9]}]},{"number":2,"key_data":[{"mode":5,"values":[1,2,3,4]},{"mode":6}]}]})")
            << true << QStringList {named(22, "No.2", "按键层数超出设备")};
    }
    void otherModelsNameWhatTheyLack()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, file);
        QFETCH(bool, byKey);
        QFETCH(QStringList, report);
        restoresAsWithoutRefused(file, byKey, report, model);
    }

    // A device of another model, in place of the full one: "no name" lacks
    // the name command, "two layers" has keys of two layers.
    void startModel(const QString& model)
    {
        sim::Profile profile;
        // The name code is removed from both the support list and the commands of the model.
        if (model == "no name") {
            profile.supportList = sim::fullSupportList();
            for (std::vector<uint8_t>* codes : {&profile.supportList, &profile.commands})
                codes->erase(std::remove(codes->begin(), codes->end(), uint8_t(0x08)), codes->end());
        }
        start(profile);
        // The keys are cut to two layers on the simulator, then read again so the program sees the
        // new size.
        if (model == "two layers") {
            for (sim::Key& key : dev->working().keys)
                key.layers.resize(2);
            readAgain();
        }
    }

    // The file restored whole gives the report, and the device ends as it
    // does from the file without its marked parts.
    void restoresAsWithoutRefused(const QByteArray& file, bool byKey, const QStringList& report, const QString& model)
    {
        // The setting is set before load(), since tickLoaded asks BackUp::keyMode() how to list
        // the key group.
        if (byKey)
            QSettings().setValue(Settings::BackupKeyboard, QStringLiteral("Key"));
        // The default model is already running from init(); only another model needs a fresh
        // start.
        if (!model.isEmpty())
            startModel(model);
        // What the file restores without the parts to refuse.
        const sim::State before = dev->working();
        // First pass: the file without its marked parts must restore cleanly.
        QVERIFY(load(unmarked(file, true)));
        QTreeWidget clean;
        tickLoaded(clean);
        QVERIFY2(backUp()->restore(&clean), qPrintable(backUp()->report().join('\n')));
        const sim::State expected = dev->working();
        // The clean pass must change something, or matching it would prove nothing.
        QVERIFY(!storedstate::differences(before, expected).isEmpty());

        // Second pass: a fresh device of the same model gets the whole file, with only the marks
        // taken off.
        startModel(model);
        QVERIFY(load(unmarked(file, false)));
        QTreeWidget tree;
        tickLoaded(tree);
        // The restore returns false because of the refused parts, and its report must equal the
        // row's lines exactly.
        QVERIFY(!backUp()->restore(&tree));
        QCOMPARE(backUp()->report(), report);
        // Apart from the refused parts, the device must end just as the clean pass left it.
        QCOMPARE(storedstate::differences(expected, dev->working()), QStringList());
        QVERIFY(dev->violations().empty());
    }

    // The longest text each field holds comes back byte for byte; one unit
    // or byte more is refused, not cut, and the device keeps what it held.
    // Names count 16-bit units, passwords and script names UTF-8 bytes,
    // strings units of their form.
    void textsAtTheirLimits_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("encode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("restored");
        const QString han = QStringLiteral("字"); // 3 UTF-8 bytes, one unit in either string form
        const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // two 16-bit units
        const auto text = [](int count, const QString& unit, const QString& tail = QString()) {
            return unit.repeated(count) + tail;
        };
        // Names: 15 units fit and 16 do not, even when the sixteenth unit comes from a pair.
        QTest::newRow("name of 15 units") << 8 << QString() << text(15, "n") << true;
        QTest::newRow("name of 16 units") << 8 << QString() << text(16, "n") << false;
        QTest::newRow("name of 15 Chinese characters") << 8 << QString() << text(15, han) << true;
        QTest::newRow("name of 15 characters, 16 units") << 8 << QString() << text(14, "n", pair) << false;
        // Passwords: 57 bytes fit. Nineteen 3-byte characters are also 57 bytes; eighteen of them
        // and four letters make 58.
        QTest::newRow("password of 57 bytes") << 11 << QString() << text(57, "p") << true;
        QTest::newRow("password of 58 bytes") << 11 << QString() << text(58, "p") << false;
        QTest::newRow("password of 19 Chinese characters") << 11 << QString() << text(19, han) << true;
        QTest::newRow("password of 22 characters, 58 bytes") << 11 << QString() << text(18, han, "pppp") << false;
        // Script names: 32 bytes fit. Ten 3-byte characters plus two letters are 32; eleven are
        // 33.
        QTest::newRow("script name of 32 bytes") << 241 << QString() << text(32, "x") << true;
        QTest::newRow("script name of 33 bytes") << 241 << QString() << text(33, "x") << false;
        QTest::newRow("script name of 12 characters, 32 bytes") << 241 << QString() << text(10, han, "xx") << true;
        QTest::newRow("script name of 11 characters, 33 bytes") << 241 << QString() << text(11, han) << false;
        // GBK strings count characters: 28 fit, whether letters or Chinese characters.
        QTest::newRow("GBK string of 28 characters") << 12 << "GBK" << text(28, "s") << true;
        QTest::newRow("GBK string of 29 characters") << 12 << "GBK" << text(29, "s") << false;
        QTest::newRow("GBK string of 28 Chinese characters") << 12 << "GBK" << text(28, han) << true;
        QTest::newRow("GBK string of 29 Chinese characters") << 12 << "GBK" << text(29, han) << false;
        // 16-bit strings count units: 26 characters and a pair make 28.
        QTest::newRow("16-bit string of 28 units") << 12 << "Unicode" << text(26, han, pair) << true;
        QTest::newRow("16-bit string of 29 units") << 12 << "Unicode" << text(27, han, pair) << false;
    }
    void textsAtTheirLimits()
    {
        QFETCH(int, code);
        QFETCH(QString, encode);
        QFETCH(QString, text);
        QFETCH(bool, restored);
        // A 16-bit string is written as raw unit values. Every other field is written as text
        // through textItem.
        const bool wide = encode == "Unicode";
        QByteArray entry;
        if (wide) {
            QByteArray values;
            // Each unit goes low byte first: 'A' (0x41) gives "65,0,".
            for (const QChar unit : text)
                values += QByteArray::number(unit.unicode() & 0xFF) + "," + QByteArray::number(unit.unicode() >> 8) + ",";
            // Shorter texts are padded with zero units up to the slot's 28, so the values fill the
            // slot.
            for (int i = text.size(); i < 28; ++i)
                values += "0,0,";
            // Drops the trailing comma the loops leave.
            values.chop(1);
            entry = R"({"code":12,"encode":"Unicode","data":[{"number":1,"code":0,"values":[)" + values + "]}]}";
        } else {
            // The name item gets no number, and the other fields use number 1.
            entry = textItem(code, code == 8 ? -1 : 1, text.toUtf8());
        }
        QVERIFY(load("{\"datas\":[" + entry + "]}"));
        QTreeWidget tree;
        // The name group has no children; the other fields choose item 1.
        addAll(tree, code, code == 8 ? Ids() : Ids({1}));
        const sim::State before = dev->working();
        dev->clearRecords();
        // The exchange whose absence proves nothing was written: 0x08 name, 0x0B password, 0x0C
        // string, 0xF1 script.
        const uint8_t command = code == 8 ? 0x08 : code == 11 ? 0x0B : code == 12 ? 0x0C : 0xF1;

        // The restore must return true exactly when the text fits.
        QCOMPARE(backUp()->restore(&tree), restored);
        if (!restored) {
            QVERIFY(dev->writesOf(command).empty());
            compareStates(dev->working(), before);
            // A 16-bit string carries its units as values: one too many.
            const QString reason = Translator::translate(wide ? "数值超出设备可保存的范围" : "文字超出设备可保存的长度");
            QVERIFY2(backUp()->report().join('\n').contains(reason), qPrintable(backUp()->report().join('\n')));
            return;
        }
        // A text that fits leaves no report line.
        QVERIFY2(backUp()->report().isEmpty(), qPrintable(backUp()->report().join('\n')));
        const sim::State& after = dev->working();
        const QByteArray utf8 = text.toUtf8();
        switch (code) {
        case 8:
            QCOMPARE(fixture::bytes(after.name), fixture::bytes(sim::utf16le(text.toStdU16String())));
            break;
        case 11:
            QCOMPARE(fixture::bytes(after.passwords[1].text), utf8);
            break;
        case 12: {
            // The expected bytes are built from the text the same way the simulator stores each
            // form.
            const auto stored = wide ? sim::wideUnits(text.toStdU16String()) : sim::gbkUnits(*sim::toGbk(utf8.toStdString()));
            QCOMPARE(hex(after.strings[1].bytes), hex(stored));
            break;
        }
        default:
            QCOMPARE(fixture::bytes(after.scriptSlots[1].name), utf8);
            break;
        }
    }

    // A script with one step the device cannot store is refused whole; the
    // other scripts of the file are restored.
    void scriptRefusedWholeRestRestored_data()
    {
        QTest::addColumn<QByteArray>("steps");
        // A value too large for the byte the step stores.
        QTest::newRow("value its byte cannot carry") << QByteArray(R"([{"code":6,"values":[1]},{"code":6,"values":[70000]}])");
        QTest::newRow("code above 255") << QByteArray(R"([{"code":6,"values":[1]},{"code":300,"values":[1]}])");
        QTest::newRow("number out of range") << QByteArray(R"([{"code":6,"values":[1]},{"number":7000,"code":6,"values":[1]}])");
        // The steps are an object, not a list.
        QTest::newRow("steps not a list") << QByteArray(R"({"code":6,"values":[1]})");
    }
    void scriptRefusedWholeRestRestored()
    {
        QFETCH(QByteArray, steps);
        QVERIFY(load(R"({"datas":[{"code":241,"data":[{"number":1,"values":["bad"],"step":{"code":240,"data":)" + steps
                     + R"(}},{"number":2,"values":["good"],"step":{"code":240,"data":[{"code":6,"values":[1]}]}}]}]})"));
        QTreeWidget tree;
        addAll(tree, 241, {1, 2});
        // Expected: the device as now, with script 2 replaced by the good script.
        sim::State expected = dev->working();
        expected.scriptSlots[2].name = sim::bytesOf("good");
        const QByteArray good = fixture::slotImage(QByteArray::fromHex("0601ffff"));
        expected.scriptSlots[2].image.assign(good.begin(), good.end());
        // Switching away writes the current script back, with its end mark.
        expected.scriptSlots[0] = withEndMarks(expected).scriptSlots[0];
        // The bad script refuses its whole slot, so the restore returns false while script 2 is
        // still written.
        QVERIFY(!backUp()->restore(&tree));
        compareStates(dev->working(), expected);
        const QString report = backUp()->report().join('\n');
        // The bad script is number 1, shown from 1 as "No.2".
        QVERIFY2(report.contains(Translator::translate("脚本步骤设备无法保存")) && report.contains("No.2"), qPrintable(report));
    }

    // Only the first item of a number counts, so thousands of copies are
    // one write; a number the device lacks is none, and is named.
    void repeatedNumbersAreWrittenOnce()
    {
        // The first item of number 1 has code 2 and value 5. The 5000 copies after it differ, so a
        // write of any of them would show.
        QByteArray items = R"({"number":1,"code":2,"values":[5]})";
        for (int i = 0; i < 5000; ++i)
            items += R"(,{"number":1,"code":3,"values":[9]})";
        // Number 200, which the full device lacks.
        items += R"(,{"number":200,"code":3,"values":[9]})";
        QVERIFY(load(R"({"datas":[{"code":16,"data":[)" + items + "]}]}"));
        // The copies collapse at load time: only numbers 1 and 200 are listed.
        QCOMPARE(numbersOf(backUp()->lights()), Ids({1, 200}));
        QTreeWidget tree;
        addAll(tree, 16, {1, 200});
        sim::State expected = dev->working();
        expected.lights[1].code = 2;
        expected.lights[1].values = {5};
        dev->clearRecords();
        // The missing number makes the restore return false.
        QVERIFY(!backUp()->restore(&tree));
        QCOMPARE(backUp()->report(), QStringList {named(16, "No.201", "设备没有此项")});
        // A single 0x10 write, carrying the first item's values.
        QCOMPARE(int(dev->writesOf(0x10).size()), 1);
        compareStates(dev->working(), expected);
    }

    // The report names every item it did not restore, one line per group
    // and reason, the item numbers (shown from 1) as ranges.
    void reportLinesGroupItems_data()
    {
        QTest::addColumn<QList<BackUp::Note>>("notes");
        QTest::addColumn<QStringList>("report");
        using Notes = QList<BackUp::Note>;
        const char* const missing = "设备没有此项";
        const char* const range = "数值超出设备可保存的范围";
        const char* const write = "设备未接受写入";
        const char* const zero = "文字含有空字符";
        // Notes are built directly, without a restore, to test reportLines alone.
        const auto numbered = [](int code, const QList<int>& numbers, const char* reason) {
            Notes notes;
            for (int number : numbers)
                notes << BackUp::Note {code, number, QString(), reason};
            return notes;
        };
        // Numbers 16 to 99, shown from 1 as one range "No.17–100".
        QList<int> run;
        for (int i = 16; i < 100; ++i)
            run << i;
        QTest::newRow("single item") << numbered(16, {4}, missing) << QStringList {named(16, "No.5", missing)};
        QTest::newRow("a run") << numbered(16, run, missing) << QStringList {named(16, "No.17–100", missing)};
        // Shown from 1 these are 2, 3, 5, 6, 8, 11, 12, 13: runs of two or more become ranges, and
        // a single number stands alone.
        QTest::newRow("gaps") << numbered(16, {1, 2, 4, 5, 7, 10, 11, 12}, missing)
                              << QStringList {named(16, "No.2–3, 5–6, 8, 11–13", missing)};
        // Sorted and deduplicated, 0, 3, 4, 5, 7 are shown as 1, 4–6, 8.
        QTest::newRow("unsorted and repeated") << numbered(11, {7, 3, 4, 3, 5, 0}, range)
                                               << QStringList {named(11, "No.1, 4–6, 8", range)};
        // Number -1 without a label names the whole group. Repeats give one line.
        QTest::newRow("device name, twice")
            << Notes {{8, -1, QString(), zero}, {8, -1, QString(), zero}} << QStringList {named(8, "", zero)};
        // Numbers come first as ranges, then labels in the order first met, each once.
        QTest::newRow("layers by label, after the numbers")
            << Notes {{22, -1, "Fn 5", missing}, {22, 3, QString(), missing}, {22, -1, "Fn 6", missing},
                      {22, -1, "Fn 5", missing}, {22, 2, QString(), missing}}
            << QStringList {named(22, "No.3–4, Fn 5, Fn 6", missing)};
        // One line for each group and reason pair, in the order the pair first appears. Later
        // notes join the earlier line, as light 4 joins light 2.
        QTest::newRow("a mix of reasons, in the order met")
            << numbered(16, {2}, missing) + numbered(16, {3}, range) + numbered(22, {1}, missing)
                   + numbered(16, {4}, missing) + Notes {{16, -1, QString(), write}}
            << QStringList {named(16, "No.3, 5", missing), named(16, "No.4", range), named(22, "No.2", missing),
                            named(16, "", write)};
        // A whole-group note and an item note with the same reason still make two lines.
        QTest::newRow("whole group besides its items")
            << Notes {{17, -1, QString(), write}, {17, 1, QString(), write}}
            << QStringList {named(17, "", write), named(17, "No.2", write)};
        QTest::newRow("simple keys and key map")
            << numbered(6, {0, 1}, missing) + numbered(22, {0, 1}, missing)
            << QStringList {named(6, "No.1–2", missing), named(22, "No.1–2", missing)};
    }
    void reportLinesGroupItems()
    {
        QFETCH(QList<BackUp::Note>, notes);
        QFETCH(QStringList, report);
        // A static call: no device or loaded file is needed.
        const QStringList lines = BackUp::reportLines(notes);
        QCOMPARE(lines, report);
        // No two lines alike: each tells its own group.
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
    }

    // A file of a device with 100 keys and lights, by keys, on this one of
    // 16: what it lacks is one line per group, and its first 16 items are
    // restored as a file of them alone would be.
    void largerDeviceReportedByRanges()
    {
        // The files are read by key, so key numbers, not layers, are restored.
        QSettings().setValue(Settings::BackupKeyboard, QStringLiteral("Key"));
        // Keys and lights 0 to count-1 with values i % 50 + 4: item 0 gets 4, item 49 gets 53 and
        // item 50 gets 4 again.
        const auto file = [](int count) {
            QByteArray keys;
            QByteArray lights;
            for (int i = 0; i < count; ++i) {
                const QByteArray n = QByteArray::number(i);
                const QByteArray v = QByteArray::number(i % 50 + 4);
                keys += QByteArray(i ? "," : "") + R"({"number":)" + n + R"(,"key_data":[{"mode":1,"values":[)" + v + "]}]}";
                lights += QByteArray(i ? "," : "") + R"({"number":)" + n + R"(,"code":1,"values":[)" + v + ",2,3]}";
            }
            return R"({"datas":[{"code":22,"data":[)" + keys + R"(]},{"code":16,"data":[)" + lights + "]}]}";
        };
        // First pass: a file of 16 items only must restore cleanly and change something.
        const sim::State before = dev->working();
        QVERIFY(load(file(16)));
        QTreeWidget clean;
        tickLoaded(clean);
        QVERIFY2(backUp()->restore(&clean), qPrintable(backUp()->report().join('\n')));
        const sim::State expected = dev->working();
        QVERIFY(!storedstate::differences(before, expected).isEmpty());

        // A fresh full device for the 100-item file.
        start();
        QVERIFY(load(file(100)));
        QTreeWidget tree;
        tickLoaded(tree);
        QVERIFY(!backUp()->restore(&tree));
        // Items 16 to 99 have no place here; shown from 1, they are one range per group.
        QCOMPARE(backUp()->report(),
                 QStringList({named(22, "No.17–100", "设备没有此项"), named(16, "No.17–100", "设备没有此项")}));
        // The first 16 items end exactly as the 16-item file left them.
        QCOMPARE(storedstate::differences(expected, dev->working()), QStringList());
        QVERIFY(dev->violations().empty());
    }

    // The device goes after k exchanges of a restore, or refuses exchange k,
    // or every one: Save is offered exactly when the device holds something
    // else than before. The selected slot is left out: it is where the
    // program works, moved by every switch and put back by the restore.
    void saveFollowsWhatTheRestoreWrote_data()
    {
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("skip");
        // The file is built once for each tree kind. Each row then restores it with one failure.
        for (bool mixed : {false, true}) {
            const char* kind = mixed ? "lights, name, script" : "scripts";
            // A file from a device changed in every item: each write of its
            // restore onto a fresh one changes what that one holds.
            startSmallSlots();
            // The scrambled device supplies the file, so each write of its restore onto a fresh
            // device changes what that device holds.
            scramble(dev->working());
            QTreeWidget tree;
            QByteArray file;
            // If the read fails the file stays empty, and the load below fails with QFAIL.
            if (device()->init()) {
                fillRestoreTree(tree, mixed);
                file = backup(tree);
            }
            // A fresh device, so the recorded writes are those of a full restore onto it.
            startSmallSlots();
            if (!load(file))
                QFAIL("no file to restore");
            // The records are cleared after load(), so `writes` holds only the restore's
            // exchanges.
            dev->clearRecords();
            if (!backUp()->restore(&tree))
                QFAIL("the restore failed");
            const std::vector<sim::Bytes> writes = dev->writes();
            const int total = int(writes.size());
            // One row for each cut point, from no exchange at all up to all of them.
            for (int k = 0; k <= total; ++k)
                QTest::addRow("%s, unplugged after %d of %d", kind, k, total) << mixed << file << false << k << -1 << 0;
            // A refused image read only ends the image early: refusals
            // are tried on writes.
            QMap<int, int> seen;
            for (int k = 0; k < total; ++k) {
                const sim::Bytes& w = writes[size_t(k)];
                // The second byte of a recorded exchange is its command.
                const int command = w[1];
                // Image reads are excluded from the refusal rows, as the comment above says.
                if (!(command == 0xF0 && w[2] == 2))
                    QTest::addRow("%s, exchange %d refused (0x%02X)", kind, k, command)
                        << mixed << file << true << k << command << seen[command];
                ++seen[command];
            }
            // A fault with command -1 refuses every exchange.
            QTest::addRow("%s, every exchange refused", kind) << mixed << file << true << -1 << -1 << 0;
        }
        // The data function leaves no connection or loaded file behind; init() sets up each row
        // anew.
        fixture::disconnect();
        backUp()->clear();
    }
    void saveFollowsWhatTheRestoreWrote()
    {
        QFETCH(bool, mixed);
        QFETCH(QByteArray, file);
        QFETCH(bool, refuse);
        QFETCH(int, k);
        QFETCH(int, command);
        QFETCH(int, skip);
        startSmallSlots();
        QVERIFY(load(file));
        QTreeWidget tree;
        fillRestoreTree(tree, mixed);
        const sim::State before = dev->working();
        // Either unplugged after k exchanges, or refusing every exchange, or refusing only the
        // given one.
        if (!refuse)
            dev->unplugAfter(k);
        else if (k < 0)
            dev->addFault({-1, sim::Fault::Refuse});
        else
            dev->addFault({command, sim::Fault::Refuse, skip, 1});
        // The spy is attached after load(), so it sees only what the restore emits.
        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        // The result is not checked: only the match between the device's change and Save counts
        // here.
        backUp()->restore(&tree);
        // Lists each stored field that differs between the snapshot and the device afterwards.
        QStringList changed = storedstate::differences(before, dev->working());
        changed.removeAll(QStringLiteral("selectedSlot"));
        // Save is lit when the last saveChanged says the device is unsaved; with no signal at all
        // it is not lit.
        const bool lit = !saved.isEmpty() && !saved.last().at(0).toBool();
        QVERIFY2(lit == !changed.isEmpty(),
                 qPrintable(QStringLiteral("Save %1; changed: %2").arg(lit ? "lit" : "not lit", changed.join(", "))));
    }

    void scriptsOnlyRestoreMarksUnsaved()
    {
        QTreeWidget tree;
        // Only script 1 is chosen, so the restore writes scripts and nothing else.
        addGroup(tree, 241, {0, 1}, {1});
        const QByteArray text = backup(tree);
        QVERIFY(load(text));
        QSignalSpy saved(device(), &VexoDevice::saveChanged);
        QVERIFY(backUp()->restore(&tree));
        QVERIFY(!saved.isEmpty());
        // A restore of scripts alone must still end with saveChanged(false).
        QCOMPARE(saved.last().at(0).toBool(), false);
    }
};

// QTEST_MAIN supplies main() and the application object the widget-based trees need.
QTEST_MAIN(TestBackUp)
#include "tst_backup.moc"
