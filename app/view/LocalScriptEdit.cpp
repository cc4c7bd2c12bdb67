/*
 * Edits one stored local script as a working copy: setScript copies it from the collection, edits
 * change only that copy and m_modified, and onBack writes it back. Each step is shown as a
 * ScriptStep row widget; clicking a row opens a modal form for that step, and its menu copies,
 * pastes, inserts, deletes or takes steps from another script, after which the steps are
 * renumbered and the list rebuilt. The collection's generation is read on load and compared on
 * back, so a copy is not written into a collection whose generation has since changed.
 */
#include "view/LocalScriptEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "component/FormModule/OptionGroupDialog.h"
#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "component/RangeDialog.h"
#include "component/SelectLocalScript.h"
#include "component/StringEditDialog.h"
#include "helper/BackUp.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/Translator.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/StepListFile.h"

namespace {
constexpr int RowHeight = 48;
constexpr int NameLength = 30;
constexpr int NoteLength = 120;
constexpr int StepCommand = 240;
} // namespace

LocalScriptEdit::LocalScriptEdit(QWidget* parent)
    : QWidget(parent)
    , m_collection(LocalScriptManager::instance())
    , m_backup(BackUp::instance())
    , m_name(new QLabel(this))
    , m_note(new QLabel(this))
    , m_steps(new QListWidget(this))
    , m_clipboard(Copier<Vexo::ScriptStep>::make())
    , m_renameIcon(new Icon(0xF14B, this))
    , m_noteIcon(new Icon(0xF14B, this))
    , m_backIcon(new Icon(0xF0A8, this))
    , m_importIcon(new Icon(0xF093, Translator::translate(QStringLiteral("导入脚本步骤")), this))
    , m_exportIcon(new Icon(0xF019, Translator::translate(QStringLiteral("导出脚本步骤")), this))
    , m_clearIcon(new Icon(0xF00D, Translator::translate(QStringLiteral("清空脚本步骤")), this))
    , m_addIcon(new Icon(0xF0FE, Translator::translate(QStringLiteral("添加脚本步骤")), this))
{
    m_note->setProperty("type", QStringLiteral("tip"));

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Script name: "), this));
    nameRow->addWidget(m_name);
    nameRow->addSpacing(8);
    nameRow->addWidget(m_renameIcon);
    nameRow->addStretch();

    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(m_note);
    noteRow->addWidget(m_noteIcon);
    noteRow->addStretch();

    auto* actions = new QHBoxLayout;
    for (Icon* icon : { m_backIcon, m_importIcon, m_exportIcon, m_clearIcon, m_addIcon })
        actions->addWidget(icon);
    actions->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(noteRow);
    layout->addSpacing(8);
    layout->addLayout(actions);
    layout->addSpacing(8);
    layout->addWidget(m_steps);

    connect(m_backIcon, &QPushButton::clicked, this, &LocalScriptEdit::onBack);
    connect(m_renameIcon, &QPushButton::clicked, this, &LocalScriptEdit::onRename);
    connect(m_noteIcon, &QPushButton::clicked, this, &LocalScriptEdit::onEditNote);
    connect(m_importIcon, &QPushButton::clicked, this, &LocalScriptEdit::onImport);
    connect(m_exportIcon, &QPushButton::clicked, this, &LocalScriptEdit::onExport);
    connect(m_clearIcon, &QPushButton::clicked, this, &LocalScriptEdit::onClear);
    connect(m_addIcon, &QPushButton::clicked, this, &LocalScriptEdit::onAdd);
}

LocalScriptEdit::~LocalScriptEdit() = default;

void LocalScriptEdit::setScript(int id)
{
    const LocalScript* found = m_collection->script(id);
    // An unknown id gives a script built as LocalScript(-1), so the page still has a copy to show.
    m_script = found ? *found : LocalScript(-1);
    // Kept so onBack can tell whether the collection's generation has changed since this copy was
    // taken.
    m_generation = m_collection->generation();
    m_modified = false;
    m_name->setText(m_script.name());
    m_note->setText(m_script.note());
    render();
}

void LocalScriptEdit::render()
{
    // Deletes every row before re-adding, so a row pointer taken earlier is invalid after render.
    Utils::clearListWidget(m_steps);
    for (const Vexo::ScriptStep& step : m_script.steps())
        addStepItem(step);
}

void LocalScriptEdit::addStepItem(const Vexo::ScriptStep& step)
{
    auto* item = new QListWidgetItem(m_steps);
    item->setSizeHint(Utils::listRowSize(RowHeight));
    auto* row = new ScriptStep(step, m_steps);
    m_steps->setItemWidget(item, row);

    const int number = step.number();
    // The number is captured when the row is made, so editStep checks that it still matches the
    // step at that index.
    connect(row, &ScriptStep::clicked, this, [this, number] { editStep(number); });
    // Deferred: most actions rebuild the list, which deletes this row while
    // its menu is still returning.
    connect(row, &ScriptStep::triggered, this, [this, number](ScriptStep::Trigger type) {
        QMetaObject::invokeMethod(this, [this, number, type] { onStepTriggered(number, type); },
            Qt::QueuedConnection);
    });
}

ScriptStep* LocalScriptEdit::row(int index) const
{
    // Null when the index has no row or the row holds no ScriptStep.
    return qobject_cast<ScriptStep*>(m_steps->itemWidget(m_steps->item(index)));
}

