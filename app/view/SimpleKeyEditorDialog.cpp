/*
 * Edits one key's value. setKey hands a changed key or value to the base class's load. Every form
 * change is re-emitted tagged with the current key id.
 */
#include "view/SimpleKeyEditorDialog.h"

SimpleKeyEditorDialog::SimpleKeyEditorDialog(QWidget* parent)
    : KeyEditorDialog(parent)
{
}

SimpleKeyEditorDialog::~SimpleKeyEditorDialog() = default;

void SimpleKeyEditorDialog::setKey(int id, const FormGroupValue& value)
{
    if (id == m_id && value == m_value)
        return;
    load(id, value);
}

void SimpleKeyEditorDialog::onFormChanged(const FormGroupValue& data)
{
    emit valueChanged(m_id, data);
}
