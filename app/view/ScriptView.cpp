/*
 * Builds the script page: a slot combo, a menu bar, a paged list of step rows and a memory label,
 * all read from the device's script manager. Edits come from a row's context menu, the step
 * editor, the batch search dialog, the menus, imports and the recorder. Each one changes the
 * manager's steps, then re-renders a page and calls refreshEditor so the open editor follows the
 * list. Rows are reused across pages and reconnected to the step number they now show. Switching
 * slots resets the old slot before the new one is shown, and several actions check the manager's
 * cut state through ScriptNotice to warn the user.
 */
#include "view/ScriptView.h"

#include "component/IMessageBox.h"
#include "component/Paginator.h"
#include "component/RangeDialog.h"
#include "component/SelectLocalScript.h"
#include "component/StringEditDialog.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/Translator.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/RecordView.h"
#include "view/ScriptNotice.h"
#include "view/ScriptStepEditDialog.h"
#include "view/SearchStepDialog.h"
#include "view/SelectScriptDialog.h"
#include "view/StepListFile.h"
#include "view/TextareaDialog.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The command this page belongs to; every FormGroupValue given to the step editor carries it
// together with the step's mode and values.
const int ScriptCmd = 240;
// Row height handed to Utils::listRowSize for each new list item.
const int RowHeight = 36;
// Character limit of the rename dialog; fitName then trims by UTF-8 bytes, since 30 characters of
// CJK text come to 90 bytes.
const int MaxNameLength = 30;
// The device keeps 32 bytes of a slot name.
const int MaxNameBytes = 32;
// The code that rangeReset writes into each step of the chosen range.
const int ResetCode = 1;

// The longest start of name that fits the device, whole characters only.
QString fitName(const QString& name)
{
    QString fitted;
    int bytes = 0;
    // Walks whole characters, taking a surrogate pair as one, and stops at the first that would
    // pass the limit. For example, 30 ASCII letters followed by a CJK character come to 30 + 3 =
    // 33 bytes, so the result is the 30 letters. A high surrogate at the very end has no partner
    // and counts alone.
    for (int i = 0; i < name.size(); ++i) {
        const int width = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString ch = name.mid(i, width);
        bytes += ch.toUtf8().size();
        if (bytes > MaxNameBytes)
            break;
        fitted += ch;
        // Skips the low surrogate already taken with its pair.
        i += width - 1;
    }
    return fitted;
}

} // namespace

