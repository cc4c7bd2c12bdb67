#pragma once

// System-wide keyboard and mouse capture for the recorder. A capture backend
// (X11 RECORD by default) feeds the hook procedures from a thread of its own;
// they only queue the events, stamped with their order of arrival and time.
// The polls, on the GUI thread, turn them into compact records: a HID usage
// or modifier bit for the keyboard, the pointer position with kind and
// button for the mouse.

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>

struct HookKeyEvent
{
    std::uint8_t isKey = 0;    // 1 ordinary key (code is a HID usage), 0 modifier (code is its bit)
    std::uint8_t released = 0; // 0 press, 0x80 release
    std::uint16_t code = 0;
};

struct HookMouseEvent
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t kind = 0;     // 0 move, 1 button, 2 wheel
    std::uint8_t released = 0; // button: 0 press, 1 release; wheel: 1 towards the user
    std::uint8_t button = 0;   // 1 left, 2 right, 4 middle
};

// What a backend reports for the mouse.
enum class MouseMessage {
    Move,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp,
    Wheel,
    Other,
};

// The next event of either device, in the order the user made them.
struct HookInputEvent
{
    enum Source { NoInput, KeyInput, MouseInput };
    Source source = NoInput;
    HookKeyEvent key;
    HookMouseEvent mouse;
    qint64 time = 0; // hookClock() when the capture saw it
};

// Release bit of the keyboard hook's flags.
constexpr int HookKeyReleased = 0x80;
constexpr int HookHeldKeys = 16;

bool installKeyboardHook(unsigned long threadId);
bool removeKeyboardHook();
bool installMouseHook();
bool removeMouseHook();
// 1 with an event, 0 for none, -1 when nothing is queued and no hook is installed.
int pollHookKey(HookKeyEvent* event);
// 0 with an event, -1 for none.
int pollHookMouse(HookMouseEvent* event);
// Whatever is queued, keyboard and mouse merged by arrival; also after the
// hooks were removed, so a pause keeps what came before it. False for none.
bool pollHookInput(HookInputEvent* event);
// Events queued and not yet polled.
int pendingHookEvents();
// Monotonic milliseconds, the clock of the events' times.
qint64 hookClock();
// 1 with the event filled in, 0 when the code is neither a key nor a modifier.
int vkToHid(int vk, int flags, HookKeyEvent* event);

// Called by a capture backend, from any thread.
void keyboardHookProc(int vk, int flags);
void mouseHookProc(MouseMessage message, int x, int y, int wheelDelta = 0);

// Where the events come from. start() is called when the first hook is
// installed, stop() when the last is removed; both on the GUI thread.
class CaptureBackend
{
public:
    virtual ~CaptureBackend();
    virtual bool start() = 0;
    virtual void stop() = 0;
};

// Replaces the backend (tests); null goes back to the X11 backend.
void setCaptureBackend(std::unique_ptr<CaptureBackend> backend);
std::unique_ptr<CaptureBackend> makeX11CaptureBackend();

// Shows the error when the keyboard capture cannot start (text, caption).
using HookErrorBox = std::function<void(const QString&, const QString&)>;
// Null restores the message box.
void setHookErrorBox(HookErrorBox box);

// Pressed keys whose release is still due, for tests.
int heldKeyCount();
