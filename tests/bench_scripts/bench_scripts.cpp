// The script page over the longest script of its kinds a device's slot
// holds: median times of a page switch at page size 100, a one-step edit
// made in the step editor and a batch replace confirmed in the search
// dialog. Each is timed until the page has settled as the user sees it: old
// rows deleted, new rows shown, laid out and painted. Every run is checked;
// a script the slot cannot hold, or a switch or edit that did not happen,
// ends the benchmark with a non-zero status and no figures.
//
//   bench_scripts [steps] [runs]   (default: as many steps as the slot holds, 41 runs;
//                                   at least 200 steps, at most 50 runs)
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "component/Button.h"
#include "component/FormModule/FormControl.h"
#include "component/FormModule/FormGroup.h"
#include "component/FormModule/FormNumber.h"
#include "component/IMessageBox.h"
#include "component/Paginator.h"
#include "helper/Theme.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "simdevice/SimDevice.h"
#include "support/BenchUtil.h"
#include "support/SimPlatform.h"
#include "view/ScriptStepEditDialog.h"
#include "view/ScriptView.h"
#include "view/SearchStepDialog.h"

namespace {

int runCount = 41;
const int DelayCode = 6;
const int PageSize = 100;

// Paint events of the step list, to show that painting was timed.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Wall-clock and thread CPU medians: the first is what the user waits for,
// the second stays comparable on a loaded machine.
struct Median {
    double wall = 0;
    double cpu = 0;
};

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// run(i, start) calls start() where the user's wait begins; done(i), called
// once the page has settled and the clock stopped, tells whether the run
// did what it was to do. ok turns false when a run did not.
Median medianMs(const std::function<void(int, const std::function<void()>&)>& run,
                const std::function<bool(int)>& done, bool& ok)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    ok = true;
    for (int i = 0; i < runCount && ok; ++i) {
        QElapsedTimer timer;
        double cpuStart = 0;
        run(i, [&] {
            timer.start();
            cpuStart = bench::cpuMs(CLOCK_THREAD_CPUTIME_ID);
        });
        bench::settle();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(bench::cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
        ok = done(i);
    }
    return {median(wall), median(cpu)};
}

QSpinBox* numberOf(FormGroup* form, int slot)
{
    for (FormControl* row : form->rows()) {
        if (row->value().index() == slot) {
            if (auto* number = qobject_cast<FormNumber*>(row->editor()))
                return number->spinBox();
        }
    }
    return nullptr;
}

FormControl* rowOf(FormGroup* form, int slot)
{
    for (FormControl* row : form->rows()) {
        if (row->value().index() == slot)
            return row;
    }
    return nullptr;
}

void pickMode(FormGroup* form, int mode)
{
    form->modeCombo()->setCurrentIndex(form->modeCombo()->findData(mode));
}

// Seven kinds of step with zero to four parameters: a cycle that does not
// divide the page size, so a row rarely shows the same kind of step on the
// next page.
QList<Vexo::ScriptStep> mixedSteps(int count)
{
    QList<Vexo::ScriptStep> steps;
    for (int i = 0; i < count; ++i) {
        switch (i % 7) {
        case 0: steps << Vexo::ScriptStep(i, 17, {4 + i % 26}); break;
        case 1: steps << Vexo::ScriptStep(i, DelayCode, {35}); break;
        case 2: steps << Vexo::ScriptStep(i, 25, {4 + i % 26}); break;
        case 3: steps << Vexo::ScriptStep(i, 225, {i % 256, 20, 30, 0, 0}); break;
        case 4: steps << Vexo::ScriptStep(i, 37, {i % 1000, 300}); break;
        case 5: steps << Vexo::ScriptStep(i, 255, {0, 0, 0, 0}); break;
        default: steps << Vexo::ScriptStep(i, 83, {1, 2, 3, 4}); break;
        }
    }
    return steps;
}

int failed(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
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
    const int asked = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    runCount = argc > 2 ? QByteArray(argv[2]).toInt() : runCount;
    // Edited values stay within a delay's byte.
    if ((asked != 0 && (asked < 2 * PageSize || asked > Vexo::ScriptStep::MaxNumber + 1)) || runCount < 1 || runCount > 50) {
        std::fprintf(stderr, "usage: bench_scripts [steps (%d..%d)] [runs (1..50)]\n", 2 * PageSize,
                     Vexo::ScriptStep::MaxNumber + 1);
        return 2;
    }

    // The program's own style sheet: every row is polished through it.
    app.setStyleSheet(Theme::instance()->style());

    sim::reset();
    hookPlatformToSim();
    sim::addFullDevice(sim::largeScriptProfile());
    DeviceManager* devices = DeviceManager::instance();
    if (!devices->search(0) || devices->devices().isEmpty())
        return failed("no simulated device");
    devices->select(devices->devices().first());
    if (!devices->device()->connect())
        return failed("no connection");
    DocHelper::instance()->init(devices->device()->meta().pid());
    ScriptManager* scripts = VexoDevice::instance()->scriptManager();
    if (!scripts->init())
        return failed("no scripts");

    const int Steps = asked ? asked : bench::longestFitting(mixedSteps(Vexo::ScriptStep::MaxNumber + 1), [&](const QList<Vexo::ScriptStep>& s) { return scripts->fits(s); });
    if (Steps < 2 * PageSize) {
        std::fprintf(stderr, "a slot of the device holds only %d steps, fewer than two pages\n", Steps);
        return 1;
    }
    const QList<Vexo::ScriptStep> steps = mixedSteps(Steps);
    const int delays = int(std::count_if(steps.cbegin(), steps.cend(),
                                         [](const Vexo::ScriptStep& s) { return s.code() == DelayCode; }));
    if (!scripts->setSteps(steps)) {
        std::fprintf(stderr, "%d steps need %d bytes, a slot of the device holds %d: refused\n", Steps,
                     scripts->imageBytes(steps), scripts->capacity());
        return 1;
    }

    ScriptView view;
    view.resize(900, 700);
    view.show();
    PaintCounter painted;
    view.stepList()->viewport()->installEventFilter(&painted);
    QComboBox* sizes = view.paginator()->findChild<QComboBox*>();
    sizes->setCurrentIndex(sizes->findData(QString::number(PageSize)));
    bench::settle();
    const int pages = Steps / PageSize;

    painted.paints = 0;
    bool ok = true;
    const auto pageOf = [pages](int i) { return 1 + (i * 7) % pages; };
    const Median pageSwitch = medianMs(
        [&](int i, const std::function<void()>& start) {
            start();
            view.paginator()->setPage(Steps, pageOf(i));
        },
        [&](int i) {
            const int page = pageOf(i);
            return view.stepList()->count() == PageSize && view.row((page - 1) * PageSize)
                && view.row(page * PageSize - 1);
        },
        ok);
    const int switchPaints = painted.paints;
    if (!ok)
        return failed("page switch: the page did not show its 100 steps");

    // A delay step on the middle page, changed in the editor as the user types.
    const int middle = pages / 2 + 1;
    const int first = (middle - 1) * PageSize;
    const int edited = first + (1 - first % 7 + 7) % 7;
    view.paginator()->setPage(Steps, middle);
    bench::settle();
    if (!view.row(edited))
        return failed("the step to edit is not shown");
    emit view.row(edited)->clicked();
    bench::settle();
    QSpinBox* delay = numberOf(view.stepEditor()->form(), 0);
    if (!delay)
        return failed("the step editor shows no delay");
    const Median edit = medianMs(
        [&](int i, const std::function<void()>& start) {
            start();
            delay->setValue(100 + i);
        },
        [&](int i) { return scripts->steps().at(edited).values().value(0) == 100 + i; }, ok);
    if (!ok)
        return failed("one-step edit: the step did not take the new delay");

    // Every delay step (a seventh of the script) takes a new delay; the
    // clock starts when the confirmation box is answered.
    SearchStepDialog* search = view.searchDialog();
    search->show();
    pickMode(search->searchPage()->form(), DelayCode);
    if (FormControl* any = rowOf(search->searchPage()->form(), 0))
        any->checkBox()->setChecked(false);
    search->searchPage()->replaceButton()->click();
    pickMode(search->replacePage()->form(), DelayCode);
    QSpinBox* replaced = numberOf(search->replacePage()->form(), 0);
    if (!replaced)
        return failed("the replace form shows no delay");
    bench::settle();
    bool confirmed = false;
    const Median replace = medianMs(
        [&](int i, const std::function<void()>& start) {
            replaced->setValue(200 + i);
            confirmed = false;
            QTimer::singleShot(0, [&start, &confirmed] {
                if (auto* box = qobject_cast<IMessageBox*>(QApplication::activeModalWidget())) {
                    confirmed = true;
                    start();
                    box->accept();
                }
            });
            search->replacePage()->confirmButton()->click();
        },
        [&](int i) {
            if (!confirmed)
                return false;
            const auto& now = scripts->steps();
            return std::count_if(now.cbegin(), now.cend(), [i](const Vexo::ScriptStep& s) {
                       return s.code() == DelayCode && s.values().value(0) == 200 + i;
                   }) == delays;
        },
        ok);
    if (!confirmed)
        return failed("batch replace: no confirmation was asked");
    if (!ok)
        return failed("batch replace: not every delay step took the new delay");

    std::printf("script page, %d steps (%d bytes of a %d-byte slot), until settled (old rows deleted, new ones shown, laid out, painted)\n",
                Steps, scripts->imageBytes(scripts->steps()), scripts->capacity());
    std::printf("  page switch, page size %d:   median %7.2f ms (cpu %7.2f ms; %d paints in %d runs)\n",
                PageSize, pageSwitch.wall, pageSwitch.cpu, switchPaints, runCount);
    std::printf("  one-step edit in the editor:  median %7.2f ms (cpu %7.2f ms)\n", edit.wall, edit.cpu);
    std::printf("  batch replace over all steps: median %7.2f ms (cpu %7.2f ms; %d steps replaced each run)\n",
                replace.wall, replace.cpu, delays);
    return 0;
}
