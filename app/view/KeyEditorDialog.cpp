/*
 * Builds the shared key editor around one parameter form and keeps m_value in step with it: load
 * sets the key, the title and the form, and reload repeats load for the key already loaded.
 */
#include "view/KeyEditorDialog.h"

#include "component/FormModule/FormGroup.h"
#include "helper/Translator.h"

KeyEditorDialog::KeyEditorDialog(QWidget* parent)
    : CustomDialog(parent)
    , m_form(new FormGroup)
{
    setContentWidget(m_form);
    setFixedSize(560, 360);
    connect(m_form, &FormGroup::valueChanged, this, [this](const FormGroupValue& data) {
        m_value = data;
        onFormChanged(data);
    });
}

KeyEditorDialog::~KeyEditorDialog() = default;

void KeyEditorDialog::reload(const FormGroupValue& value)
{
    load(m_id, value);
}

void KeyEditorDialog::load(int id, const FormGroupValue& value)
{
    m_id = id;
    // Keys are shown numbered from one: id 0 is titled ID: 1.
    setTitle(Translator::translate("按键编辑") + QStringLiteral(" ID: %1").arg(id + 1));
    m_value = value;
    m_form->setValue(value);
}
