#pragma once

#include <QList>
#include <QSize>

#include <functional>

// The current mode of each display, in physical pixels, in the order the
// system lists them. The display tool reads it through here so a test can
// stand in any set of displays.
namespace DisplayModes {

using Source = std::function<QList<QSize>()>;

QList<QSize> current();
// An empty function restores the system's displays.
void setSource(Source source);

} // namespace DisplayModes
