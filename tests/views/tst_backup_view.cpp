/*
 * Tests the backup page against the simulated device by clicking its icons and tree rows, then
 * checks the file it writes or the device's stored state after a restore. Each test starts from
 * cleared settings, a fresh bus and an empty BackUp (init), then adds a device and connects it
 * before it builds a BackupView or a MainWindow. The file dialogs are replaced once for the run by
 * lambdas that return openPath and savePath, so a test chooses a file by setting those members
 * before it clicks the restore or confirm icon. Message boxes are answered by timers armed before
 * the click that opens them; cleanup drops the unused ones together with the device.
 */
#include <QtTest>
#include <QFileDialog>
#include <QMessageBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

#include "ViewTestUtil.h"
#include "support/ModalHelper.h"
#include "support/StoredState.h"
#include "component/CheckTree.h"
#include "component/Icon.h"
#include "helper/BackUp.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/LightManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/BackupOption.h"
#include "view/BackupView.h"
#include "view/MainWindow.h"

using namespace viewtest;

// The backup page driven by clicks, with the simulated device behind it.

namespace {

// Takes the first device a bus search finds, then connects it and reads it; false on an empty bus
// or when the connect or the read fails.
bool connectDevice()
{
    DeviceManager* manager = DeviceManager::instance();
    if (!manager->search(0) || manager->devices().isEmpty())
        return false;
    manager->select(manager->devices().first());
    // && stops at a failed connect, so init() runs only on a connected device.
    return manager->device()->connect() && manager->device()->init();
}

// The column 1 labels of one group's children, in tree order.
QStringList texts(const QTreeWidgetItem* parent)
{
    QStringList list;
    for (int i = 0; i < parent->childCount(); ++i)
        list << parent->child(i)->text(1);
    return list;
}

// Widens each byte to int so stored values can be QCOMPAREd with a manager's QList<int>.
QList<int> pagetestInts(const sim::Bytes& bytes)
{
    QList<int> out;
    for (uint8_t b : bytes)
        out << b;
    return out;
}

QStringList groupTexts(const QTreeWidget* tree)
{
    QStringList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        list << tree->topLevelItem(i)->text(1);
    return list;
}

// The group whose BackUp::IdRole in column 1 holds code, e.g. 16 for lights; nullptr when the tree
// has no such group.
QTreeWidgetItem* groupOf(const QTreeWidget* tree, int code)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->data(1, BackUp::IdRole).toInt() == code)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

void click(QTreeWidget* tree, QTreeWidgetItem* item)
{
    // Scrolling first matters: the rect of a row out of view lies outside the viewport, and the
    // click would miss it.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// One click on each group, which the tests use to tick every group before they confirm.
void tickAll(QTreeWidget* tree)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        click(tree, tree->topLevelItem(i));
}

} // namespace

class TestBackupView : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // What the replaced open dialog returns; an empty path acts as a cancelled dialog.
    QString openPath;
    // What the replaced save dialog returns when the page saves a backup.
    QString savePath;

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Enters restore mode with text as the chosen file.
    void openBackup(BackupView& view, const QByteArray& text)
    {
        // The same open.json each time, so a second call overwrites the file of the first.
        openPath = dir.filePath(QStringLiteral("open.json"));
        writeFile(openPath, text);
        // The write must come first: the restore icon asks the open dialog, which returns openPath
        // at once.
        view.restoreIcon()->click();
    }

