/*
 * A spin box over the descriptor's range that keeps the last number and reports each change the
 * user makes.
 */
#include "component/FormModule/FormNumber.h"

#include <QHBoxLayout>
#include <QSpinBox>

#include "helper/doc/DocHelper.h"

FormNumber::FormNumber(const QString& name, int value, QWidget* parent)
    : FormBase(parent)
    , m_value(value)
    , m_spinBox(new QSpinBox(this))
{
    const ParamDoc& doc = m_doc->getParamDoc(name);
    m_spinBox->setAlignment(Qt::AlignRight);
    m_spinBox->setRange(doc.min(), doc.max());
    m_spinBox->setValue(shownValue(value, doc.min(), doc.max()));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spinBox);

    // Connected after the value is set: showing a clamped value is no edit.
    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int number) {
        m_value = number;
        emit valueChanged(m_value);
    });
}

FormNumber::~FormNumber() = default;

int FormNumber::shownValue(int value, int min, int max)
{
    // Example: range -10..10 and stored 246; 246 is above 10 and fits in a byte, and 246 - 256 =
    // -10 is in range, so the box shows -10.
    if (min < 0 && value > max && value <= 0xFF && value - 0x100 >= min)
        return value - 0x100;
    return value;
}
