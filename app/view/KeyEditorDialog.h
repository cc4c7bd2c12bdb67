#pragma once

#include "component/CustomDialog.h"
#include "component/FormModule/FormGroupValue.h"

class FormGroup;

// What the key editors share: a non-modal parameter form titled with the
// key's number, holding what it shows, the user's entries included.
class KeyEditorDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit KeyEditorDialog(QWidget* parent = nullptr);
    ~KeyEditorDialog() override;

    int id() const { return m_id; }
    const FormGroupValue& value() const { return m_value; }
    FormGroup* form() const { return m_form; }
    // Shows that value for the key already loaded, whatever the form shows:
    // the device's function after it refused the user's entry.
    void reload(const FormGroupValue& value);

protected:
    void load(int id, const FormGroupValue& value);
    // A change made in the form, after the shown value took it.
    virtual void onFormChanged(const FormGroupValue& data) = 0;

    int m_id = -1;
    FormGroupValue m_value;
    FormGroup* m_form;
};
