#include "helper/input/InputHook.h"

#include <QDebug>
#include <QMessageBox>

#include <array>
#include <chrono>
#include <deque>
#include <mutex>

#include "helper/Translator.h"

CaptureBackend::~CaptureBackend() = default;

namespace {

// Virtual-key code of each HID usage from 4 on; the first zero ends it.
const std::uint8_t keyTable[] = {
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, // 4..16
    0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, // 17..29
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30,                   // 30..39
    0x0D, 0x1B, 0x08, 0x09, 0x20, 0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xFF, 0xBA, 0xDE, // 40..52
    0xC0, 0xBC, 0xBE, 0xBF, 0x14,                                                 // 53..57
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B,       // 58..69
    0x2C, 0x91, 0x13, 0x2D, 0x24, 0x21, 0x2E, 0x23, 0x22, 0x27, 0x25, 0x28, 0x26, // 70..82
    0x90, 0x6F, 0x6A, 0x6D, 0x6B, 0x0D,                                           // 83..88
    0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x60, 0x6E, 0xFF, 0x5D, // 89..101
    0,
};

// Left Ctrl, Shift, Alt, Windows key, then the right ones: the HID
// modifier byte's bit order.
const std::uint8_t modifierTable[] = {0xA2, 0xA0, 0xA4, 0x5B, 0xA3, 0xA1, 0xA5, 0x5C};

// Both queues draw their numbers from one counter: the merged poll takes
// the lower, so keys and pointer keep the order they came in.
struct RawKey
{
    int vk;
    int flags;
    quint64 order;
    qint64 time;
};

struct RawMouse
{
    HookMouseEvent event;
    quint64 order;
    qint64 time;
};

// The hook procedures run on the backend's thread; everything else on the
// GUI thread. The lock covers the queues and the installed flags.
struct HookState
{
    std::mutex lock;
    bool keyboard = false;
    bool mouse = false;
    bool backendRunning = false;
    quint64 arrivals = 0;
    std::deque<RawKey> keys;
    std::deque<RawMouse> mice;
    HookMouseEvent lastMouse; // moves and wheel turns keep its button and released
    std::array<int, HookHeldKeys> held{};
    std::unique_ptr<CaptureBackend> backend;
    HookErrorBox errorBox;
};

HookState& state()
{
    static HookState s;
    return s;
}

CaptureBackend* backend()
{
    HookState& s = state();
    if (!s.backend)
        s.backend = makeX11CaptureBackend();
    return s.backend.get();
}


// Starts the backend for the first hook; a later hook shares it.
bool startBackend()
{
    HookState& s = state();
    if (s.backendRunning)
        return true;
    s.backendRunning = backend()->start();
    return s.backendRunning;
}

void stopBackendWhenUnused()
{
    HookState& s = state();
    bool unused;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        unused = !s.keyboard && !s.mouse;
    }
    if (unused && s.backendRunning) {
        s.backend->stop();
        s.backendRunning = false;
    }
}

// Applies one queued key to the held-key set: 1 when it is to be reported.
int acceptKey(const RawKey& key, HookKeyEvent* event)
{
    auto& held = state().held;
    int slot = 0;
    while (slot < HookHeldKeys && held[slot] != 0 && held[slot] != key.vk)
        ++slot;
    const bool found = slot < HookHeldKeys && held[slot] == key.vk;
    if (key.flags & HookKeyReleased) {
        if (!found || !vkToHid(key.vk, key.flags, event))
            return 0;
        for (int i = slot; i + 1 < HookHeldKeys; ++i)
            held[i] = held[i + 1];
        held[HookHeldKeys - 1] = 0;
        return 1;
    }
    if (found || slot == HookHeldKeys) // a repeat, or too many keys down
        return 0;
    if (!vkToHid(key.vk, key.flags, event))
        return 0;
    held[slot] = key.vk;
    return 1;
}

} // namespace

int vkToHid(int vk, int flags, HookKeyEvent* event)
{
    event->released = static_cast<std::uint8_t>(flags & HookKeyReleased);
    for (int i = 0; keyTable[i] != 0; ++i) {
        if (keyTable[i] == vk) {
            event->isKey = 1;
            event->code = static_cast<std::uint16_t>(i + 4);
            return 1;
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (modifierTable[i] == vk) {
            event->isKey = 0;
            event->code = static_cast<std::uint16_t>(1 << i);
            return 1;
        }
    }
    return 0;
}

bool installKeyboardHook(unsigned long threadId)
{
    Q_UNUSED(threadId) // the capture always covers the whole session
    HookState& s = state();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.keyboard)
            return true;
        s.held.fill(0);
        s.keys.clear();
        // Listening before the backend starts: what it sees first is kept.
        s.keyboard = true;
    }
    if (!startBackend()) {
        {
            std::lock_guard<std::mutex> guard(s.lock);
            s.keyboard = false;
            s.keys.clear();
        }
        const QString text = Translator::translate(QStringLiteral("安装钩子出错 !"));
        const QString caption = QStringLiteral("error");
        if (s.errorBox)
            s.errorBox(text, caption);
        else
            QMessageBox::critical(nullptr, caption, text);
        return false;
    }
    return true;
}

