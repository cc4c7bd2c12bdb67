/*
 * Paints the well as two rounded rectangles: a rim in the theme's font colour filling the fixed
 * size, then the chosen colour inset by one pixel. The colour starts as the theme accent.
 */
#include "component/ColorWell.h"

#include <QPainter>
#include <QPainterPath>

#include "helper/Theme.h"

ColorWell::ColorWell(QWidget* parent)
    : QPushButton(parent)
    , m_color(Theme::instance()->accentColor())
{
    resize(m_size);
}

ColorWell::~ColorWell() = default;

void ColorWell::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize ColorWell::sizeHint() const
{
    return m_size;
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath rim;
    // Drawn from m_size, not the widget's real size, so a larger widget shows the swatch in its
    // top-left corner.
    rim.addRoundedRect(QRectF(0, 0, m_size.width(), m_size.height()), 2, 2);
    painter.fillPath(rim, Theme::instance()->fontColor());
    QPainterPath swatch;
    swatch.addRoundedRect(QRectF(1, 1, m_size.width() - 2, m_size.height() - 2), 2, 2);
    painter.fillPath(swatch, m_color);
}
