// The script page over the largest script a device holds (6144 steps):
// median times of a page switch at page size 100, a one-step edit made in
// the step editor and a batch replace confirmed in the search dialog. Each
// is timed until the page has settled as the user sees it: old rows
// deleted, new rows shown, laid out and painted.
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
#include "support/SimPlatform.h"
#include "view/ScriptStepEditDialog.h"
#include "view/ScriptView.h"
#include "view/SearchStepDialog.h"

namespace {

const int Steps = 6144;
const int Runs = 41;
const int DelayCode = 6;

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

// Runs what the event loop would run after the user's action: deferred
// deletions, showing and polishing the new rows, the list's delayed layout
// and the repaint, each of which may post the next.
void settle()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Wall-clock and thread CPU medians: the first is what the user waits for,
// the second stays comparable on a loaded machine.
struct Median {
    double wall = 0;
    double cpu = 0;
};

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// run(i, start) calls start() where the user's wait begins.
Median medianMs(const std::function<void(int, const std::function<void()>&)>& run)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        double cpuStart = 0;
        run(i, [&] {
            timer.start();
            cpuStart = cpuMs();
        });
        settle();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(cpuMs() - cpuStart);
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

} // namespace

int main(int argc, char** argv)
{
    // Keep the user's settings out of it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The program's own style sheet: every row is polished through it.
    app.setStyleSheet(Theme::instance()->style());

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

    // Seven kinds of step with zero to four parameters: a cycle that does
    // not divide the page size, so a row rarely shows the same kind of step
    // on the next page.
    QList<Vexo::ScriptStep> steps;
    for (int i = 0; i < Steps; ++i) {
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
    const int delays = int(std::count_if(steps.cbegin(), steps.cend(),
                                         [](const Vexo::ScriptStep& s) { return s.code() == DelayCode; }));
    scripts->setSteps(steps);

    ScriptView view;
    view.resize(900, 700);
    view.show();
    PaintCounter painted;
    view.stepList()->viewport()->installEventFilter(&painted);
    QComboBox* sizes = view.paginator()->findChild<QComboBox*>();
    sizes->setCurrentIndex(sizes->findData(QStringLiteral("100")));
    settle();
    const int pages = Steps / 100;

    painted.paints = 0;
    const Median pageSwitch = medianMs([&](int i, const std::function<void()>& start) {
        start();
        view.paginator()->setPage(Steps, 1 + (i * 7) % pages);
    });
    const int rows = view.stepList()->count();
    const int switchPaints = painted.paints;

    // A delay step on page 31, changed in the editor as the user types.
    const int edited = 3046;
    view.paginator()->setPage(Steps, 31);
    settle();
    emit view.row(edited)->clicked();
    settle();
    QSpinBox* delay = numberOf(view.stepEditor()->form(), 0);
    if (!delay)
        return 1;
    const Median edit = medianMs([&](int i, const std::function<void()>& start) {
        start();
        delay->setValue(100 + i);
    });
    if (scripts->steps().at(edited).values().value(0) != 100 + Runs - 1)
        return 1;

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
        return 1;
    settle();
    const Median replace = medianMs([&](int i, const std::function<void()>& start) {
        replaced->setValue(200 + i);
        QTimer::singleShot(0, [&start] {
            if (auto* box = qobject_cast<IMessageBox*>(QApplication::activeModalWidget())) {
                start();
                box->accept();
            }
        });
        search->replacePage()->confirmButton()->click();
    });
    const int replacedSteps = int(std::count_if(scripts->steps().cbegin(), scripts->steps().cend(), [](const Vexo::ScriptStep& s) {
        return s.code() == DelayCode && s.values().value(0) == 200 + Runs - 1;
    }));

    std::printf("script page, %d steps, until settled (old rows deleted, new ones shown, laid out, painted)\n", Steps);
    std::printf("  page switch, page size 100:   median %7.2f ms (cpu %7.2f ms; %d rows shown, %d paints in %d runs)\n",
                pageSwitch.wall, pageSwitch.cpu, rows, switchPaints, Runs);
    std::printf("  one-step edit in the editor:  median %7.2f ms (cpu %7.2f ms)\n", edit.wall, edit.cpu);
    std::printf("  batch replace over all steps: median %7.2f ms (cpu %7.2f ms; %d steps replaced each run)\n",
                replace.wall, replace.cpu, replacedSteps);
    return rows == 100 && replacedSteps == delays ? 0 : 1;
}
