/*
 * Builds the box under the given parent with both buttons as its children. Cancel gets the basic
 * type (0) and OK the accent type (2).
 */
#include "component/ConfirmButtons.h"

#include <QDialogButtonBox>

#include "component/Button.h"
#include "helper/Translator.h"

ConfirmButtons::ConfirmButtons(QWidget* parent)
{
    box = new QDialogButtonBox(parent);
    cancel = new Button(Translator::translate(QStringLiteral("取消")), 0, box);
    ok = new Button(Translator::translate(QStringLiteral("确定")), 2, box);
    box->addButton(cancel, QDialogButtonBox::ActionRole);
    box->addButton(ok, QDialogButtonBox::ActionRole);
    ok->setDefault(true);
}
