/*
 * Asks the running platform what frameless, translucent windows can rely on: blending by a
 * compositor, and placing their own top-level windows.
 */
#include "component/WindowSystem.h"

#include <QByteArray>
#include <QGuiApplication>

#include <X11/Xlib.h>

namespace WindowSystem {

bool hasCompositingManager()
{
    // Platforms other than X11 are taken to composite.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // On X11 a compositor owns this per-screen selection, for example _NET_WM_CM_S0 on screen 0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.constData(), False);
    const bool running = XGetSelectionOwner(display, selection) != None;
    XCloseDisplay(display);
    return running;
}

bool canMoveTopLevel()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace WindowSystem
