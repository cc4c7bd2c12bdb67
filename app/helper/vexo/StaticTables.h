#pragma once

// The program's constant key and parameter vocabulary. Include
// "helper/vexo/VexoData.h" rather than this header.
//
// Each table is reached through a function of its name that builds it on
// first use (key sequences need Qt's key names, so they cannot be built
// before main). HID usages are those of the keyboard/keypad page.

#include <QKeySequence>
#include <QMap>
#include <QString>

#include <vector>

namespace Vexo {

// One key of the standard keyboard drawing. Lengths in hundredths of a
// millimetre; x and y are the key's centre.
struct KeyLayoutEntry
{
    int hidUsage;
    QString label;
    double y;
    double x;
    double w;
    double h;
    double r;
};

struct KeyNameEntry
{
    int hidUsage;
    QString name;
};

// Editor kinds of parameter descriptors.
enum OptionKind {
    OptionSwitch = 1,
    OptionNumber = 2,
    OptionColor = 3,
    OptionKey = 4,
    OptionSelect = 5,
    OptionBitMask = 6,
    OptionNone7 = 7,
    OptionNone8 = 8,
};

// The 96 keys of the standard keyboard, in drawing order (no modifiers).
const std::vector<KeyLayoutEntry>& keyboardLayout();
// Names of the 118 keyboard usages that the drawing lacks.
const std::vector<KeyNameEntry>& extraKeyNames();
// The key sequence the platform reports for a usage (85 usages).
const QMap<int, QKeySequence>& usageToKeySequence();
// Editor kind by parameter descriptor name (48 names); a name that is
// absent has no kind.
const QMap<QString, int>& optionKinds();

} // namespace Vexo
