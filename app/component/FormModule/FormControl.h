#pragma once

#include <QColor>
#include <QWidget>

#include "component/FormModule/FormControlValue.h"

class FormBase;
class QCheckBox;
class QLabel;

// One parameter row: an optional check box, the title and the editor its
// kind asks for.
class FormControl : public QWidget
{
    Q_OBJECT
public:
    explicit FormControl(const FormControlValue& value, QWidget* parent = nullptr);
    ~FormControl() override;

    void setCheckable(bool checkable);
    bool isCheckable() const { return m_checkable; }
    void setBuddy();

    const FormControlValue& value() const { return m_value; }
    QCheckBox* checkBox() const { return m_checkBox; }
    QLabel* titleLabel() const { return m_title; }
    // Null for the kinds that have no editor.
    FormBase* editor() const { return m_editor; }

signals:
    void valueChanged(FormControlValue data);

private:
    void onNumber(int code);
    void onColor(const QColor& color);
    void onCheck(int state);

    FormControlValue m_value;
    bool m_checkable = false;
    QCheckBox* m_checkBox;
    QLabel* m_title;
    FormBase* m_editor = nullptr;
};
