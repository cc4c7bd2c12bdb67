// The script page over the largest script a device holds (6144 steps):
// median times of a page switch at page size 100 and of a one-step edit.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "component/Paginator.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "simdevice/SimDevice.h"
#include "support/SimPlatform.h"
#include "view/ScriptStepEditDialog.h"
#include "view/ScriptView.h"

namespace {

const int Steps = 6144;
const int Runs = 41;

double medianMs(const std::function<void(int)>& run)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run(i);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    // Keep the user's settings out of it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    sim::reset();
    hookPlatformToSim();
    sim::Profile profile;
    profile.scriptCapacity = 8192;
    sim::addFullDevice(profile);
    DeviceManager* devices = DeviceManager::instance();
    if (!devices->search(0) || devices->devices().isEmpty())
        return 1;
    devices->select(devices->devices().first());
    if (!devices->device()->connect())
        return 1;
    DocHelper::instance()->init(2);
    ScriptManager* scripts = VexoDevice::instance()->scriptManager();
    scripts->init();

    QList<Vexo::ScriptStep> steps;
    for (int i = 0; i < Steps; ++i) {
        switch (i % 4) {
        case 0: steps << Vexo::ScriptStep(i, 17, {4 + i % 26}); break;
        case 1: steps << Vexo::ScriptStep(i, 6, {35}); break;
        case 2: steps << Vexo::ScriptStep(i, 25, {4 + i % 26}); break;
        default: steps << Vexo::ScriptStep(i, 225, {i % 256, 20, 30, 0, 0}); break;
        }
    }
    scripts->setSteps(steps);

    ScriptView view;
    view.resize(900, 700);
    view.show();
    QComboBox* sizes = view.paginator()->findChild<QComboBox*>();
    sizes->setCurrentIndex(sizes->findData(QStringLiteral("100")));
    const int pages = Steps / 100;

    const double pageSwitch = medianMs([&](int i) {
        view.paginator()->setPage(Steps, 1 + (i * 7) % pages);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    const int rows = view.stepList()->count();

    view.paginator()->setPage(Steps, 31);
    const double edit = medianMs([&](int i) {
        emit view.stepEditor()->valueChanged(3050, FormGroupValue(240, 17, {4 + i % 26}));
    });

    std::printf("script page, %d steps\n", Steps);
    std::printf("  page switch, page size 100: median %.2f ms (%d rows built)\n", pageSwitch, rows);
    std::printf("  one-step edit:              median %.2f ms\n", edit);
    return rows == 100 ? 0 : 1;
}