void LocalScriptEdit::editStep(int number)
{
    const QList<Vexo::ScriptStep>& steps = m_script.steps();
    // Rejects a number whose step has moved: the index and the step's number must agree.
    if (number < 0 || number >= steps.size() || steps.at(number).number() != number)
        return;
    const Vexo::ScriptStep& step = steps.at(number);
    OptionGroupDialog dialog(FormGroupValue(StepCommand, step.code(), step.values()), this);
    connect(&dialog, &OptionGroupDialog::valueChanged, this, [this, number](const FormGroupValue& value) {
        if (number >= m_script.steps().size())
            return;
        m_script.changeStep(Vexo::ScriptStep(number, value.mode(), value.values()));
        m_modified = true;
        // Redraws only the edited row; the list is not rebuilt.
        if (ScriptStep* shown = row(number)) {
            shown->rerender(m_script.steps().at(number));
            shown->update();
        }
    });
    dialog.exec();
}

void LocalScriptEdit::onStepTriggered(int number, ScriptStep::Trigger type)
{
    const int count = m_script.steps().size();
    if (number < 0 || number >= count)
        return;
    switch (type) {
    case ScriptStep::Trigger::Copy:
        m_clipboard->copy(m_script.steps().at(number));
        // Copy changes nothing, so it returns before the script is marked modified and redrawn.
        return;
    case ScriptStep::Trigger::Paste:
        if (!m_clipboard->hasValue())
            return;
        // Pastes only code and values; the step keeps its own number.
        m_script.changeStep(Vexo::ScriptStep(number, m_clipboard->value().code(), m_clipboard->value().values()));
        break;
    case ScriptStep::Trigger::InsertStepBefore:
        m_script.insertStep(number);
        break;
    case ScriptStep::Trigger::InsertStepAfter:
        // Inserting after is inserting before the next index: at step 2 it inserts at 3.
        m_script.insertStep(number + 1);
        break;
    case ScriptStep::Trigger::InsertFragmentBefore:
        insertFragment(number);
        break;
    case ScriptStep::Trigger::InsertFragmentAfter:
        insertFragment(number + 1);
        break;
    case ScriptStep::Trigger::Delete:
        m_script.removeStep(number);
        break;
    case ScriptStep::Trigger::DeleteRange: {
        // From the first row to the one before the last: the last step is
        // never part of the range.
        const int last = m_script.steps().last().number();
        // A script whose last step number is below 1 has no range to offer.
        if (last < 1)
            return;
        RangeDialog dialog(1, last);
        connect(&dialog, &RangeDialog::rangeChanged, this,
            [this](int min, int max) { m_script.removeSteps(min - 1, max); });
        dialog.exec();
        break;
    }
    }
    // Reached by every action except Copy, a paste with an empty clipboard and a range on a
    // too-short script; renumbering keeps index and step number equal, which editStep relies on.
    m_modified = true;
    m_script.renumber();
    render();
}

void LocalScriptEdit::insertFragment(int position)
{
    SelectLocalScript chooser(this);
    connect(&chooser, &SelectLocalScript::selected, this, [this, position](int id) {
        // The fragment is looked up when chosen; an id no longer in the collection inserts
        // nothing.
        const LocalScript* fragment = m_collection->script(id);
        if (!fragment)
            return;
        // Steps go into the working copy only; onStepTriggered renumbers them afterwards.
        m_script.insertSteps(position, fragment->steps());
    });
    chooser.exec();
}

void LocalScriptEdit::onBack()
{
    // With the same generation the copy is written back even when unmodified.
    if (m_generation == m_collection->generation()) {
        m_collection->setScript(m_script);
    } else if (m_modified) {
        // Otherwise edits are dropped with a warning; with no edits nothing is said.
        IMessageBox::warn(Translator::translate(QStringLiteral("脚本所在的文件已关闭，修改未保存")), this);
    }
    m_modified = false;
    emit back();
}

void LocalScriptEdit::onRename()
{
    // simplified trims the name and folds inner whitespace before it is offered; the result is
    // stored as entered.
    StringEditDialog dialog(m_script.name().simplified(), this);
    dialog.setTitle(Translator::translate(QStringLiteral("修改脚本名称")));
    dialog.setMaxLength(NameLength);
    // Each change from the dialog goes at once to the copy and the label.
    connect(&dialog, &StringEditDialog::textChanged, this, [this](const QString& result) {
        m_script.setName(result);
        m_modified = true;
        m_name->setText(result);
    });
    dialog.exec();
}

void LocalScriptEdit::onEditNote()
{
    StringEditDialog dialog(m_script.note().simplified(), this);
    dialog.setTitle(Translator::translate(QStringLiteral("修改脚本备注")));
    dialog.setMaxLength(NoteLength);
    connect(&dialog, &StringEditDialog::textChanged, this, [this](const QString& result) {
        m_script.setNote(result);
        m_modified = true;
        m_note->setText(result);
    });
    dialog.exec();
}

void LocalScriptEdit::onImport()
{
    // Checked as the device's script page checks it: a list with a step the
    // device could not hold changes nothing.
    QList<Vexo::ScriptStep> steps;
    if (!StepListFile::open(steps, this))
        return;
    m_script.setSteps(steps);
    m_modified = true;
    // Also marks the collection unsaved, which the other edits here leave to onBack.
    m_collection->setSaved(false);
    render();
}

void LocalScriptEdit::onExport()
{
    // Exports the working copy, including edits not yet written back.
    StepListFile::save(m_script.steps(), this);
}

void LocalScriptEdit::onClear()
{
    m_script.clearSteps();
    m_modified = true;
    render();
}

void LocalScriptEdit::onAdd()
{
    // Appends a step with code 1 and no values, adding one row instead of rebuilding the list.
    m_script.addStep(Vexo::ScriptStep(0, 1, {}));
    m_modified = true;
    addStepItem(m_script.steps().last());
}
