// A large local script collection: reading the file, listing it on the
// collection page until shown, laid out and painted, then a search and a
// move to the last scripts, each with its time and the memory the process
// holds. Each size runs in a process of its own, so the memory figures of
// one do not carry into the next; a size that does not finish in time is
// stopped and reported with the memory it held by then. A step that does
// not do its work (nothing listed, a search that finds nothing or
// everything, the last scripts not reached) or a size not done in time ends
// the benchmark with a non-zero status.
//
//   bench_local_scripts [--timeout seconds] [sizes...]   (default 2000 20000)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

#include "component/Paginator.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/Theme.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"
#include "support/BenchUtil.h"
#include "support/FileDialogs.h"
#include "view/LocalScriptView.h"

namespace {

// Steps per script: the size of a script recorded from a few seconds of
// typing, which gives about 37 MB for 20,000 scripts.
const int StepsPerScript = 48;

// CPU seconds a process has used (user and system).
double cpuSeconds(const QString& pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // The fields after the command name, which may hold blanks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

QByteArray collectionText(int scripts)
{
    QByteArray text;
    text.reserve(scripts * 1900);
    text += "{\"scripts\":[";
    for (int s = 0; s < scripts; ++s) {
        text += s ? ",{\"data\":[" : "{\"data\":[";
        for (int i = 0; i < StepsPerScript; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QByteArray key = QByteArray::number(4 + (s + i) % 26);
            if (i)
                text += ',';
            switch (i % 4) {
            case 0: text += "{\"code\":17,\"number\":" + n + ",\"values\":[" + key + "]}"; break;
            case 1: text += "{\"code\":6,\"number\":" + n + ",\"values\":[35]}"; break;
            case 2: text += "{\"code\":25,\"number\":" + n + ",\"values\":[" + key + "]}"; break;
            default: text += "{\"code\":37,\"number\":" + n + ",\"values\":[" + QByteArray::number(s % 1000) + ",300]}"; break;
            }
        }
        text += "],\"note\":\"recorded on day " + QByteArray::number(s % 365) + "\",\"title\":\"Script "
            + QByteArray::number(s) + "\"}";
    }
    text += "],\"title\":\"Large collection\"}";
    return text;
}

struct Timed {
    double wall = 0;
    double cpu = 0;
};

template <typename F>
Timed timed(F&& action)
{
    QElapsedTimer timer;
    const double cpu = bench::cpuMs();
    timer.start();
    action();
    bench::settle();
    return {timer.nsecsElapsed() / 1e6, bench::cpuMs() - cpu};
}

int rowsBuilt(const LocalScriptManage* page)
{
    return page->list()->findChildren<LocalScriptWidget*>().size();
}

QString lastTitle(const LocalScriptManage* page)
{
    const LocalScriptWidget* row = page->row(page->list()->count() - 1);
    return row ? row->title() : QString();
}

int failed(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

// One size, in this process: the collection file is at path.
int runOne(int argc, char** argv, const QString& path, int scripts)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(bench::quietLog);
    Translator::instance()->init();
    // The program's own style sheet: every row is polished through it.
    app.setStyleSheet(Theme::instance()->style());
    Utils::setAppDirPath(home.path());
    const QString self = QString::number(QCoreApplication::applicationPid());
    const long base = bench::statusKb(self, "VmRSS");

    LocalScriptManager* collection = LocalScriptManager::instance();
    FileDialogs dialogs;
    dialogs.open = path;
    bool opened = false;
    const Timed read = timed([&] { opened = collection->openFile(); });
    if (!opened || collection->scripts().size() != scripts) {
        std::fprintf(stderr, "reading the collection failed\n");
        return 1;
    }
    const long afterRead = bench::statusKb(self, "VmRSS");

    LocalScriptView* view = nullptr;
    const Timed list = timed([&] {
        view = new LocalScriptView;
        view->resize(900, 620);
        view->show();
    });
    const std::unique_ptr<LocalScriptView> owner(view);
    LocalScriptManage* page = view->managePage();
    const int rows = rowsBuilt(page);
    const int listed = page->list()->count();
    const long afterList = bench::statusKb(self, "VmRSS");
    if (rows == 0 || listed == 0 || !page->row(0) || page->row(0)->title() != QLatin1String("Script 0"))
        return failed("listing: the first scripts are not shown");

    // About a tenth of the scripts match.
    const Timed search = timed([&] {
        page->searchEdit()->setText(QStringLiteral("7"));
        QTest::keyClick(page->searchEdit(), Qt::Key_Return);
    });
    auto* pages = page->findChild<Paginator*>();
    const int found = pages ? pages->total() : page->list()->count();
    if (found == 0 || found >= scripts || !page->row(0) || !page->row(0)->title().contains(QLatin1Char('7')))
        return failed("search: not the scripts with a 7 in their title");
    const Timed all = timed([&] {
        page->searchEdit()->clear();
        QTest::keyClick(page->searchEdit(), Qt::Key_Return);
    });
    if ((pages ? pages->total() : page->list()->count()) != scripts)
        return failed("search: clearing it does not list every script again");
    // To the last scripts, the way this page offers.
    const Timed last = timed([&] {
        if (pages)
            pages->setPage(pages->total(), pages->pageCount());
        else
            page->list()->verticalScrollBar()->setValue(page->list()->verticalScrollBar()->maximum());
    });
    if (lastTitle(page) != QStringLiteral("Script %1").arg(scripts - 1))
        return failed("the last script is not shown");
    const long peak = bench::statusKb(self, "VmHWM");

    std::printf("%d scripts (%.1f MB file), Release figures are the ones that count\n", scripts,
                QFileInfo(path).size() / 1048576.0);
    std::printf("  read the file:        %8.1f ms (cpu %8.1f ms), memory +%.1f MB\n", read.wall, read.cpu, bench::mb(afterRead - base));
    std::printf("  list it, shown:       %8.1f ms (cpu %8.1f ms), memory +%.1f MB, %d row widgets, %d list items\n",
                list.wall, list.cpu, bench::mb(afterList - afterRead), rows, listed);
    std::printf("  read and list:        %8.1f ms\n", read.wall + list.wall);
    std::printf("  search \"7\" (%5d):    %8.1f ms; all again %8.1f ms; to the last scripts %8.1f ms\n", found,
                search.wall, all.wall, last.wall);
    std::printf("  process memory:       %8.1f MB now, %.1f MB peak (%.1f MB before reading)\n",
                bench::mb(bench::statusKb(self, "VmRSS")), bench::mb(peak), bench::mb(base));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.value(0) == QLatin1String("--one"))
        return runOne(argc, argv, args.value(1), args.value(2).toInt());

    QCoreApplication app(argc, argv);
    int timeout = 120;
    QList<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--timeout"))
            timeout = args.value(++i).toInt();
        else
            sizes << args.at(i).toInt();
    }
    if (sizes.isEmpty())
        sizes = { 2000, 20000 };

