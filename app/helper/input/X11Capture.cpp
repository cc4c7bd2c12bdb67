// Capture of the whole X session through the RECORD extension: no root, no
// grab, other clients see their input as before. Events arrive on a second
// connection, read on a thread of its own that only hands them to the hooks.

#include "helper/input/InputHook.h"

#include <QDebug>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Virtual-key codes by XKB key name: the physical key, whatever the layout.
struct KeyName
{
    const char* name;
    int vk;
};

const KeyName keyNames[] = {
    {"AC01", 'A'}, {"AB05", 'B'}, {"AB03", 'C'}, {"AC03", 'D'}, {"AD03", 'E'}, {"AC04", 'F'},
    {"AC05", 'G'}, {"AC06", 'H'}, {"AD08", 'I'}, {"AC07", 'J'}, {"AC08", 'K'}, {"AC09", 'L'},
    {"AB07", 'M'}, {"AB06", 'N'}, {"AD09", 'O'}, {"AD10", 'P'}, {"AD01", 'Q'}, {"AD04", 'R'},
    {"AC02", 'S'}, {"AD05", 'T'}, {"AD07", 'U'}, {"AB04", 'V'}, {"AD02", 'W'}, {"AB02", 'X'},
    {"AD06", 'Y'}, {"AB01", 'Z'},
    {"AE01", '1'}, {"AE02", '2'}, {"AE03", '3'}, {"AE04", '4'}, {"AE05", '5'}, {"AE06", '6'},
    {"AE07", '7'}, {"AE08", '8'}, {"AE09", '9'}, {"AE10", '0'},
    {"RTRN", 0x0D}, {"ESC", 0x1B}, {"BKSP", 0x08}, {"TAB", 0x09}, {"SPCE", 0x20},
    {"AE11", 0xBD}, {"AE12", 0xBB}, {"AD11", 0xDB}, {"AD12", 0xDD}, {"BKSL", 0xDC},
    {"AC10", 0xBA}, {"AC11", 0xDE}, {"TLDE", 0xC0}, {"AB08", 0xBC}, {"AB09", 0xBE},
    {"AB10", 0xBF}, {"CAPS", 0x14}, {"LSGT", 0xE2},
    {"FK01", 0x70}, {"FK02", 0x71}, {"FK03", 0x72}, {"FK04", 0x73}, {"FK05", 0x74},
    {"FK06", 0x75}, {"FK07", 0x76}, {"FK08", 0x77}, {"FK09", 0x78}, {"FK10", 0x79},
    {"FK11", 0x7A}, {"FK12", 0x7B},
    {"PRSC", 0x2C}, {"SCLK", 0x91}, {"PAUS", 0x13}, {"INS", 0x2D}, {"HOME", 0x24},
    {"PGUP", 0x21}, {"DELE", 0x2E}, {"END", 0x23}, {"PGDN", 0x22}, {"RGHT", 0x27},
    {"LEFT", 0x25}, {"DOWN", 0x28}, {"UP", 0x26},
    {"NMLK", 0x90}, {"KPDV", 0x6F}, {"KPMU", 0x6A}, {"KPSU", 0x6D}, {"KPAD", 0x6B},
    {"KPEN", 0x0D}, {"KP1", 0x61}, {"KP2", 0x62}, {"KP3", 0x63}, {"KP4", 0x64},
    {"KP5", 0x65}, {"KP6", 0x66}, {"KP7", 0x67}, {"KP8", 0x68}, {"KP9", 0x69},
    {"KP0", 0x60}, {"KPDL", 0x6E}, {"COMP", 0x5D}, {"MENU", 0x5D},
    {"LCTL", 0xA2}, {"LFSH", 0xA0}, {"LALT", 0xA4}, {"LWIN", 0x5B},
    {"RCTL", 0xA3}, {"RTSH", 0xA1}, {"RALT", 0xA5}, {"RWIN", 0x5C},
};

int vkOfName(const char (&raw)[XkbKeyNameLength])
{
    char name[XkbKeyNameLength + 1] = {};
    std::memcpy(name, raw, XkbKeyNameLength);
    for (const KeyName& k : keyNames) {
        if (std::strcmp(k.name, name) == 0)
            return k.vk;
    }
    return 0;
}

// Xlib's own handler ends the process on any error; a failed request of
// the capture must only end the capture.
int logXError(Display*, XErrorEvent* error)
{
    qWarning() << "Input capture: X error" << int(error->error_code) << "on request" << int(error->request_code);
    return 0;
}

class X11Capture : public CaptureBackend
{
public:
    ~X11Capture() override { stop(); }