ScriptView::ScriptView(QWidget* parent)
    : QWidget(parent)
    , m_manager(VexoDevice::instance()->scriptManager())
    , m_combo(new QComboBox(this))
    , m_menuBar(new QMenuBar(this))
    , m_list(new QListWidget(this))
    , m_memory(new QLabel(this))
    , m_paginator(new Paginator(this))
    , m_search(new SearchStepDialog(this))
    , m_editor(new ScriptStepEditDialog(this))
    , m_copier(Copier<Vexo::ScriptStep>::make())
{
    m_combo->setView(new QListView(m_combo));
    m_list->setProperty("hover", "enable");
    m_list->setProperty("select", "enable");

    QMenu* file = m_menuBar->addMenu(Translator::translate(QStringLiteral("文件")));
    connect(file->addAction(Translator::translate(QStringLiteral("导入"))), &QAction::triggered, this, &ScriptView::importSteps);
    connect(file->addAction(Translator::translate(QStringLiteral("导入到..."))), &QAction::triggered, this, &ScriptView::importToScripts);
    connect(file->addAction(Translator::translate(QStringLiteral("导出"))), &QAction::triggered, this, &ScriptView::exportSteps);

    QMenu* edit = m_menuBar->addMenu(Translator::translate(QStringLiteral("编辑")));
    connect(edit->addAction(Translator::translate(QStringLiteral("重命名"))), &QAction::triggered, this, &ScriptView::renameScript);
    connect(edit->addAction(Translator::translate(QStringLiteral("重置"))), &QAction::triggered, this, &ScriptView::resetScript);
    // Kept as a member so updateRangeActions can enable it by the step count.
    m_rangeReset = edit->addAction(Translator::translate(QStringLiteral("范围重置")));
    connect(m_rangeReset, &QAction::triggered, this, &ScriptView::rangeReset);
    connect(edit->addAction(Translator::translate(QStringLiteral("录制"))), &QAction::triggered, this, &ScriptView::record);
    connect(edit->addAction(Translator::translate(QStringLiteral("批量"))), &QAction::triggered, this, &ScriptView::showSearch);

    QMenu* tools = m_menuBar->addMenu(Translator::translate(QStringLiteral("工具")));
    connect(tools->addAction(Translator::translate(QStringLiteral("文本转脚本"))), &QAction::triggered, this, &ScriptView::openTextToScript);

    auto* bottom = new QHBoxLayout;
    bottom->setAlignment(Qt::AlignVCenter);
    bottom->addWidget(m_memory);
    bottom->addStretch();
    bottom->addWidget(m_paginator);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_combo);
    layout->addWidget(m_menuBar);
    layout->addWidget(m_list);
    layout->addLayout(bottom);

    // Filled before the combo's currentIndexChanged connection below, so adding items and choosing
    // the current one do not run onScriptChanged and its slot reset.
    loadScripts();

    connect(m_editor, &ScriptStepEditDialog::valueChanged, this, &ScriptView::onStepEdited);
    // Batch edits may touch any step, so the list goes back to page one and the editor reloads or
    // hides.
    connect(m_search, &SearchStepDialog::replace, this, [this](const Vexo::ScriptStep& filter, const Vexo::ScriptStep& data) {
        m_manager->replaceMatching(filter, data);
        renderFirstPage();
        refreshEditor();
    });
    connect(m_search, &SearchStepDialog::remove, this, [this](const Vexo::ScriptStep& filter) {
        m_manager->removeMatching(filter);
        renderFirstPage();
        refreshEditor();
    });
    connect(m_manager, &ScriptManager::tooLong, this, [this](int bytes, int capacity) {
        ScriptNotice::warnTooLong(bytes, capacity, this);
    });
    // The manager read the steps again, so every shown row and the editor may be stale.
    connect(m_manager, &ScriptManager::readBack, this, [this] {
        renderFirstPage();
        refreshEditor();
    });
    // The paginator reports the new page index and page size, which is renderPage's signature.
    connect(m_paginator, &Paginator::valueChange, this, &ScriptView::renderPage);
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ScriptView::onScriptChanged);
}

ScriptView::~ScriptView() = default;

void ScriptView::loadScripts()
{
    const QList<Vexo::Script>& scripts = m_manager->scripts();
    for (const Vexo::Script& script : scripts) {
        const QString label = Utils::numberLabel(script.number(), scripts.size(), QLatin1Char('0'));
        // Each item carries its slot number as data; the combo and the manager's ids are matched
        // through it everywhere in this file.
        m_combo->addItem(QStringLiteral("%1 %2").arg(label, script.name()), script.number());
    }
    // Slot numbers need not run 0..n-1.
    m_combo->setCurrentIndex(m_combo->findData(m_manager->currentId()));
    renderFirstPage();
}

void ScriptView::renderFirstPage()
{
    {
        // The paginator's signal would render the page a second time.
        const QSignalBlocker blocker(m_paginator);
        m_paginator->setPage(m_manager->steps().size(), 1);
    }
    // Renders page one with whatever page size the paginator keeps.
    renderPage(1, m_paginator->pageSize());
}

void ScriptView::renderCurrentPage()
{
    // Only the total changes, so renderPage takes the page index the paginator holds after the new
    // total and the user stays on the page after an edit.
    m_paginator->setTotal(m_manager->steps().size());
    renderPage(m_paginator->index(), m_paginator->pageSize());
}

