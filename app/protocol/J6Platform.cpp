/*
 * Provides the real pause and local time, each of which can be replaced by a hook held in a
 * function-local static. While a hook is set, calls go to it; setting an empty function brings
 * back the thread sleep or the Qt clock.
 */
#include "protocol/J6Platform.h"

#include <QDateTime>

#include <chrono>
#include <thread>

namespace {

J6Platform::PauseFunction &pauseFunction()
{
    static J6Platform::PauseFunction f;
    return f;
}

J6Platform::ClockFunction &clockFunction()
{
    static J6Platform::ClockFunction f;
    return f;
}

} // namespace

namespace J6Platform {

void pause(int milliseconds)
{
    if (pauseFunction()) {
        pauseFunction()(milliseconds);
        return;
    }
    // Zero or negative pauses return at once.
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LocalTime localTime()
{
    if (clockFunction())
        return clockFunction()();
    const QDateTime now = QDateTime::currentDateTime();
    LocalTime t;
    t.day = now.date().day();
    t.hour = now.time().hour();
    t.minute = now.time().minute();
    t.second = now.time().second();
    return t;
}

void setPause(PauseFunction function)
{
    pauseFunction() = std::move(function);
}

void setClock(ClockFunction function)
{
    clockFunction() = std::move(function);
}

} // namespace J6Platform
