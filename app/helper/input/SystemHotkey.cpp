#include "helper/input/SystemHotkey.h"

#include <QDebug>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

Display* dpy(void* display)
{
    return static_cast<Display*>(display);
}

struct SpecialKey
{
    int qt;
    KeySym sym;
};

const SpecialKey specialKeys[] = {
    {Qt::Key_Escape, XK_Escape},     {Qt::Key_Tab, XK_Tab},           {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return},     {Qt::Key_Enter, XK_KP_Enter},    {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete},     {Qt::Key_Pause, XK_Pause},       {Qt::Key_Print, XK_Print},
    {Qt::Key_SysReq, XK_Sys_Req},    {Qt::Key_Home, XK_Home},         {Qt::Key_End, XK_End},
    {Qt::Key_Left, XK_Left},         {Qt::Key_Up, XK_Up},             {Qt::Key_Right, XK_Right},
    {Qt::Key_Down, XK_Down},         {Qt::Key_PageUp, XK_Prior},      {Qt::Key_PageDown, XK_Next},
    {Qt::Key_CapsLock, XK_Caps_Lock}, {Qt::Key_NumLock, XK_Num_Lock}, {Qt::Key_ScrollLock, XK_Scroll_Lock},
    {Qt::Key_Menu, XK_Menu},         {Qt::Key_Space, XK_space},
};

KeySym keySymOf(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + static_cast<KeySym>(key - Qt::Key_F1);
    for (const SpecialKey& k : specialKeys) {
        if (k.qt == key)
            return k.sym;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<KeySym>(key - Qt::Key_A + 'a');
    if (key > 0x20 && key < 0x7F)
        return static_cast<KeySym>(key);
    return NoSymbol;
}

unsigned modifiersOf(int combination)
{
    unsigned mods = 0;
    if (combination & Qt::ShiftModifier)
        mods |= ShiftMask;
    if (combination & Qt::ControlModifier)
        mods |= ControlMask;
    if (combination & Qt::AltModifier)
        mods |= Mod1Mask;
    if (combination & Qt::MetaModifier)
        mods |= Mod4Mask;
    return mods;
}

// The modifier bit Num Lock sets on this server (usually Mod2).
unsigned numLockMask(Display* display)
{
    unsigned mask = 0;
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map && numLock) {
        for (int mod = 0; mod < 8; ++mod) {
            for (int k = 0; k < map->max_keypermod; ++k) {
                if (map->modifiermap[mod * map->max_keypermod + k] == numLock)
                    mask = 1u << mod;
            }
        }
    }
    if (map)
        XFreeModifiermap(map);
    return mask;
}

bool grabFailed = false;

int onGrabError(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        grabFailed = true;
    return 0;
}

} // namespace

SystemHotkey::SystemHotkey(QObject* parent)
    : QObject(parent)
{
}

SystemHotkey::~SystemHotkey()
{
    setRegistered(false);
    delete m_notifier;
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

bool SystemHotkey::setShortcut(const QKeySequence& shortcut, bool autoRegister)
{
    setRegistered(false);
    m_shortcut = shortcut;
    return autoRegister ? setRegistered(true) : true;
}

bool SystemHotkey::setRegistered(bool registered)
{
    if (registered == m_registered)
        return true;
    if (registered)
        m_registered = grab();
    else
        ungrab();
    return m_registered == registered;
}

bool SystemHotkey::grab()
{
    if (m_shortcut.isEmpty())
        return false;
    if (!m_display) {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) {
            qWarning() << "Hot key: no X display; the shortcut" << m_shortcut.toString() << "is not taken.";
            return false;
        }
        Bool supported = False;
        // A held key then repeats presses only, so it fires once.
        XkbSetDetectableAutoRepeat(dpy(m_display), True, &supported);
        m_notifier = new QSocketNotifier(ConnectionNumber(dpy(m_display)), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SystemHotkey::readEvents);
    }
    Display* display = dpy(m_display);
    const int combination = m_shortcut[0];
    const KeySym sym = keySymOf(combination & ~Qt::KeyboardModifierMask);
    m_keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (!m_keycode) {
        qWarning() << "Hot key: no key for the shortcut" << m_shortcut.toString();
        return false;
    }
    m_modifiers = modifiersOf(combination);
    const unsigned numLock = numLockMask(display);
    const Window root = DefaultRootWindow(display);

    XSync(display, False);
    grabFailed = false;
    XErrorHandler previous = XSetErrorHandler(onGrabError);
    for (unsigned locks : {0u, unsigned(LockMask), numLock, LockMask | numLock})
        XGrabKey(display, m_keycode, m_modifiers | locks, root, False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (grabFailed) {
        qWarning() << "Hot key: another program holds" << m_shortcut.toString();
        for (unsigned locks : {0u, unsigned(LockMask), numLock, LockMask | numLock})
            XUngrabKey(display, m_keycode, m_modifiers | locks, root);
        XSync(display, False);
        return false;
    }
    m_down = false;
    return true;
}

void SystemHotkey::ungrab()
{
    if (m_registered && m_display) {
        Display* display = dpy(m_display);
        const unsigned numLock = numLockMask(display);
        for (unsigned locks : {0u, unsigned(LockMask), numLock, LockMask | numLock})
            XUngrabKey(display, m_keycode, m_modifiers | locks, DefaultRootWindow(display));
        XSync(display, False);
    }
    m_registered = false;
    m_down = false;
}

void SystemHotkey::readEvents()
{
    Display* display = dpy(m_display);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (!m_registered || event.xkey.keycode != static_cast<unsigned>(m_keycode))
            continue;
        if (event.type == KeyPress && !m_down) {
            m_down = true;
            emit activated();
        } else if (event.type == KeyRelease) {
            m_down = false;
        }
    }
}
