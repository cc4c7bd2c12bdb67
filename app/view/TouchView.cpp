/*
 * Shows one slider per touch key from the device's touch manager and writes each slider change
 * back at once. reload drops the old rows and builds new ones from the manager's list. Device
 * changes reach it through a RowRebuilder whose callback is reload.
 */
#include "view/TouchView.h"

#include "component/NumberSlider.h"
#include "helper/manager/TouchManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/PageRows.h"

#include <QListWidget>
#include <QVBoxLayout>

TouchView::TouchView(QWidget* parent)
    : QWidget(parent)
    , m_manager(VexoDevice::instance()->touchManager())
    , m_list(new QListWidget(this))
    , m_rebuilder(new RowRebuilder(this, [this] { reload(); }))
{
    // Taken before the page has a parent, so from Qt's initial 640 x 480.
    setContentsMargins(Utils::margins(size(), 0.2, 0.1));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    reload();
    connect(m_manager, &Manager::valueChanged, m_rebuilder, &RowRebuilder::onValueChanged);
}

TouchView::~TouchView() = default;

void TouchView::reload()
{
    PageRows::clear(m_list);
    for (const Vexo::Touch& touch : m_manager->list()) {
        const int number = touch.number();
        auto* slider = new NumberSlider;
        // Each key ranges from 0 to 255. The label counts from 1, so touch number 0 shows as No.1.
        slider->setRange(0, 255);
        slider->setLabel(QStringLiteral("No.%1").arg(number + 1));
        slider->setValue(touch.value());
        auto* item = new QListWidgetItem(m_list);
        item->setSizeHint(Utils::listRowSize(72));
        m_list->setItemWidget(item, slider);
        // Connected after the value is set: building the rows writes nothing.
        connect(slider, &NumberSlider::valuesChanged, this, [this, number](int value) {
            // number and value are captured by value, so each slider writes its own key with the
            // value it reported.
            m_rebuilder->watchWrites(m_manager, [this, number, value] { m_manager->setItem(Vexo::Touch(number, value)); });
        });
    }
}
