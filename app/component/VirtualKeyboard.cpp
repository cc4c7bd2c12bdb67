/*
 * Lays out VirtualKey buttons at given points, numbers them in an exclusive button group and
 * re-emits each key's click as actived with its id. It paints a rounded plate of the size set
 * through setSize, under a drop shadow, and keeps one key marked active.
 */
#include "component/VirtualKeyboard.h"

#include "component/CustomShadowEffect.h"
#include "component/VirtualKey.h"
#include "helper/Theme.h"

#include <QButtonGroup>
#include <QPainter>

VirtualKeyboard::VirtualKeyboard(QWidget* parent)
    : QWidget(parent)
    , m_theme(Theme::instance())
    , m_group(new QButtonGroup(this))
    , m_shadow(new CustomShadowEffect(this))
{
    m_group->setExclusive(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, m_theme->primaryDark().lighter(110));
    setPalette(pal);
    m_shadow->setDistance(3.0);
    m_shadow->setColor(Qt::black);
    m_shadow->setBlurRadius(20.0);
    m_shadow->setEnabled(true);
    setGraphicsEffect(m_shadow);
}

VirtualKeyboard::~VirtualKeyboard() = default;

void VirtualKeyboard::addKey(VirtualKey* key, const QPoint& position, int id)
{
    m_group->addButton(key, id);
    key->move(position);
    // The id is captured by value, so the signal sends the id given here.
    connect(key, &QPushButton::clicked, this, [this, id] { emit actived(id); });
}

VirtualKey* VirtualKeyboard::key(int id) const
{
    // This gives null for an unknown id or for a button that is not a VirtualKey.
    return qobject_cast<VirtualKey*>(m_group->button(id));
}

int VirtualKeyboard::keyId(VirtualKey* key) const
{
    return m_group->id(key);
}

void VirtualKeyboard::setActiveKey(VirtualKey* key)
{
    // The old key is unmarked first, and passing null only unmarks it.
    if (m_activeKey) {
        m_activeKey->setActive(false);
        m_activeKey->update();
    }
    if (key) {
        m_activeKey = key;
        key->setActive(true);
    }
}

void VirtualKeyboard::setSize(const QSize& size)
{
    m_size = size;
    resize(size);
    // The size hint follows m_size, so layouts must be told it changed.
    updateGeometry();
    update();
}

void VirtualKeyboard::setRadius(double radius)
{
    m_radius = radius;
    update();
}

QSize VirtualKeyboard::sizeHint() const
{
    return m_size;
}

void VirtualKeyboard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_plateColor);
    painter.setBrush(m_plateColor);
    // The plate fills m_size rather than rect(), so it matches the size hint.
    painter.drawRoundedRect(QRectF(0, 0, m_size.width(), m_size.height()), m_radius, m_radius);
}
