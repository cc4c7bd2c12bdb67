/*
 * A Qt Test suite that drives the script editing page (ScriptView) against a simulated device on a
 * reset bus, one fresh device per test. Each test sets the current script's steps through the
 * script manager, shows the page, and then acts through its menus, row actions, step editor, combo
 * and search dialog. Modal dialogs are answered ahead of time by handlers queued with whenModal,
 * answerBox and the answer helpers here; the file dialogs are routed to openPath and savePath.
 * Results are checked in the manager's steps, the page's widgets and the raw bytes the device
 * holds for each slot.
 */
#include <QtTest>
#include <QScrollBar>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSpinBox>

#include "ViewTestUtil.h"
#include "managers/DeviceFixture.h"
#include "component/FormModule/FormGroup.h"
#include "component/SelectLocalScript.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "component/Paginator.h"
#include "component/RangeDialog.h"
#include "component/StringEditDialog.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/ScriptManager.h"
#include "helper/utils/Utils.h"
#include "view/ScriptStepEditDialog.h"
#include "view/RecordView.h"
#include "view/ScriptView.h"
#include "view/SearchStepDialog.h"
#include "view/SelectScriptDialog.h"
#include "view/TextareaDialog.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace viewtest;

namespace {

// 0xF0 exchanges of a switch away from a slot of 202 bytes: its four
// chunks, its read, the reset's chunks and the read after it.
constexpr int SwitchStepExchanges = 69;

// Reached through the VexoDevice singleton, so it always refers to whichever device start() last
// connected.
ScriptManager* scripts()
{
    return VexoDevice::instance()->scriptManager();
}

// Steps numbered 0..count-1: pauses of 10 + i.
QList<Vexo::ScriptStep> pauses(int count)
{
    // Each step gets number i, code 6 and values {10 + i, 0, 0, 0}, so step 4 holds 14. Tests
    // identify steps after a delete or move by this value.
    QList<Vexo::ScriptStep> steps;
    for (int i = 0; i < count; ++i)
        steps << Vexo::ScriptStep(i, 6, {10 + i, 0, 0, 0});
    return steps;
}

// Matches the translated text against every action of every top-level menu of the menu bar.
// Returns nullptr when nothing matches, and callers call trigger() on the result without checking
// it.
QAction* menuAction(ScriptView& view, const QString& source)
{
    // Menu texts are compared after translation, so the source string passed in must be the
    // untranslated key.
    const QString text = Translator::translate(source);
    for (QAction* menu : view.menuBar()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

// Answers the next range dialog with min..max after checking what it offers.
void answerRange(int min, int max, int* offeredMin = nullptr, int* offeredMax = nullptr)
{
    // The handler is queued and runs only when the next RangeDialog opens. That is why callers set
    // it up before triggering the action that opens the dialog.
    whenModal("RangeDialog", [=](QWidget* w) {
        auto* dialog = static_cast<RangeDialog*>(w);
        // The offered limits are read before the values are set, so they record what the dialog
        // allowed, not what the test typed.
        if (offeredMin)
            *offeredMin = dialog->minimumBox()->minimum();
        if (offeredMax)
            *offeredMax = dialog->maximumBox()->maximum();
        dialog->minimumBox()->setValue(min);
        dialog->maximumBox()->setValue(max);
        clickOk(dialog);
    });
}

QComboBox* modeCombo(ScriptStepEditDialog* editor)
{
    // Takes the first QComboBox under the editor's form. The tests assume this combo is the mode
    // selector.
    return editor->form()->findChild<QComboBox*>();
}

void chooseMode(ScriptStepEditDialog* editor, int code)
{
    QComboBox* combo = modeCombo(editor);
    // Selects by item data, not by index. A code the combo lacks gives findData -1, which clears
    // the selection.
    combo->setCurrentIndex(combo->findData(code));
}

// Ticks the chooser's rows at these positions and confirms; keeps what the
// chooser asked for and whether it let the user confirm too early.
void answerChooser(const QList<int>& positions, int* required = nullptr, bool* early = nullptr)
{
    // Positions are rows of the chooser, not slot numbers. With slots numbered in steps of 2,
    // position 4 is slot 8.
    whenModal("SelectScriptDialog", [=](QWidget* w) {
        auto* dialog = static_cast<SelectScriptDialog*>(w);
        if (required)
            *required = dialog->requiredCount();
        for (int i = 0; i < positions.size(); ++i) {
            // Before each tick, while i + 1 < requiredCount, the OK button must still be disabled.
            // With a requirement of 3, it is checked before the first and second ticks.
            if (early && i + 1 < dialog->requiredCount() && dialog->okButton()->isEnabled())
                *early = true;
            dialog->toggle(positions.at(i));
        }
        // Confirms only if the dialog enabled OK. Too few ticks leave the dialog to whatever the
        // helper does in that case.
        confirmIfEnabled(dialog);
    });
}

void answerText(const QString& text)
{
    // The text is captured by value because the handler runs later, after the caller's frame has
    // returned.
    whenModal("TextareaDialog", [text](QWidget* w) {
        static_cast<TextareaDialog*>(w)->textEdit()->setPlainText(text);
        clickOk(w);
    });
}

// The stored bytes of steps that carry one value byte each (key downs and
// ups, pauses).
QByteArray oneValueSteps(const QList<Vexo::ScriptStep>& steps)
{
    // Two bytes per step: the code, then its first value, or 0 when the step has none. pauses(2)
    // gives 06 0a 06 0b. Only the low byte of each value is kept.
    QByteArray bytes;
    for (const Vexo::ScriptStep& step : steps) {
        bytes += char(step.code());
        bytes += char(step.values().value(0));
    }
    return bytes;
}

// Pauses of 7 ms numbered from 0: two bytes each.
QList<Vexo::ScriptStep> steady(int count)
{
    // Unlike pauses(), these steps carry a single value. At two bytes each, 54 of them are 108
    // bytes and 506 of them fill 1012.
    QList<Vexo::ScriptStep> steps;
    for (int i = 0; i < count; ++i)
        steps << Vexo::ScriptStep(i, 6, {7});
    return steps;
}

// What a slot holds of one-value steps once written: the steps up to the
// first end step, then the end mark.
QByteArray written(const QList<Vexo::ScriptStep>& steps)
{
    // Everything from the first code-0 step on is dropped, as the device image holds only the
    // running part.
    QList<Vexo::ScriptStep> running;
    for (const Vexo::ScriptStep& step : steps) {
        if (step.code() == 0)
            break;
        running << step;
    }
    // An empty running part gives an empty array with no end mark. Otherwise two 0xff bytes
    // follow, so steady(54) yields 108 + 2 bytes.
    return running.isEmpty() ? QByteArray() : oneValueSteps(running) + QByteArray::fromHex("ffff");
}

// A collection in memory whose one script holds steps; the next local
// script chooser picks it.
void offerFragment(const QList<Vexo::ScriptStep>& steps)
{
    // newFile starts an empty collection and create() adds the one script that receives the steps.
    LocalScriptManager* local = LocalScriptManager::instance();
    local->newFile();
    local->create()->setSteps(steps);
    whenModal("SelectLocalScript", [](QWidget* w) {
        QListWidget* list = static_cast<SelectLocalScript*>(w)->list();
        // A double click on the first item is how the chooser is answered. It relies on that item
        // being the script just created.
        emit list->itemDoubleClicked(list->item(0));
    });
}

QString stepsText(const QList<Vexo::ScriptStep>& steps)
{
    // Renders each step as code[values], e.g. "17[4] 6[35]". Two step lists compare equal here
    // when code and values match, and step numbers are ignored.
    QStringList parts;
    for (const Vexo::ScriptStep& step : steps) {
        QStringList values;
        for (int v : step.values())
            values << QString::number(v);
        parts << QString("%1[%2]").arg(step.code()).arg(values.join(','));
    }
    return parts.join(' ');
}

} // namespace

// Holds one simulated device and one page per test. The test functions use its helpers to rebuild
// the device, to show the page over given steps and to read slot images.
class TestScriptView : public QObject
{
    Q_OBJECT

    sim::Device* dev = nullptr;
    // Owned here so start() and cleanup() can destroy the page before the device is disconnected.
    std::unique_ptr<ScriptView> view;
    // Scratch directory for imported and exported JSON files. It is checked once in initTestCase.
    QTemporaryDir files;
    // The path the stubbed open-file dialog returns. writeFile sets it to the file it has just
    // written.
    QString openPath;
    // The path the stubbed save-file dialog returns. It is empty until a test sets it.
    QString savePath;

    void writeFile(const QString& name, const QByteArray& text)
    {
        // Sets openPath before writing, so the next import reads this file whether or not the
        // write succeeds.
        openPath = files.filePath(name);
        QFile file(openPath);
        // QVERIFY returns from this helper only, not from the calling test. A failed open still
        // marks the test failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Looks the slot up by its number, not its position, and reads the device's working state.
    // Returns an empty array when no slot has that number.
    QByteArray image(int number)
    {
        // Slot numbers need not be 0..n-1: start(3) numbers them 0, 3, 6, 9.
        for (const sim::ScriptSlot& slot : dev->working().scriptSlots) {
            if (slot.number == number)
                return fixture::bytes(slot.image);
        }
        return QByteArray();
    }

    // numberStep is the gap between slot numbers and capacity is the bytes per slot. The defaults
    // give slots 0, 1, 2... of 1024 bytes.
    void start(int numberStep = 1, int capacity = 1024)
    {
        // The old page goes first and the old device is disconnected before the bus is reset and a
        // new device is added.
        view.reset();
        fixture::disconnect();
        resetBus();
        sim::Profile profile;
        profile.scriptCapacity = capacity;
        dev = &sim::addFullDevice(profile, numberStep);
        QVERIFY(fixture::connectFirst());
        // The script manager is initialised only after the device is connected, so the steps it
        // holds are the ones read from the new device.
        DocHelper::instance()->init(2);
        QVERIFY(scripts()->init());
    }

    // The page over the current script holding steps.
    void show(const QList<Vexo::ScriptStep>& steps)
    {
        // Replaces the current script's steps in memory only. Nothing reaches the device until a
        // save or a slot switch.
        scripts()->setSteps(steps);
        show();
    }
    void show()
    {
        // A new page each time, so nothing is left over from an earlier show() in the same test.
        view = std::make_unique<ScriptView>();
        view->resize(900, 700);
        view->show();
        // Records are cleared after the page is built. Counts such as writesOf(0xF0) then cover
        // only what happens after the page opens.
        dev->clearRecords();
    }

    // The number is the step's index in the script, not the row's position on the current page.
    ScriptStep* row(int number) { return view->row(number); }
    void trigger(int number, ScriptStep::Trigger type)
    {
        // Guards against a step that is not on the current page, where row() would give nothing to
        // trigger.
        QVERIFY(row(number));
        row(number)->action(type)->trigger();
    }
    void click(int number)
    {
        ScriptStep* r = row(number);
        QVERIFY(r);
        // A press and release inside the row's top-left corner selects the step and opens it in
        // the step editor.
        QTest::mousePress(r, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(r, Qt::LeftButton, {}, QPoint(5, 5));
    }
    QList<int> codes()
    {
        // Reads the manager's steps, not the rows, so it sees steps on every page.
        QList<int> list;
        for (const Vexo::ScriptStep& step : scripts()->steps())
            list << step.code();
        return list;
    }

private slots:
    void initTestCase()
    {
        // Clears the bus once before any test. init() then builds a device for each test through
        // start().
        resetBus();
        QVERIFY(files.isValid());
        // Routes open and save dialogs to the test's paths. The lambdas read the members when
        // called, so later changes to openPath and savePath take effect.
        Utils::setFileDialogs(
            [this](QWidget*, const QString&, const QString&, const QString&) { return openPath; },
            [this](QWidget*, const QString&, const QString&, const QString&) { return savePath; });
    }
    // Restores the normal file dialogs after the last test.
    void cleanupTestCase() { Utils::setFileDialogs(nullptr, nullptr); }
    void init() { start(); }
    void cleanup()
    {
        // Discards answers that no dialog consumed, so they cannot answer a dialog in the next
        // test.
        dropPendingAnswers();
        view.reset();
        fixture::disconnect();
    }

    void showsTheSelectedScript()
    {
        show();
        // The default device offers eight scripts. The first is selected, and its label is its
        // number plus one followed by its name.
        QCOMPARE(view->scriptCombo()->count(), 8);
        QCOMPARE(view->scriptCombo()->currentText(), QString("No.1 Script 1"));
        // Three steps read, an end step, then padding to 256 bytes.
        QCOMPARE(view->stepList()->count(), 20);
        // The label counts the stored steps. With 6 bytes here and 10 for five pauses later, the
        // end mark is not included.
        QCOMPARE(view->memoryLabel()->text(), QString("Memory usage: 6 / 1024"));
        QCOMPARE(view->paginator()->pageSize(), 20);
    }

    // Rows span the list's visible width after every redraw and when the
    // page grows, without a horizontal scroll bar.
    void rowsSpanTheList()
    {
        show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QListWidget* list = view->stepList();
        // Checks that row 0 exists, that there is no horizontal scroll bar, and that the row is
        // exactly as wide as the viewport.
        auto fits = [&] {
            return row(0) && !list->horizontalScrollBar()->isVisible() && row(0)->width() == list->viewport()->width();
        };
        // QTRY polls, so queued layout passes after showing, inserting and resizing have time to
        // run before the check fails.
        QTRY_VERIFY(fits());
        trigger(2, ScriptStep::Trigger::InsertStepAfter);
        QTRY_VERIFY(fits());
        view->resize(1300, 700);
        QTRY_VERIFY(fits());
    }

    // The batch dialog's replace and remove reach the script, and the list
    // returns to its first page.
    void batchDialogChangesTheScript()
    {
        // All ten steps are pauses, so a pattern of code 6 with first value -1 matches each of
        // them here.
        show(pauses(10));
        QVERIFY(view->searchDialog()->isHidden());
        menuAction(*view, "批量")->trigger();
        QVERIFY(view->searchDialog()->isVisible());
        // The search dialog's signals are emitted directly, so the test exercises the page's
        // handling rather than the dialog's own input.
        emit view->searchDialog()->replace(Vexo::ScriptStep(0, 6, { -1 }), Vexo::ScriptStep(0, 6, { 99 }));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(scripts()->steps().at(i).values().value(0), 99);
        emit view->searchDialog()->remove(Vexo::ScriptStep(0, 6, { -1 }));
        // Remove keeps all ten steps. The next line shows they all end up with code 0.
        QCOMPARE(scripts()->steps().size(), 10);
        QCOMPARE(codes(), QVector<int>(10, 0).toList());
        // Both changes send the paginator back to page 1.
        QCOMPARE(view->paginator()->index(), 1);
    }

    // Mode 0 ends the script there: the later steps keep their values.
    void endModeEndsTheScript()
    {
        show(pauses(10));
        click(5);
        QVERIFY(view->stepEditor()->isVisible());
        QString asked;
        // A confirmation is expected before the change. The handler records its text and answers
        // yes by default.
        answerBox(&asked);
        chooseMode(view->stepEditor(), 0);
        QVERIFY(!asked.isEmpty());
        // Choosing mode 0 for step 5 sets code 0 on steps 5 through 9.
        QCOMPARE(codes(), QList<int>({6, 6, 6, 6, 6, 0, 0, 0, 0, 0}));
        // Step 7 keeps its old pause value of 17 (10 + 7) under code 0.
        QCOMPARE(scripts()->steps().at(7).values(), QList<int>({17, 0, 0, 0}));
        QCOMPARE(view->memoryLabel()->text(), QString("Memory usage: 10 / 1024"));
        // Saved: the device holds the five pauses and the end mark.
        QVERIFY(VexoDevice::instance()->save());
        // Only the first five pauses and the end mark reach slot 0: 06 0a through 06 0e, then ff
        // ff.
        QCOMPARE(image(0), fixture::slotImage(QByteArray::fromHex("060a060b060c060d060effff")));
    }

    void endModeCancelledKeepsTheSteps()
    {
        show(pauses(10));
        click(5);
        // Declines the confirmation, so the mode change must be undone.
        answerBox(nullptr, false);
        chooseMode(view->stepEditor(), 0);
        QCOMPARE(codes(), QVector<int>(10, 6).toList());
        // QTRY because the combo's return to code 6 may happen after the change is refused rather
        // than at once.
        QTRY_COMPARE(modeCombo(view->stepEditor())->currentData().toInt(), 6);
    }

    void endModeOnTheLastStepAsksNothing()
    {
        show(pauses(10));
        click(9);
        // No answer is queued here. A confirmation on the last step would block, because there are
        // no later steps to ask about.
        chooseMode(view->stepEditor(), 0);
        QCOMPARE(codes().last(), 0);
        QCOMPARE(codes().count(6), 9);
    }

    void editRerendersOnlyItsRow()
    {
        show(pauses(10));
        // QPointer becomes null if a row is deleted, so comparing it with row(i) later detects
        // rows that were rebuilt.
        QList<QPointer<QWidget>> before;
        for (int i = 0; i < 10; ++i)
            before << row(i);
        click(2);
        chooseMode(view->stepEditor(), 17);
        QCOMPARE(scripts()->steps().at(2).code(), 17);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(row(i), before.at(i).data());
        // Delivers pending deferred deletions before the label is read, so the label comes from
        // the row's current children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString mode = row(2)->findChild<QLabel*>("ScriptStepModeName")->text();
        // The mode name is compared with DocHelper's text for mode 17, so the row shows the new
        // mode.
        QCOMPARE(mode, DocHelper::instance()->getModeName(240, 17));
    }

    // Step 25 opened, then the list paged away: the edit reaches the step only.
    void editOfAStepPagedAway()
    {
        show(pauses(30));
        // Page 2 of 30 steps shows steps 20..29, which makes step 25 clickable.
        view->paginator()->setPage(30, 2);
        click(25);
        // Back on page 1 with the editor still on step 25. Rows 0..19 are recorded to show the
        // edit leaves them alone.
        view->paginator()->setPage(30, 1);
        QList<QPointer<QWidget>> before;
        for (int i = 0; i < 20; ++i)
            before << row(i);
        chooseMode(view->stepEditor(), 17);
        QCOMPARE(scripts()->steps().at(25).code(), 17);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(row(i), before.at(i).data());
    }

    void copyThenPasteKeepsTheNumber()
    {
        QList<Vexo::ScriptStep> steps = pauses(5);
        steps[1] = Vexo::ScriptStep(1, 17, {4, 0, 0, 0});
        show(steps);
        // Nothing copied yet: paste does nothing.
        trigger(3, ScriptStep::Trigger::Paste);
        // Step 3 still has code 6, so pasting with nothing copied changed nothing.
        QCOMPARE(scripts()->steps().at(3).code(), 6);
        trigger(1, ScriptStep::Trigger::Copy);
        trigger(3, ScriptStep::Trigger::Paste);
        const Vexo::ScriptStep& pasted = scripts()->steps().at(3);
        // The pasted step takes the code and values of step 1 but keeps the number of the row it
        // lands on.
        QCOMPARE(pasted.number(), 3);
        QCOMPARE(pasted.code(), 17);
        QCOMPARE(pasted.values(), QList<int>({4, 0, 0, 0}));
    }

    // Rows show numbers 1..n; the last step cannot be part of the range.
    void deleteRange()
    {
        show(pauses(10));
        int min = 0;
        int max = 0;
        answerRange(2, 4, &min, &max);
        trigger(0, ScriptStep::Trigger::DeleteRange);
        // The dialog offers 1..9 for ten steps, since rows count from 1 and the last step is
        // excluded.
        QCOMPARE(min, 1);
        QCOMPARE(max, 9);
        // Rows 2..4 are indices 1..3. Three of ten steps go, leaving seven.
        QCOMPARE(scripts()->steps().size(), 7);
        // Index 1 now holds old step 4, whose pause value is 10 + 4.
        QCOMPARE(scripts()->steps().at(1).values().first(), 14);
        // The remaining steps are renumbered, so the last of the seven is numbered 6.
        QCOMPARE(scripts()->steps().at(6).number(), 6);
    }

    void rangeReset()
    {
        show(pauses(10));
        int min = 0;
        int max = 0;
        answerRange(1, 3, &min, &max);
        menuAction(*view, "范围重置")->trigger();
        QCOMPARE(min, 1);
        // For ten steps, range reset offers at most 8, one less than delete range does.
        QCOMPARE(max, 8);
        // Rows 1..3 (indices 0..2) become code 1, and the remaining seven keep code 6.
        QCOMPARE(codes(), QList<int>({1, 1, 1, 6, 6, 6, 6, 6, 6, 6}));
        QCOMPARE(scripts()->steps().at(2).values(), QList<int>({0, 0, 0, 0}));
    }

    // Too short for a range: no dialog that falls back to 1..1.
    void rangesOfAShortScriptAreDisabled()
    {
        show(pauses(2));
        // With two steps, range reset is disabled but a range delete is still allowed.
        QVERIFY(!menuAction(*view, "范围重置")->isEnabled());
        QVERIFY(row(0)->action(ScriptStep::Trigger::DeleteRange)->isEnabled());
        show(pauses(1));
        // With one step, delete range is disabled too.
        QVERIFY(!row(0)->action(ScriptStep::Trigger::DeleteRange)->isEnabled());
    }

    // Rows are shown again for the next page: each shows the step of its
    // number, with no row left over on the short last page.
    void pagingShowsEachStepInItsRow()
    {
        QList<Vexo::ScriptStep> steps;
        for (int i = 0; i < 45; ++i) {
            // Four kinds of steps with 3, 1, 2 and 0 values cycle, so consecutive rows differ in
            // layout as well as value.
            const QList<Vexo::ScriptStep> kinds = {Vexo::ScriptStep(i, 225, {i, 2, 3}), Vexo::ScriptStep(i, 6, {i}),
                                                   Vexo::ScriptStep(i, 37, {i, 1}), Vexo::ScriptStep(i, 255, {})};
            steps << kinds.at(i % kinds.size());
        }
        show(steps);
        // Pages are visited backwards from the short last page, so rows left over from a fuller
        // page would show up.
        for (int page : {3, 2, 1}) {
            view->paginator()->setPage(45, page);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const int first = (page - 1) * 20;
            // The last page holds 45 - 40 = 5 rows. The other pages hold 20.
            QCOMPARE(view->stepList()->count(), qMin(20, 45 - first));
            for (int n = first; n < first + view->stepList()->count(); ++n) {
                // A fresh row built from the same step gives the label texts that the reused row
                // must match.
                const ScriptStep fresh(steps.at(n));
                QStringList shown;
                QStringList wanted;
                for (QLabel* label : row(n)->findChildren<QLabel*>())
                    shown << label->text();
                for (QLabel* label : fresh.findChildren<QLabel*>())
                    wanted << label->text();
                QCOMPARE(shown, wanted);
            }
        }
    }

    void structuralChangesReturnToPageOne()
    {
        show(pauses(60));
        view->paginator()->setPage(60, 3);
        // Page 3 of 60 shows steps 40..59. The order label counts from 1 with four digits, so step
        // 45 shows No.0046.
        QCOMPARE(row(45)->findChild<QLabel*>("order")->text(), QString("No.0046"));
        trigger(45, ScriptStep::Trigger::Delete);
        QCOMPARE(view->paginator()->index(), 1);
        QCOMPARE(scripts()->steps().size(), 59);
        // After deleting step 45, index 45 holds old step 46, with value 10 + 46 = 56.
        QCOMPARE(scripts()->steps().at(45).values().first(), 56);
        trigger(3, ScriptStep::Trigger::InsertStepAfter);
        // An inserted step gets code 1, and the script grows back to 60.
        QCOMPARE(scripts()->steps().at(4).code(), 1);
        QCOMPARE(scripts()->steps().size(), 60);
    }

    // The editor never keeps a step that moved or went away.
    void editorFollowsTheList()
    {
        show(pauses(10));
        click(9);
        trigger(0, ScriptStep::Trigger::InsertStepBefore);
        // Inserting before step 0 shifts every step. The editor keeps index 9, which now holds old
        // step 8.
        QCOMPARE(view->stepEditor()->stepId(), 9);
        QCOMPARE(modeCombo(view->stepEditor())->currentData().toInt(), 6);
        // Its next change goes to step 9 as it is now.
        chooseMode(view->stepEditor(), 17);
        QCOMPARE(scripts()->steps().at(9).code(), 17);
        // Old step 9, now at index 10, is untouched by the edit.
        QCOMPARE(scripts()->steps().at(10).code(), 6);

        // Deleting rows 1..9 (indices 0..8) of eleven steps leaves two. The edited step is among
        // those removed.
        answerRange(1, 9);
        trigger(0, ScriptStep::Trigger::DeleteRange);
        QCOMPARE(scripts()->steps().size(), 2);
        QVERIFY(view->stepEditor()->isHidden());
        // After its step goes away, the editor is hidden and holds id -1.
        QCOMPARE(view->stepEditor()->stepId(), -1);
    }

    // The old slot's steps reach the device; the editor shows the new step 0.
    void switchingWritesTheOldSlot()
    {
        show(pauses(5));
        click(3);
        // Combo index 2 is slot 2 under the default numbering. Switching writes slot 0 before
        // loading slot 2.
        view->scriptCombo()->setCurrentIndex(2);
        QCOMPARE(scripts()->currentId(), 2);
        // The pauses edited in memory are now stored in slot 0, without a separate save.
        QCOMPARE(image(0), fixture::slotImage(QByteArray::fromHex("060a060b060c060d060effff")));
        QCOMPARE(view->stepList()->count(), 20);
        // The editor moves to step 0 of the new script, even though step 3 was open before the
        // switch.
        QCOMPARE(view->stepEditor()->stepId(), 0);
        QVERIFY(view->stepEditor()->isVisible());
        QCOMPARE(modeCombo(view->stepEditor())->currentData().toInt(), 17);
        QCOMPARE(view->memoryLabel()->text(), QString("Memory usage: 6 / 1024"));
    }

    // Shown again from step 0, even when it showed step 0 of the old script.
    void switchingReloadsAnEditorOnStepZero()
    {
        show(pauses(5));
        click(0);
        view->scriptCombo()->setCurrentIndex(1);
        // The editor shows the new script's step 0 (code 17), not the old step 0 (code 6).
        QCOMPARE(modeCombo(view->stepEditor())->currentData().toInt(), 17);
        chooseMode(view->stepEditor(), 25);
        QCOMPARE(scripts()->steps().at(0).code(), 25);
        // The edit goes to the new script. Its step 1 is left as it was.
        QCOMPARE(scripts()->steps().at(1).code(), 6);
    }

    void failedSwitchStaysAndSays()
    {
        show(pauses(5));
        // The fault has no index or count, so every 0xF0 exchange is refused until clearFaults.
        dev->addFault(sim::FaultRule{0xF0, sim::Fault::Refuse});
        QString said;
        answerBox(&said);
        view->scriptCombo()->setCurrentIndex(3);
        QVERIFY(!said.isEmpty());
        QCOMPARE(scripts()->currentId(), 0);
        // The combo goes back to slot 0, as well as the manager.
        QCOMPARE(view->scriptCombo()->currentData().toInt(), 0);
        QCOMPARE(scripts()->steps().size(), 5);
        // The in-memory edits are kept: step 4 still holds 10 + 4.
        QCOMPARE(scripts()->steps().at(4).values().first(), 14);
        // Once the device takes writes again, the edits get there.
        dev->clearFaults();
        view->scriptCombo()->setCurrentIndex(3);
        QCOMPARE(scripts()->currentId(), 3);
        QCOMPARE(image(0), fixture::slotImage(QByteArray::fromHex("060a060b060c060d060effff")));
    }

    // Slots numbered 0, 3, 6...: the combo shows and edits by number.
    void slotNumbersAreNotPositions()
    {
        // Slots are numbered 0, 3, 6, 9, so combo positions and slot numbers differ from here on.
        start(3);
        QVERIFY(scripts()->toggle(6));
        show();
        QCOMPARE(view->scriptCombo()->currentData().toInt(), 6);
        // The label shows slot 6 as No.7, i.e. number plus one, with that slot's own name.
        QCOMPARE(view->scriptCombo()->currentText(), QString("No.7 Script 3"));
        // Selects by item data (slot number 9), not by index.
        view->scriptCombo()->setCurrentIndex(view->scriptCombo()->findData(9));
        QCOMPARE(scripts()->currentId(), 9);
        QCOMPARE(scripts()->steps().at(0).values().first(), 7);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ASCII") << "Macro" << "Macro";
        // Eleven three-byte characters: the eleventh does not fit whole.
        QTest::newRow("cut before a character") << QString::fromUtf8("一二三四五六七八九十百") << QString::fromUtf8("一二三四五六七八九十");
    }

    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        show();
        // The text is captured by value for the handler that answers the rename dialog.
        whenModal("StringEditDialog", [typed](QWidget* w) {
            static_cast<StringEditDialog*>(w)->lineEdit()->setText(typed);
            clickOk(w);
        });
        menuAction(*view, "重命名")->trigger();
        QCOMPARE(scripts()->current().name(), kept);
        QCOMPARE(view->scriptCombo()->currentText(), "No.1 " + kept);
        // The device's stored name must be exactly the kept text in UTF-8, with no partial
        // character.
        QCOMPARE(fixture::bytes(dev->working().scriptSlots.at(0).name), kept.toUtf8());
    }

    void refusedRenameKeepsTheOldName()
    {
        show();
        // Refusing 0xF1 exchanges makes the rename fail. The page must then keep the old name both
        // in memory and in the combo.
        dev->addFault(sim::FaultRule{0xF1, sim::Fault::Refuse});
        whenModal("StringEditDialog", [](QWidget* w) {
            static_cast<StringEditDialog*>(w)->lineEdit()->setText("Other");
            clickOk(w);
        });
        menuAction(*view, "重命名")->trigger();
        QCOMPARE(scripts()->current().name(), QString("Script 1"));
        QCOMPARE(view->scriptCombo()->currentText(), QString("No.1 Script 1"));
    }

    void reset()
    {
        show(pauses(30));
        // Answers the confirmation with yes.
        answerBox(nullptr);
        menuAction(*view, "重置")->trigger();
        // The first eight steps become code 255 and the ninth is 0.
        QCOMPARE(codes().mid(0, 9), (QVector<int>(8, 255) << 0).toList());
        // The device slot then holds the eight 0xff bytes.
        QCOMPARE(image(0), fixture::slotImage(QByteArray::fromHex("ffffffffffffffff")));
        QCOMPARE(view->paginator()->index(), 1);
    }

    void textSteps()
    {
        // Each character gives four steps, two of them 35 ms pauses: eight bytes per character.
        // "\n" produces the same pattern with its own value.
        QCOMPARE(stepsText(ScriptView::textSteps("Ab", 35)), QString("17[4] 6[35] 25[4] 6[35] 17[5] 6[35] 25[5] 6[35]"));
        QCOMPARE(stepsText(ScriptView::textSteps("\n", 35)), QString("17[40] 6[35] 25[40] 6[35]"));
    }

    // 300 characters of 8 bytes: three pages of at most 1012 bytes.
    void textToScriptOverThreeSlots()
    {
        show();
        int required = 0;
        bool early = false;
        // 300 characters make 1200 steps, or 2400 bytes. Pages hold 506 steps, so they split 506 +
        // 506 + 188.
        answerText(QString(300, 'a'));
        answerChooser({1, 2, 3, 4}, &required, &early);
        menuAction(*view, "文本转脚本")->trigger();
        // The chooser asks for exactly as many slots as there are pages: three.
        QCOMPARE(required, 3);
        QVERIFY(!early);
        // Page 1 in slot 1 jumps to slot 2 (1024 / 256 x 2), page 2 to slot 3.
        const QByteArray one = image(1);
        // Bytes 1012..1016 of slot 1 are the jump of 02 08 00 and the end mark. 8 is 1024 / 256 ×
        // 2 for slot 2.
        QCOMPARE(one.mid(1012, 5), QByteArray::fromHex("020800ffff"));
        const QByteArray two = image(2);
        // Slot 2 jumps to slot 3 with 1024 / 256 × 3 = 12.
        QCOMPARE(two.mid(1012, 5), QByteArray::fromHex("020c00ffff"));
        const QByteArray three = image(3);
        // Page 3 begins with step 1012, the start of character 253.
        QCOMPARE(three.left(4), QByteArray::fromHex("11040623"));
        // The last page holds 2400 - 2024 = 376 bytes, then the end mark.
        QCOMPARE(three.mid(2400 - 2024, 2), QByteArray::fromHex("ffff"));
        // A fourth tick is left alone.
        QCOMPARE(image(4), fixture::slotImage(QByteArray::fromHex("110806141908")));
        // Writing the pages leaves the page on slot 0.
        QCOMPARE(scripts()->currentId(), 0);
    }

    void importAndExportBackByteIdentical()
    {
        // The list covers steps with one, two and five values and ends with an end step. It is the
        // exact text the export must reproduce.
        const QByteArray text = Vexo::ScriptStep::listToJson({Vexo::ScriptStep(0, 17, {4}), Vexo::ScriptStep(1, 37, {10000, 20000}),
                                                              Vexo::ScriptStep(2, 225, {1, 2, 3, 0, 0}), Vexo::ScriptStep(3, 0, {})})
                                    .toUtf8();
        writeFile("steps.json", text);
        show(pauses(30));
        // The open dialog returns openPath, set by writeFile to steps.json.
        menuAction(*view, "导入")->trigger();
        QCOMPARE(scripts()->steps().size(), 4);
        // The 30 pauses are replaced, and the four imported steps fit on a single page.
        QCOMPARE(view->stepList()->count(), 4);
        savePath = files.filePath("back.json");
        menuAction(*view, "导出")->trigger();
        QFile back(savePath);
        QVERIFY(back.open(QIODevice::ReadOnly));
        // Byte identity means the export keeps the numbers, the end step and the trailing zero
        // values of step 2.
        QCOMPARE(back.readAll(), text);
        // Saved, the device holds the steps.
        QVERIFY(VexoDevice::instance()->save());
        // Stored without the end step: 2 + 5 + 4 bytes, then the end mark.
        QCOMPARE(image(0), fixture::slotImage(QByteArray::fromHex("1104251027204e" "e1010203" "ffff")));
    }

    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("count");
        // An empty array is accepted and empties the script. The other rows are refused and keep
        // the 30 pauses.
        QTest::newRow("empty list empties the script") << QByteArray("[]") << 0;
        QTest::newRow("not an array") << QByteArray(R"({"code":17})") << 30;
        QTest::newRow("not JSON") << QByteArray("17 4") << 30;
        QTest::newRow("code past 255") << QByteArray(R"([{"number":0,"code":300,"values":[]}])") << 30;
        QTest::newRow("value its byte cannot hold") << QByteArray(R"([{"number":0,"code":17,"values":[400]}])") << 30;
    }

    void importRefusals()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, count);
        writeFile("bad.json", text);
        show(pauses(30));
        QString said;
        // A message is expected only for refused files, and only then is an answer queued.
        if (count)
            answerBox(&said);
        menuAction(*view, "导入")->trigger();
        QCOMPARE(scripts()->steps().size(), count);
        QCOMPARE(view->stepList()->count(), qMin(count, 20));
        // The message appears if and only if the import was refused.
        QCOMPARE(said.isEmpty(), count == 0);
    }

