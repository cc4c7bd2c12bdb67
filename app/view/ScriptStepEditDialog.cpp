/*
 * Wraps a form group in a fixed-size custom dialog, remembers which step index it shows, and
 * forwards each change of the form together with that index.
 */
#include "view/ScriptStepEditDialog.h"

#include "component/FormModule/FormGroup.h"
#include "helper/Translator.h"

ScriptStepEditDialog::ScriptStepEditDialog(QWidget* parent)
    : CustomDialog(parent)
    , m_form(new FormGroup(this))
{
    setContentWidget(m_form);
    setFixedSize(560, 360);
    connect(m_form, &FormGroup::valueChanged, this, [this](const FormGroupValue& data) {
        // m_id is read when the form changes, so after forget() an edit is reported with -1, which
        // ScriptView::onStepEdited drops.
        emit valueChanged(m_id, data);
    });
}

ScriptStepEditDialog::~ScriptStepEditDialog() = default;

void ScriptStepEditDialog::setStep(int id, const FormGroupValue& value)
{
    if (id == m_id)
        return;
    reload(id, value);
}

void ScriptStepEditDialog::reload(int id, const FormGroupValue& value)
{
    m_id = id;
    setTitle(Translator::translate(QStringLiteral("脚本步骤编辑")) + QStringLiteral(" ID: %1").arg(id + 1));
    m_form->setValue(value);
}
