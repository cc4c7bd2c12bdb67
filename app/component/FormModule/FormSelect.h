/*
 * Declares a combo-box editor whose items are a parameter descriptor's choices and whose value is
 * the chosen code.
 */
#pragma once

#include "component/FormModule/FormBase.h"

class QComboBox;

// A combo box of the descriptor's choices.
class FormSelect : public FormBase
{
    Q_OBJECT
public:
    FormSelect(const QString& name, int value, QWidget* parent = nullptr);
    ~FormSelect() override;

    int value() const { return m_value; }
    QComboBox* comboBox() const { return m_comboBox; }

private:
    int m_value;
    QComboBox* m_comboBox;
};
