/*
 * Shows a parameter's choices as exclusive radio buttons, one per descriptor item and keyed by its
 * code, and reports the checked code on each click.
 */
#include "component/FormModule/FormSwitch.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

#include "helper/doc/DocHelper.h"

FormSwitch::FormSwitch(const QString& name, int value, QWidget* parent)
    : FormBase(parent)
    , m_value(value)
    , m_group(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addStretch();

    m_group->setExclusive(true);
    const QMap<int, QString>& items = m_doc->getParamDoc(name).items();
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        auto* button = new QRadioButton(m_doc->getItemName(name, it.key()), this);
        button->setCheckable(true);
        m_group->addButton(button, it.key());
        layout->addWidget(button);
        // A stored value that matches no choice leaves every button unchecked.
        if (it.key() == value)
            button->setChecked(true);
    }

    // Only clicks are reported, so checking a button from code emits nothing.
    connect(m_group, &QButtonGroup::idClicked, this, [this] {
        m_value = m_group->checkedId();
        emit valueChanged(m_value);
    });
}

FormSwitch::~FormSwitch() = default;
