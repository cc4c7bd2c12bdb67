/*
 * Fills a list with one checkable row per script and keeps the positions of the ticked rows. A
 * click on a row, or Space while the list has focus, flips its tick. Each change rebuilds the
 * selection and enables OK once it holds at least the required count. OK emits selected with those
 * positions and accepts.
 */
#include "view/SelectScriptDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>

#include "component/Button.h"
#include "component/ConfirmButtons.h"
#include "helper/LocalScript/LocalScript.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

SelectScriptDialog::SelectScriptDialog(QWidget* parent)
    : CustomDialog(parent)
    , m_list(new QListWidget(this))
    , m_tip(new QLabel(this))
{
    setFixedSize(480, 740);
    setTitle(Translator::translate(QStringLiteral("选择写入的脚本")));
    m_tip->setProperty("type", QStringLiteral("tip"));
    // The English tip is wider than the dialog.
    m_tip->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("scriptList"));
    m_list->setUniformItemSizes(true);
    // The count is zero until the caller sets one; this call also writes the tip text.
    setRequiredCount(0);

    // buttons is a local; only the OK pointer is kept. OK starts disabled and is re-evaluated only
    // when a row's tick changes.
    ConfirmButtons buttons(this);
    m_ok = buttons.ok;
    m_ok->setEnabled(false);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        emit selected(m_selection);
        accept();
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { toggle(m_list->row(item)); });
    connect(m_list, &QListWidget::itemChanged, this, &SelectScriptDialog::updateSelection);
    // Space ticks the current row, as it ticked a focused box.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), m_list, nullptr, nullptr, Qt::WidgetShortcut);
    // A widget-context shortcut fires only while the list has focus. currentRow() is -1 when there
    // is no current row, and toggle ignores that.
    connect(space, &QShortcut::activated, this, [this] { toggle(m_list->currentRow()); });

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
    // Appends to any rows already present; nothing is cleared first.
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
    // numberLabel is given the row count before this row is added; the name follows after a space.
    const QString label = QStringLiteral("%1 %2").arg(Utils::numberLabel(number, m_list->count(), QLatin1Char('0')), name);
    auto* item = new QListWidgetItem(label);
    // Not user-checkable: the view would tick a click on the box itself and
    // the row's click handler would untick it again.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Setting a check state gives the row its box even though the flags leave out
    // ItemIsUserCheckable.
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(Utils::listRowSize(48));
    m_list->addItem(item);
}

QListWidgetItem* SelectScriptDialog::row(int position) const
{
    // QListWidget::item returns null for an out-of-range position, and both isTicked and toggle
    // check for that.
    return m_list->item(position);
}

bool SelectScriptDialog::isTicked(int position) const
{
    const QListWidgetItem* item = row(position);
    return item && item->checkState() == Qt::Checked;
}

void SelectScriptDialog::toggle(int position)
{
    // Changing the state emits itemChanged, which runs updateSelection.
    if (QListWidgetItem* item = row(position))
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void SelectScriptDialog::updateSelection()
{
    // The selection is rebuilt in row order. For example, ticks on rows 1 and 3 of five give [1,
    // 3]; with a required count of 2 OK is enabled, with 3 it is not.
    m_selection.clear();
    for (int i = 0; i < m_list->count(); ++i) {
        if (isTicked(i))
            m_selection << i;
    }
    m_ok->setEnabled(m_selection.size() >= m_required);
}