void ScriptView::renderPage(int index, int size)
{
    const QList<Vexo::ScriptStep>& steps = m_manager->steps();
    // With page 3, 100 rows a page and 250 steps, first is 200 and count is min(300, 250) - 200 =
    // 50. A page beyond the end gives a count of 0, and an index below 1 gives first 0.
    const int first = qMax(0, size * (index - 1));
    const int count = qMax(0, qMin(index * size, steps.size()) - first);
    // Delete range is offered only when there are two or more steps.
    const bool ranged = steps.size() >= 2;
    // The rows in place show the new page: building and styling a hundred
    // rows afresh is most of a page switch.
    if (count == 0)
        Utils::clearListWidget(m_list);
    // Surplus rows go from the end, so the rows kept are those at the same positions.
    while (m_list->count() > count)
        delete m_list->takeItem(m_list->count() - 1);
    // All new items before any new row: each item added while rows are set
    // makes the list lay out every row again.
    for (int i = m_list->count(); i < count; ++i)
        new QListWidgetItem(m_list);
    for (int i = 0; i < count; ++i) {
        const Vexo::ScriptStep& step = steps.at(first + i);
        QListWidgetItem* item = m_list->item(i);
        // A null widget marks an item made by the loop above, which still needs its row.
        auto* row = qobject_cast<ScriptStep*>(m_list->itemWidget(item));
        if (row) {
            // The old connections carry the number of the step this row showed before; without
            // dropping them one click would open two steps.
            disconnect(row, nullptr, this, nullptr);
            row->rerender(step);
        } else {
            item->setSizeHint(Utils::listRowSize(RowHeight));
            row = new ScriptStep(step, m_list);
            m_list->setItemWidget(item, row);
        }
        // The number is captured by value, which is why a reused row must be reconnected.
        const int number = step.number();
        connect(row, &ScriptStep::clicked, this, [this, number] { openStep(number); });
        connect(row, &ScriptStep::triggered, this, [this, number](ScriptStep::Trigger type) {
            onStepTriggered(number, type);
        });
        row->setActionEnabled(ScriptStep::Trigger::DeleteRange, ranged);
    }
    updateRangeActions();
    updateMemoryLabel();
}

ScriptStep* ScriptView::row(int number) const
{
    for (int i = 0; i < m_list->count(); ++i) {
        auto* row = qobject_cast<ScriptStep*>(m_list->itemWidget(m_list->item(i)));
        const int size = m_paginator->pageSize();
        // A row matches when its page offset plus its position is the step number: with 100 rows a
        // page, position 5 on page 2 shows step 105.
        if (row && size * (m_paginator->index() - 1) + i == number)
            return row;
    }
    return nullptr;
}

void ScriptView::updateMemoryLabel()
{
    m_memory->setText(QStringLiteral("Memory usage: %1 / %2").arg(m_manager->usedBytes()).arg(m_manager->capacity()));
}

void ScriptView::updateRangeActions()
{
    // Ranges of steps 1..n-2: the last two steps are never reset.
    m_rangeReset->setEnabled(m_manager->steps().size() >= 3);
}

void ScriptView::openStep(int number)
{
    const QList<Vexo::ScriptStep>& steps = m_manager->steps();
    // Guards against a row that is stale after a removal.
    if (number < 0 || number >= steps.size())
        return;
    const Vexo::ScriptStep& step = steps.at(number);
    m_editor->setStep(number, FormGroupValue(ScriptCmd, step.code(), step.values()));
    if (m_editor->isHidden())
        m_editor->show();
}

void ScriptView::refreshEditor()
{
    // -1 means no step is shown, either because of forget() or because no step was ever loaded.
    const int id = m_editor->stepId();
    if (id < 0)
        return;
    const QList<Vexo::ScriptStep>& steps = m_manager->steps();
    // A removal or a shorter list left no step at this index.
    if (id >= steps.size()) {
        m_editor->hide();
        m_editor->forget();
        return;
    }
    const Vexo::ScriptStep& step = steps.at(id);
    m_editor->reload(id, FormGroupValue(ScriptCmd, step.code(), step.values()));
}

