/*
 * Declares ColorWell, a push button that paints only a rimmed colour square of fixed size in place
 * of the usual button face.
 */
#pragma once

#include <QColor>
#include <QPushButton>
#include <QSize>

// Small colour swatch with a light rim.
class ColorWell : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);
    ~ColorWell() override;

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_size = QSize(16, 16);
    QColor m_color;
};
