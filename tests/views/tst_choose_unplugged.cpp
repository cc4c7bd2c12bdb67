// Choosing a device that goes away part-way, after each report in turn.

#include <QtTest>
#include <QListWidget>
#include <QTabWidget>

#include <algorithm>

#include "Application.h"
#include "ViewTestUtil.h"
#include "component/DebugDialog.h"
#include "component/Icon.h"
#include "component/TextLine.h"
#include "component/TextManage.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/vexo/J6Helper.h"
#include "view/DeviceWindow.h"
#include "view/MainWindow.h"
#include "view/PasswordView.h"
#include "view/StringView.h"

using namespace viewtest;

namespace {

DeviceItem* row(DeviceWindow* w, int i)
{
    return qobject_cast<DeviceItem*>(w->deviceList()->itemWidget(w->deviceList()->item(i)));
}

sim::Profile withoutScripts()
{
    sim::Profile p;
    p.product = std::wstring(L"Sim Pad");
    p.supportList = sim::fullSupportList();
    for (uint8_t code : {0xF0, 0xF1})
        p.supportList.erase(std::remove(p.supportList.begin(), p.supportList.end(), code), p.supportList.end());
    return p;
}

// Picks the first device of the chooser, as the user would, once start()
// has searched.
void pickFirst(AppWindows& windows)
{
    DeviceWindow* chooser = windows.chooser.get();
    if (chooser->deviceList()->count() > 0)
        row(chooser, 0)->arrowIcon()->click();
}

// The session of the device chosen, closed before the bus goes.
void dropSession()
{
    if (!VexoDevice::instance()->meta().isNull())
        Vexo::J6Helper::instance()->close();
    DeviceManager::instance()->clear();
}

} // namespace

class TestChooseUnplugged : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppWindows> start()
    {
        return Application::start(*qApp);
    }

private slots:
    void cleanup() { dropPendingAnswers(); }

    void init()
    {
        resetBus();
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // The device gone after k reports of choosing it, from the search to the
    // last read of the pages being built: the user is told, or every page
    // shows what the device holds. An empty page never passes for the
    // device's data.
    void choosingWhenDeviceGoes_data()
    {
        QTest::addColumn<bool>("scripts");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("total");
        for (bool scripts : {true, false}) {
            resetBus();
            sim::Device& probe = sim::addFullDevice(scripts ? sim::Profile() : withoutScripts());
            QStringList told;
            answerEveryBox(&told);
            {
                auto windows = start();
                pickFirst(*windows);
                if (!told.isEmpty() || !windows->main->isVisible())
                    QFAIL("the device was not chosen");
            }
            dropSession();
            dropPendingAnswers();
            const int total = int(probe.writes().size());
            for (int k = 0; k <= total; ++k)
                QTest::addRow("%s, k=%d", scripts ? "scripts" : "no scripts", k) << scripts << k << total;
        }
    }

    void choosingWhenDeviceGoes()
    {
        QFETCH(bool, scripts);
        QFETCH(int, k);
        QFETCH(int, total);
        sim::Device& dev = sim::addFullDevice(scripts ? sim::Profile() : withoutScripts());
        dev.unplugAfter(k);
        QStringList told;
        answerEveryBox(&told);
        auto windows = start();
        pickFirst(*windows);
        // The last report of a clean run still answered: nothing went.
        if (k < total) {
            QVERIFY2(!told.isEmpty(), "the device went unnoticed");
        } else {
            QCOMPARE(told, QStringList());
            QVERIFY(windows->main->isVisible());
            QTabWidget* pages = windows->main->pages();
            StringView* strings = nullptr;
            PasswordView* passwords = nullptr;
            for (int i = 0; i < pages->count(); ++i) {
                strings = strings ? strings : qobject_cast<StringView*>(pages->widget(i));
                passwords = passwords ? passwords : qobject_cast<PasswordView*>(pages->widget(i));
            }
            QVERIFY(strings && passwords);
            QCOMPARE(strings->list()->count(), int(dev.working().strings.size()));
            QCOMPARE(strings->list()->line(7)->text(), QStringLiteral("str7"));
            QCOMPARE(passwords->list()->count(), int(dev.working().passwords.size()));
        }
        windows.reset();
        dropSession();
    }
};

QTEST_MAIN(TestChooseUnplugged)
#include "tst_choose_unplugged.moc"
