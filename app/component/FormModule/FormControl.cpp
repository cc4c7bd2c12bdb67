/*
 * Builds one parameter row: a hidden check box, the title, and an editor chosen by the value's
 * kind. The row keeps its own copy of the FormControlValue, updates it from the editor's signals
 * and re-emits the whole value through valueChanged. The colour editor feeds slots 0 to 2 with
 * red, green and blue; every other editor writes slot 0. The check box starts checked and hidden;
 * setCheckable shows it, and unchecking it clears the value's enabled flag.
 */
#include "component/FormModule/FormControl.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>

#include "component/FormModule/FormColor.h"
#include "component/FormModule/FormCommon.h"
#include "component/FormModule/FormMulti.h"
#include "component/FormModule/FormNumber.h"
#include "component/FormModule/FormSelect.h"
#include "component/FormModule/FormSwitch.h"
#include "helper/vexo/StaticTables.h"

FormControl::FormControl(const FormControlValue& value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_checkBox(new QCheckBox(this))
    , m_title(new QLabel(value.title(), this))
{
    m_checkBox->setChecked(true);
    m_checkBox->setVisible(false);
    m_title->setContentsMargins(0, 8, 24, 8);
    m_title->setAlignment(Qt::AlignCenter);

    // value() reads 0 beyond the list, so a short list never reads past it.
    const QString& name = m_value.name();
    // An unknown kind leaves m_editor null. setBuddy then logs and returns before any connection,
    // so the check box stays unconnected too, and no editor is added to the layout.
    switch (m_value.kind()) {
    case Vexo::OptionSwitch:
        m_editor = new FormSwitch(name, m_value.value(), this);
        break;
    case Vexo::OptionNumber:
        m_editor = new FormNumber(name, m_value.value(), this);
        break;
    case Vexo::OptionColor:
        // Slots 0, 1 and 2 hold the red, green and blue parts.
        m_editor = new FormColor(QColor(m_value.value(0), m_value.value(1), m_value.value(2)), this);
        break;
    case Vexo::OptionKey:
        m_editor = new FormCommon(m_value.value(), this);
        break;
    case Vexo::OptionSelect:
        m_editor = new FormSelect(name, m_value.value(), this);
        break;
    case Vexo::OptionBitMask:
        m_editor = new FormMulti(name, m_value.value(), this);
        break;
    default:
        break;
    }
    setBuddy();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkBox);
    layout->addWidget(m_title);
    layout->addStretch();
    if (m_editor)
        layout->addWidget(m_editor);
}

FormControl::~FormControl() = default;

void FormControl::setCheckable(bool checkable)
{
    m_checkable = checkable;
    m_checkBox->setVisible(checkable);
}

void FormControl::setBuddy()
{
    if (!m_editor) {
        qInfo() << "Please init FormCtrl before use:" << m_value.name();
        return;
    }
    // QOverload picks one of the two valueChanged signals; UniqueConnection keeps a repeated call
    // from connecting twice.
    if (m_value.kind() == Vexo::OptionColor)
        connect(m_editor, QOverload<QColor>::of(&FormBase::valueChanged), this, &FormControl::onColor,
                Qt::UniqueConnection);
    else
        connect(m_editor, QOverload<int>::of(&FormBase::valueChanged), this, &FormControl::onNumber,
                Qt::UniqueConnection);
    connect(m_checkBox, &QCheckBox::stateChanged, this, &FormControl::onCheck, Qt::UniqueConnection);
}

void FormControl::onNumber(int code)
{
    // Example: a key editor reporting code 4 sets slot 0 to 4, and the whole value is emitted.
    m_value.setValue(0, code);
    emit valueChanged(m_value);
}

void FormControl::onColor(const QColor& color)
{
    m_value.setValue(0, color.red());
    m_value.setValue(1, color.green());
    m_value.setValue(2, color.blue());
    emit valueChanged(m_value);
}

void FormControl::onCheck(int state)
{
    // A partially checked box also counts as enabled.
    m_value.setEnabled(state != Qt::Unchecked);
    emit valueChanged(m_value);
}
