/*
 * Tests the application's startup end to end against simulated devices. Before each test the
 * simulated bus and two stored settings are reset; the test then starts the application through
 * Application::start and checks which windows show. The tests cover the tooltip setting, the debug
 * log window, a chooser with no device, picking, renaming, saving and closing a device, and
 * unlocking a locked one. Dialogs and message boxes are answered by handlers queued before the
 * action that opens them, and cleanup drops any that were not used.
 */
#include <QtTest>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTextBrowser>

#include "Application.h"
#include "ViewTestUtil.h"
#include "component/DebugDialog.h"
#include "component/Icon.h"
#include "component/StringEditDialog.h"
#include "component/ToolTip.h"
#include "component/UnlockDialog.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/DeviceWindow.h"
#include "view/MainWindow.h"

using namespace viewtest;

namespace {

// The product name "Sim Pad" is what the device name must read after the device is picked.
sim::Device& addPad()
{
    sim::Profile p;
    p.product = std::wstring(L"Sim Pad");
    return sim::addFullDevice(p);
}

// qobject_cast returns null if the item's widget is not a DeviceItem.
DeviceItem* row(DeviceWindow* w, int i)
{
    return qobject_cast<DeviceItem*>(w->deviceList()->itemWidget(w->deviceList()->item(i)));
}

// An invalid value removes the key, which returns the setting to unset; the organization and
// application names match the ones startup is expected to set.
void setSetting(const QString& key, const QVariant& value)
{
    QSettings settings(QStringLiteral("Vexo"), QStringLiteral("VexoDevice"));
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppWindows> start()
    {
        // The returned owner holds the windows, which are destroyed when it goes out of scope at
        // the end of each test.
        return Application::start(*qApp);
    }

private slots:
    void cleanup() { dropPendingAnswers(); }

    void init()
    {
        resetBus();
        setSetting(Settings::ShowToolTip, QVariant());
        setSetting(Settings::DebugEnable, QVariant());
        // Closing a window must not end the event loop; only closingTheChooserEnds turns this on,
        // and only for a while.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void namesAndToolTips_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("enabled");
        // Unset and 1 turn tooltips on; 0 and 2 turn them off.
        QTest::newRow("unset") << QVariant() << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("2") << QVariant(2) << false;
    }

    void namesAndToolTips()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, enabled);
        addPad();
        setSetting(Settings::ShowToolTip, stored);
        // Preset to the opposite value so the check proves startup applied the stored setting.
        ToolTip::setGlobalEnabled(!enabled);
        auto windows = start();
        QCOMPARE(ToolTip::isGlobalEnabled(), enabled);
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Vexo"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("VexoDevice"));
        QVERIFY(!qApp->styleSheet().isEmpty());
        QVERIFY(windows->chooser->isVisible());
        QVERIFY(!windows->main->isVisible());
        QVERIFY(!windows->debug->isVisible());
    }

    void debugWindow()
    {
        addPad();
        setSetting(Settings::DebugEnable, true);
        auto windows = start();
        QVERIFY(windows->debug->isVisible());
        // Info-level messages must reach the debug window, debug-level ones must not.
        qInfo() << "line for the window";
        qDebug() << "debug line";
        const QString shown = windows->debug->browser()->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("line for the window")));
        QVERIFY(!shown.contains(QStringLiteral("debug line")));
        // Passing nullptr restores Qt's default message handler for the tests that follow.
        qInstallMessageHandler(nullptr);
    }

    void closingTheChooserEnds()
    {
        // No device: the chooser warns while it is built and stays open.
        QString warning;
        // Captures the text of the next message box, which opens while the chooser is being built.
        answerBox(&warning);
        auto windows = start();
        QCOMPARE(warning, Translator::translate("未找到设备，请检查设备"));
        QVERIFY(windows->chooser->isVisible());
        QApplication::setQuitOnLastWindowClosed(true);
        DeviceWindow* chooser = windows->chooser.get();
        // runUntil returns 0 here, so the loop ended normally once the last window closed.
        QCOMPARE(runUntil([chooser] { chooser->close(); }), 0);
        QVERIFY(!windows->main->isVisible());
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void pickRenameSaveClose()
    {
        sim::Device& dev = addPad();
        auto windows = start();
        DeviceWindow* chooser = windows->chooser.get();
        MainWindow* main = windows->main.get();
        QCOMPARE(chooser->deviceList()->count(), 1);

        row(chooser, 0)->arrowIcon()->click();
        QVERIFY(!chooser->isVisible());
        QVERIFY(main->isVisible());
        QCOMPARE(VexoDevice::instance()->meta().name(), QStringLiteral("Sim Pad"));

        whenModal("StringEditDialog", [](QWidget* w) {
            static_cast<StringEditDialog*>(w)->lineEdit()->setText(QStringLiteral("My Pad"));
            clickOk(w);
        });
        main->renameIcon()->click();
        QCOMPARE(main->nameLabel()->text(), QStringLiteral("My Pad"));

        // A change waits for the save button.
        VexoDevice::instance()->onValueChanged(true);
        QVERIFY(main->saveButton()->isEnabled());
        // Records how many writes of this kind the device has had, so the save must add exactly
        // one.
        const size_t saves = dev.writesOf(0x04).size();
        main->saveButton()->click();
        QCOMPARE(dev.writesOf(0x04).size(), saves + 1);
        QVERIFY(!main->saveButton()->isEnabled());

        // Another change: closing asks; Cancel keeps the window, OK ends.
        VexoDevice::instance()->onValueChanged(true);
        QString question;
        // The false answer declines the message box, so the main window must stay open.
        answerBox(&question, false);
        main->close();
        QCOMPARE(question, Translator::translate("修改还未保存，是否退出？"));
        QVERIFY(main->isVisible());
        answerBox(&question, true);
        QCOMPARE(runUntil([main] { main->close(); }), 0);
        // Both records must be empty after the whole session.
        QVERIFY(dev.violations().empty());
        QVERIFY(sim::handleProblems().empty());
    }

    void pickAndUnlockALockedDevice()
    {
        sim::Profile p;
        p.product = std::wstring(L"Locked Pad");
        sim::Device& dev = sim::addFullDevice(p);
        // Working and persisted passwords are the same, so typing "secret1" must match.
        dev.working().lockPassword = sim::bytesOf("secret1");
        dev.persisted().lockPassword = sim::bytesOf("secret1");
        dev.setLocked(true);

        auto windows = start();
        DeviceWindow* chooser = windows->chooser.get();
        QVERIFY(row(chooser, 0)->unlockIcon()->isVisible());
        QString message;
        whenModal("UnlockDialog", [&message](QWidget* w) {
            static_cast<UnlockDialog*>(w)->passwordEdit()->setText(QStringLiteral("secret1"));
            // Queued inside the handler because the result message box opens only after OK on the
            // unlock dialog.
            answerBox(&message);
            clickOk(w);
        });
        row(chooser, 0)->unlockIcon()->click();
        QCOMPARE(message, Translator::translate("解锁成功，请重启程序"));
        QVERIFY(!dev.locked());
        // After unlocking, the chooser stays open and the main window is not shown.
        QVERIFY(chooser->isVisible());
        QVERIFY(!windows->main->isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
