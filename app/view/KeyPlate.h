#pragma once

// What the pages drawn on a virtual keyboard share: fitting a key layout
// onto the plate, placing a key by its type and opening a menu at the cursor.

#include "helper/vexo/VexoData.h"

class QMenu;
class QVBoxLayout;
class QWidget;
class VirtualKey;
class VirtualKeyboard;

namespace KeyPlate {

// Scales the positions in place so the layout fits the area, and sizes the
// plate to the result. An empty layout gives an empty plate.
void fit(VirtualKeyboard* plate, Vexo::KeyPositions& positions, int areaWidth, int areaHeight);

// A key of that type (0 plain, 1 and 2 the knob halves) on the plate at the
// position, with automatic font size, registered under id. Other types get
// no key: null.
VirtualKey* addKey(VirtualKeyboard* plate, const Vexo::KeyPosition& position, int id, int keyType = 0);

// Gives the page a vertical layout with the plate centred both ways in it;
// the caller may add rows below.
QVBoxLayout* placeCentred(QWidget* page, VirtualKeyboard* plate);

// The widget's context menu: menu, opened at the cursor.
void attachMenu(QWidget* widget, QMenu* menu);

} // namespace KeyPlate
