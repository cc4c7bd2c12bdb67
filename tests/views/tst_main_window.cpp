/*
 * Tests the main window against simulated pads on a simulated bus. Each test adds one or more
 * devices, connects one through DeviceManager, builds a MainWindow, renders and shows it, then
 * drives buttons, dialogs and signals. It checks both the widgets and the simulated device's
 * records: its writes, and its working and persisted state. Answers to message boxes and modal
 * dialogs are queued with answerBox, answerEveryBox or whenModal before the click that opens them,
 * because the box blocks until answered.
 */
#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "ViewTestUtil.h"
#include "support/StoredState.h"
#include "component/Icon.h"
#include "component/StringEditDialog.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/VexoDevice.h"
#include "view/DeviceWindow.h"
#include "view/MainWindow.h"
#include "view/ScriptView.h"
#include "helper/manager/ScriptManager.h"

using namespace viewtest;

// Lets QTest data columns hold std::vector<uint8_t>, as the supports column of composition_data
// does.
Q_DECLARE_METATYPE(std::vector<uint8_t>)

namespace {

// Builds a profile from the name, with serial "S-" plus the name, and adds it as a full simulated
// device. An empty supports keeps the support list that addFullDevice set up. A second pad passes
// product id 3 so the two pads differ from the default 2.
sim::Device& addPad(const std::wstring& name, std::vector<uint8_t> supports = {}, uint16_t pid = 2)
{
    sim::Profile p;
    p.productId = pid;
    p.product = name;
    p.serial = L"S-" + name;
    sim::Device& dev = sim::addFullDevice(p);
    if (!supports.empty())
        dev.profile().supportList = supports;
    return dev;
}

// Searches and connects the device at `index` of the search result.
bool connectDevice(int index = 0)
{
    // Fails rather than asserting, so a data function can turn a failed connect into QFAIL.
    DeviceManager* manager = DeviceManager::instance();
    if (!manager->search(1) || manager->devices().size() <= index)
        return false;
    manager->select(manager->devices().at(index));
    return manager->device()->connect();
}

// A save's exchanges are the same with the other pages, only slower to build.
const std::vector<uint8_t> kScriptsOnly{241, 240};

// Steps whose bytes differ, so a chunk stored in the wrong place shows.
QList<Vexo::ScriptStep> numberedSteps(int count, QByteArray* image)
{
    // Step i has code 6 and value i+1, so the image is the pairs (6, i+1) followed by ff ff. For
    // example, count 2 gives 06 01 06 02 ff ff.
    QList<Vexo::ScriptStep> steps;
    image->clear();
    for (int i = 0; i < count; ++i) {
        steps << Vexo::ScriptStep(i, 6, {i + 1});
        *image += char(6);
        *image += char(i + 1);
    }
    *image += QByteArray::fromHex("ffff");
    return steps;
}

QString nameOf(sim::Device& dev)
{
    // Reads the name as little-endian UTF-16 units, low byte first. For example, bytes 50 00 61 00
    // give "Pa"; a trailing odd byte is ignored.
    const sim::Bytes& b = dev.working().name;
    QString text;
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        text.append(QChar(ushort(b[i] | (b[i + 1] << 8))));
    return text;
}

} // namespace