bool removeKeyboardHook()
{
    {
        std::lock_guard<std::mutex> guard(state().lock);
        state().keyboard = false;
    }
    stopBackendWhenUnused();
    return true;
}

bool installMouseHook()
{
    removeMouseHook();
    HookState& s = state();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.mice.clear();
        s.mouse = true;
    }
    if (!startBackend()) {
        std::lock_guard<std::mutex> guard(s.lock);
        s.mouse = false;
        s.mice.clear();
        return false;
    }
    return true;
}

bool removeMouseHook()
{
    {
        std::lock_guard<std::mutex> guard(state().lock);
        if (!state().mouse)
            return false;
        state().mouse = false;
    }
    stopBackendWhenUnused();
    return true;
}

void keyboardHookProc(int vk, int flags)
{
    HookState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Nothing is dropped: a queue grows as long as memory allows.
    if (s.keyboard)
        s.keys.push_back(RawKey{vk, flags, s.arrivals++, hookClock()});
}

void mouseHookProc(MouseMessage message, int x, int y, int wheelDelta)
{
    HookState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.mouse)
        return;
    HookMouseEvent& e = s.lastMouse;
    e.x = x;
    e.y = y;
    e.kind = 0;
    auto button = [&e](std::uint8_t which, bool up) {
        e.kind = 1;
        e.button = which;
        e.released = up ? 1 : 0;
    };
    switch (message) {
    case MouseMessage::LeftDown: button(1, false); break;
    case MouseMessage::LeftUp: button(1, true); break;
    case MouseMessage::RightDown: button(2, false); break;
    case MouseMessage::RightUp: button(2, true); break;
    case MouseMessage::MiddleDown: button(4, false); break;
    case MouseMessage::MiddleUp: button(4, true); break;
    case MouseMessage::Wheel:
        e.kind = 2;
        e.released = wheelDelta < 0 ? 1 : 0;
        break;
    case MouseMessage::Move:
    case MouseMessage::Other:
        break;
    }
    s.mice.push_back(RawMouse{e, s.arrivals++, hookClock()});
}

int pollHookKey(HookKeyEvent* event)
{
    HookState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.keys.empty())
        return s.keyboard ? 0 : -1;
    // Repeats and unknown keys are passed over, so one poll reports the next
    // event that counts.
    while (!s.keys.empty()) {
        const RawKey key = s.keys.front();
        s.keys.pop_front();
        if (acceptKey(key, event))
            return 1;
    }
    return 0;
}

int pollHookMouse(HookMouseEvent* event)
{
    HookState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.mouse || s.mice.empty())
        return -1;
    *event = s.mice.front().event;
    s.mice.pop_front();
    return 0;
}

bool pollHookInput(HookInputEvent* event)
{
    HookState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    for (;;) {
        const bool key = !s.keys.empty() && (s.mice.empty() || s.keys.front().order < s.mice.front().order);
        if (key) {
            const RawKey raw = s.keys.front();
            s.keys.pop_front();
            HookKeyEvent converted;
            if (!acceptKey(raw, &converted))
                continue; // a repeat or an unknown key
            event->source = HookInputEvent::KeyInput;
            event->key = converted;
            event->time = raw.time;
            return true;
        }
        if (s.mice.empty()) {
            event->source = HookInputEvent::NoInput;
            return false;
        }
        event->source = HookInputEvent::MouseInput;
        event->mouse = s.mice.front().event;
        event->time = s.mice.front().time;
        s.mice.pop_front();
        return true;
    }
}

int pendingHookEvents()
{
    std::lock_guard<std::mutex> guard(state().lock);
    return int(state().keys.size() + state().mice.size());
}

qint64 hookClock()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setCaptureBackend(std::unique_ptr<CaptureBackend> replacement)
{
    HookState& s = state();
    if (s.backendRunning && s.backend)
        s.backend->stop();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.keyboard = false;
        s.mouse = false;
        s.keys.clear();
        s.mice.clear();
        s.held.fill(0);
    }
    s.backendRunning = false;
    s.backend = std::move(replacement);
}

void setHookErrorBox(HookErrorBox box)
{
    state().errorBox = std::move(box);
}

int heldKeyCount()
{
    std::lock_guard<std::mutex> guard(state().lock);
    int n = 0;
    while (n < HookHeldKeys && state().held[n] != 0)
        ++n;
    return n;
}