void ScriptView::onStepEdited(int id, FormGroupValue data)
{
    const QList<Vexo::ScriptStep>& steps = m_manager->steps();
    // An edit can arrive for an index that a removal made stale, or with -1 after forget().
    if (id < 0 || id >= steps.size()) {
        qInfo() << "Step" << id << "is no longer in the script; edit dropped.";
        return;
    }
    if (data.mode() != 0) {
        // changeStep refuses a step that does not fit. The refresh is queued so the form is
        // reloaded after its own valueChanged delivery returns, not inside it.
        if (!m_manager->changeStep(Vexo::ScriptStep(id, data.mode(), data.values()))) {
            // Too long: the form shows the refused mode; show the step as it stays.
            QMetaObject::invokeMethod(this, &ScriptView::refreshEditor, Qt::QueuedConnection);
            return;
        }
        const int size = m_paginator->pageSize();
        const int first = size * (m_paginator->index() - 1);
        // Only the row on the current page is redrawn. With 100 rows a page on page 2, step 150
        // sits at position 50; the last check covers a short last page.
        if (id >= first && id < first + size && id - first < m_list->count()) {
            if (auto* shown = qobject_cast<ScriptStep*>(m_list->itemWidget(m_list->item(id - first))))
                shown->rerender(m_manager->steps().at(id));
        }
        updateMemoryLabel();
        return;
    }
    // Mode 0 ends the script here: every later step turns into an end step.
    bool loses = false;
    // Confirmation is asked only when a later step still has a nonzero mode; if all later steps
    // already end, the change goes through without a question.
    for (int i = id + 1; i < steps.size() && !loses; ++i)
        loses = steps.at(i).code() != 0;
    if (loses && IMessageBox::question(Translator::translate(QStringLiteral("结束脚本于此步骤？其后的步骤都将变为结束")), this) != QDialog::Accepted) {
        // The form shows mode 0 now; show the step as it stays.
        QMetaObject::invokeMethod(this, &ScriptView::refreshEditor, Qt::QueuedConnection);
        return;
    }
    // Works on a copy and hands the whole list back through setSteps.
    QList<Vexo::ScriptStep> copy = m_manager->steps();
    for (Vexo::ScriptStep& step : copy) {
        // Steps are matched by their number, not their place in the list, and the edited step
        // itself is included.
        if (step.number() >= id)
            step.set(0, step.values());
    }
    m_manager->setSteps(copy);
    // The page stays where it is; the editor is not reloaded, since its form already shows mode 0.
    renderCurrentPage();
}

void ScriptView::onStepTriggered(int number, ScriptStep::Trigger type)
{
    const QList<Vexo::ScriptStep>& steps = m_manager->steps();
    switch (type) {
    // Copy changes nothing, so it returns before the re-render below.
    case ScriptStep::Trigger::Copy:
        for (const Vexo::ScriptStep& step : steps) {
            if (step.number() == number) {
                m_copier->copy(step);
                break;
            }
        }
        return;
    case ScriptStep::Trigger::Paste:
        if (m_copier->hasValue()) {
            const Vexo::ScriptStep& copied = m_copier->value();
            // The pasted step takes the target's number with the copied mode and values.
            // changeStep's result is ignored, so a refused paste leaves the step as it was and the
            // list is still re-rendered.
            m_manager->changeStep(Vexo::ScriptStep(number, copied.code(), copied.values()));
        }
        break;
    case ScriptStep::Trigger::InsertStepBefore:
        // Before inserts at the row's own number, after at the next one.
        m_manager->insertStep(number);
        break;
    case ScriptStep::Trigger::InsertStepAfter:
        m_manager->insertStep(number + 1);
        break;
    case ScriptStep::Trigger::InsertFragmentBefore:
        insertFragment(number);
        break;
    case ScriptStep::Trigger::InsertFragmentAfter:
        insertFragment(number + 1);
        break;
    case ScriptStep::Trigger::Delete:
        m_manager->removeStep(number);
        break;
    case ScriptStep::Trigger::DeleteRange:
        deleteRange();
        break;
    }
    // Every change from the menu returns to page one, which can leave the step just acted on off
    // screen.
    renderFirstPage();
    refreshEditor();
}

void ScriptView::deleteRange()
{
    // The last step stays: the range ends one before it.
    const int last = m_manager->steps().size() - 1;
    if (last < 1)
        return;
    // The dialog numbers steps from one, and the lambda shifts min down by one before removing.
    RangeDialog dialog(1, last);
    // The connection fires inside exec(); onStepTriggered re-renders once the dialog has closed.
    connect(&dialog, &RangeDialog::rangeChanged, this, [this](int min, int max) {
        m_manager->removeSteps(min - 1, max);
    });
    dialog.exec();
}

void ScriptView::insertFragment(int position)
{
    SelectLocalScript dialog(this);
    // The slot runs during exec(), so position is still the one chosen from the row's menu.
    connect(&dialog, &SelectLocalScript::selected, this, [this, position](int id) {
        const LocalScript* fragment = LocalScriptManager::instance()->script(id);
        if (!fragment)
            return;
        const QList<Vexo::ScriptStep> copy = fragment->steps();
        // A collection file is edited by hand as well: its steps are checked
        // as an imported list is.
        if (!m_manager->storable(copy)) {
            IMessageBox::warn(Translator::translate(QStringLiteral("无法插入：片段中有设备无法保存的步骤")), this);
            return;
        }
        m_manager->insertSteps(position, copy);
    });
    dialog.exec();
}