// QtTest runs the private slots in order, calling init before and cleanup after each test function
// and each data row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { dropPendingAnswers(); }

    void init()
    {
        // Each test starts with a fresh bus, since every test adds its own devices.
        resetBus();
        // With both quit rules off, closing the last MainWindow in the closing tests does not end
        // the application that QTEST_MAIN runs.
        QCoreApplication::setQuitLockEnabled(false);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void composition_data()
    {
        QTest::addColumn<std::vector<uint8_t>>("supports");
        QTest::addColumn<bool>("rename");
        QTest::addColumn<bool>("lock");
        // The support list alone decides whether the rename and lock icons are shown; each row
        // pairs a list with the icons it should produce.
        QTest::newRow("22 16 240 252") << std::vector<uint8_t>{22, 16, 240, 252} << false << false;
        QTest::newRow("with name and lock") << std::vector<uint8_t>{22, 8, 248} << true << true;
        QTest::newRow("name only") << std::vector<uint8_t>{8, 16} << true << false;
    }

    void composition()
    {
        QFETCH(std::vector<uint8_t>, supports);
        QFETCH(bool, rename);
        QFETCH(bool, lock);
        sim::Device& dev = addPad(L"Pad One", supports);
        QVERIFY(connectDevice());
        MainWindow window;
        // The window has a fixed minimum size, and render must run before show so the pages exist.
        QVERIFY(window.minimumSize() == QSize(1280, 854));
        window.render();
        window.show();
        QCOMPARE(window.renameIcon()->isVisible(), rename);
        QCOMPARE(window.lockIcon()->isVisible(), lock);
        if (rename)
            QCOMPARE(window.nameLabel()->text(), nameOf(dev));
        // A page and its menu entry come together; menu row i is page i.
        QCOMPARE(window.menu()->count(), window.pages()->count());
        // A freshly loaded device has nothing unsaved, so Save starts disabled and unchecked.
        QVERIFY(!window.saveButton()->isEnabled());
        QVERIFY(!window.saveButton()->isChecked());
        QVERIFY(dev.violations().empty());
    }

    void saveButtonStates()
    {
        sim::Device& dev = addPad(L"Pad One");
        QVERIFY(connectDevice());
        MainWindow window;
        window.render();
        window.show();
        SaverButton* save = window.saveButton();

        // saveChanged(false) marks changes as waiting, which lights the button: it becomes checked
        // and enabled.
        emit VexoDevice::instance()->saveChanged(false);
        QVERIFY(save->isChecked());
        QVERIFY(save->isEnabled());

        // The 0x04 write count is taken before the click, so the check proves exactly one 0x04
        // exchange per save.
        const size_t saves = dev.writesOf(0x04).size();
        save->click();
        QCOMPARE(dev.writesOf(0x04).size(), saves + 1);
        QVERIFY(!save->isChecked());
        QVERIFY(!save->isEnabled());

        // A failed save leaves the changes waiting and the button usable.
        emit VexoDevice::instance()->saveChanged(false);
        // The fault lets 0 exchanges of command 0x04 through and then fails one, so the second
        // click below saves normally.
        dev.addFault({0x04, sim::Fault::NoAnswer, 0, 1});
        QString said;
        answerBox(&said);
        save->click();
        QCOMPARE(said, Translator::translate("保存失败"));
        QVERIFY(save->isChecked());
        QVERIFY(save->isEnabled());
        save->click();
        QVERIFY(!save->isChecked());
        QVERIFY(!save->isEnabled());
    }

    // The device refuses the third chunk of the script saved: the user is
    // told the slot holds part of it, the script page shows what it holds,
    // and the save stays to be done.
    void saveCutOffPartWay()
    {
        sim::Device& dev = addPad(L"Pad One");
        QVERIFY(connectDevice());
        MainWindow window;
        window.render();
        window.show();
        ScriptManager* scripts = VexoDevice::instance()->scriptManager();
        QList<Vexo::ScriptStep> steps;
        QByteArray bytes;
        for (int i = 0; i < 100; ++i) {
            steps << Vexo::ScriptStep(i, 6, {7});
            // 100 steps of 06 07 give 200 bytes, plus ff ff, for a 202-byte image.
            bytes += QByteArray::fromHex("0607");
        }
        bytes += QByteArray::fromHex("ffff");
        scripts->setSteps(steps);
        QCOMPARE(scripts->steps().size(), 100);
        const sim::State before = dev.working();
        // Two 0xF0 exchanges pass and the third is refused, so only the first two chunks reach the
        // slot.
        dev.addFault({0xF0, sim::Fault::Refuse, 2, 1});
        QString said;
        answerBox(&said);
        window.saveButton()->click();

        QCOMPARE(said, Translator::translate("脚本 %1 写入中断：设备上的该脚本现在只存有部分步骤，页面显示的是设备中的内容").arg("No.1"));
        QVERIFY(window.saveButton()->isEnabled());
        // No 0x04 exchange follows a cut script write, so nothing is committed.
        QCOMPARE(dev.writesOf(0x04).size(), size_t(0));
        // Every slot other than 0 must be byte-for-byte as before. Slot 0 holds the 108 bytes the
        // two accepted chunks carried, zero-filled to its 1024 bytes.
        for (const sim::ScriptSlot& slot : before.scriptSlots) {
            QByteArray expected(reinterpret_cast<const char*>(slot.image.data()), int(slot.image.size()));
            if (slot.number == 0)
                expected = bytes.left(108) + QByteArray(1024 - 108, '\0');
            const sim::Bytes& now = dev.working().scriptSlots.at(slot.number).image;
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(now.data()), int(now.size())), expected);
        }
        // The 108 bytes read back hold 54 whole steps, so steps 0 to 53 keep value 7 and step 54
        // no longer has code 6.
        QCOMPARE(scripts->steps().at(53).values().value(0), 7);
        QCOMPARE(scripts->steps().at(54).code(), 0);
        auto* page = window.findChild<ScriptView*>();
        QVERIFY(page);
        QCOMPARE(page->memoryLabel()->text(), QString("Memory usage: 108 / 1024"));
    }

    // The device goes after k exchanges of a save, or refuses exchange k:
    // the user is told once, by the cut-script box or the failed save, and
    // Save stays lit unless the device saved.
    void saveFailureIsToldOnce_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("k");
        // The command of exchange k, and how many of it come before.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("read");
        // QtTest does not call init before a data function, so the bus is reset here before a
        // probe device is built.
        resetBus();
        sim::Device& probe = addPad(L"Pad One", kScriptsOnly);
        if (!connectDevice())
            QFAIL("no device");
        std::vector<sim::Bytes> writes;
        {
            // A full, successful save of 30 numbered steps is recorded once; its writes are the
            // exchanges each row then cuts or refuses.
            MainWindow window;
            window.render();
            QByteArray image;
            VexoDevice::instance()->scriptManager()->setSteps(numberedSteps(30, &image));
            probe.clearRecords();
            window.saveButton()->click();
            writes = probe.writes();
            if (window.saveButton()->isEnabled())
                QFAIL("the save failed");
        }
        const int total = int(writes.size());
        for (int k = 0; k <= total; ++k) {
            // Byte 1 of each write is its command. The row with k equal to total unplugs after the
            // last exchange and has no command, hence -1.
            const int command = k < total ? writes[size_t(k)][1] : -1;
            QTest::addRow("unplugged after %d of %d", k, total) << false << k << command << 0 << total << false;
        }
        // A refused image read is how the device ends the image: the read
        // before the reset then gives fewer steps, the one after it a slot
        // that seems too small for the steps saved.
        QMap<int, int> seen;
        for (int k = 0; k < total; ++k) {
            const sim::Bytes& w = writes[size_t(k)];
            const int command = w[1];
            // An 0xF0 exchange whose byte 2 is 2 is an image read, not an image write.
            const bool read = command == 0xF0 && w[2] == 2;
            QTest::addRow("exchange %d refused (0x%02X%s)", k, command, read ? " read" : "")
                << true << k << command << seen[command] << total << read;
            ++seen[command];
        }
    }

    void saveFailureIsToldOnce()
    {
        QFETCH(bool, refuse);
        QFETCH(int, k);
        QFETCH(int, command);
        QFETCH(int, skip);
        QFETCH(int, total);
        QFETCH(bool, read);
        sim::Device& dev = addPad(L"Pad One", kScriptsOnly);
        QVERIFY(connectDevice());
        MainWindow window;
        window.render();
        QByteArray image;
        QVERIFY(VexoDevice::instance()->scriptManager()->setSteps(numberedSteps(30, &image)));
        SaverButton* save = window.saveButton();
        QVERIFY(save->isEnabled());
        // The test starts from the persisted state, and the check below requires the working state
        // to match it.
        const sim::State before = dev.persisted();
        QCOMPARE(storedstate::differences(before, dev.working()), QStringList());
        // saved is what a complete save must leave: slot 0 holds the numbered image, zero-padded
        // to the slot's original size.
        sim::State saved = before;
        saved.scriptSlots[0].image = sim::Bytes(image.begin(), image.end());
        saved.scriptSlots[0].image.resize(before.scriptSlots[0].image.size(), 0);

        // Records are cleared so only this save's exchanges are kept.
        dev.clearRecords();
        if (refuse)
            dev.addFault({command, sim::Fault::Refuse, skip, 1});
        else
            dev.unplugAfter(k);
        QStringList told;
        answerEveryBox(&told);
        save->click();

        // What the device holds decides, not what the program says of it.
        const bool stored = !storedstate::differences(before, dev.persisted()).isEmpty();
        // Only a row that unplugs after every exchange, or any refusal row, leaves the device
        // plugged.
        QCOMPARE(dev.plugged(), refuse || k == total);
        // A refused read may only shorten what is read back: the save may
        // still go through.
        if (!read)
            QCOMPARE(stored, !refuse && k == total);
        // A stored save must match saved exactly in both persisted and working state, say nothing
        // and leave Save unlit.
        if (stored) {
            QCOMPARE(told, QStringList());
            QCOMPARE(storedstate::differences(saved, dev.persisted()), QStringList());
            QCOMPARE(storedstate::differences(saved, dev.working()), QStringList());
            QVERIFY(!save->isChecked());
            QVERIFY(!save->isEnabled());
            return;
        }
        const QStringList either{
            Translator::translate("脚本 %1 写入中断：设备上的该脚本现在只存有部分步骤，页面显示的是设备中的内容").arg("No.1"),
            Translator::translate("脚本 %1 写入中断：设备上的该脚本可能只存有部分步骤，且无法读回").arg("No.1"),
            Translator::translate("保存失败")};
        // However the failure shows, the user sees exactly one box, and it must be one of the
        // three messages.
        QCOMPARE(told.size(), 1);
        QVERIFY2(either.contains(told.first()), qPrintable(told.first()));
        // Every script write went through: nothing was cut.
        if (command == 0x04)
            QCOMPARE(told.first(), Translator::translate("保存失败"));
        // After any failure the changes still count as unsaved.
        QVERIFY(save->isChecked());
        QVERIFY(save->isEnabled());
        // Unless a cut write read back what the slot holds, the steps meant
        // stay to be saved again.
        if (told.first() == Translator::translate("保存失败")) {
            const QList<Vexo::ScriptStep>& kept = VexoDevice::instance()->scriptManager()->steps();
            QCOMPARE(Vexo::ScriptStep::listToJson(kept), Vexo::ScriptStep::listToJson(numberedSteps(30, &image)));
        }
        // Only the slot being saved may have changed, and only until a save.
        QStringList changed = storedstate::differences(before, dev.working());
        // Slot 0 may differ while the save is unfinished; any other difference from before fails
        // the test.
        changed.removeAll(QStringLiteral("scriptSlots[0]"));
        QCOMPARE(changed, QStringList());
    }

    void renameAndLock()
    {
        sim::Device& dev = addPad(L"Pad One");
        QVERIFY(connectDevice());
        MainWindow window;
        window.render();
        window.show();

        whenModal("StringEditDialog", [](QWidget* w) {
            auto* dialog = static_cast<StringEditDialog*>(w);
            // The name field takes at most 15 units, matching what the device keeps.
            QCOMPARE(dialog->lineEdit()->maxLength(), 15);
            dialog->lineEdit()->setText(QStringLiteral("Renamed Pad"));
            clickOk(dialog);
        });
        window.renameIcon()->click();
        QCOMPARE(window.nameLabel()->text(), QStringLiteral("Renamed Pad"));
        QCOMPARE(nameOf(dev), QStringLiteral("Renamed Pad"));

        // A failed rename keeps the label and says so.
        for (sim::Fault fault : {sim::Fault::NoAnswer, sim::Fault::Refuse}) {
            dev.addFault({0x08, fault});
            QString box;
            answerBox(&box);
            // Calls the slot directly, so no dialog needs to be answered.
            window.onNewNameEntered(QStringLiteral("Other"));
            QCOMPARE(box, Translator::translate("发生错误，你可以打开设置中的调试并重新尝试"));
            QCOMPARE(window.nameLabel()->text(), QStringLiteral("Renamed Pad"));
            QCOMPARE(nameOf(dev), QStringLiteral("Renamed Pad"));
            // Faults are cleared so the next fault kind meets a clean device.
            dev.clearFaults();
        }
    }

    // The device keeps 15 UTF-16 units of its name: the field takes no more,
    // so what the title bar shows is what the device holds.
    void renameWithinWhatTheDeviceKeeps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("20 letters") << QString(20, QLatin1Char('x')) << QString(15, QLatin1Char('x'));
        QTest::newRow("15 Chinese characters") << QString(15, QChar(0x4E2D)) << QString(15, QChar(0x4E2D));
        QTest::newRow("20 Chinese characters") << QString(20, QChar(0x4E2D)) << QString(15, QChar(0x4E2D));
        // A character of two units does not fit in the last one.
        QTest::newRow("14 letters and an emoji") << QString(14, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80")
                                                  << QString(14, QLatin1Char('a'));
        // 8 emoji are 16 units; 7 are 14, which fit, and the eighth is dropped.
        QTest::newRow("8 emoji") << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(8)
                                 << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(7);
    }

    void renameWithinWhatTheDeviceKeeps()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        sim::Device& dev = addPad(L"Pad One");
        QVERIFY(connectDevice());
        MainWindow window;
        window.render();
        const sim::State before = dev.working();
        QString counter;
        whenModal("StringEditDialog", [typed, &counter](QWidget* w) {
            auto* dialog = static_cast<StringEditDialog*>(w);
            dialog->lineEdit()->selectAll();
            dialog->lineEdit()->insert(typed);
            // The counter is read while the dialog is still open, before OK closes it.
            counter = dialog->counterText();
            clickOk(dialog);
        });
        window.renameIcon()->click();
        // The counter counts UTF-16 units, so it shows stored.size(), for example 14/15 for the
        // emoji row.
        QCOMPARE(counter, QStringLiteral("%1/15").arg(stored.size()));
        QVERIFY(dev.working().name == sim::utf16le(stored.toStdU16String()));
        QCOMPARE(window.nameLabel()->text(), stored);
        sim::State expected = before;
        expected.name = dev.working().name;
        // Only the name may differ from the state before the rename.
        QCOMPARE(storedstate::differences(expected, dev.working()), QStringList());
    }

    void lockPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::newRow("six") << "abc123" << true;
        QTest::newRow("twenty-eight") << QString(28, QLatin1Char('p')) << true;
        QTest::newRow("five") << "abc12" << false;
        QTest::newRow("empty") << "" << false;
        // "del" would clear the lock instead of setting one.
        QTest::newRow("clear word") << "del" << false;
    }

    void lockPassword()
    {
        QFETCH(QString, password);
        QFETCH(bool, sent);
        sim::Device& dev = addPad(L"Pad One");
        QVERIFY(connectDevice());
        MainWindow window;
        window.render();
        window.show();

        QString warning;
        whenModal("StringEditDialog", [password, sent, &warning](QWidget* w) {
            auto* dialog = static_cast<StringEditDialog*>(w);
            QVERIFY(dialog->isMasked());
            dialog->lineEdit()->setText(password);
            // The length warning appears while the dialog is open, so its answer is queued before
            // OK.
            if (!sent)
                answerBox(&warning);
            clickOk(dialog);
        });
        window.lockIcon()->click();
        // Command 0xF8 carries the password; an invalid one must never reach the device.
        QCOMPARE(dev.writesOf(0xF8).size(), size_t(sent ? 1 : 0));
        if (sent) {
            // The stored password bytes are read as Latin-1 and must equal what was typed.
            QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(dev.working().lockPassword.data()),
                                         int(dev.working().lockPassword.size())),
                     password);
            QVERIFY(warning.isEmpty());
        } else {
            QCOMPARE(warning, Translator::translate("密码长度 6~28，且不能为 del"));
        }
    }

    void escapeMinimises()
    {
        addPad(L"Pad One");
        QVERIFY(connectDevice());
        MainWindow window;
        window.render();
        window.show();
        QTest::keyClick(&window, Qt::Key_Escape);
        // Escape minimises the window rather than closing it: it stays visible and result() stays
        // 0.
        QVERIFY(window.windowState() & Qt::WindowMinimized);
        QVERIFY(window.isVisible());
        QCOMPARE(window.result(), 0);
    }

    void closing()
    {
        addPad(L"Pad One");
        QVERIFY(connectDevice());
        {
            MainWindow window;
            window.render();
            window.show();
            QCOMPARE(runUntil([&window] { window.close(); }), 0); // nothing unsaved: no question
        }
        {
            MainWindow window;
            window.render();
            window.show();
            emit VexoDevice::instance()->saveChanged(false);
            QString question;
            // Answering no to the unsaved-changes question cancels the close and keeps the window
            // open.
            answerBox(&question, false);
            window.close();
            QCOMPARE(question, Translator::translate("修改还未保存，是否退出？"));
            QVERIFY(window.isVisible());

            answerBox(&question, true);
            // Answering yes lets the close go through.
            QCOMPARE(runUntil([&window] { window.close(); }), 0);
        }
    }

    void quittingWithAnUnsavedCollectionAsks()
    {
        addPad(L"Pad One");
        QVERIFY(connectDevice());
        // Creates a local script collection holding one script that has not been saved to a file.
        LocalScriptManager::instance()->newFile();
        LocalScriptManager::instance()->create();
        MainWindow window;
        window.render();
        window.show();
        QString question;
        answerBox(&question, false);
        window.close();
        // The question names what would be lost.
        QCOMPARE(question, Translator::translate("本地脚本文件未保存，是否继续？"));
        QVERIFY(window.isVisible());
        // Refusing keeps the unsaved collection with its one script.
        QCOMPARE(LocalScriptManager::instance()->scripts().size(), 1);

        answerBox(&question, true);
        QCOMPARE(runUntil([&window] { window.close(); }), 0);
        // Starts a new file so the shared manager does not carry the unsaved script into later
        // tests.
        LocalScriptManager::instance()->newFile();
    }

    void switchingWithUnsavedChangesAsks()
    {
        addPad(L"Pad One");
        // Product id 3 keeps the second pad distinct from the first on the bus.
        addPad(L"Pad Two", {}, 3);
        QVERIFY(connectDevice(0));
        MainWindow window;
        window.render();
        window.show();
        emit VexoDevice::instance()->saveChanged(false);

        QString question;
        answerBox(&question, false);
        window.switchIcon()->click();
        QCOMPARE(question, Translator::translate("修改还未保存，是否继续？"));
        // Refusing the question keeps the first device loaded.
        QCOMPARE(VexoDevice::instance()->meta().name(), QStringLiteral("Pad One"));

        // Going on opens the chooser; picking the second device renders it.
        answerBox(&question, true);
        whenModal("DeviceWindow", [](QWidget* w) {
            auto* chooser = static_cast<DeviceWindow*>(w);
            // Row 1 of the chooser's list is the second pad; clicking its arrow icon selects it.
            auto* item = qobject_cast<DeviceItem*>(chooser->deviceList()->itemWidget(chooser->deviceList()->item(1)));
            item->arrowIcon()->click();
        });
        window.switchIcon()->click();
        QCOMPARE(VexoDevice::instance()->meta().name(), QStringLiteral("Pad Two"));
        // The first device's unsaved changes are gone with it.
        QVERIFY(!window.saveButton()->isChecked());
        QVERIFY(!window.saveButton()->isEnabled());
    }

    void failedRenderRebuildsForTheNewDevice()
    {
        sim::Device& one = addPad(L"Pad One", {22, 8, 248});
        sim::Device& two = addPad(L"Pad Two", {16, 8}, 3);
        (void)one;
        QVERIFY(connectDevice(0));
        MainWindow window;
        window.render();
        window.show();
        QVERIFY(window.renameIcon()->isVisible());

        // Command 0x08 fails during the second device's load, so render reports an error.
        two.addFault({0x08, sim::Fault::Refuse});
        QVERIFY(connectDevice(1));
        QString error;
        answerBox(&error);
        // render runs again after the switch, and must rebuild for the second device even though a
        // step of it fails.
        window.render();
        QCOMPARE(error, Translator::translate("发生错误，你可以打开设置中的调试并重新尝试"));
        // The window shows the new device, not the first one.
        QVERIFY(window.renameIcon()->isVisible());
        // The icons follow the second device's support list, not the first device's.
        QVERIFY(!window.lockIcon()->isVisible());
        QCOMPARE(window.menu()->count(), window.pages()->count());
    }
};

// Creates the application and runs every slot of TestMainWindow; the moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
