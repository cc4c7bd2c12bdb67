#pragma once

// What the benchmarks measure with and how they keep quiet: the process's
// memory and CPU time, and the event loop run until a page has settled.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QString>

#include <cstdio>
#include <ctime>

namespace bench {

// Debug and info lines would drown the figures; warnings still show.
inline void quietLog(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Kilobytes of a /proc status field ("VmRSS", "VmHWM") of a process; -1
// when it cannot be read.
inline long statusKb(const QString& pid, const char* field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

inline double mb(long kb)
{
    return kb / 1024.0;
}

// CPU milliseconds of the clock given: the process's, or the GUI thread's
// alone.
inline double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs what the event loop would run after the user's action: deferred
// deletions, showing and polishing the new rows, the list's delayed layout
// and the repaint, each of which may post the next.
inline void settle()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The longest start of `steps` for which `fits` holds, found by halving:
// the most steps of a kind a script slot takes.
template <typename List, typename Fits>
int longestFitting(const List& steps, Fits fits)
{
    int low = 0;
    int high = steps.size();
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (fits(steps.mid(0, mid)))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace bench
