#pragma once

#include <functional>

// The two things the protocol takes from the machine besides the HID link:
// a short pause between script chunks and the local time sent in the hello.
// Both can be replaced so tests run fast and give the same bytes every time.
namespace J6Platform {

struct LocalTime {
    int day = 1;    // day of the month, 1 .. 31
    int hour = 0;   // 0 .. 23
    int minute = 0;
    int second = 0;
};

using PauseFunction = std::function<void(int milliseconds)>;
using ClockFunction = std::function<LocalTime()>;

void pause(int milliseconds);
LocalTime localTime();

// An empty function restores the real one.
void setPause(PauseFunction function);
void setClock(ClockFunction function);

} // namespace J6Platform
