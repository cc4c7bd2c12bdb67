/*
 * Builds a label, a help glyph with a hover tip, and one radio button per option text in an
 * exclusive group. It checks the button whose text matches the stored setting, and writes a
 * button's text to that setting whenever the user clicks it.
 */
#include "component/RadioOption.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>

#include "component/Icon.h"
#include "component/ToolTip.h"

RadioOption::RadioOption(const QString& label, const QString& key, const QStringList& options, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
{
    m_help = new TextIcon(0xF059, this);
    // The tip has no parent; the destructor deletes it unless it has already freed itself.
    m_tip = new ToolTip(QString());
    m_tip->setTarget(m_help);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(label, this));
    layout->addSpacing(4);
    layout->addWidget(m_help);
    layout->addStretch();

    const QString stored = QSettings().value(m_key).toString();
    QAbstractButton* chosen = nullptr;
    for (const QString& text : options) {
        auto* button = new QRadioButton(text, this);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        m_group->addButton(button);
        layout->addWidget(button);
        layout->addSpacing(4);
        // With duplicate texts, the first match wins.
        if (!chosen && text == stored)
            chosen = button;
    }
    // An unknown stored text shows the first choice without storing it.
    if (!chosen && !m_group->buttons().isEmpty())
        chosen = m_group->buttons().first();
    if (chosen)
        chosen->setChecked(true);

    // buttonClicked comes from user clicks, not from the setChecked above, so opening the widget
    // stores nothing.
    connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton* button) { QSettings().setValue(m_key, button->text()); });
}

RadioOption::~RadioOption()
{
    delete m_tip;
}

void RadioOption::setTip(const QString& text)
{
    if (m_tip)
        m_tip->setText(text);
}

ToolTip* RadioOption::tip() const
{
    return m_tip;
}
