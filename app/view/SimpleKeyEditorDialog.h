#pragma once

#include "view/KeyEditorDialog.h"

// Edits one simple key's function.
class SimpleKeyEditorDialog : public KeyEditorDialog
{
    Q_OBJECT
public:
    explicit SimpleKeyEditorDialog(QWidget* parent = nullptr);
    ~SimpleKeyEditorDialog() override;

    // Loading what the editor already shows does nothing.
    void setKey(int id, const FormGroupValue& value);

signals:
    void valueChanged(int id, FormGroupValue data);

protected:
    void onFormChanged(const FormGroupValue& data) override;
};