    // Two pages, four ticks: the last two slots are left alone.
    void importToSeveralSlots()
    {
        // 600 pauses of 7 ms are 1200 bytes, which split into 506 + 94 steps.
        QList<Vexo::ScriptStep> steps = pauses(600);
        for (Vexo::ScriptStep& step : steps)
            step.set(6, {7});
        writeFile("long.json", Vexo::ScriptStep::listToJson(steps).toUtf8());
        show(pauses(5));
        int required = 0;
        answerChooser({2, 3, 5, 6}, &required);
        menuAction(*view, "导入到...")->trigger();
        // Four ticks are made but only two are required, so slots 5 and 6 are not written.
        QCOMPARE(required, 2);
        // Slot 2 jumps to slot 3 with 1024 / 256 × 3 = 12.
        QCOMPARE(image(2).mid(1012, 5), QByteArray::fromHex("020c00ffff"));
        // The second page holds 94 steps, so the end mark sits at byte 188.
        QCOMPARE(image(3).mid(2 * (600 - 506), 2), QByteArray::fromHex("ffff"));
        QCOMPARE(image(5), fixture::slotImage(QByteArray::fromHex("110906141909")));
        QCOMPARE(image(6), fixture::slotImage(QByteArray::fromHex("110a0614190a")));
        // The page's edits reached its own slot on the way.
        QCOMPARE(image(0), fixture::slotImage(QByteArray::fromHex("060a060b060c060d060effff")));
        QCOMPARE(scripts()->currentId(), 0);
        // The page itself still holds slot 0's five pauses, now also stored there.
        QCOMPARE(scripts()->steps().at(4).values().first(), 14);
    }

