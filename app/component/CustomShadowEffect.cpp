/*
 * Takes the source as a device-coordinate pixmap padded to the effect's bounding rect and
 * stretches it by twice the distance into an image. It blurs that image's alpha with Qt's blur,
 * tints the result with the shadow colour, and paints it beneath the unchanged source. The
 * distance and radius setters grow the bounding rect; the colour setter needs no geometry update.
 */
#include "component/CustomShadowEffect.h"

#include <QImage>
#include <QPainter>

// Qt's exported image blur, the same one its own drop shadow uses.
QT_BEGIN_NAMESPACE
extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality,
                                          bool alphaOnly, int transposed = 0);
QT_END_NAMESPACE

CustomShadowEffect::CustomShadowEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

CustomShadowEffect::~CustomShadowEffect() = default;

void CustomShadowEffect::setDistance(qreal distance)
{
    m_distance = distance;
    updateBoundingRect();
}

void CustomShadowEffect::setBlurRadius(qreal radius)
{
    m_blurRadius = radius;
    updateBoundingRect();
}

void CustomShadowEffect::setColor(const QColor& color)
{
    m_color = color;
}

QRectF CustomShadowEffect::boundingRectFor(const QRectF& rect) const
{
    const qreal delta = m_blurRadius + m_distance;
    // Example: the defaults, radius 10 and distance 4, add 14 pixels on each side; the union keeps
    // the rect from ever shrinking below the source.
    return rect.united(rect.adjusted(-delta, -delta, delta, delta));
}

void CustomShadowEffect::draw(QPainter* painter)
{
    // With no blur and no distance, the source is drawn unchanged.
    if (m_blurRadius + m_distance <= 0) {
        drawSource(painter);
        return;
    }

    QPoint offset;
    const QPixmap px = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (px.isNull())
        return;

    const QTransform restore = painter->worldTransform();
    // The pixmap is in device coordinates, so drawing uses the identity transform; the saved
    // transform is put back at the end.
    painter->setWorldTransform(QTransform());

    const QSize size = px.size() + QSize(int(m_distance * 2), int(m_distance * 2));
    QImage tmp(size, QImage::Format_ARGB32_Premultiplied);
    tmp.setDevicePixelRatio(px.devicePixelRatioF());
    tmp.fill(0);
    {
        QPainter p(&tmp);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(QPointF(-m_distance, -m_distance), px.scaled(size));
    }

    QImage blurred(tmp.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.setDevicePixelRatio(px.devicePixelRatioF());
    blurred.fill(0);
    {
        QPainter p(&blurred);
        qt_blurImage(&p, tmp, m_blurRadius, false, true);
    }

    {
        QPainter p(&blurred);
        // SourceIn keeps the blurred alpha and replaces every colour with the shadow colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(blurred.rect(), m_color);
    }

    painter->drawImage(offset, blurred);
    painter->drawPixmap(offset, px);
    painter->setWorldTransform(restore);
}
