#pragma once

#include "component/CustomDialog.h"

class QSpinBox;

// Asks for a range of numbers between two bounds.
class RangeDialog : public CustomDialog
{
    Q_OBJECT
public:
    RangeDialog(int minimum, int maximum, QWidget* parent = nullptr);
    ~RangeDialog() override;

    QSpinBox* minimumBox() const { return m_min; }
    QSpinBox* maximumBox() const { return m_max; }

signals:
    void rangeChanged(int min, int max);

private:
    QSpinBox* m_min = nullptr;
    QSpinBox* m_max = nullptr;
};
