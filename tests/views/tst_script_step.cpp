/*
 * Tests the ScriptStep row widget that shows one script step, and the ScriptStepEditDialog used to
 * edit a step. Rows are built from Vexo::ScriptStep values and inspected through their children:
 * labels found by object name, ScriptStepParam texts, ColorWell widgets and the items of their
 * layouts. DocHelper is initialised once in initTestCase, and the expected mode and item names are
 * read from it. The dialog tests check its title and size, that setStep emits nothing while each
 * form edit emits valueChanged with the step number, and when setStep or reload replaces the
 * values shown.
 */
#include <QtTest>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>

#include "ViewTestUtil.h"
#include "component/ColorWell.h"
#include "helper/doc/DocHelper.h"
#include "component/DialogTitlebar.h"
#include "component/FormModule/FormControl.h"
#include "component/FormModule/FormGroup.h"
#include "component/FormModule/FormNumber.h"
#include "helper/vexo/Key.h"
#include "view/ScriptStep.h"
#include "view/ScriptStepEditDialog.h"

#include <QComboBox>
#include <QSpinBox>

using namespace viewtest;

Q_DECLARE_METATYPE(QList<int>)

namespace {

QStringList paramTexts(const ScriptStep& row)
{
    QStringList texts;
    // Texts in the order findChildren returns the parameters.
    for (ScriptStepParam* param : row.findChildren<ScriptStepParam*>())
        texts << param->text();
    return texts;
}

QString labelText(const ScriptStep& row, const QString& name)
{
    auto* label = row.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// What a row shows, in layout order: texts, colour wells and gaps.
QStringList look(ScriptStep& row)
{
    QStringList seen;
    std::function<void(QLayout*)> walk = [&](QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            // Spacers are recorded by width, so a different gap between two rows shows up, not
            // only different texts.
            if (item->spacerItem())
                seen << QStringLiteral("gap %1").arg(item->spacerItem()->sizeHint().width());
            else if (auto* well = qobject_cast<ColorWell*>(item->widget()))
                seen << "well " + well->color().name();
            else if (auto* label = qobject_cast<QLabel*>(item->widget()))
                seen << label->text();
            else if (item->widget() && item->widget()->layout())
                walk(item->widget()->layout());
        }
    };
    walk(row.layout());
    return seen;
}

QSpinBox* firstSpinBox(ScriptStepEditDialog& editor)
{
    const QList<FormControl*> rows = editor.form()->rows();
    // nullptr when the form has no rows or its first row is not a number; the tests dereference it
    // directly, so they only use steps whose first row is a number.
    auto* number = rows.isEmpty() ? nullptr : qobject_cast<FormNumber*>(rows.first()->editor());
    return number ? number->spinBox() : nullptr;
}

} // namespace

class TestScriptStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        DocHelper::instance()->init(2);
        // Registered so that QSignalSpy can store and convert the Trigger argument of triggered.
        qRegisterMetaType<ScriptStep::Trigger>();
    }

    void numberLabel_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("label");
        // The label is the step number plus one, padded to four digits: 0 gives "No.0001".
        QTest::newRow("first") << 0 << "No.0001";
        QTest::newRow("1023") << 1023 << "No.1024";
        QTest::newRow("1024") << 1024 << "No.1025";
        // Past four digits the number is shown in full: 9999 gives "No.10000".
        QTest::newRow("longer is not cut") << 9999 << "No.10000";
    }

    void numberLabel()
    {
        QFETCH(int, number);
        QFETCH(QString, label);
        const ScriptStep row(Vexo::ScriptStep(number, 6, {35}));
        QCOMPARE(labelText(row, "order"), label);
    }

    void parameters_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("wells");
        QTest::newRow("pause") << 6 << QList<int>{35} << QStringList{"[ 35 ]"} << 0;
        QTest::newRow("key down") << 17 << QList<int>{4} << QStringList{"[ " + Vexo::Key::keyName(4) + " ]"} << 0;
        QTest::newRow("two numbers") << 2 << QList<int>{3, 9} << QStringList{"[ 3 ]", "[ 9 ]"} << 0;
        // Code 225 becomes one rgb text and one colour well built from the first three values; the
        // fourth value adds nothing.
        QTest::newRow("colour skips its placeholders")
            << 225 << QList<int>{1, 2, 3, 0} << QStringList{"[ rgb(1,2,3) ]"} << 1;
        // With fewer than three values the text is empty and no well is made.
        QTest::newRow("colour short of values") << 225 << QList<int>{1, 2} << QStringList{"[  ]"} << 0;
        QTest::newRow("pause without a value") << 6 << QList<int>{} << QStringList{"[  ]"} << 0;
        // Code 0 shows no parameters, whatever values it carries.
        QTest::newRow("end") << 0 << QList<int>{1, 2, 3, 4} << QStringList{} << 0;
        // The device keeps a signed number as its byte; the row reads it as
        // the step editor's box does.
        const QString xAxis = "[ " + DocHelper::instance()->getItemName("mouse_xy", 0) + " ]";
        // 246 is read as a signed byte, 246 - 256 = -10; below, 128 gives -128 and 127 stays 127.
        QTest::newRow("signed byte below zero") << 33 << QList<int>{0, 246} << QStringList{xAxis, "[ -10 ]"} << 0;
        QTest::newRow("signed byte at its maximum") << 33 << QList<int>{0, 127} << QStringList{xAxis, "[ 127 ]"} << 0;
        QTest::newRow("signed byte at its minimum") << 33 << QList<int>{0, 128} << QStringList{xAxis, "[ -128 ]"} << 0;
        // Code 6 is unsigned, so 246 is shown as it is.
        QTest::newRow("unsigned number keeps its byte") << 6 << QList<int>{246} << QStringList{"[ 246 ]"} << 0;
        QTest::newRow("key step without a key") << 17 << QList<int>{0} << QStringList{"[ none ]"} << 0;
    }

    void parameters()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, texts);
        QFETCH(int, wells);
        const ScriptStep row(Vexo::ScriptStep(0, code, values));
        // The expected name is the one DocHelper gives for 240 and the step's code.
        QCOMPARE(labelText(row, "ScriptStepModeName"), DocHelper::instance()->getModeName(240, code));
        QCOMPARE(paramTexts(row), texts);
        const QList<ColorWell*> found = row.findChildren<ColorWell*>();
        QCOMPARE(found.size(), wells);
        if (wells)
            QCOMPARE(found.first()->color(), QColor(1, 2, 3, 255));
    }

    void unknownModeShowsNumberOnly()
    {
        // ignoreMessage also fails the test if this info message is never logged, so an unknown
        // mode must log it.
        QTest::ignoreMessage(QtInfoMsg, "Not found mode code:  240");
        const ScriptStep row(Vexo::ScriptStep(4, 240, {1}));
        QCOMPARE(labelText(row, "order"), QString("No.0005"));
        // The name label exists but is empty, and the number label still shows 4 + 1.
        QCOMPARE(labelText(row, "ScriptStepModeName"), QString());
        QVERIFY(paramTexts(row).isEmpty());
    }

    void rerenderReplacesContent()
    {
        ScriptStep row(Vexo::ScriptStep(0, 6, {35}));
        row.rerender(Vexo::ScriptStep(0, 17, {5}));
        // Runs pending deferred deletions, so widgets removed from the old content with
        // deleteLater are gone before children are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(paramTexts(row), QStringList{"[ " + Vexo::Key::keyName(5) + " ]"});
        // The number label is not duplicated by rerendering.
        QCOMPARE(row.findChildren<QLabel*>("order").size(), 1);
    }

    // A row shown again with another step looks as a new row of that step.
    void rerenderLooksAsANewRow_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("newCode");
        QTest::addColumn<QList<int>>("newValues");
        QTest::newRow("colour to key") << 225 << QList<int>{1, 2, 3} << 17 << QList<int>{4};
        QTest::newRow("key to colour") << 17 << QList<int>{4} << 225 << QList<int>{1, 2, 3};
        QTest::newRow("colour to colour short of values") << 225 << QList<int>{1, 2, 3} << 225 << QList<int>{1, 2};
        QTest::newRow("four values to none") << 83 << QList<int>{1, 2, 3, 4} << 255 << QList<int>{};
        QTest::newRow("none to two") << 0 << QList<int>{} << 37 << QList<int>{7, 8};
        QTest::newRow("unknown mode to colour") << 240 << QList<int>{1} << 225 << QList<int>{9, 8, 7};
    }

    void rerenderLooksAsANewRow()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, values);
        QFETCH(int, newCode);
        QFETCH(QList<int>, newValues);
        // Only building the row with the unknown mode logs the message; the other codes here log
        // nothing.
        if (code == 240)
            QTest::ignoreMessage(QtInfoMsg, "Not found mode code:  240");
        ScriptStep row(Vexo::ScriptStep(3, code, values));
        // Number 1023 differs from the row's 3, so the number label must follow the new step too.
        const Vexo::ScriptStep step(1023, newCode, newValues);
        row.rerender(step);
        ScriptStep fresh(step);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Layout order, texts, colours and gap widths must all match a row built from scratch.
        QCOMPARE(look(row), look(fresh));
        QCOMPARE(row.findChildren<ScriptStepParam*>().size(), fresh.findChildren<ScriptStepParam*>().size());
        QCOMPARE(row.findChildren<ColorWell*>().size(), fresh.findChildren<ColorWell*>().size());
    }

    // The menu order differs from the trigger values.
    void contextMenu()
    {
        ScriptStep row(Vexo::ScriptStep(0, 6, {35}));
        QSignalSpy spy(&row, &ScriptStep::triggered);
        const QList<QAction*> actions = row.contextMenu()->actions();
        const QStringList texts = {"拷贝", "粘贴", "插入步骤到前面", "插入步骤到后面", "删除", "范围删除", "插入片段到前面", "插入片段到后面"};
        // Trigger value per menu entry: the fifth and sixth entries give 6 and 7, the last two
        // give 4 and 5.
        const QList<int> values = {0, 1, 2, 3, 6, 7, 4, 5};
        QCOMPARE(actions.size(), texts.size());
        for (int i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions.at(i)->text(), Translator::translate(texts.at(i)));
            actions.at(i)->trigger();
            // Each trigger emits at once, so the last spy entry belongs to this action.
            QCOMPARE(int(spy.last().at(0).value<ScriptStep::Trigger>()), values.at(i));
        }
    }

    void clicks()
    {
        QWidget holder;
        ScriptStep a(Vexo::ScriptStep(0, 6, {35}), &holder);
        ScriptStep b(Vexo::ScriptStep(1, 6, {35}), &holder);
        a.setGeometry(0, 0, 200, 36);
        b.setGeometry(0, 40, 200, 36);
        holder.show();
        QSignalSpy clickedA(&a, &ScriptStep::clicked);
        QSignalSpy clickedB(&b, &ScriptStep::clicked);

        // Released over the other row: the release still reaches the row pressed.
        QTest::mousePress(&a, Qt::LeftButton, {}, QPoint(10, 10));
        // (10, 50) in a's coordinates lies below a, which is 36 pixels high, and within b at y 40
        // to 76.
        QTest::mouseRelease(&a, Qt::LeftButton, {}, QPoint(10, 50));
        QCOMPARE(clickedA.count() + clickedB.count(), 0);

        QTest::mousePress(&a, Qt::LeftButton, {}, QPoint(10, 10));
        // Press and release both inside a give one click.
        QTest::mouseRelease(&a, Qt::LeftButton, {}, QPoint(20, 12));
        QCOMPARE(clickedA.count(), 1);

        // The release cleared the press: a lone release is no click.
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clickedB.count(), 0);

        QTest::mousePress(&b, Qt::RightButton, {}, QPoint(10, 10));
        // A right press followed by a left release is no click.
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clickedB.count(), 0);
    }

    void editorTitleShowsTheRowNumber()
    {
        ScriptStepEditDialog editor;
        // The dialog's default size.
        QCOMPARE(editor.size(), QSize(560, 360));
        editor.setStep(9, FormGroupValue(240, 6, {35}));
        // The title shows the step number plus one: 9 gives "ID: 10".
        QCOMPARE(editor.titleBar()->title(), Translator::translate("脚本步骤编辑") + " ID: 10");
        QCOMPARE(editor.form()->modeCombo()->currentData().toInt(), 6);
    }

    // Every change goes out at once with the step's number.
    void editorReportsWithTheStepNumber()
    {
        ScriptStepEditDialog editor;
        QSignalSpy spy(&editor, &ScriptStepEditDialog::valueChanged);
        editor.setStep(4, FormGroupValue(240, 6, {35}));
        // setStep alone emits nothing.
        QCOMPARE(spy.count(), 0);
        firstSpinBox(editor)->setValue(40);
        QCOMPARE(spy.count(), 1);
        // The signal carries the step number first, then the whole form value.
        QCOMPARE(spy.at(0).at(0).toInt(), 4);
        const FormGroupValue sent = spy.at(0).at(1).value<FormGroupValue>();
        QCOMPARE(sent.mode(), 6);
        QCOMPARE(sent.values(), QList<int>({40}));
    }

    void editorKeepsEditsOfTheStepShown()
    {
        ScriptStepEditDialog editor;
        editor.setStep(4, FormGroupValue(240, 6, {35}));
        firstSpinBox(editor)->setValue(40);
        editor.setStep(4, FormGroupValue(240, 6, {35}));
        // Same number: the edit made in the dialog is kept rather than replaced by 35.
        QCOMPARE(firstSpinBox(editor)->value(), 40);
        editor.setStep(5, FormGroupValue(240, 6, {35}));
        // Another number loads the given values.
        QCOMPARE(firstSpinBox(editor)->value(), 35);
        // A step changed under the editor is shown again whatever its number.
        editor.reload(5, FormGroupValue(240, 6, {12}));
        QCOMPARE(firstSpinBox(editor)->value(), 12);
    }
};

QTEST_MAIN(TestScriptStep)
#include "tst_script_step.moc"
