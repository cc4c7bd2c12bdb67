// Batch replace and batch remove over the longest script of key taps a
// device's slot holds, as the search dialog's answer reaches the script
// manager: prints the median and the slowest of a series of runs. Every
// run is checked; a script the slot cannot hold, or an edit refused or
// done wrong, ends the benchmark with a non-zero status and no figures.
//
//   bench_step_search [steps] [runs]   (default: as many steps as the slot holds, 21 runs)

#include "helper/doc/DocHelper.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/vexo/J6Helper.h"
#include "helper/vexo/VexoData.h"
#include "simdevice/SimDevice.h"
#include "support/BenchUtil.h"
#include "support/SimPlatform.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int KeyDown = 17;
constexpr int KeyUp = 25;
constexpr int Delay = 6;

// Key taps with delays between them: a third of the steps are key downs.
QList<Vexo::ScriptStep> keyTaps(int count)
{
    QList<Vexo::ScriptStep> steps;
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0: steps << Vexo::ScriptStep(i, KeyDown, {4 + i % 20}); break;
        case 1: steps << Vexo::ScriptStep(i, Delay, {35}); break;
        default: steps << Vexo::ScriptStep(i, KeyUp, {4 + i % 20}); break;
        }
    }
    return steps;
}

int countOf(const QList<Vexo::ScriptStep>& steps, int code)
{
    return int(std::count_if(steps.cbegin(), steps.cend(), [code](const Vexo::ScriptStep& s) { return s.code() == code; }));
}

// Code and values of every step; the steps' own == looks at numbers only.
bool sameSteps(const QList<Vexo::ScriptStep>& a, const QList<Vexo::ScriptStep>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const Vexo::ScriptStep& x, const Vexo::ScriptStep& y) {
        return x.number() == y.number() && x.code() == y.code() && x.values() == y.values();
    });
}

bool fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return false;
}

// check() says what is wrong with the result of a run, or nullptr.
bool report(const char* what, int runs, int steps, const std::function<bool()>& prepare,
            const std::function<bool()>& run, const std::function<const char*()>& check)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (!prepare())
            return fail("setting the script up again was refused");
        const auto start = std::chrono::steady_clock::now();
        const bool done = run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!done) {
            std::fprintf(stderr, "%s: refused by the script manager\n", what);
            return false;
        }
        if (const char* wrong = check()) {
            std::fprintf(stderr, "%s: %s\n", what, wrong);
            return false;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.3f ms   slowest %7.3f ms   (%d runs, %d steps)\n", what, ms[ms.size() / 2],
                ms.back(), runs, steps);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    const int asked = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 21;
    if (asked < 0 || asked > Vexo::ScriptStep::MaxNumber + 1 || runs < 1) {
        std::fprintf(stderr, "usage: bench_step_search [steps (1..%d)] [runs]\n", Vexo::ScriptStep::MaxNumber + 1);
        return 2;
    }

    hookPlatformToSim();
    sim::reset();
    sim::addFullDevice(sim::largeScriptProfile());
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

    const int stepCount = asked ? asked : bench::longestFitting(keyTaps(Vexo::ScriptStep::MaxNumber + 1), [&](const QList<Vexo::ScriptStep>& s) { return scripts->fits(s); });
    const QList<Vexo::ScriptStep> steps = keyTaps(stepCount);
    if (!scripts->setSteps(steps)) {
        std::fprintf(stderr, "%d steps need %d bytes, a slot of the device holds %d: refused\n", stepCount,
                     scripts->imageBytes(steps), scripts->capacity());
        return 1;
    }
    const int keyDowns = countOf(steps, KeyDown);
    const int keyUps = countOf(steps, KeyUp);
    const auto reset = [&] { return scripts->setSteps(steps); };
    // Key row switched off: every key down, whatever its key.
    const Vexo::ScriptStep anyKeyDown(-1, KeyDown, {-1});
    const Vexo::ScriptStep keyUp(-1, KeyUp, {4});
    const bool ok =
        report("batch replace, any key down -> key up", runs, stepCount, reset,
               [&] { return scripts->replaceMatching(anyKeyDown, keyUp); },
               [&]() -> const char* {
                   const QList<Vexo::ScriptStep>& now = scripts->steps();
                   return countOf(now, KeyDown) == 0 && countOf(now, KeyUp) == keyUps + keyDowns
                       ? nullptr
                       : "key downs left or key ups missing";
               })
        && report("batch replace, untouched pattern (no match)", runs, stepCount, reset,
                  [&] { return scripts->replaceMatching(Vexo::ScriptStep::endStep(), keyUp); },
                  [&]() -> const char* { return sameSteps(scripts->steps(), steps) ? nullptr : "the script changed"; })
        && report("batch remove, any key down", runs, stepCount, reset,
                  [&] { return scripts->removeMatching(anyKeyDown); },
                  [&]() -> const char* {
                      const QList<Vexo::ScriptStep>& now = scripts->steps();
                      return countOf(now, KeyDown) == 0 && countOf(now, 0) == keyDowns ? nullptr
                                                                                         : "key downs left";
                  });

    Vexo::J6Helper::instance()->close();
    return ok ? 0 : 1;
}