    bool start() override
    {
        m_control = XOpenDisplay(nullptr);
        XSetErrorHandler(logXError);
        if (!m_control) {
            qWarning() << "Input capture: no X display to record from.";
            return false;
        }
        int major = 0;
        int minor = 0;
        if (!XRecordQueryVersion(m_control, &major, &minor)) {
            qWarning() << "Input capture: the X server has no RECORD extension.";
            closeDisplays();
            return false;
        }
        readKeyNames();
        m_data = XOpenDisplay(DisplayString(m_control));
        XRecordRange* range = XRecordAllocRange();
        if (!m_data || !range) {
            qWarning() << "Input capture: cannot open the recording connection.";
            XFree(range);
            closeDisplays();
            return false;
        }
        range->device_events.first = KeyPress;
        range->device_events.last = MotionNotify;
        XRecordClientSpec clients = XRecordAllClients;
        m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(m_control, False);
        if (!m_context) {
            qWarning() << "Input capture: the X server refused to record.";
            closeDisplays();
            return false;
        }
        m_started = false;
        m_finished = false;
        m_thread = std::thread([this] {
            run();
            m_finished = true;
        });
        // Input injected right after start is captured only once the
        // server has begun recording.
        for (int waited = 0; !m_started && waited < 2000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!m_started)
            qWarning() << "Input capture: the X server has not begun recording yet.";
        return true;
    }

    void stop() override
    {
        if (m_thread.joinable()) {
            // A disable that reaches the server before the enable would
            // leave the thread blocked for good.
            for (int waited = 0; !m_started && !m_finished && waited < 2000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Ends the recording call the thread is blocked in.
            XRecordDisableContext(m_control, m_context);
            XFlush(m_control);
            m_thread.join();
        }
        freeContext();
        closeDisplays();
    }

private:
    void readKeyNames()
    {
        m_vk.fill(0);
        XkbDescPtr xkb = XkbGetMap(m_control, 0, XkbUseCoreKbd);
        if (!xkb || XkbGetNames(m_control, XkbKeyNamesMask, xkb) != Success || !xkb->names || !xkb->names->keys) {
            qWarning() << "Input capture: the X server names no keys; keys are not recorded.";
        } else {
            for (int kc = xkb->min_key_code; kc <= xkb->max_key_code && kc < 256; ++kc)
                m_vk[static_cast<std::size_t>(kc)] = vkOfName(xkb->names->keys[kc].name);
        }
        if (xkb)
            XkbFreeKeyboard(xkb, 0, True);
    }

    void freeContext()
    {
        if (m_context && m_control) {
            XRecordDisableContext(m_control, m_context);
            XRecordFreeContext(m_control, m_context);
            XSync(m_control, False);
        }
        m_context = 0;
    }

    void closeDisplays()
    {
        if (m_data)
            XCloseDisplay(m_data);
        if (m_control)
            XCloseDisplay(m_control);
        m_data = nullptr;
        m_control = nullptr;
    }

    void run()
    {
        if (!XRecordEnableContext(m_data, m_context, &X11Capture::intercept, reinterpret_cast<XPointer>(this)))
            qWarning() << "Input capture: the X server refused to record.";
    }

    static void intercept(XPointer closure, XRecordInterceptData* data)
    {
        auto* self = reinterpret_cast<X11Capture*>(closure);
        if (data->category == XRecordStartOfData)
            self->m_started = true;
        if (data->category == XRecordFromServer && data->data_len * 4 >= 32)
            self->handle(data->data);

        XRecordFreeData(data);
    }

    // The wire event: type, detail, sequence, time, root, event, child,
    // root x (offset 20), root y (22).
    void handle(const unsigned char* raw)
    {
        const int type = raw[0] & 0x7F;
        const int detail = raw[1];
        std::int16_t x;
        std::int16_t y;
        std::memcpy(&x, raw + 20, 2);
        std::memcpy(&y, raw + 22, 2);

        switch (type) {
        case KeyPress:
            if (const int vk = m_vk[static_cast<std::size_t>(detail)])
                keyboardHookProc(vk, 0);
            break;
        case KeyRelease:
            // RECORD sees the server's own repeats of a held key as presses
            // alone; the held-key set drops them.
            if (const int vk = m_vk[static_cast<std::size_t>(detail)])
                keyboardHookProc(vk, HookKeyReleased);
            break;
        case ButtonPress:
        case ButtonRelease:
            button(type == ButtonRelease, detail, x, y);
            break;
        case MotionNotify:
            mouseHookProc(MouseMessage::Move, x, y);
            break;
        default:
            break;
        }
    }

    static void button(bool up, int detail, int x, int y)
    {
        switch (detail) {
        case 1: mouseHookProc(up ? MouseMessage::LeftUp : MouseMessage::LeftDown, x, y); break;
        case 2: mouseHookProc(up ? MouseMessage::MiddleUp : MouseMessage::MiddleDown, x, y); break;
        case 3: mouseHookProc(up ? MouseMessage::RightUp : MouseMessage::RightDown, x, y); break;
        case 4:
        case 5:
            // One notch per press; the release X adds to it means nothing.
            if (!up)
                mouseHookProc(MouseMessage::Wheel, x, y, detail == 4 ? 120 : -120);
            break;
        case 6:
        case 7:
            if (!up)
                mouseHookProc(MouseMessage::Other, x, y);
            break;
        default:
            mouseHookProc(MouseMessage::Other, x, y);
            break;
        }
    }

    Display* m_control = nullptr;
    Display* m_data = nullptr;
    XRecordContext m_context = 0;
    std::thread m_thread;
    std::array<int, 256> m_vk{};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finished{false};
};

} // namespace

std::unique_ptr<CaptureBackend> makeX11CaptureBackend()
{
    return std::make_unique<X11Capture>();
}
