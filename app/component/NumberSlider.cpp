/*
 * A slider and a spin box over one range. Each one's valueChanged runs follow with the other,
 * which copies the value across with the other's signals blocked and then emits valuesChanged
 * once. The spin box holds the value: setValue writes to it and value reads it.
 */
#include "component/NumberSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

NumberSlider::NumberSlider(QWidget* parent)
    : QWidget(parent)
{
    m_label = new QLabel(this);
    m_spinBox = new QSpinBox(this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    layout->addWidget(m_label);
    layout->addWidget(m_slider);
    layout->addWidget(m_spinBox);

    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { follow(m_spinBox, value); });
    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int value) { follow(m_slider, value); });
}

NumberSlider::~NumberSlider() = default;

void NumberSlider::setLabel(const QString& text)
{
    m_label->setText(text);
}

void NumberSlider::setRange(int minimum, int maximum)
{
    const QSignalBlocker spinBlocker(m_spinBox);
    const QSignalBlocker sliderBlocker(m_slider);
    m_spinBox->setRange(minimum, maximum);
    m_slider->setRange(minimum, maximum);
    // Signals are blocked here, so the spin box's clamping would not reach the slider; copying its
    // value keeps the two equal.
    m_slider->setValue(m_spinBox->value());
}

void NumberSlider::setValue(int value)
{
    // The spin box's change moves the slider and reports once.
    m_spinBox->setValue(value);
}

int NumberSlider::value() const
{
    return m_spinBox->value();
}

void NumberSlider::follow(QWidget* other, int value)
{
    {
        // Blocking the copy's signal stops it from calling follow back and reporting a second
        // time.
        const QSignalBlocker blocker(other);
        if (other == m_slider)
            m_slider->setValue(value);
        else
            m_spinBox->setValue(value);
    }
    emit valuesChanged(value);
}
