/*
 * Free helpers the keyboard pages share: fit scales a key layout and sizes the plate, addKey
 * builds a key by type and registers it on the plate, placeCentred lays the plate out, and
 * attachMenu opens a menu on right click. fit must run on the positions before addKey reads them,
 * since addKey takes sizes and points as given.
 */
#include "view/KeyPlate.h"

#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace KeyPlate {

void fit(VirtualKeyboard* plate, Vexo::KeyPositions& positions, int areaWidth, int areaHeight)
{
    const Vexo::LayoutFit fit = Vexo::KeyPosition::fitLayout(positions, areaWidth, areaHeight);
    for (Vexo::KeyPosition& position : positions)
        position.scale(fit.scale);
    plate->setSize(fit.size);
}

QVBoxLayout* placeCentred(QWidget* page, VirtualKeyboard* plate)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(plate);
    row->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return layout;
}

VirtualKey* addKey(VirtualKeyboard* plate, const Vexo::KeyPosition& position, int id, int keyType)
{
    VirtualKey* key = nullptr;
    switch (keyType) {
    case 0:
        key = new VirtualKey(plate);
        break;
    case 1:
        key = new KnobLeftVkey(plate);
        break;
    case 2:
        key = new KnobRightVkey(plate);
        break;
    default:
        // Returns before allocating anything, so an unknown type leaves the plate untouched.
        return nullptr;
    }
    key->setAutoFontSize(true);
    key->setSize(position.size());
    key->setRadius(position.radius());
    plate->addKey(key, position.point(), id);
    return key;
}

void attachMenu(QWidget* widget, QMenu* menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the connection ends with the menu; exec blocks
    // until the menu closes.
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu, [menu] { menu->exec(QCursor::pos()); });
}

} // namespace KeyPlate
