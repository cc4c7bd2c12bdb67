#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QSpinBox;

// A labelled slider with a spin box kept in step. Every change of the value
// is reported exactly once, whichever of the two made it: each report is a
// device write.
class NumberSlider : public QWidget
{
    Q_OBJECT
public:
    explicit NumberSlider(QWidget* parent = nullptr);
    ~NumberSlider() override;

    void setLabel(const QString& text);
    // Reports nothing, even when the value is clamped into the new range.
    void setRange(int minimum, int maximum);
    void setValue(int value);
    int value() const;

    QSlider* slider() const { return m_slider; }
    QSpinBox* spinBox() const { return m_spinBox; }

signals:
    void valuesChanged(int value);

private:
    void follow(QWidget* other, int value);

    QLabel* m_label = nullptr;
    QSpinBox* m_spinBox = nullptr;
    QSlider* m_slider = nullptr;
};
