#pragma once

#include "component/CustomDialog.h"
#include "component/FormModule/FormGroupValue.h"

class FormGroup;

// The non-modal editor of one script step; every change of its form is
// reported at once with the step's number.
class ScriptStepEditDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit ScriptStepEditDialog(QWidget* parent = nullptr);
    ~ScriptStepEditDialog() override;

    // Does nothing for the step already shown, so edits in progress stay.
    void setStep(int id, const FormGroupValue& value);
    // Shows the value even for the step already shown: its step changed
    // under the editor.
    void reload(int id, const FormGroupValue& value);
    // Shows no step until the next load: the one it showed is gone.
    void forget() { m_id = -1; }
    int stepId() const { return m_id; }
    FormGroup* form() const { return m_form; }

signals:
    void valueChanged(int id, FormGroupValue data);

private:
    FormGroup* m_form = nullptr;
    int m_id = -1;
};