    QTemporaryDir dir;
    int result = 0;
    for (int scripts : sizes) {
        const QString path = dir.filePath(QStringLiteral("collection-%1.json").arg(scripts));
        if (scripts < 1) {
            std::fprintf(stderr, "usage: bench_local_scripts [--timeout seconds] [sizes (at least 1)...]\n");
            return 2;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(collectionText(scripts)) < 0) {
            std::fprintf(stderr, "writing %s failed\n", qPrintable(path));
            return 1;
        }
        file.close();

        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer clock;
        clock.start();
        run.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--one"), path, QString::number(scripts) });
        if (!run.waitForFinished(timeout * 1000)) {
            const QString pid = QString::number(run.processId());
            std::fprintf(stderr, "%d scripts (%.1f MB file): not listed after %d s (cpu %.1f s); %.1f MB held, %.1f MB peak\n",
                        scripts, QFileInfo(path).size() / 1048576.0, timeout, cpuSeconds(pid),
                        bench::mb(bench::statusKb(pid, "VmRSS")), bench::mb(bench::statusKb(pid, "VmHWM")));
            run.kill();
            run.waitForFinished();
            result = 1;
            continue;
        }
        std::fflush(stdout);
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
            std::fprintf(stderr, "%d scripts: the run failed\n", scripts);
            result = 1;
        }
    }
    return result;
}