private slots:
    void initTestCase()
    {
        // Every file the tests write goes into this directory.
        QVERIFY(dir.isValid());
        // Set once: the lambdas read openPath and savePath when they are called, so each test only
        // changes those members.
        Utils::setFileDialogs([this](QWidget*, const QString&, const QString&, const QString&) { return openPath; },
                              [this](QWidget*, const QString&, const QString&, const QString&) { return savePath; });
        // Keeps the application running when a test's main window, the last one shown, is closed.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        // Settings such as the backup form of keys would otherwise carry from one test to the
        // next; cleared, the unset default applies.
        QSettings().clear();
        resetBus();
        // BackUp is a single shared instance, so a backup loaded by one test would still be loaded
        // in the next.
        BackUp::instance()->clear();
    }

    void cleanup()
    {
        // The answers armed by whenModal and answerBox have no time-out of their own; unused ones
        // are deleted here.
        dropPendingAnswers();
        DeviceManager::instance()->clear();
    }

    // The groups are expected in the support list's order 22, 8, 241, 252, on a fresh page in
    // backup mode (0).
    void groupsInSupportListOrder()
    {
        sim::Device& dev = sim::addFullDevice();
        dev.profile().supportList = {22, 8, 241, 252};
        QVERIFY(connectDevice());
        BackupView view;
        QCOMPARE(view.mode(), 0);
        const QStringList expected {Translator::translate("按键"), Translator::translate("设备信息"),
                                    Translator::translate("脚本"), Translator::translate("选项字节")};
        QCOMPARE(groupTexts(view.tree()), expected);
        // Device info and option bytes are expected as groups without child rows.
        QCOMPARE(view.tree()->topLevelItem(1)->childCount(), 0);
        QCOMPARE(view.tree()->topLevelItem(3)->childCount(), 0);
        // Unset setting: the key map is listed by layers.
        QCOMPARE(texts(view.tree()->topLevelItem(0)), QStringList({"Fn 1", "Fn 2", "Fn 3", "Fn 4"}));
    }

    void labelsPadToTheCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The numbers are padded to the digits of the count: 12 lights give No.01 to No.12, 9
        // lights give No.1 to No.9.
        QTest::newRow("12 lights") << 12 << "No.01 - %1" << "No.12 - %1";
        QTest::newRow("9 lights") << 9 << "No.1 - %1" << "No.9 - %1";
    }
    void labelsPadToTheCount()
    {
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        sim::Device& dev = sim::addFullDevice();
        // Resized before connecting, so the page is built from that many lights.
        dev.working().lights.resize(std::size_t(count));
        // Only lights (16) and passwords (11) are offered.
        dev.profile().supportList = {16, 11};
        QVERIFY(connectDevice());
        BackupView view;
        const QStringList lights = texts(groupOf(view.tree(), 16));
        QCOMPARE(lights.size(), count);
        QCOMPARE(lights.first(), first.arg(Translator::translate("灯光")));
        QCOMPARE(lights.last(), last.arg(Translator::translate("灯光")));
        // Passwords are never shown.
        QCOMPARE(texts(groupOf(view.tree(), 11)).first(), QString("No.1 - ******"));
    }

    void restoreTreeFromFile()
    {
        sim::addFullDevice();
        QVERIFY(connectDevice());
        BackupView view;
        // Code 7, keys (22) with three layers, the second of mode -1, and one simple key (6) whose
        // values hold a single byte.
        openBackup(view, R"({"datas":[{"code":7,"data":[]},{"code":22,"data":[{"number":0,"key_data":[)"
                         R"({"mode":0,"values":[0,4]},{"mode":-1},{"mode":3}]}]},{"code":6,"data":[{"number":0,"code":0,"values":[0]}]}]})");
        // Mode 1 is restore mode, entered once the file has been read.
        QCOMPARE(view.mode(), 1);
        // No group for code 7; layers with an empty function are not offered.
        QCOMPARE(view.tree()->topLevelItemCount(), 2);
        const QTreeWidgetItem* keys = view.tree()->topLevelItem(0);
        QCOMPARE(texts(keys), QStringList({"Fn 1", "Fn 3"}));
        // The second child shows Fn 3 and keeps layer index 2 in IdRole, not its row number 1.
        QCOMPARE(keys->child(1)->data(1, BackUp::IdRole).toInt(), 2);
        // A simple key whose values stop short still gets a label.
        QCOMPARE(view.tree()->topLevelItem(1)->childCount(), 1);
    }

    // By layers, a backup of four layers restored onto keys of two: every
    // layer of the file is offered, the two the device lacks are named and
    // the others restored.
    void layersTheDeviceLacksAreListedAndNamed()
    {
        sim::Device& dev = sim::addFullDevice();
        // Two layers on each key of the device, against four in the file.
        for (sim::Key& key : dev.working().keys)
            key.layers.resize(2);
        QVERIFY(connectDevice());
        // Only key 0's two existing layers are expected to take the file's first two layers;
        // everything else stays as read.
        sim::State expected = dev.working();
        expected.keys[0].layers[0] = sim::KeyLayer {5, 0, {1, 2, 3, 4}};
        expected.keys[0].layers[1] = sim::KeyLayer {6, 0, {5, 6, 7, 8}};
        BackupView view;
        openBackup(view, R"({"datas":[{"code":22,"data":[{"number":0,"key_data":[{"mode":5,"values":[1,2,3,4]},)"
                         R"({"mode":6,"values":[5,6,7,8]},{"mode":7,"values":[1]},{"mode":8,"values":[2]}]}]}]})");
        QCOMPARE(view.mode(), 1);
        QCOMPARE(texts(groupOf(view.tree(), 22)), QStringList({"Fn 1", "Fn 2", "Fn 3", "Fn 4"}));
        tickAll(view.tree());
        QString text;
        // Armed before the click, because the report box opens while the confirm click is still
        // running.
        answerBox(&text);
        view.confirmIcon()->click();
        QTest::qWait(0);
        // The report is expected to name the layers past the device's two, Fn 3 and Fn 4, and not
        // Fn 2, which it has.
        QVERIFY2(text.contains("Fn 3") && text.contains("Fn 4") && !text.contains("Fn 2")
                     && text.contains(Translator::translate("设备没有此项")),
                 qPrintable(text));
        QCOMPARE(storedstate::differences(expected, dev.working()), QStringList());
    }

    void notABackupIsRefusedWithAMessage()
    {
        sim::addFullDevice();
        QVERIFY(connectDevice());
        BackupView view;
        QString text;
        // Armed first: the refusal box opens during the restore icon's click.
        answerBox(&text);
        // A JSON array, not an object holding datas.
        openBackup(view, "[1,2,3]");
        QVERIFY(!text.isEmpty());
        QCOMPARE(view.mode(), 0);
        QVERIFY(BackUp::instance()->isEmpty());
    }

    // A cancelled file dialog empties the backup: confirming must not
    // restore from it (it would write an empty name).
    void confirmWithNothingLoadedIsRefused()
    {
        sim::Device& dev = sim::addFullDevice();
        QVERIFY(connectDevice());
        BackupView view;
        openBackup(view, R"({"datas":[{"code":8,"data":[{"values":["New"]}]}]})");
        QCOMPARE(view.mode(), 1);
        tickAll(view.tree());
        // An empty path makes the open dialog look cancelled; the page is expected back in backup
        // mode.
        openPath.clear();
        view.restoreIcon()->click();
        QCOMPARE(view.mode(), 0);
        // Also when a script import elsewhere emptied it.
        openBackup(view, R"({"datas":[{"code":8,"data":[{"values":["New"]}]}]})");
        tickAll(view.tree());
        // Empties the loaded backup while the tree still shows ticked rows.
        BackUp::instance()->clear();
        QSignalSpy restored(&view, &BackupView::restored);
        // Clears earlier records, so writesOf(0x08) below sees only what the confirm sends.
        dev.clearRecords();
        view.confirmIcon()->click();
        QCOMPARE(restored.count(), 0);
        QVERIFY(dev.writesOf(0x08).empty());
        QCOMPARE(view.mode(), 0);
    }

    void optionBytesWarningAskedOnce_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void optionBytesWarningAskedOnce()
    {
        QFETCH(bool, accept);
        sim::Device& dev = sim::addFullDevice();
        QVERIFY(connectDevice());
        BackupView view;
        // Option bytes (252) and one light (16) in one file: declining the warning is expected to
        // leave both at 0, so the whole restore stops, not just the option bytes.
        openBackup(view, R"({"datas":[{"code":252,"data":[{"number":0,"values":[9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9]}]},)"
                         R"({"code":16,"data":[{"number":0,"code":1,"values":[5]}]}]})");
        tickAll(view.tree());
        QSignalSpy restored(&view, &BackupView::restored);
        int asked = 0;
        // The first box is the warning, answered by the row's choice.
        whenModal("IMessageBox", [&asked, accept](QWidget* w) {
            ++asked;
            // A second question would be counted too.
            whenModal("IMessageBox", [&asked](QWidget* again) {
                ++asked;
                clickOk(again);
            });
            if (accept)
                clickOk(w);
            else
                clickCancel(w);
        });
        dev.clearRecords();
        view.confirmIcon()->click();
        // 50 ms gives a second box, if one came, time to open and be answered.
        QTest::qWait(50);
        QCOMPARE(asked, 1);
        QCOMPARE(restored.count(), accept ? 1 : 0);
        QCOMPARE(int(dev.working().optionBytes[0].values[0]), accept ? 9 : 0);
        QCOMPARE(int(dev.working().lights[0].values[0]), accept ? 5 : 0);
        // The nested answer captures asked by reference and may still be armed, so it is dropped
        // while asked still exists.
        dropPendingAnswers();
    }

    void optionsDialogRebuildsTheTree_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("firstChild");
        // Fn lists keys by layers; Key, and also Escape with no radio clicked, is expected to list
        // them by key with padded numbers.
        QTest::newRow("Fn, close icon") << "Fn" << false << "Fn 1";
        QTest::newRow("Key, Escape") << "Key" << true << "No.01 - %1";
        QTest::newRow("no choice, Escape") << "" << true << "No.01 - %1";
    }
    void optionsDialogRebuildsTheTree()
    {
        QFETCH(QString, choice);
        QFETCH(bool, escape);
        QFETCH(QString, firstChild);
        sim::Device& dev = sim::addFullDevice();
        dev.profile().supportList = {22, 16};
        QVERIFY(connectDevice());
        BackupView view;
        // Restore mode first, so the test sees the options dialog send the page back to backup
        // mode.
        openBackup(view, R"({"datas":[{"code":16,"data":[]}]})");
        QCOMPARE(view.mode(), 1);
        // Armed before the click, because the option icon opens BackupOption as a modal dialog.
        whenModal("BackupOption", [choice, escape](QWidget* w) {
            for (QRadioButton* b : w->findChildren<QRadioButton*>()) {
                if (b->text() == choice)
                    b->click();
            }
            if (escape)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                w->findChild<CloseIcon*>()->click();
        });
        view.optionIcon()->click();
        QCOMPARE(view.mode(), 0);
        // Two groups: the support list's keys and lights.
        QCOMPARE(groupTexts(view.tree()).size(), 2);
        QCOMPARE(view.tree()->topLevelItem(0)->child(0)->text(1), firstChild.arg(Translator::translate("按键")));
    }

    void hugeFileIsRefusedUnread()
    {
        sim::addFullDevice();
        QVERIFY(connectDevice());
        BackupView view;
        QByteArray items = R"({"number":1,"code":2,"values":[5]})";
        // Repeats one light item until the text passes BackUp::MaxFileBytes, so the file is
        // refused by its size alone.
        while (items.size() <= BackUp::MaxFileBytes)
            items += R"(,{"number":1,"code":2,"values":[5]})";
        QString text;
        answerBox(&text);
        openBackup(view, R"({"datas":[{"code":16,"data":[)" + items + "]}]}");
        QCOMPARE(text, Translator::translate("文件过大，无法读取"));
        QCOMPARE(view.mode(), 0);
        QVERIFY(BackUp::instance()->isEmpty());
    }

    // The device takes three lights of the restore and refuses the fourth:
    // the user is told, the light list shows what the device holds, and the
    // three changed lights wait to be saved.
    void partlyFailedRestoreIsToldAndWaitsToBeSaved()
    {
        sim::Device& dev = sim::addFullDevice();
        dev.profile().supportList = {16};
        QVERIFY(connectDevice());
        // A full main window, so the save button and the page's list of lights can be checked.
        MainWindow window;
        window.render();
        window.show();
        BackupView* view = window.backupView();
        tickAll(view->tree());
        savePath = dir.filePath(QStringLiteral("lights.json"));
        // First a backup of every group to lights.json, holding the device's original light
        // values.
        view->confirmIcon()->click();
        for (sim::Item& light : dev.working().lights)
            std::fill(light.values.begin(), light.values.end(), 1);
        // Every light set to 1 and made the persisted state, then read again: the device now holds
        // no unsaved change, so save is disabled.
        dev.persisted() = dev.working();
        QVERIFY(VexoDevice::instance()->init());
        window.render();
        QVERIFY(!window.saveButton()->isEnabled());

        // render() builds a new page, so the pointer is fetched again.
        view = window.backupView();
        openPath = savePath;
        view->restoreIcon()->click();
        tickAll(view->tree());
        dev.addFault({0x10, sim::Fault::Refuse, 3, 1});
        QString text;
        answerBox(&text);
        view->confirmIcon()->click();
        QTest::qWait(0);
        QVERIFY2(text.contains(Translator::translate("设备未接受写入")), qPrintable(text));
        const sim::State full = sim::fullState();
        for (std::size_t i = 0; i < dev.working().lights.size(); ++i) {
            const sim::Bytes& stored = dev.working().lights[i].values;
            // Lights 0 to 2 are expected back at fullState's values, the others still at 1.
            QVERIFY(stored == (i < 3 ? full.lights[i].values : sim::Bytes(stored.size(), 1)));
            // The page's manager must hold what the device stores, light by light.
            const QList<int> held = VexoDevice::instance()->lightManager()->list().at(int(i)).values();
            QCOMPARE(held, pagetestInts(stored));
        }
        // Written but not persisted, so the save button is expected enabled.
        QVERIFY(window.saveButton()->isEnabled());
    }

    // A write the device refuses during a restore is told once, by the
    // restore's own report: the page of that kind does not add its own.
    void refusedRestoreIsToldOnce_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("palettes") << 17;
        QTest::newRow("touch keys") << 10;
        QTest::newRow("passwords") << 11;
        QTest::newRow("strings") << 12;
        QTest::newRow("option bytes") << 252;
    }
    void refusedRestoreIsToldOnce()
    {
        QFETCH(int, code);
        sim::Device& dev = sim::addFullDevice();
        // Only the row's kind is offered, so the backup and the refused write concern it alone.
        dev.profile().supportList = {uint8_t(code)};
        QVERIFY(connectDevice());
        MainWindow window;
        window.render();
        window.show();
        BackupView* view = window.backupView();
        tickAll(view->tree());
        savePath = dir.filePath(QStringLiteral("backup.json"));
        view->confirmIcon()->click();
        QVERIFY(QFile::exists(savePath));
        if (code == 12) {
            // Strings the device still holds as saved are not written again.
            for (sim::StringSlot& slot : dev.working().strings) {
                // Each string becomes 'z' and zeros, saved and read again, so the file's strings
                // differ from what the device holds.
                slot.bytes.fill(0);
                slot.bytes[0] = 'z';
            }
            dev.persisted() = dev.working();
            QVERIFY(VexoDevice::instance()->init());
            window.render();
        }

        view = window.backupView();
        openPath = savePath;
        view->restoreIcon()->click();
        tickAll(view->tree());
        dev.addFault({code, sim::Fault::Refuse, 0, 1});
        // Taken after the fault is set and before the confirm: the refused restore must leave the
        // stored state as it was.
        const sim::State before = dev.working();
        QStringList told;
        // Keeps the text of every box, so a second report would show up in the count.
        answerEveryBox(&told);
        view->confirmIcon()->click();
        // 200 ms for each box the restore and the pages open to appear and be answered.
        QTest::qWait(200);
        // Restoring option bytes is asked about first.
        if (code == 252 && !told.isEmpty())
            told.removeFirst();
        QVERIFY2(told.size() == 1, qPrintable(told.join(QStringLiteral(" || "))));
        QVERIFY2(told.first().startsWith(Translator::translate("以下设置未能恢复：")), qPrintable(told.first()));
        QCOMPARE(storedstate::differences(before, dev.working()), QStringList());
    }

    // A file of a larger device (100 keys and 100 lights, by keys) on this
    // one of 16: the report's box stays on the screen with its OK, and names
    // each group that had items the device lacks.
    void longRestoreReportFitsTheScreen()
    {
        sim::addFullDevice();
        QVERIFY(connectDevice());
        // The key form: one row per key instead of one per layer.
        QSettings().setValue(Settings::BackupKeyboard, QStringLiteral("Key"));
        QByteArray keys;
        QByteArray lights;
        for (int i = 0; i < 100; ++i) {
            const QByteArray n = QByteArray::number(i);
            // Items numbered 0 to 99, joined with commas, for a device of 16 keys.
            keys += QByteArray(i ? "," : "") + R"({"number":)" + n + R"(,"key_data":[{"mode":1,"values":[4]}]})";
            lights += QByteArray(i ? "," : "") + R"({"number":)" + n + R"(,"code":1,"values":[5,2,3]})";
        }
        BackupView view;
        openBackup(view, R"({"datas":[{"code":22,"data":[)" + keys + R"(]},{"code":16,"data":[)" + lights + "]}]}");
        QCOMPARE(view.tree()->topLevelItemCount(), 2);
        tickAll(view.tree());
        QRect box;
        QRect ok;
        QRect screen;
        QString text;
        // The geometry is taken while the box is shown, before OK closes it.
        whenModal("IMessageBox", [&](QWidget* w) {
            box = w->frameGeometry();
            screen = w->screen()->availableGeometry();
            QAbstractButton* button = buttonWithText(w, QStringLiteral("确定"));
            // Mapped to global coordinates so it can be compared with the screen's rect.
            ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            text = static_cast<IMessageBox*>(w)->text();
            clickOk(w);
        });
        view.confirmIcon()->click();
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box %1,%2 %3x%4 on a screen of %5x%6")
                                                      .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                                      .arg(screen.width()).arg(screen.height())));
        QVERIFY(screen.contains(ok));
        for (int code : {22, 16}) {
            // Each group's line in the report is expected to start with its report name and a
            // space.
            const QString group = BackUp::reportName(code) + QLatin1Char(' ');
            const QStringList lines = text.split(QLatin1Char('\n'));
            QVERIFY2(std::any_of(lines.begin(), lines.end(), [&group](const QString& line) { return line.startsWith(group); }),
                     qPrintable(text));
        }
    }

    // A name typed without its suffix is asked about when name.json exists.
    void saveDialogAsksBeforeReplacing()
    {
        sim::addFullDevice();
        QVERIFY(connectDevice());
        BackupView view;
        click(view.tree(), groupOf(view.tree(), 8));
        const QString existing = dir.filePath(QStringLiteral("name.json"));
        writeFile(existing, "old");
        // Qt's own file dialog, a widget that onNextModal can find as a QFileDialog.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // No save hook, so the page's save opens a real QFileDialog, which the test answers below.
        Utils::setFileDialogs([this](QWidget*, const QString&, const QString&, const QString&) { return openPath; },
                              nullptr);
        int asked = 0;
        ModalHelper::onNextModal<QFileDialog>([this, &asked](QFileDialog* dialog) {
            // Armed from inside the file dialog's answer, so it waits for the replace question the
            // accept below opens.
            ModalHelper::onNextModal<QMessageBox>([&asked](QMessageBox* box) {
                ++asked;
                // No keeps name.json as it was.
                box->button(QMessageBox::No)->click();
            });
            dialog->selectFile(dir.filePath(QStringLiteral("name")));
            // As the Save button does.
            static_cast<QDialog*>(dialog)->accept();
            // If the dialog is still open after No, rejecting it lets the confirm click return.
            if (dialog->isVisible())
                dialog->reject();
        });
        view.confirmIcon()->click();
        // Both hooks back as initTestCase set them, for the tests that follow.
        Utils::setFileDialogs([this](QWidget*, const QString&, const QString&, const QString&) { return openPath; },
                              [this](QWidget*, const QString&, const QString&, const QString&) { return savePath; });
        QCOMPARE(asked, 1);
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }

    // One light ticked of several leaves its group only partly checked,
    // which is still a choice: the backup holds that light alone.
    void backupOfOneLight()
    {
        sim::Device& dev = sim::addFullDevice();
        dev.profile().supportList = {16, 8};
        std::vector<sim::Item>& lights = dev.working().lights;
        for (std::size_t i = 0; i < lights.size(); ++i) {
            // Codes 0, 1, 2 in turn and values from the index: light 2 gets code 2 and values 20,
            // 21, and so on, so the file shows which light it holds.
            lights[i].code = uint8_t(i % 3);
            for (std::size_t k = 0; k < lights[i].values.size(); ++k)
                lights[i].values[k] = uint8_t(i * 10 + k);
        }
        QVERIFY(connectDevice());
        BackupView view;
        QTreeWidgetItem* group = groupOf(view.tree(), 16);
        QVERIFY(group && group->childCount() > 3);
        // The third light alone.
        click(view.tree(), group->child(2));
        QCOMPARE(group->checkState(1), Qt::PartiallyChecked);
        savePath = dir.filePath(QStringLiteral("one-light.json"));
        view.confirmIcon()->click();

        QByteArray values;
        for (uint8_t value : lights[2].values)
            values += (values.isEmpty() ? "" : ",") + QByteArray::number(value);
        // Byte for byte, in the key order the expected text spells out: code, number, values, then
        // mode, pid and version.
        const QByteArray expected = R"({"datas":[{"code":16,"data":[{"code":2,"number":2,"values":[)" + values
            + R"(]}]}],"mode":"app","pid":)" + QByteArray::number(dev.profile().productId) + R"(,"version":"1.0"})";
        QFile file(savePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }

    // The same in restore mode: only the ticked light is written, every
    // other light keeps each of its bytes.
    void restoreOfOneLight()
    {
        sim::Device& dev = sim::addFullDevice();
        QVERIFY(connectDevice());
        const sim::State original = dev.working();
        BackupView view;
        // Three lights of different lengths; child(1) is the one of four values.
        openBackup(view, R"({"datas":[{"code":16,"data":[{"code":1,"number":0,"values":[7,7,7]},)"
                         R"({"code":2,"number":1,"values":[8,9,10,11]},{"code":1,"number":2,"values":[6,6]}]}]})");
        QCOMPARE(view.mode(), 1);
        QTreeWidgetItem* group = groupOf(view.tree(), 16);
        QVERIFY(group && group->childCount() == 3);
        click(view.tree(), group->child(1));
        QCOMPARE(group->checkState(1), Qt::PartiallyChecked);
        QSignalSpy restored(&view, &BackupView::restored);
        view.confirmIcon()->click();
        QCOMPARE(restored.count(), 1);

        const std::vector<sim::Item>& lights = dev.working().lights;
        QCOMPARE(lights.size(), original.lights.size());
        for (std::size_t i = 0; i < lights.size(); ++i) {
            // Light 1 is expected to become number 1, code 2, values 8 to 11; each other light
            // equal to the original.
            const sim::Item& expected = i == 1 ? sim::Item{1, 2, {8, 9, 10, 11}} : original.lights[i];
            QCOMPARE(int(lights[i].number), int(expected.number));
            QCOMPARE(int(lights[i].code), int(expected.code));
            QVERIFY2(lights[i].values == expected.values, qPrintable(QStringLiteral("light %1").arg(i)));
        }
        // The name, which the file does not hold, is expected unchanged.
        QVERIFY(dev.working().name == original.name);
    }

    // Backup through the page, change the device, restore through the page.
    void roundTripThroughThePage()
    {
        sim::Device& dev = sim::addFullDevice();
        // Strings of both forms; the string page reads them as GBK.
        dev.working().strings[0].bytes = sim::gbkUnits(*sim::toGbk("中文abc"));
        dev.working().strings[4].bytes = sim::wideUnits(u"wide");
        dev.working().strings[5].bytes = sim::wideUnits(u"中文");
        QVERIFY(connectDevice());
        const sim::State original = dev.working();
        MainWindow window;
        window.render();
        window.show();
        QListWidget* menu = window.menu();
        // The backup page is expected as the menu's last entry.
        QCOMPARE(menu->item(menu->count() - 1)->text(), Translator::translate("备份"));
        menu->setCurrentRow(menu->count() - 1);
        BackupView* view = window.backupView();
        QCOMPARE(window.pages()->currentWidget(), view);
        tickAll(view->tree());
        savePath = dir.filePath(QStringLiteral("page.json"));
        view->confirmIcon()->click();
        QVERIFY(QFile::exists(savePath));

        // Lights, name and the first string are changed after the backup, so the restore has
        // something to put back.
        for (sim::Item& light : dev.working().lights)
            std::fill(light.values.begin(), light.values.end(), 1);
        dev.working().name = sim::utf16le(u"Changed");
        dev.working().strings[0].bytes = sim::gbkUnits(sim::bytesOf("changed"));
        window.render();
        menu->setCurrentRow(menu->count() - 1);
        view = window.backupView();
        openPath = savePath;
        view->restoreIcon()->click();
        QCOMPARE(view->mode(), 1);
        tickAll(view->tree());
        // Accepts the box the restore opens.
        answerBox(nullptr, true);
        view->confirmIcon()->click();
        QTest::qWait(0);
        QVERIFY(dev.working().name == original.name);
        for (std::size_t i = 0; i < original.lights.size(); ++i)
            QVERIFY(dev.working().lights[i].values == original.lights[i].values);
        for (std::size_t i = 0; i < original.strings.size(); ++i)
            QVERIFY2(dev.working().strings[i].bytes == original.strings[i].bytes, qPrintable(QString::number(i)));
        // Restored but not saved.
        QVERIFY(window.saveButton()->isEnabled());
        // The main window rendered again: a fresh page in backup mode.
        QVERIFY(window.backupView() != view);
        QCOMPARE(window.backupView()->mode(), 0);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the private slots in order, with
// init and cleanup around each test.
QTEST_MAIN(TestBackupView)
#include "tst_backup_view.moc"
