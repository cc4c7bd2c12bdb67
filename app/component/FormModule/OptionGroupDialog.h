#pragma once

#include "component/CustomDialog.h"
#include "component/FormModule/FormGroupValue.h"

class FormGroup;

// A parameter form in a dialog of its own: every edit is reported at once,
// and the close icon dismisses it.
class OptionGroupDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit OptionGroupDialog(const FormGroupValue& value, QWidget* parent = nullptr);
    ~OptionGroupDialog() override;

    FormGroup* form() const { return m_form; }

signals:
    void valueChanged(FormGroupValue data);

private:
    FormGroup* m_form;
};
