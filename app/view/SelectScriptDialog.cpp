#include "view/SelectScriptDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "component/Button.h"
#include "component/ConfirmButtons.h"
#include "helper/LocalScript/LocalScript.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

ScriptItemWidget::ScriptItemWidget(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_check(new QCheckBox(this))
    , m_label(new QLabel(text, this))
{
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_check);
    row->addWidget(m_label);
    row->addStretch();
    connect(m_check, &QCheckBox::stateChanged, this, &ScriptItemWidget::stateChanged);
}

ScriptItemWidget::~ScriptItemWidget() = default;

bool ScriptItemWidget::isChecked() const
{
    return m_check->isChecked();
}

void ScriptItemWidget::toggle()
{
    m_check->toggle();
}

SelectScriptDialog::SelectScriptDialog(QWidget* parent)
    : CustomDialog(parent)
    , m_list(new QListWidget(this))
    , m_tip(new QLabel(this))
{
    setFixedSize(480, 740);
    setTitle(Translator::translate(QStringLiteral("选择写入的脚本")));
    m_tip->setProperty("type", QStringLiteral("tip"));
    setRequiredCount(0);

    ConfirmButtons buttons(this);
    m_ok = buttons.ok;
    m_ok->setEnabled(false);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        emit selected(m_selection);
        accept();
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (auto* w = qobject_cast<ScriptItemWidget*>(m_list->itemWidget(item)))
            w->toggle(); // the box's stateChanged updates the selection
    });

    auto* content = new QVBoxLayout;
    content->addWidget(m_tip);
    content->addWidget(m_list);
    content->addSpacing(16);
    content->addWidget(buttons.box);
    setContentLayout(content);
}

SelectScriptDialog::~SelectScriptDialog() = default;

void SelectScriptDialog::setScripts(const QList<Vexo::Script>& scripts)
{
    for (const Vexo::Script& script : scripts)
        addItem(script.number(), script.name());
}

void SelectScriptDialog::setScripts(const QList<LocalScript>& scripts)
{
    for (const LocalScript& script : scripts)
        addItem(script.number(), script.name());
}

void SelectScriptDialog::setRequiredCount(int n)
{
    m_required = n;
    m_tip->setText(Translator::translate(QStringLiteral("选择数量超过的会被忽略"))
                   + Translator::translate(QStringLiteral("需要选择脚本数量为："))
                   + QString::number(n));
}

void SelectScriptDialog::addItem(int number, const QString& name)
{
    const QString label = QStringLiteral("%1 %2").arg(Utils::numberLabel(number, m_list->count(), QLatin1Char('0')), name);
    auto* row = new ScriptItemWidget(label, m_list);
    auto* item = new QListWidgetItem(m_list);
    item->setSizeHint(Utils::listRowSize(48));
    m_list->setItemWidget(item, row);
    connect(row, &ScriptItemWidget::stateChanged, this, &SelectScriptDialog::updateSelection);
}

ScriptItemWidget* SelectScriptDialog::row(int position) const
{
    return qobject_cast<ScriptItemWidget*>(m_list->itemWidget(m_list->item(position)));
}

void SelectScriptDialog::updateSelection()
{
    m_selection.clear();
    for (int i = 0; i < m_list->count(); ++i) {
        if (ScriptItemWidget* w = row(i); w && w->isChecked())
            m_selection << i;
    }
    m_ok->setEnabled(m_selection.size() >= m_required);
}
