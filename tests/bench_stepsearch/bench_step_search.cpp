// Batch replace and batch remove over the largest script a device holds
// (6144 steps), as the search dialog's answer reaches the script manager:
// prints the median and the slowest of a series of runs.

#include "helper/doc/DocHelper.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/vexo/J6Helper.h"
#include "helper/vexo/VexoData.h"
#include "simdevice/SimDevice.h"
#include "support/SimPlatform.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int stepCount = Vexo::ScriptStep::MaxNumber + 1;
constexpr int runs = 21;

// Key taps with delays between them: a third of the steps are key downs.
QList<Vexo::ScriptStep> bigScript()
{
    QList<Vexo::ScriptStep> steps;
    for (int i = 0; i < stepCount; ++i) {
        switch (i % 3) {
        case 0: steps << Vexo::ScriptStep(i, 17, {4 + i % 20}); break;
        case 1: steps << Vexo::ScriptStep(i, 6, {35}); break;
        default: steps << Vexo::ScriptStep(i, 25, {4 + i % 20}); break;
        }
    }
    return steps;
}

void report(const char* what, const std::function<void()>& prepare, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.3f ms   slowest %7.3f ms   (%d runs, %d steps)\n", what, ms[ms.size() / 2],
                ms.back(), runs, stepCount);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    hookPlatformToSim();
    sim::reset();
    sim::addFullDevice();
    DeviceManager* devices = DeviceManager::instance();
    if (!devices->search(0) || devices->devices().isEmpty()) {
        std::fprintf(stderr, "no simulated device\n");
        return 1;
    }
    devices->select(devices->devices().first());
    if (!devices->device()->connect()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    DocHelper::instance()->init(devices->device()->meta().pid());
    ScriptManager* scripts = VexoDevice::instance()->scriptManager();
    if (!scripts->init()) {
        std::fprintf(stderr, "no scripts\n");
        return 1;
    }

    const QList<Vexo::ScriptStep> steps = bigScript();
    const auto reset = [&] { scripts->setSteps(steps); };
    // Key row switched off: every key down, whatever its key.
    const Vexo::ScriptStep anyKeyDown(-1, 17, {-1});
    const Vexo::ScriptStep keyUp(-1, 25, {4});
    report("batch replace, any key down -> key up", reset,
           [&] { scripts->replaceMatching(anyKeyDown, keyUp); });
    report("batch replace, untouched pattern (no match)", reset,
           [&] { scripts->replaceMatching(Vexo::ScriptStep::endStep(), keyUp); });
    report("batch remove, any key down", reset, [&] { scripts->removeMatching(anyKeyDown); });

    Vexo::J6Helper::instance()->close();
    return 0;
}
