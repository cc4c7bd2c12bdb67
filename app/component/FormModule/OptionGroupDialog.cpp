/*
 * Wraps a FormGroup in a titled, fixed-width dialog and forwards each value the form reports.
 */
#include "component/FormModule/OptionGroupDialog.h"

#include "component/DialogTitlebar.h"
#include "component/FormModule/FormGroup.h"
#include "helper/Translator.h"

OptionGroupDialog::OptionGroupDialog(const FormGroupValue& value, QWidget* parent)
    : CustomDialog(parent)
    , m_form(new FormGroup(this))
{
    setTitle(Translator::translate(QStringLiteral("选项")));
    titleBar()->setBottomMargin(0);
    setContentWidget(m_form);
    // Loaded before forwarding is connected, so only user edits leave the dialog.
    m_form->setValue(value);
    setFixedWidth(560);
    connect(m_form, &FormGroup::valueChanged, this, &OptionGroupDialog::valueChanged);
}

OptionGroupDialog::~OptionGroupDialog() = default;