void ScriptView::onScriptChanged(int index)
{
    // Slot number of the chosen item, read from the item data set in loadScripts.
    const int target = m_combo->itemData(index).toInt();
    const int old = m_manager->currentId();
    // The edited steps, saved before clear() replaces them.
    const QList<Vexo::ScriptStep> kept = m_manager->steps();
    // Reset the old slot first, so a shorter list leaves nothing behind.
    m_manager->clear({old});
    // Cut off: the old slot's steps are what the device holds now.
    if (m_manager->cutSlot() < 0) {
        // A refused read ends the reset slot early, so it may seem too small
        // for the steps: keep them and stay, rather than leave the reset.
        if (m_manager->keepSteps(kept))
            m_manager->toggle(target);
    }
    // The manager did not reach the target, so the combo is put back on the slot the manager
    // holds.
    if (m_manager->currentId() != target) {
        showCurrentScript();
        // The general warning is shown only when warnCut returns false.
        if (!ScriptNotice::warnCut(m_manager, this))
            IMessageBox::warn(Translator::translate(QStringLiteral("切换脚本失败：当前脚本的步骤未能写入设备，修改仍保留")), this);
    }
    renderFirstPage();
    // An open editor moves to the new slot's first step. When the editor is closed or the slot has
    // no steps, it is hidden and forgets its index, so late edits are dropped.
    if (m_editor->isVisible() && !m_manager->steps().isEmpty()) {
        const Vexo::ScriptStep& first = m_manager->steps().first();
        m_editor->reload(0, FormGroupValue(ScriptCmd, first.code(), first.values()));
    } else {
        m_editor->hide();
        m_editor->forget();
    }
    updateMemoryLabel();
}

void ScriptView::showCurrentScript()
{
    // Blocked so that setting the index does not run onScriptChanged and reset a slot.
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(m_combo->findData(m_manager->currentId()));
}

void ScriptView::showScriptName()
{
    const int index = m_combo->findData(m_manager->currentId());
    // No combo item has this slot number, so there is nothing to relabel.
    if (index < 0)
        return;
    const QString label = Utils::numberLabel(m_manager->currentId(), m_manager->scripts().size(), QLatin1Char('0'));
    m_combo->setItemText(index, QStringLiteral("%1 %2").arg(label, m_manager->current().name()));
    m_combo->update();
}

bool ScriptView::readStepList(QList<Vexo::ScriptStep>& steps)
{
    return StepListFile::open(steps, this);
}

void ScriptView::importSteps()
{
    QList<Vexo::ScriptStep> steps;
    // A cancelled file dialog or a list that setSteps refuses leaves the script as it was.
    if (!readStepList(steps) || !m_manager->setSteps(steps))
        return;
    m_paginator->setTotal(steps.size());
    renderFirstPage();
    refreshEditor();
}

void ScriptView::importToScripts()
{
    QList<Vexo::ScriptStep> steps;
    if (readStepList(steps))
        spreadOverScripts(steps);
}

void ScriptView::exportSteps()
{
    StepListFile::save(m_manager->steps(), this);
}

void ScriptView::renameScript()
{
    StringEditDialog dialog(m_manager->current().name(), this);
    dialog.setTitle(Translator::translate(QStringLiteral("修改脚本名称")));
    dialog.setMaxLength(MaxNameLength);
    connect(&dialog, &StringEditDialog::textChanged, this, [this](const QString& result) {
        // The text is cut to fitName's byte limit before the manager sees it.
        m_manager->rename(fitName(result));
        // From the manager: a refused name leaves the old one.
        showScriptName();
    });
    dialog.exec();
}

void ScriptView::resetScript()
{
    if (IMessageBox::question(Translator::translate(QStringLiteral("清空当前脚本的内容")), this) != QDialog::Accepted)
        return;
    m_manager->clearCurrent();
    // A cut reset was read back already, or keeps the reset to write again.
    if (!ScriptNotice::warnCut(m_manager, this))
        m_manager->loadSteps();
    renderFirstPage();
    refreshEditor();
}