    // Every slot held a script nearly as long as the slot; text to script and
    // import to several slots write shorter pages over them. Breaks are the
    // first steps of the pages: 506 two-byte steps fill 1012 bytes.
    void spreadLeavesNoStaleTail_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<QList<int>>("breaks");
        // A two-character text is eight steps. The last row of the table starts its three pages
        // from the slot shown, which is written like any other.
        QTest::newRow("text, one page") << true << 2 << QList<int>{3} << QList<int>{0};
        QTest::newRow("text, one page into the slot shown") << true << 2 << QList<int>{0} << QList<int>{0};
        QTest::newRow("text, two pages") << true << 130 << QList<int>{2, 5} << QList<int>{0, 506};
        // 253 characters are 1012 steps: the second page is full, no third.
        QTest::newRow("text, two full pages") << true << 253 << QList<int>{1, 2} << QList<int>{0, 506};
        QTest::newRow("text, three pages from the slot shown") << true << 300 << QList<int>{0, 4, 6} << QList<int>{0, 506, 1012};
        QTest::newRow("import, one page") << false << 10 << QList<int>{7} << QList<int>{0};
        QTest::newRow("import, two pages") << false << 600 << QList<int>{1, 3} << QList<int>{0, 506};
    }

    void spreadLeavesNoStaleTail()
    {
        QFETCH(bool, typed);
        QFETCH(int, count);
        QFETCH(QList<int>, targets);
        QFETCH(QList<int>, breaks);
        // Every slot first holds a script nearly as long as its capacity, so any unwritten old
        // bytes past a short page would show.
        for (sim::ScriptSlot& slot : dev->working().scriptSlots)
            slot.image = fixture::nearlyFullScript();
        // The manager reads the slots again so the page starts from the long scripts.
        QVERIFY(scripts()->init());
        // A copy of the device state, used to check the slots that receive no page.
        const sim::State before = dev->working();

        QList<Vexo::ScriptStep> steps;
        if (typed) {
            QString text;
            for (int i = 0; i < count; ++i)
                text += QChar('a' + i % 26);
            steps = ScriptView::textSteps(text, 35);
            answerText(text);
        } else {
            steps = pauses(count);
            for (Vexo::ScriptStep& step : steps)
                step.set(6, {step.number() % 200 + 1});
            writeFile("steps.json", Vexo::ScriptStep::listToJson(steps).toUtf8());
        }
        show();
        answerChooser(targets);
        menuAction(*view, typed ? "文本转脚本" : "导入到...")->trigger();

        QList<int> written;
        for (int page = 0; page < breaks.size(); ++page) {
            const int from = breaks.at(page);
            // Each page runs from its break up to the next break, and the last page runs to the
            // end of the steps.
            const int length = (page + 1 < breaks.size() ? breaks.at(page + 1) : steps.size()) - from;
            QByteArray running = oneValueSteps(steps.mid(from, length));
            const bool last = page + 1 == breaks.size();
            // Example: the row with targets {2, 5} ends page 1 with a jump of 1024 / 256 × 5 = 20.
            // The last page has no jump.
            const int jump = last ? 0 : 1024 / 256 * targets.at(page + 1);
            if (!last)
                running += QByteArray::fromHex("02") + char(jump) + '\0';
            running += QByteArray::fromHex("ffff");
            const int slot = targets.at(page);
            written << slot;
            // slotImage presumably fills the rest of the slot. The stale tail of the long script
            // must be gone from the image.
            QCOMPARE(image(slot), fixture::slotImage(running));
            // Read back as the page reads a slot: the jump, then the end.
            QVERIFY(scripts()->toggle(slot));
            const QList<Vexo::ScriptStep>& read = scripts()->steps();
            // The read list must be longer than the page's steps plus its jump or end, since reads
            // also carry steps past the end mark.
            QVERIFY(read.size() > length + 1);
            if (!last) {
                QCOMPARE(read.at(length).code(), 2);
                QCOMPARE(read.at(length).values(), QList<int>({jump, 0, 0, 0}));
            }
            // The first step after the running part reads as code 255 on every page.
            QCOMPARE(read.at(last ? length : length + 1).code(), 255);
        }
        // Slots without a page keep their old script.
        for (const sim::ScriptSlot& slot : before.scriptSlots) {
            if (!written.contains(slot.number))
                QCOMPARE(image(slot.number), fixture::bytes(slot.image));
        }
    }

    // 8192 bytes a script: a jump into slot 8 would need 256.
    void spreadRefusesAJumpPastItsByte()
    {
        // Slots 0, 2, 4... of 8192 bytes. A jump value is 8192 / 256 = 32 per slot number, so slot
        // 8 would need 256.
        start(2, 8192);
        // 4200 pauses are 8400 bytes, more than one 8192-byte page, so a jump is needed.
        QList<Vexo::ScriptStep> steps = pauses(4200);
        for (Vexo::ScriptStep& step : steps)
            step.set(6, {7});
        writeFile("long.json", Vexo::ScriptStep::listToJson(steps).toUtf8());
        show(pauses(5));
        const QByteArray before = image(8);
        QString said;
        // Positions 0 and 4 are slots 0 and 8. The message must name slot 8 as No.9.
        answerChooser({0, 4});
        answerBox(&said);
        menuAction(*view, "导入到...")->trigger();
        QVERIFY(said.contains("No.9"));
        // The refused target keeps its old bytes.
        QCOMPARE(image(8), before);
        // Slot 0 still holds its old script, so no page was written to it either.
        QCOMPARE(image(0), fixture::slotImage(QByteArray::fromHex("110406141904"), 8192));
    }

    // Every path that changes the steps refuses a script longer than its
    // slot, names the bytes, and keeps the steps; the next switch writes them
    // whole. A 1024-byte slot holds 511 pauses and the end mark.
    void tooLongChangesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("bytes");
        QTest::newRow("import") << "import" << 1402;
        // Every end step read from the device turns into a pause.
        QTest::newRow("batch replace of the end steps") << "replace" << -1;
        QTest::newRow("batch remove of an end step") << "remove" << 1202;
        QTest::newRow("fragment") << "fragment" << 1202;
        QTest::newRow("step edited to a longer mode") << "edit" << 1025;
        QTest::newRow("step inserted into a full slot") << "insert" << 1025;
        QTest::newRow("paste of a longer step") << "paste" << 1026;
        QTest::newRow("range reset of the end step") << "range" << 1203;
    }

    void tooLongChangesAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(int, bytes);
        // The lengths are chosen so each change passes the 1024 bytes only by a little. 510 pauses
        // are 1020 bytes, so editing step 0 to a 5-byte mode needs 1018 + 5 + 2 = 1025.
        QList<Vexo::ScriptStep> before = steady(path == "edit" ? 510 : path == "insert" ? 511 : path == "paste" ? 509 : 300);
        // Five steps on the page; the import itself is 700 pauses, 1400 + 2 = 1402 bytes.
        if (path == "import")
            before = steady(5);
        if (path == "remove" || path == "range") {
            // Steps after an end step, which the change brings back.
            before = steady(path == "remove" ? 300 : 0) << Vexo::ScriptStep::endStep() << steady(path == "remove" ? 300 : 600);
            // Numbering is put right after the concatenation, so each step's number equals its
            // index.
            Vexo::ScriptStep::renumber(before);
        }
        if (path == "paste")
            before[0] = Vexo::ScriptStep(0, 37, {1000, 2000});
        if (path == "replace") {
            show();
            before = scripts()->steps();
            // The device's three steps take 6 bytes. Every other step read becomes a two-byte
            // pause, plus the end mark.
            bytes = 6 + 2 * (before.size() - 3) + 2;
        } else {
            show(before);
        }
        // A copy of the device before the change, used for the per-slot check after the switch.
        const sim::State stored = dev->working();

        QString said;
        answerBox(&said);
        if (path == "import") {
            writeFile("long.json", Vexo::ScriptStep::listToJson(steady(700)).toUtf8());
            menuAction(*view, "导入")->trigger();
        } else if (path == "replace") {
            emit view->searchDialog()->replace(Vexo::ScriptStep::endStep(), Vexo::ScriptStep(0, 6, {1}));
        } else if (path == "remove") {
            emit view->searchDialog()->remove(Vexo::ScriptStep::endStep());
        } else if (path == "fragment") {
            // 300 pauses inserted into 300 give 1202 bytes.
            offerFragment(steady(300));
            trigger(5, ScriptStep::Trigger::InsertFragmentAfter);
        } else if (path == "edit") {
            click(0);
            chooseMode(view->stepEditor(), 37);
        } else if (path == "insert") {
            // 511 pauses already fill 1022 bytes; one more step and the end mark pass 1024 (1025).
            trigger(0, ScriptStep::Trigger::InsertStepAfter);
        } else if (path == "paste") {
            trigger(0, ScriptStep::Trigger::Copy);
            trigger(1, ScriptStep::Trigger::Paste);
        } else if (path == "range") {
            answerRange(1, 1);
            menuAction(*view, "范围重置")->trigger();
        }
        // The message names the bytes needed and the slot size, and the check needs no second
        // answer.
        QCOMPARE(said, Translator::translate("脚本需要 %1 字节（含结束标记），超出脚本空间的 %2 字节，未作修改").arg(bytes).arg(1024));
        QCOMPARE(stepsText(scripts()->steps()), stepsText(before));
        if (path == "edit")
            QTRY_COMPARE(modeCombo(view->stepEditor())->currentData().toInt(), 6);

        // Switching away writes the steps as they stayed, and nothing else.
        view->scriptCombo()->setCurrentIndex(1);
        QCOMPARE(scripts()->currentId(), 1);
        for (const sim::ScriptSlot& slot : stored.scriptSlots) {
            QByteArray expected = fixture::bytes(slot.image);
            if (slot.number == 0)
                expected = fixture::slotImage(path == "paste" ? QByteArray::fromHex("25e803d007") + written(before.mid(1)) : written(before));
            QCOMPARE(image(slot.number), expected);
        }
    }

    // Steps of a local collection go into the device script only when each
    // can be stored as it stands, as an imported list.
    void fragmentValuesAreChecked_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("pause past its byte") << 6 << QList<int>{300};
        QTest::newRow("cursor past its 16 bits") << 37 << QList<int>{70000, 5};
        QTest::newRow("negative key") << 17 << QList<int>{-1};
        QTest::newRow("code past 255") << 300 << QList<int>{};
        QTest::newRow("six values") << 17 << QList<int>{4, 0, 0, 0, 0, 0};
    }

    void fragmentValuesAreChecked()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, values);
        // Five pauses, with the fragment inserted before row 2.
        show(steady(5));
        const sim::State stored = dev->working();
        // The bad step sits between two ordinary steps, so one step that cannot be stored refuses
        // the whole fragment.
        offerFragment({Vexo::ScriptStep(0, 17, {4}), Vexo::ScriptStep(1, code, values), Vexo::ScriptStep(2, 25, {4})});
        QString said;
        answerBox(&said);
        trigger(2, ScriptStep::Trigger::InsertFragmentBefore);
        QCOMPARE(said, Translator::translate("无法插入：片段中有设备无法保存的步骤"));
        // The script is unchanged, with no partial insertion.
        QCOMPARE(stepsText(scripts()->steps()), stepsText(steady(5)));

        view->scriptCombo()->setCurrentIndex(1);
        for (const sim::ScriptSlot& slot : stored.scriptSlots) {
            // The following switch stores only the five pauses in slot 0 and leaves every other
            // slot as it was.
            const QByteArray expected = slot.number == 0 ? fixture::slotImage(written(steady(5))) : fixture::bytes(slot.image);
            QCOMPARE(image(slot.number), expected);
        }
    }

    // The device refuses the third chunk of the old slot's steps: two chunks
    // stand over the old script. The page says so and stays on the slot,
    // showing what the device holds, or the steps meant when it cannot be
    // read either.
    void switchCutOffPartWay_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("readBack");
        QTest::newRow("one chunk refused") << 1 << true;
        QTest::newRow("refused from then on") << -1 << false;
    }

    void switchCutOffPartWay()
    {
        QFETCH(int, times);
        QFETCH(bool, readBack);
        // 202 bytes: four chunks.
        const QList<Vexo::ScriptStep> steps = steady(100);
        show(steps);
        const sim::State stored = dev->working();
        // Refuses the 0xF0 exchange at index 2, the third; the last field is how many times, with
        // -1 meaning every time from then on.
        dev->addFault(sim::FaultRule{0xF0, sim::Fault::Refuse, 2, times});
        QString said;
        answerBox(&said);
        view->scriptCombo()->setCurrentIndex(3);

        // Two messages: one when the partial slot was read back and shown, one when it could not
        // be read.
        const QString text = readBack ? "脚本 %1 写入中断：设备上的该脚本现在只存有部分步骤，页面显示的是设备中的内容"
                                       : "脚本 %1 写入中断：设备上的该脚本可能只存有部分步骤，且无法读回";
        QCOMPARE(said, Translator::translate(text).arg("No.1"));
        QCOMPARE(scripts()->currentId(), 0);
        QCOMPARE(view->scriptCombo()->currentData().toInt(), 0);
        for (const sim::ScriptSlot& slot : stored.scriptSlots) {
            // The old script was shorter than the two chunks.
            const QByteArray expected = slot.number == 0 ? fixture::slotImage(written(steps).left(108)) : fixture::bytes(slot.image);
            QCOMPARE(image(slot.number), expected);
        }
        if (readBack) {
            // After a readback, the page shows the 54 stored pauses and then an end step at index
            // 54.
            QCOMPARE(oneValueSteps(scripts()->steps().mid(0, 54)), oneValueSteps(steady(54)));
            QCOMPARE(scripts()->steps().at(54).code(), 0);
            // 54 pauses × 2 bytes = 108 bytes in the label.
            QCOMPARE(view->memoryLabel()->text(), QString("Memory usage: 108 / 1024"));
            // Switching away now writes what the page shows, ended.
            view->scriptCombo()->setCurrentIndex(3);
            QCOMPARE(scripts()->currentId(), 3);
            QCOMPARE(image(0), fixture::slotImage(written(steady(54))));
        } else {
            // When nothing could be read back, the page keeps the full 100 steps it meant to
            // write.
            QCOMPARE(stepsText(scripts()->steps()), stepsText(steps));
        }
    }

    // The device refuses one exchange of a slot switch's steps (their write,
    // the reads, the reset): the edits are stored in the old slot, or still
    // held on the page with the switch told as failed, or the cut is told.
    void switchRefusingAStepExchangeLosesNoEdits_data()
    {
        QTest::addColumn<int>("k");
        // One row per exchange index, so every 0xF0 exchange of the switch is refused once in some
        // row.
        for (int k = 0; k < SwitchStepExchanges; ++k)
            QTest::addRow("exchange %d refused", k) << k;
    }
    void switchRefusingAStepExchangeLosesNoEdits()
    {
        QFETCH(int, k);
        // 202 bytes: four chunks, and reads of more than one answer.
        const QList<Vexo::ScriptStep> steps = steady(100);
        // Row 0 first runs the switch with no fault and checks that it takes exactly
        // SwitchStepExchanges exchanges. It then rebuilds the device for the refused run.
        if (k == 0) {
            show(steps);
            view->scriptCombo()->setCurrentIndex(3);
            QCOMPARE(scripts()->currentId(), 3);
            QCOMPARE(int(dev->writesOf(0xF0).size()), SwitchStepExchanges);
            start();
        }
        show(steps);
        dev->addFault(sim::FaultRule {0xF0, sim::Fault::Refuse, k, 1});
        QStringList said;
        // Records every message box rather than only the next one, since one refusal may produce
        // several.
        answerEveryBox(&said);
        view->scriptCombo()->setCurrentIndex(3);
        // Waits up to two seconds for either a message or a completed switch.
        QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty() || scripts()->currentId() == 3, 2000);
        // A short extra wait lets any later message arrive before the outcome is judged.
        QTest::qWait(50);

        const QString cut = Translator::translate("脚本 %1 写入中断：设备上的该脚本现在只存有部分步骤，页面显示的是设备中的内容").arg("No.1");
        const QString cutUnread = Translator::translate("脚本 %1 写入中断：设备上的该脚本可能只存有部分步骤，且无法读回").arg("No.1");
        // stored: slot 0 holds the full written script.
        const bool stored = image(0) == fixture::slotImage(written(steps));
        // held: the page stayed on slot 0, kept all 100 steps, and gave exactly the one
        // failed-switch message.
        const bool held = scripts()->currentId() == 0 && stepsText(scripts()->steps()) == stepsText(steps)
                          && said == QStringList {Translator::translate("切换脚本失败：当前脚本的步骤未能写入设备，修改仍保留")};
        // toldCut: exactly one partial-write message, in either form.
        const bool toldCut = said == QStringList {cut} || said == QStringList {cutUnread};
        // On failure, the message shows the first 16 bytes of slot 0, the current slot and every
        // message, to tell the outcomes apart.
        QVERIFY2(stored || held || toldCut,
                 qPrintable(QString("slot 0 %1, on slot %2, told: %3")
                                .arg(QString(image(0).left(16).toHex()))
                                .arg(scripts()->currentId())
                                .arg(said.join(" | "))));
        if (held && !stored) {
            // Kept to be written: the next switch stores them.
            dev->clearFaults();
            view->scriptCombo()->setCurrentIndex(3);
            QCOMPARE(scripts()->currentId(), 3);
            QCOMPARE(image(0), fixture::slotImage(written(steps)));
        }
    }

    // Closed without writing: the edits held in memory stay.
    void recorderThatWroteNothing()
    {
        show(pauses(5));
        // The recorder is closed at once without writing anything.
        whenModal("RecordView", [](QWidget* w) { w->close(); });
        menuAction(*view, "录制")->trigger();
        QCOMPARE(scripts()->steps().size(), 5);
        // Rows are not reloaded: all five pauses remain on the page.
        QCOMPARE(view->stepList()->count(), 5);
    }

    void recorderThatWrote()
    {
        show(pauses(5));
        click(3);
        whenModal("RecordView", [](QWidget* w) {
            // Writes slot 0 through the manager while the recorder is open, then signals a change,
            // as a recording would.
            scripts()->writeToScripts({0}, {Vexo::ScriptStep(0, 17, {9}), Vexo::ScriptStep(1, 25, {9})});
            emit static_cast<RecordView*>(w)->valueChange();
            w->close();
        });
        menuAction(*view, "录制")->trigger();
        // The page reloads from the device: step 0 is now the recorded one.
        QCOMPARE(scripts()->steps().at(0).code(), 17);
        // Row 1 shows the recorded step's mode name.
        QCOMPARE(row(1)->findChild<QLabel*>("ScriptStepModeName")->text(), DocHelper::instance()->getModeName(240, 25));
        // The editor stays on index 3 and shows whatever code is there after the reload.
        QCOMPARE(modeCombo(view->stepEditor())->currentData().toInt(), int(scripts()->steps().at(3).code()));
    }
};

// QTEST_MAIN supplies main() and runs every private slot in declaration order, with init and
// cleanup around each. The moc include after it is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestScriptView)
#include "tst_script_view.moc"
