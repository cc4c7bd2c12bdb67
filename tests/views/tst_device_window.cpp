/*
 * Drives the DeviceWindow chooser against a simulated bus that init() empties before each test.
 * Helpers add plain or locked pads, and unlockRow answers the modal unlock dialog and the message
 * box that follows it. The tests cover the rows a search lists, the vendor filter, an empty
 * search, choosing a device, the unlock outcomes under injected faults or unplugging, and the
 * number of open handles after repeated use. cleanup() drops any queued answers that a test left
 * unused.
 */
#include <QtTest>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include "ViewTestUtil.h"
#include "component/Icon.h"
#include "component/UnlockDialog.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/VexoDevice.h"
#include "view/DeviceWindow.h"

#include <functional>

using namespace viewtest;

namespace {

// The serial is built from the name, so "Pad One" gets "S-Pad One" and each added pad is distinct.
sim::Device& addPad(const std::wstring& name, uint16_t vendor = 0x8089, uint16_t pid = 2)
{
    sim::Profile p;
    p.vendorId = vendor;
    p.productId = pid;
    p.product = name;
    p.serial = L"S-" + name;
    return sim::addFullDevice(p);
}

sim::Device& addLockedPad(const std::string& password)
{
    // The password goes into both the working and the persisted state, because the unlock test
    // reads the persisted copy to tell whether lock removal was saved.
    sim::Device& dev = addPad(L"Locked Pad", 0x8089, 3);
    dev.working().lockPassword = sim::bytesOf(password);
    dev.persisted().lockPassword = sim::bytesOf(password);
    dev.setLocked(true);
    return dev;
}

DeviceItem* row(DeviceWindow& w, int i)
{
    return qobject_cast<DeviceItem*>(w.deviceList()->itemWidget(w.deviceList()->item(i)));
}

// Unlocks row `index` of a new chooser with the password and flag given;
// returns the texts of the boxes shown. `padlock` takes the glyph the row
// shows once the box is answered.
QStringList unlockRow(int index, const QString& password, bool removeLock,
                      const std::function<void()>& afterSearch = {}, int* padlock = nullptr)
{
    // The chooser searches while it is being built, so afterSearch runs once the rows already
    // exist; this lets a device be unplugged after it is listed.
    DeviceWindow chooser;
    chooser.show();
    if (afterSearch)
        afterSearch();
    QStringList shown;
    auto* box = new QString;
    // The handler is registered before the click because the dialog is modal: it fills in the
    // dialog, queues the answer to the next message box into *box, then presses OK.
    whenModal("UnlockDialog", [password, removeLock, box](QWidget* w) {
        auto* dialog = static_cast<UnlockDialog*>(w);
        dialog->passwordEdit()->setText(password);
        dialog->deleteLockBox()->setChecked(removeLock);
        answerBox(box);
        clickOk(dialog);
    });
    row(chooser, index)->unlockIcon()->click();
    // Read straight after the click returns, so the value is the row's state once the box has been
    // answered; a hidden icon counts as 0.
    if (padlock)
        *padlock = row(chooser, index)->unlockIcon()->isVisible() ? row(chooser, index)->unlockIcon()->glyph() : 0;
    shown << *box;
    delete box;
    // The chooser closing adds a second entry, so callers that expect exactly one entry also
    // assert that it stayed open.
    if (!chooser.isVisible())
        shown << QStringLiteral("closed");
    return shown;
}

} // namespace

class TestDeviceWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { dropPendingAnswers(); }

    void init() { resetBus(); }

    void rowsOfTheFoundDevices()
    {
        addPad(L"Pad One");
        addLockedPad("secret1");
        DeviceWindow chooser;
        QCOMPARE(chooser.size(), QSize(600, 400));
        QListWidget* list = chooser.deviceList();
        QCOMPARE(list->count(), 2);
        // The first row is selected right after the search that runs in the constructor, before
        // the window is shown.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(0)->sizeHint().height(), 36);
        QCOMPARE(list->item(1)->sizeHint().height(), 36);

        chooser.show();
        DeviceItem* open = row(chooser, 0);
        DeviceItem* locked = row(chooser, 1);
        QCOMPARE(open->meta().name(), QStringLiteral("Pad One"));
        QVERIFY(open->arrowIcon()->isVisible());
        QVERIFY(!open->unlockIcon()->isVisible());
        QVERIFY(locked->meta().isSupport(249));
        QVERIFY(locked->unlockIcon()->isVisible());
        QCOMPARE(locked->unlockIcon()->glyph(), 0xF023); // closed
        QVERIFY(!locked->arrowIcon()->isVisible());
        // Listing both devices, including the locked one, must leave no handle misuse recorded by
        // the simulator.
        QVERIFY(sim::handleProblems().empty());
    }

    void searchScope()
    {
        addPad(L"Own Pad");
        addPad(L"Other Pad", 0x1234, 9);
        DeviceWindow chooser;
        QCOMPARE(chooser.deviceList()->count(), 1); // the maker's vendor id only
        chooser.allDevicesBox()->setChecked(true);
        chooser.searchButton()->click();
        QCOMPARE(chooser.deviceList()->count(), 2);
        // Searching again with the box cleared drops the other vendor's pad, so each search
        // replaces the list rather than adding to it.
        chooser.allDevicesBox()->setChecked(false);
        chooser.searchButton()->click();
        QCOMPARE(chooser.deviceList()->count(), 1);
        QCOMPARE(row(chooser, 0)->meta().name(), QStringLiteral("Own Pad"));
    }

    void emptySearchClearsAndWarns()
    {
        addPad(L"Pad One");
        DeviceWindow chooser;
        chooser.show();
        QCOMPARE(chooser.deviceList()->count(), 1);

        // Every simulated device is removed while the chooser still shows the old row; the next
        // search must warn and empty the list.
        resetBus(); // unplugged
        QString text;
        answerBox(&text);
        chooser.searchButton()->click();
        QCOMPARE(text, Translator::translate("未找到设备，请检查设备"));
        QCOMPARE(chooser.deviceList()->count(), 0);
    }

    void choosingConnects()
    {
        addPad(L"Pad One");
        DeviceWindow chooser;
        chooser.show();
        QSignalSpy ok(&chooser, &DeviceWindow::ok);
        row(chooser, 0)->arrowIcon()->click();
        QCOMPARE(ok.count(), 1);
        QVERIFY(!chooser.isVisible());
        QCOMPARE(DeviceManager::instance()->device()->meta().name(), QStringLiteral("Pad One"));
    }

    void unpluggedAfterSearch()
    {
        sim::Device& dev = addPad(L"Pad One");
        DeviceWindow chooser;
        chooser.show();
        // The row is still listed, but connecting now fails: no ok signal, the chooser stays open,
        // and no device meta is kept.
        dev.unplug();
        QSignalSpy ok(&chooser, &DeviceWindow::ok);
        QString text;
        answerBox(&text);
        row(chooser, 0)->arrowIcon()->click();
        QCOMPARE(text, Translator::translate("连接失败，请检查设备"));
        QCOMPARE(ok.count(), 0);
        QVERIFY(chooser.isVisible());
        QVERIFY(DeviceManager::instance()->device()->meta().isNull());
    }

    void unlock_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("removeLock");
        QTest::addColumn<int>("unlockFault");   // -1 none, else a sim::Fault for 0xF9
        QTest::addColumn<int>("lockFault");     // the same for the lock removal 0xF8
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<bool>("lockCleared");
        QTest::addColumn<bool>("unplugged");
        const QString done = QStringLiteral("解锁成功，请重启程序");
        const QString wrong = QStringLiteral("密码错误");
        const QString error = QStringLiteral("发生错误，你可以打开设置中的调试并重新尝试");
        const QString gone = QStringLiteral("连接失败，请检查设备");
        // Columns: password, removeLock, unlock fault, lock-removal fault, expected text, then
        // whether the device ends unlocked, has its lock cleared, and was unplugged.
        QTest::newRow("right password") << "secret1" << false << -1 << -1 << done << true << false << false;
        QTest::newRow("right password, remove lock") << "secret1" << true << -1 << -1 << done << true << true
                                                     << false;
        QTest::newRow("wrong password") << "nope123" << false << -1 << -1 << wrong << false << false << false;
        // A missing answer is no success, and no wrong password either.
        QTest::newRow("unlock unanswered") << "secret1" << true << int(sim::Fault::NoAnswer) << -1 << gone
                                           << false << false << false;
        // The unlock itself succeeds here, so the device counts as unlocked, yet the failed
        // removal shows the error text and the lock stays set.
        QTest::newRow("lock removal unanswered")
            << "secret1" << true << -1 << int(sim::Fault::NoAnswer) << error << true << false << false;
        QTest::newRow("device gone before the unlock") << "secret1" << false << -1 << -1 << gone << false
                                                       << false << true;
    }

    void unlock()
    {
        QFETCH(QString, password);
        QFETCH(bool, removeLock);
        QFETCH(int, unlockFault);
        QFETCH(int, lockFault);
        QFETCH(QString, message);
        QFETCH(bool, unlocked);
        QFETCH(bool, lockCleared);
        QFETCH(bool, unplugged);
        addPad(L"Pad One");
        sim::Device& dev = addLockedPad("secret1");
        // Faults are keyed by report code, so an unlock fault leaves the lock-removal report
        // untouched, and vice versa.
        if (unlockFault >= 0)
            dev.addFault({0xF9, sim::Fault(unlockFault)});
        if (lockFault >= 0)
            dev.addFault({0xF8, sim::Fault(lockFault)});

        int padlock = 0;
        // Row 1 is the locked pad, since the open pad is added first and lists first.
        const QStringList shown = unlockRow(
            1, password, removeLock,
            [&dev, unplugged] {
                if (unplugged)
                    dev.unplug();
            },
            &padlock);
        QCOMPARE(shown.value(0), Translator::translate(message));
        // The row tells at once whether the device is still locked.
        QCOMPARE(padlock, unlocked ? 0xF09C : 0xF023);
        QCOMPARE(shown.size(), 1); // the chooser stays open either way
        // The simulated firmware acts on an unanswered report; only the
        // device's state after a confirmed exchange is ours to check.
        if (unlockFault < 0 && lockFault < 0 && !unplugged) {
            QCOMPARE(!dev.locked(), unlocked);
            QCOMPARE(dev.persisted().lockPassword.empty(), lockCleared);
        }
        // A failed unlock must never go on to send the lock-removal report.
        if (unlockFault >= 0)
            QVERIFY(dev.writesOf(0xF8).empty());
        // A device left locked is not kept as the connected one.
        QCOMPARE(VexoDevice::instance()->meta().isNull(), !unlocked);
        if (unlocked && unlockFault < 0) {
            // The unlock report carries the password; the save follows it.
            const sim::Bytes w = dev.writesOf(0xF9).back();
            // The password starts at byte 4 of the report; "secret1" is 7 bytes, so bytes 4 to 10
            // must match it exactly.
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(w.data()) + 4, 7), QByteArray("secret1"));
            QVERIFY(!dev.writesOf(0x04).empty());
        }
        // The simulator recorded no protocol violations, whatever the outcome of the row.
        QVERIFY(dev.violations().empty());
    }

    // Sessions are not used up: each unlock attempt and each choice of a
    // device leaves only the session in use open.
    void repeatedUseKeepsOneSession_data()
    {
        QTest::addColumn<bool>("unlocking");
        QTest::newRow("unlock attempts") << true;
        QTest::newRow("device choices") << false;
    }

    void repeatedUseKeepsOneSession()
    {
        QFETCH(bool, unlocking);
        addPad(L"Pad One");
        addLockedPad("secret1");
        // Sixty rounds are enough for a leak of one handle per attempt or per choice to show up as
        // a count above one.
        for (int i = 0; i < 60; ++i) {
            if (unlocking) {
                QCOMPARE(unlockRow(1, QStringLiteral("nope123"), false).value(0),
                         Translator::translate("密码错误"));
            } else {
                // The chooser lives for one round only, and choosing works without showing it.
                DeviceWindow chooser;
                QSignalSpy ok(&chooser, &DeviceWindow::ok);
                row(chooser, 0)->arrowIcon()->click();
                QCOMPARE(ok.count(), 1);
            }
            // After each round exactly one handle stays live: the session in use.
            QCOMPARE(sim::liveHandleCount(), 1);
        }
        QVERIFY(sim::handleProblems().empty());
    }
};

QTEST_MAIN(TestDeviceWindow)
#include "tst_device_window.moc"
