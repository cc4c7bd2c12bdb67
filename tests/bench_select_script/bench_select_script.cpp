// Opening the chooser of the script a recording is written into, on a local
// collection: the dialog built, shown, laid out and painted, with its time
// and the memory the process gained meanwhile. Each size runs in a process
// of its own, so the memory of one does not hide in the next; a size that
// does not open in time is stopped and reported with what it held by then.
//
//   bench_select_script [--timeout seconds] [sizes...]   (default 20 20000)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "helper/LocalScript/LocalScript.h"
#include "helper/Theme.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"
#include "support/BenchUtil.h"
#include "view/SelectScriptDialog.h"

namespace {

// The longest a dialog may take to be painted before the run counts as
// failed rather than slow.
const int PaintDeadlineMs = 60000;

// Tells when the list has been painted at least once.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

QList<LocalScript> collection(int size)
{
    QList<LocalScript> scripts;
    scripts.reserve(size);
    for (int i = 0; i < size; ++i) {
        LocalScript script(i);
        script.setName(QStringLiteral("Script %1").arg(i));
        script.setNote(QStringLiteral("recorded on day %1").arg(i % 365));
        scripts << script;
    }
    return scripts;
}

// One size, in this process.
int runOne(int argc, char** argv, int size)
{
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder for the settings\n");
        return 1;
    }
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(bench::quietLog);
    Translator::instance()->init();
    // The program's own style sheet: every row is polished through it.
    app.setStyleSheet(Theme::instance()->style());
    Utils::setAppDirPath(home.path());

    const QList<LocalScript> scripts = collection(size);
    bench::settle();
    const QString self = QString::number(QCoreApplication::applicationPid());
    const long before = bench::statusKb(self, "VmRSS");
    if (before < 0) {
        std::fprintf(stderr, "cannot read the process memory from /proc\n");
        return 1;
    }

    PaintWatch watch;
    QElapsedTimer timer;
    const double cpu = bench::cpuMs();
    timer.start();
    auto* dialog = new SelectScriptDialog;
    dialog->setScripts(scripts);
    dialog->list()->viewport()->installEventFilter(&watch);
    dialog->show();
    while (!watch.painted && timer.elapsed() < PaintDeadlineMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    bench::settle();
    const double wall = timer.nsecsElapsed() / 1e6;
    const double cpuUsed = bench::cpuMs() - cpu;
    const long after = bench::statusKb(self, "VmRSS");

    if (!watch.painted) {
        std::fprintf(stderr, "%d scripts: the list was not painted within %d s\n", size, PaintDeadlineMs / 1000);
        return 1;
    }
    if (dialog->list()->count() != size) {
        std::fprintf(stderr, "%d scripts: the list holds %d rows\n", size, dialog->list()->count());
        return 1;
    }
    const int widgets = dialog->list()->findChildren<QWidget*>().size();
    std::printf("%6d scripts: opened in %8.1f ms (cpu %8.1f ms), memory +%6.1f MB, %d widgets in the list\n", size,
                wall, cpuUsed, bench::mb(after - before), widgets);
    std::fflush(stdout);
    delete dialog;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.value(0) == QLatin1String("--one"))
        return runOne(argc, argv, args.value(1).toInt());

    QCoreApplication app(argc, argv);
    int timeout = 120;
    QList<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        const bool isTimeout = args.at(i) == QLatin1String("--timeout");
        bool ok = false;
        const int value = (isTimeout ? args.value(++i) : args.at(i)).toInt(&ok);
        if (isTimeout)
            timeout = value;
        else
            sizes << value;
        if (!ok || value < 1) {
            std::fprintf(stderr, "usage: bench_select_script [--timeout seconds] [sizes...]\n");
            return 2;
        }
    }
    if (sizes.isEmpty())
        sizes = {20, 20000};

    std::printf("Opening the script chooser on a local collection (Release figures are the ones that count)\n");
    std::fflush(stdout);
    int result = 0;
    for (int size : sizes) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), QString::number(size)});
        if (!run.waitForStarted()) {
            std::fprintf(stderr, "cannot start a run of %d scripts: %s\n", size, qPrintable(run.errorString()));
            return 1;
        }
        if (!run.waitForFinished(timeout * 1000)) {
            const QString pid = QString::number(run.processId());
            std::printf("%6d scripts: not open after %d s; %.1f MB held\n", size, timeout,
                        bench::mb(bench::statusKb(pid, "VmRSS")));
            run.kill();
            run.waitForFinished();
            result = 1;
            continue;
        }
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
            std::fprintf(stderr, "the run of %d scripts failed\n", size);
            result = 1;
        }
    }
    return result;
}
