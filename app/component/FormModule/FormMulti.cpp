/*
 * Shows a bit mask as the text of its set flags and edits it through a multi-select dialog opened
 * from the gear icon. The dialog's choices come from the parameter's descriptor. Each answer is
 * merged into the stored mask and the text and tip are refreshed at once, and a single
 * valueChanged follows after the dialog closes.
 */
#include "component/FormModule/FormMulti.h"

#include <QHBoxLayout>
#include <QLabel>

#include "component/Icon.h"
#include "component/MultiSelectDialog.h"
#include "component/ToolTip.h"
#include "helper/doc/DocHelper.h"

FormMulti::FormMulti(const QString& name, int value, QWidget* parent)
    : FormBase(parent)
    , m_name(name)
    , m_value(value)
    , m_label(new QLabel(this))
    , m_toolTip(new ToolTip(QString()))
    , m_icon(new Icon(0xF013, this))
{
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_toolTip->setTarget(m_label);
    showText();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_label);
    layout->addSpacing(8);
    layout->addWidget(m_icon);

    connect(m_icon, &QPushButton::clicked, this, [this] {
        const QMap<int, QString> choices = m_doc->getParamDoc(m_name).items();
        MultiSelectDialog dialog(this);
        dialog.setOptions(choices);
        dialog.setValue(m_value);
        bool picked = false;
        connect(&dialog, &MultiSelectDialog::selected, this, [this, &picked, &choices](int code) {
            m_value = merged(m_value, code, choices);
            picked = true;
            showText();
        });
        dialog.exec();
        m_label->repaint();
        // Reported once the dialog is gone, so a receiver that rebuilds the
        // form does not pull the editor from under the open dialog.
        if (picked)
            emit valueChanged(m_value);
    });
}

FormMulti::~FormMulti()
{
    // The tip has no parent, so this widget deletes it; the QPointer reads null once the tip has
    // already gone.
    delete m_toolTip;
}

int FormMulti::merged(int value, int ticked, const QMap<int, QString>& choices)
{
    int listed = 0;
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        listed |= it.key();
    // Example: choices 1 and 4, value 0b1011, ticked 4: listed is 5, so 0b1011 & ~5 gives 0b1010,
    // and setting 4 gives 0b1110.
    return (value & ~listed) | ticked;
}

void FormMulti::showText()
{
    const QString text = m_doc->getFlagsText(m_name, m_value);
    m_label->setText(text);
    // The tip may already have deleted itself.
    if (m_toolTip)
        m_toolTip->setText(text);
}
