/*
 * Gives each display's size in physical pixels through a replaceable source, falling back to the
 * system screens when none is set.
 */
#include "view/DisplayModes.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Qt gives device-independent sizes; the device wants the panel's pixels.
QList<QSize> screensInPixels()
{
    QList<QSize> modes;
    for (const QScreen* screen : QGuiApplication::screens())
        modes.append(screen->size() * screen->devicePixelRatio());
    return modes;
}

DisplayModes::Source& source()
{
    static DisplayModes::Source s;
    return s;
}

} // namespace

QList<QSize> DisplayModes::current()
{
    return source() ? source()() : screensInPixels();
}

void DisplayModes::setSource(Source s)
{
    source() = std::move(s);
}