void ScriptView::rangeReset()
{
    // Offers steps 1..size-2, so at least three steps are needed.
    const int top = m_manager->steps().size() - 2;
    if (top < 1)
        return;
    RangeDialog dialog(1, top, this);
    connect(&dialog, &RangeDialog::rangeChanged, this, [this](int min, int max) {
        QList<Vexo::ScriptStep> copy = m_manager->steps();
        // The dialog's one-based numbers are passed as indexes min-1 and max-1. With five steps,
        // choosing 1..3 passes indexes 0 and 2, and the steps at 3 and 4 are never offered.
        Vexo::ScriptStep::setCodeInRange(copy, min - 1, max - 1, ResetCode);
        m_manager->setSteps(copy);
        renderCurrentPage();
        refreshEditor();
    });
    dialog.exec();
}

void ScriptView::record()
{
    // Modal; wrote is a local captured by reference, which stays valid because exec() returns only
    // when the recorder closes.
    RecordView recorder;
    recorder.setTarget(RecordView::DeviceScripts);
    bool wrote = false;
    connect(&recorder, &RecordView::valueChange, this, [&wrote] { wrote = true; });
    recorder.exec();
    // Reloading after a recorder that wrote nothing would drop the edits
    // still held in memory.
    if (!wrote)
        return;
    // Reads the steps back from the device, replacing the list held in memory.
    m_manager->loadSteps();
    showCurrentScript();
    renderFirstPage();
    refreshEditor();
}

void ScriptView::showSearch()
{
    // Shown without blocking; a second click leaves an open dialog as it is.
    if (m_search->isHidden())
        m_search->show();
}

void ScriptView::openTextToScript()
{
    TextareaDialog dialog;
    connect(&dialog, &TextareaDialog::valueChange, this, &ScriptView::textToScript);
    dialog.exec();
}

QList<Vexo::ScriptStep> ScriptView::textSteps(const QString& text, int delay)
{
    QList<Vexo::ScriptStep> steps;
    // Each character adds the key tap for TextareaDialog::usageOf(ch) with the given delay, and
    // the steps are numbered in one pass afterwards.
    for (QChar ch : text)
        Vexo::ScriptStep::appendKeyTap(steps, TextareaDialog::usageOf(ch), delay);
    Vexo::ScriptStep::renumber(steps);
    return steps;
}

void ScriptView::textToScript(QString text, int delay)
{
    spreadOverScripts(textSteps(text, delay));
}

void ScriptView::spreadOverScripts(const QList<Vexo::ScriptStep>& steps)
{
    // The number of slots the steps need; the dialog asks the user to select that many.
    const int pages = m_manager->pageCount(steps);
    SelectScriptDialog dialog(this);
    dialog.setRequiredCount(pages);
    dialog.setScripts(m_manager->scripts());
    // steps is captured by reference, which holds because exec() returns before this function
    // does.
    connect(&dialog, &SelectScriptDialog::selected, this, [this, &steps, pages](QList<int> selection) {
        // Every page after the first is reached by a one-byte jump.
        const QList<Vexo::Script>& scripts = m_manager->scripts();
        // The first selection is the start slot and is not checked; any later slot the jump cannot
        // reach stops the whole write.
        for (int i = 1; i < pages && i < selection.size(); ++i) {
            const int position = selection.at(i);
            // An out-of-range position is skipped, not refused.
            if (position < 0 || position >= scripts.size())
                continue;
            const int number = scripts.at(position).number();
            if (!m_manager->canJumpTo(number)) {
                IMessageBox::warn(Translator::translate(QStringLiteral("跳转无法到达脚本 %1，请选择编号更小的脚本"))
                                      .arg(Utils::numberLabel(number, scripts.size(), QLatin1Char('0'))),
                                  this);
                return;
            }
        }
        // The general failure message is shown only when warnCut returns false.
        if (!m_manager->writeToScripts(selection, steps) && !ScriptNotice::warnCut(m_manager, this))
            IMessageBox::warn(Translator::translate(QStringLiteral("写入脚本失败")), this);
    });
    dialog.exec();
    // The combo, the page and the editor all follow the slot the manager is on after the write.
    showCurrentScript();
    renderCurrentPage();
    refreshEditor();
}
