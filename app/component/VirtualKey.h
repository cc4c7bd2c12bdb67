#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QSize>
#include <QSizeF>
#include <QString>

class QPainter;
class Theme;
class ToolTip;

// One painted key of a device drawing: a rounded rectangle with a centred
// label that can shrink to fit.
class VirtualKey : public QPushButton
{
    Q_OBJECT
public:
    explicit VirtualKey(QWidget* parent = nullptr);
    ~VirtualKey() override;

    void setSize(const QSize& size);
    void setRadius(double radius);
    void setHoverColor(const QColor& color);
    void setColor(const QColor& color);
    void setActive(bool active);
    void setAutoFontSize(bool on);
    void setText(const QString& text);

    QString text() const { return m_text; }
    bool isActive() const { return m_active; }
    int fontPointSize() const { return m_fontPointSize; }
    // The label as drawn when it does not fit the key at the font size: key
    // names joined by " + " on a too wide line go one to a line, else the
    // font is made smaller, and what does not fit even at the smallest
    // readable size is cut short with an ellipsis (the tool tip keeps the
    // whole text).
    struct Label {
        QFont font;
        QString text;
        // On a knob half: how far in from the disc's outer edge it stands.
        qreal inset = 0.0;
    };
    static Label fitLabel(QFont font, const QString& text, const QSizeF& room);
    Label drawnLabel() const;
    QColor currentColor() const { return m_currentColor; }
    QColor color() const { return m_color; }
    QColor hoverColor() const { return m_hoverColor; }
    ToolTip* toolTipWidget() const { return m_toolTip; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

protected:
    enum class Knob { None, Left, Right };

    void paintEvent(QPaintEvent* event) override;
    qreal labelWidth() const { return ownArea().width() - m_labelInset; }
    // Where a knob's disc lies: halves side by side share it across their
    // common edge, halves given one box share it in that box.
    QRectF knobDisc() const;
    // The part of the key that is its own: all of it, but only its side of
    // the box on a knob half that shares its box with the other half.
    QRect ownArea() const;
    // A knob half's turn at the top on its outer side and its label beside
    // the disc's edge.
    void paintKnobTexts(QPainter& painter, const QString& turn, Qt::Alignment side);

    Theme* m_theme;
    QSize m_size{0, 0};
    double m_radius = 0.0;
    QString m_text;
    QColor m_color;
    QColor m_hoverColor;
    QColor m_currentColor;
    int m_fontPointSize = 10;
    bool m_hoverable = true;
    bool m_autoFontSize = false;
    bool m_active = false;
    // What of the key's width the label may not use: a small margin (a knob
    // half also keeps clear of its disc's round edge).
    qreal m_labelInset = 6.0;
    // A knob half writes its turn at the top: the centred label keeps clear
    // of that line above and below.
    bool m_captioned = false;
    Knob m_knob = Knob::None;
    ToolTip* m_toolTip;
};

// Left half of a rotary knob: the clockwise turn.
class KnobLeftVkey : public VirtualKey
{
    Q_OBJECT
public:
    explicit KnobLeftVkey(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Right half of a rotary knob: the counter-clockwise turn.
class KnobRightVkey : public VirtualKey
{
    Q_OBJECT
public:
    explicit KnobRightVkey(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
