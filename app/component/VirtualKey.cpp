#include "component/VirtualKey.h"

#include "component/ToolTip.h"
#include "helper/Theme.h"
#include "helper/Translator.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

VirtualKey::VirtualKey(QWidget* parent)
    : QPushButton(parent)
    , m_theme(Theme::instance())
    , m_color(m_theme->primaryDark())
    , m_hoverColor(m_theme->accentColor())
    , m_currentColor(m_color)
    , m_toolTip(new ToolTip(QString(), nullptr))
{
    m_toolTip->setTarget(this);
    setCursor(Qt::PointingHandCursor);
    installEventFilter(this);
}

VirtualKey::~VirtualKey()
{
    delete m_toolTip;
}

void VirtualKey::setSize(const QSize& size)
{
    m_size = size;
    // Keys are placed by hand, outside any layout: take the size at once.
    resize(size);
    // Two halves in one box: each takes the clicks on its own side only.
    if (m_knob != Knob::None) {
        if (ownArea() == rect())
            clearMask();
        else
            setMask(ownArea());
    }
    updateGeometry();
    update();
}

void VirtualKey::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void VirtualKey::setHoverColor(const QColor& color)
{
    m_hoverColor = color;
    update();
}

void VirtualKey::setColor(const QColor& color)
{
    m_color = color;
    m_currentColor = color;
    update();
}

void VirtualKey::setActive(bool active)
{
    m_active = active;
    setChecked(active);
    m_currentColor = active ? m_hoverColor : m_color;
    update();
}

void VirtualKey::setAutoFontSize(bool on)
{
    m_autoFontSize = on;
}

void VirtualKey::setText(const QString& text)
{
    m_text = text;
    if (m_autoFontSize) {
        QStringList parts = m_text.split(QStringLiteral("\r\n"));
        // Key texts join two key names with " + "; only that separator breaks
        // the label, so keys named "+" or "+/-" keep theirs.
        if (parts.size() == 1 && m_text.contains(QStringLiteral(" + "))) {
            m_text.replace(QStringLiteral(" + "), QStringLiteral("\r\n"));
            parts = m_text.split(QStringLiteral("\r\n"));
        }
        const int n = parts.size();
        double x = m_size.height() * 0.7 / n * 0.5;
        QFont font;
        font.setPointSize(std::max(1, int(std::floor(x))));
        if (n == 1) {
            x = m_size.width() * 0.15;
        } else if (font.pointSize() >= 12) {
            do {
                font.setPointSize(std::max(1, int(std::floor(x))));
                x -= 1.0;
                const int width = QFontMetrics(font).size(Qt::TextExpandTabs, m_text).width();
                if (width < 0.9 * m_size.width())
                    break;
            } while (font.pointSize() >= 12);
        }
        m_fontPointSize = std::max(1, int(std::floor(x)));
    }
    m_toolTip->setText(text);
    update();
}

bool VirtualKey::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && m_hoverable) {
        if (event->type() == QEvent::Enter) {
            m_currentColor = m_hoverColor;
            update();
        } else if (!m_active
                   && (event->type() == QEvent::Leave || event->type() == QEvent::ContextMenu
                       || event->type() == QEvent::Hide)) {
            // A menu opened over the key, or a page switched away under the
            // pointer, sends no Leave: the key would stay lit until hovered.
            m_currentColor = m_color;
            update();
        }
    }
    return QPushButton::eventFilter(watched, event);
}

QSize VirtualKey::sizeHint() const
{
    return m_size;
}

namespace {

// Below this a label is no longer readable.
constexpr int smallestPointSize = 6;

// Makes the font smaller, a point at a time, until the text fits the room;
// false when it does not fit even at the smallest size.
bool shrinkToFit(QFont& font, const QString& text, const QSizeF& room)
{
    for (;;) {
        const QSizeF size = QFontMetricsF(font).size(Qt::TextExpandTabs, text);
        if (size.width() <= room.width() && size.height() <= room.height())
            return true;
        if (font.pointSize() <= smallestPointSize)
            return false;
        font.setPointSize(font.pointSize() - 1);
    }
}

} // namespace

VirtualKey::Label VirtualKey::fitLabel(QFont font, const QString& text, const QSizeF& room)
{
    const QString lineBreak = QStringLiteral("\r\n");
    // A font sized in pixels (by a style sheet) shrinks in points all the same.
    if (font.pointSize() <= 0)
        font.setPointSize(std::max(1, qRound(QFontInfo(font).pointSizeF())));
    const QFontMetricsF metrics(font);
    const QSizeF whole = metrics.size(Qt::TextExpandTabs, text);
    if (whole.width() <= room.width() && whole.height() <= room.height())
        return Label{font, text};

    // Lines of joined key names that are too wide get a key name per line,
    // which keeps them larger than shrinking the whole line would.
    QStringList lines = text.split(lineBreak);
    for (QString& line : lines) {
        if (metrics.horizontalAdvance(line) > room.width())
            line.replace(QStringLiteral(" + "), QStringLiteral(" +") + lineBreak);
    }
    Label wrapped{font, lines.join(lineBreak)};
    if (wrapped.text != text && shrinkToFit(wrapped.font, wrapped.text, room))
        return wrapped;

    Label label{font, text};
    if (shrinkToFit(label.font, label.text, room))
        return label;
    const QFontMetricsF smallest(label.font);
    lines = text.split(lineBreak);
    for (QString& line : lines)
        line = smallest.elidedText(line, Qt::ElideRight, room.width());
    label.text = lines.join(lineBreak);
    return label;
}

