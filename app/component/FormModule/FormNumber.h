#pragma once

#include "component/FormModule/FormBase.h"

class QSpinBox;

// A spin box over the descriptor's range.
class FormNumber : public FormBase
{
    Q_OBJECT
public:
    FormNumber(const QString& name, int value, QWidget* parent = nullptr);
    ~FormNumber() override;

    int value() const { return m_value; }
    QSpinBox* spinBox() const { return m_spinBox; }

    // What the box shows for a stored value: the device keeps signed
    // numbers as bytes, so above the maximum of a signed range a byte
    // reads as its negative.
    static int shownValue(int value, int min, int max);

private:
    int m_value;
    QSpinBox* m_spinBox;
};
