#pragma once

#include "view/KeyEditorDialog.h"

// Edits one key's function on one layer.
class VKeyEditorDialog : public KeyEditorDialog
{
    Q_OBJECT
public:
    explicit VKeyEditorDialog(QWidget* parent = nullptr);
    ~VKeyEditorDialog() override;

    int level() const { return m_level; }
    // Loading what the editor already shows does nothing, so the form keeps
    // its state; another key, layer or value is loaded.
    void setValue(int id, int level, const FormGroupValue& value);

signals:
    void valueChanged(int id, int level, FormGroupValue data);

protected:
    void onFormChanged(const FormGroupValue& data) override;

private:
    int m_level = -1;
};
