/*
 * Flag picker. setOptions adds one checkable button per code to a non-exclusive group laid out in
 * a flow. setValue clicks each button whose code shares a bit with a mask. OK emits the sum of the
 * checked codes, then accepts.
 */
#include "component/MultiSelectDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "component/Button.h"
#include "component/ConfirmButtons.h"
#include "component/DialogTitlebar.h"
#include "component/FlowLayout.h"
#include "helper/Translator.h"

MultiSelectDialog::MultiSelectDialog(QWidget* parent)
    : CustomDialog(parent)
{
    setTitle(Translator::translate(QStringLiteral("多选")));
    titleBar()->setBottomMargin(8);
    setFixedWidth(560);
    setMinimumHeight(320);

    m_group = new QButtonGroup(this);
    // Non-exclusive, so any number of flags can be on at once.
    m_group->setExclusive(false);
    m_flow = new FlowLayout(-1, -1, -1);

    ConfirmButtons buttons(this);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        // Codes are added, not OR-ed: with options 1, 2 and 4 and the first and third checked,
        // selected gets 5.
        int sum = 0;
        for (QAbstractButton* button : m_group->buttons()) {
            if (button->isChecked())
                sum += m_group->id(button);
        }
        emit selected(sum);
        accept();
    });

    auto* content = new QVBoxLayout;
    content->addLayout(m_flow);
    content->addStretch();
    content->addSpacing(32);
    content->addWidget(buttons.box);
    setContentLayout(content);
}

MultiSelectDialog::~MultiSelectDialog() = default;

void MultiSelectDialog::setOptions(const QMap<int, QString>& options)
{
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        auto* button = new Button(Translator::translate(it.value()), Button::Primary, this);
        button->setCheckable(true);
        // The map key becomes the button's id in the group, read back when OK sums the codes.
        m_group->addButton(button, it.key());
        m_flow->addWidget(button);
    }
}

void MultiSelectDialog::setValue(int mask)
{
    for (QAbstractButton* button : m_group->buttons()) {
        if (m_group->id(button) & mask)
            button->click();
    }
}