VirtualKey::Label VirtualKey::drawnLabel() const
{
    QFont font;
    font.setPointSize(std::max(1, m_fontPointSize));
    const qreal caption = m_captioned ? 2 * QFontMetricsF(this->font()).height() : 0.0;
    const qreal height = m_size.height() - caption;
    if (m_knob == Knob::None)
        return fitLabel(font, m_text, QSizeF(labelWidth(), height));

    // A knob half's label stands beside the disc's round edge, only as far
    // in as its lines' ends need: a fixed step in would leave a small
    // knob's label no room.
    const qreal gap = m_labelInset;
    const qreal r = knobDisc().height() / 2;
    auto insetFor = [r, gap](qreal h) {
        const qreal half = std::min(h / 2, r);
        return r - std::sqrt(r * r - half * half) + gap;
    };
    auto fitted = [&](qreal inset) {
        Label label = fitLabel(font, m_text, QSizeF(ownArea().width() - inset - gap, height));
        label.inset = inset;
        return label;
    };
    auto heightOf = [](const Label& label) {
        return QFontMetricsF(label.font).size(Qt::TextExpandTabs, label.text).height();
    };
    // From the widest room in: each step makes room for the label found.
    Label label = fitted(insetFor(0));
    for (int i = 0; i < 8; ++i) {
        const qreal need = insetFor(heightOf(label));
        if (need <= label.inset + 0.5)
            return label;
        label = fitted(need);
    }
    return fitted(insetFor(height));
}

void VirtualKey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_currentColor);
    painter.setBrush(m_currentColor);
    const QRectF rect(0, 0, m_size.width(), m_size.height());
    painter.drawRoundedRect(rect, m_radius, m_radius);
    const Label label = drawnLabel();
    painter.setFont(label.font);
    painter.setPen(m_theme->fontColor());
    painter.drawText(rect, Qt::AlignCenter, label.text);
}

QRectF VirtualKey::knobDisc() const
{
    const qreal w = m_size.width();
    const qreal h = m_size.height();
    QRectF box(0, 0, w, h);
    // A half of a knob drawn side by side is about half as wide as high.
    if (4 * w < 3 * h)
        box = QRectF(m_knob == Knob::Right ? -w : 0, 0, 2 * w, h);
    const qreal d = std::min(box.width(), box.height());
    return QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
}

QRect VirtualKey::ownArea() const
{
    const QRect whole(QPoint(0, 0), m_size);
    if (m_knob == Knob::None)
        return whole;
    const QRectF disc = knobDisc();
    const int middle = qRound(disc.center().x());
    const QRect side = m_knob == Knob::Left ? QRect(QPoint(0, 0), QPoint(middle - 1, whole.bottom()))
                                            : QRect(QPoint(middle, 0), whole.bottomRight());
    return side.intersected(whole);
}

void VirtualKey::paintKnobTexts(QPainter& painter, const QString& turn, Qt::Alignment side)
{
    const QRect area = ownArea();
    const Label turnLabel = fitLabel(font(), turn, QSizeF(area.width(), area.height()));
    // The word runs onto the top of the disc: in the disc's own colour its
    // part there would vanish.
    painter.setPen(m_theme->fontColor());
    painter.setFont(turnLabel.font);
    painter.drawText(area, side | Qt::AlignTop, turnLabel.text);
    const Label label = drawnLabel();
    const int inset = qCeil(label.inset);
    const QRect labelRect = side & Qt::AlignLeft ? area.adjusted(inset, 0, 0, 0) : area.adjusted(0, 0, -inset, 0);
    painter.setFont(label.font);
    painter.drawText(labelRect, side | Qt::AlignVCenter, label.text);
}

KnobLeftVkey::KnobLeftVkey(QWidget* parent)
    : VirtualKey(parent)
{
    m_labelInset = 3.0;
    m_captioned = true;
    m_knob = Knob::Left;
    lower();
}

void KnobLeftVkey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_currentColor);
    painter.setBrush(m_currentColor);
    painter.drawPie(knobDisc(), 90 * 16, 180 * 16);
    paintKnobTexts(painter, Translator::translate("顺时针"), Qt::AlignLeft);
}

KnobRightVkey::KnobRightVkey(QWidget* parent)
    : VirtualKey(parent)
{
    m_labelInset = 3.0;
    m_captioned = true;
    m_knob = Knob::Right;
    lower();
}

void KnobRightVkey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_currentColor);
    painter.setBrush(m_currentColor);
    painter.drawPie(knobDisc(), 270 * 16, 180 * 16);
    paintKnobTexts(painter, Translator::translate("逆时针"), Qt::AlignRight);
}
