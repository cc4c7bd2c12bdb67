// The recorder's input path under a long, fast recording: 100,000 events
// as a 100 s recording at 1 kHz gives them (pointer moves with key taps and
// clicks among them) go through the capture's hook procedures into a shown
// recorder with keys, buttons and moves all recorded. Prints the time per
// event, the memory each record costs, what was dropped, and how long a
// pause takes to act once the hot key asks for it while input still flows.
// A recording that does not start, events not recorded in time or a pause
// that does not act end the benchmark with a non-zero status.
//
// Usage: bench_recorder [events] [pauses]   (default 100000 and 5)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "helper/Theme.h"
#include "helper/input/InputHook.h"
#include "helper/input/SystemHotkey.h"
#include "input/FakeCapture.h"
#include "view/Record.h"
#include "view/RecordView.h"

namespace {

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Event i of the stream: mostly moves, a key tap every 50 events and a left
// click every 100, each as its press and release; all of them recordable.
void feed(int i)
{
    if (i % 100 == 98)
        mouseHookProc(MouseMessage::LeftDown, i % 1600, 500);
    else if (i % 100 == 99)
        mouseHookProc(MouseMessage::LeftUp, i % 1600, 500);
    else if (i % 50 == 20)
        keyboardHookProc(0x41 + (i / 50) % 26, 0);
    else if (i % 50 == 21)
        keyboardHookProc(0x41 + (i / 50) % 26, HookKeyReleased);
    else
        mouseHookProc(MouseMessage::Move, i % 1600, i % 900);
}

std::size_t recordCount(const RecordView& view)
{
    return view.records().size();
}

// Runs the event loop until the recorder holds the expected records or the
// time is up; false on time-out.
bool waitFor(const RecordView& view, std::size_t expected, qint64 limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (recordCount(view) < expected) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyleSheet(Theme::instance()->style());
    const int events = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int pauses = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    if (events < 1 || pauses < 1) {
        std::fprintf(stderr, "usage: bench_recorder [events] [pauses], both at least 1\n");
        return 2;
    }
    // The old path slowed down with every row; give up rather than wait hours.
    const qint64 limitMs = 600000;
    const qint64 pauseLimitMs = 10000;

    QSettings().setValue(QStringLiteral("recordView/enabled/mouse"), 2);
    QSettings().setValue(QStringLiteral("recordView/enabled/track"), 2);
    auto fake = useFakeCapture();

    RecordView view;
    view.show();
    QCoreApplication::processEvents();

    // Throughput: the events arrive in bursts of 1000, as fast as the feeder
    // can go, and the recorder takes them while it keeps its window alive.
    const double memoryBefore = residentMb();
    QElapsedTimer timer;
    timer.start();
    view.onPlayTrigger();
    if (!view.isRunning()) {
        std::fprintf(stderr, "the recording did not start\n");
        return 1;
    }
    const int burst = 1000;
    bool finished = true;
    for (int start = 0; start < events && finished; start += burst) {
        const int end = qMin(events, start + burst);
        for (int i = start; i < end; ++i)
            feed(i);
        finished = waitFor(view, std::size_t(end), limitMs - timer.elapsed());
    }
    const double elapsedMs = timer.nsecsElapsed() / 1e6;
    const std::size_t recorded = recordCount(view);
    // The rows settle (layout, paint) before memory is read.
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
    const double memoryAfter = residentMb();
    if (!finished) {
        std::fprintf(stderr, "only %zu of %d events recorded after %lld s: gave up\n", recorded, events,
                     (long long)(limitMs / 1000));
        return 1;
    }

    std::printf("events fed:          %d\n", events);
    std::printf("records:             %zu\n", recorded);
    std::printf("dropped:             %lld\n", (long long)(events) - (long long)(recorded));
    std::printf("time per event:      %.2f us\n", elapsedMs * 1000.0 / double(recorded));
    std::printf("memory per record:   %.0f bytes (resident %.0f -> %.0f MB)\n",
                (memoryAfter - memoryBefore) * 1024.0 * 1024.0 / double(recorded), memoryBefore, memoryAfter);
    std::fflush(stdout);

    // Pause delay: input keeps coming at 1 kHz from another thread while
    // the hot key asks for the pause; timed from the request to the pause
    // having taken effect. Each request is followed by a resume.
    std::atomic<bool> feeding{true};
    std::atomic<int> fed{events};
    std::thread feeder([&] {
        auto next = std::chrono::steady_clock::now();
        while (feeding) {
            feed(fed++);
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
    });
    double worst = 0;
    double sum = 0;
    for (int p = 0; p < pauses; ++p) {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::atomic<qint64> asked{0};
        double delay = -1;
        QElapsedTimer clock;
        clock.start();
        std::thread requester([&] {
            asked = clock.nsecsElapsed();
            QMetaObject::invokeMethod(
                view.hotkey(),
                [&] {
                    emit view.hotkey()->activated();
                    if (!view.isRunning())
                        delay = (clock.nsecsElapsed() - asked) / 1e6;
                },
                Qt::QueuedConnection);
        });
        requester.join();
        while (delay < 0 && clock.elapsed() < pauseLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worst = qMax(worst, delay);
        sum += delay;
        view.onPlayTrigger(); // resume
        if (delay < 0 || !view.isRunning()) {
            feeding = false;
            feeder.join();
            std::fprintf(stderr, delay < 0 ? "the hot key did not pause the recording within 10 s\n"
                                           : "the recording did not resume after a pause\n");
            return 1;
        }
    }
    feeding = false;
    feeder.join();
    view.onPlayTrigger();
    view.onStopTrigger();
    std::printf("pause delay:         %.2f ms mean, %.2f ms worst of %d, with %zu records listed\n", sum / pauses,
                worst, pauses, recordCount(view));
    return 0;
}
