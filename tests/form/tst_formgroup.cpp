// The parameter form on the real descriptors: what a load builds, what a
// user's edit reports (each report is a device write), and the faults that
// would send a wrong value.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include "component/Button.h"
#include "component/DialogTitlebar.h"
#include "component/FormModule/FormColor.h"
#include "component/FormModule/FormControl.h"
#include "component/FormModule/FormGroup.h"
#include "component/FormModule/FormNumber.h"
#include "component/FormModule/OptionGroupDialog.h"
#include "form/FormTestUtil.h"
#include "helper/Translator.h"

namespace {

// Takes the first argument of the most recent valueChanged emission. spy.last() needs at least one
// recorded emission, so every caller checks spy.count() first.
FormGroupValue lastValue(const QSignalSpy& spy)
{
    return spy.last().at(0).value<FormGroupValue>();
}

// Lists each row's first slot, in row order, read from the index of the row's own value. A row
// that covers several slots adds only one entry. That is why the lighting v2 load expects starts
// to jump from 3 straight to 6.
QList<int> rowSlots(const FormGroup& form)
{
    QList<int> rowStarts;
    for (FormControl* row : form.rows())
        rowStarts << row->value().index();
    return rowStarts;
}

// Finds the row whose first slot is the given slot. It returns nullptr when no row starts there,
// for example a slot inside a multi-slot row, or any slot when no rows were built.
FormControl* rowAt(const FormGroup& form, int slot)
{
    for (FormControl* row : form.rows())
        if (row->value().index() == slot)
            return row;
    return nullptr;
}

// One default per slot, read from the descriptors themselves.
QList<int> descriptorDefaults(int cmd, int mode)
{
    QList<int> values;
    // The mode's entry lists one descriptor file name per slot, in slot order.
    const QStringList files = DocHelper::instance()->getCmdDoc(cmd).modes().value(mode).values();
    for (const QString& file : files)
        values << DocHelper::instance()->getParamDoc(file.section('.', 0, 0)).defVal();
    return values;
}

} // namespace

// Each test builds a FormGroup from a FormGroupValue (command, mode, values) and watches
// valueChanged with a QSignalSpy. A load must stay silent, and each user edit must give exactly
// one report carrying the whole list.
class TestFormGroup : public QObject
{
    Q_OBJECT

private slots:
    // The form, its mode combo and descriptorDefaults all read the shared DocHelper, so the
    // descriptors must be in place before any test runs.
    void initTestCase() { FormTest::loadDescriptors(); }

    // Columns are the value loaded, the expected first slot of each row, the values the form holds
    // afterwards, and whether the no-parameter tip is shown.
    void load_data()
    {
        QTest::addColumn<FormGroupValue>("loaded");
        QTest::addColumn<QList<int>>("rowStarts");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<bool>("tip");

        // Four single-slot rows, with the values taken exactly as loaded.
        QTest::newRow("keyboard mode") << FormGroupValue(6, 1, {2, 4, 0, 0}) << QList<int>{0, 1, 2, 3}
                                       << QList<int>{2, 4, 0, 0} << false;
        // One colour row at slot 0 takes all three values.
        QTest::newRow("colour and two placeholders")
            << FormGroupValue(240, 225, {255, 128, 0}) << QList<int>{0} << QList<int>{255, 128, 0} << false;
        // Placeholders outside a colour keep a title-only row of their own.
        QTest::newRow("lighting v2") << FormGroupValue(16, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8})
                                     << QList<int>{0, 1, 2, 3, 6, 7, 8} << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
                                     << false;
        // The only row where the tip shows: the mode exists but builds no rows.
        QTest::newRow("no parameters") << FormGroupValue(240, 0, {}) << QList<int>{} << QList<int>{} << true;
        // Two rows are built, yet the extra third value 9 is still held and not cut off.
        QTest::newRow("longer list kept") << FormGroupValue(6, 0, {1, 4, 9}) << QList<int>{0, 1}
                                          << QList<int>{1, 4, 9} << false;
        // A short list from the device is filled up with the defaults.
        QList<int> padded{2};
        // The device's 2 stays in slot 0 and the descriptor defaults fill slots 1 to 3. With
        // defaults d0..d3 this expects {2, d1, d2, d3}.
        padded << descriptorDefaults(6, 1).mid(1);
        QTest::newRow("short list") << FormGroupValue(6, 1, {2}) << QList<int>{0, 1, 2, 3} << padded << false;
        // An empty list is filled entirely with the mode's defaults.
        QTest::newRow("empty list of a colour")
            << FormGroupValue(240, 225, {}) << QList<int>{0} << descriptorDefaults(240, 225) << false;
        // An unknown mode builds no rows and shows no tip, but the values are kept as given.
        QTest::newRow("mode the command lacks")
            << FormGroupValue(6, 4, {1, 2}) << QList<int>{} << QList<int>{1, 2} << false;
        // An unknown command also leaves the mode combo empty (see the count check below).
        QTest::newRow("unknown command") << FormGroupValue(99, 0, {1}) << QList<int>{} << QList<int>{1} << false;
    }

    void load()
    {
        QFETCH(FormGroupValue, loaded);
        QFETCH(QList<int>, rowStarts);
        QFETCH(QList<int>, values);
        QFETCH(bool, tip);
        FormGroup form;
        // The spy is attached before the load, so any report the load made would be counted.
        QSignalSpy spy(&form, &FormGroup::valueChanged);
        form.setValue(loaded);
        FormTest::flushDeletes();
        // A load is not a user edit. A report here would be a device write the user never asked
        // for.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(rowSlots(form), rowStarts);
        QCOMPARE(form.value().values(), values);
        QCOMPARE(form.value().cmd(), loaded.cmd());
        QCOMPARE(form.value().mode(), loaded.mode());
        // Checked with isVisibleTo, because the form itself is never shown.
        QCOMPARE(form.tipLabel()->isVisibleTo(&form), tip);
        QCOMPARE(form.tipLabel()->text(), Translator::translate(QStringLiteral("该项无参数")));
        const bool known = DocHelper::instance()->mainDoc().cmds().contains(loaded.cmd());
        // The combo lists every mode of a known command and nothing for an unknown one.
        QCOMPARE(form.modeCombo()->count(), known ? DocHelper::instance()->getCmdDoc(loaded.cmd()).modes().size() : 0);
        // With rows, the combo must show the loaded mode code. With a known command whose mode is
        // missing (no rows, no tip), it must fall back to the first entry.
        if (!rowStarts.isEmpty())
            QCOMPARE(form.modeCombo()->currentData().toInt(), loaded.mode());
        else if (known && !tip)
            QCOMPARE(form.modeCombo()->currentIndex(), 0);
        // Every row sees the whole (padded) list.
        for (FormControl* row : form.rows())
            QCOMPARE(row->value().values(), values);
    }

    // Reloading with the same command and mode keeps the four rows, takes the new values and stays
    // silent.
    void loadingTheSameValueAgain()
    {
        FormGroup form(FormGroupValue(6, 1, {2, 4, 0, 0}));
        QSignalSpy spy(&form, &FormGroup::valueChanged);
        form.setValue(FormGroupValue(6, 1, {1, 5, 0, 0}));
        FormTest::flushDeletes();
        QCOMPARE(spy.count(), 0);
        QCOMPARE(form.rows().size(), 4);
        QCOMPARE(form.value().values(), (QList<int>{1, 5, 0, 0}));
    }

    // Each row loads a value and then picks another mode code from the combo.
    void pickingAModeReportsItsDefaults_data()
    {
        QTest::addColumn<FormGroupValue>("loaded");
        QTest::addColumn<int>("picked");
        QTest::newRow("keys to mouse") << FormGroupValue(6, 1, {2, 4, 0, 0}) << 2;
        QTest::newRow("step to colour step") << FormGroupValue(240, 5, {3}) << 225;
        QTest::newRow("light to light") << FormGroupValue(16, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}) << 8;
        // The failed load must not leave its state for this first pick.
        QTest::newRow("after a mode the command lacks") << FormGroupValue(6, 4, {7}) << 3;
    }

    // A pick is a user edit: one report with the picked mode and its descriptor defaults, and the
    // form then holds the same value.
    void pickingAModeReportsItsDefaults()
    {
        QFETCH(FormGroupValue, loaded);
        QFETCH(int, picked);
        FormGroup form(loaded);
        QSignalSpy spy(&form, &FormGroup::valueChanged);
        // findData looks up the mode code stored as item data, not the visible index.
        form.modeCombo()->setCurrentIndex(form.modeCombo()->findData(picked));
        FormTest::flushDeletes();
        QCOMPARE(spy.count(), 1);
        const FormGroupValue expected(loaded.cmd(), picked, descriptorDefaults(loaded.cmd(), picked));
        QCOMPARE(lastValue(spy), expected);
        QCOMPARE(form.value(), expected);
        // The picked mode must have built its rows, even after a load that built none.
        QVERIFY(!form.rows().isEmpty());
    }

    // The colour row is a single FormColor editor spanning slots 0 to 2.
    void colourRowWritesSlotsZeroToTwo()
    {
        FormGroup form(FormGroupValue(240, 225, {255, 128, 0}));
        QCOMPARE(form.rows().size(), 1);
        auto* color = qobject_cast<FormColor*>(form.rows().first()->editor());
        QVERIFY(color);
        QSignalSpy spy(&form, &FormGroup::valueChanged);
        // The colour is queued before the click so the picker opened by the click returns (1, 2,
        // 3). Its channels then land in slots 0, 1 and 2.
        FormTest::answerColor(QColor(1, 2, 3));
        color->button()->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastValue(spy), FormGroupValue(240, 225, {1, 2, 3}));
    }

    // Changing the number editor of the row at slot 6 writes only slot 6; every other slot keeps
    // its loaded value.
    void numberRowWritesItsSlotOnly()
    {
        FormGroup form(FormGroupValue(16, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
        QSignalSpy spy(&form, &FormGroup::valueChanged);
        auto* number = qobject_cast<FormNumber*>(rowAt(form, 6)->editor());
        QVERIFY(number);
        // Setting the spin box value counts as an edit and gives one report.
        number->spinBox()->setValue(60);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastValue(spy).values(), (QList<int>{0, 1, 2, 3, 4, 5, 60, 7, 8}));
    }

    // Rows list the value loaded, a row's first slot, and the list expected once that row is
    // unticked.
    void untickingSwitchesSlotsOff_data()
    {
        QTest::addColumn<FormGroupValue>("loaded");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QList<int>>("unticked");
        // The key row covers one slot, so only slot 1 becomes -1.
        QTest::newRow("key row") << FormGroupValue(6, 1, {2, 4, 5, 6}) << 1 << QList<int>{2, -1, 5, 6};
        // The colour row at slot 3 covers slots 3 to 5, so all three become -1.
        QTest::newRow("colour row") << FormGroupValue(16, 0, {0, 1, 2, 30, 40, 50, 6, 7, 8}) << 3
                                    << QList<int>{0, 1, 2, -1, -1, -1, 6, 7, 8};
    }

    void untickingSwitchesSlotsOff()
    {
        QFETCH(FormGroupValue, loaded);
        QFETCH(int, slot);
        QFETCH(QList<int>, unticked);
        FormGroup form(loaded);
        QSignalSpy spy(&form, &FormGroup::valueChanged);
        // Turning check boxes on is not an edit. It reports nothing and starts every row ticked.
        form.setCheckable(true);
        FormTest::flushDeletes();
        QCOMPARE(spy.count(), 0);
        for (FormControl* row : form.rows()) {
            QVERIFY(!row->checkBox()->isHidden());
            QVERIFY(row->checkBox()->isChecked());
        }
        FormControl* row = rowAt(form, slot);
        QVERIFY(row);
        row->checkBox()->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastValue(spy).values(), unticked);
        // Ticking again must restore exactly the loaded values, not defaults.
        row->checkBox()->click();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(lastValue(spy), loaded);
    }

    // Script rowStarts may carry one name twice; the mode shown and written is
    // the one of the loaded code.
    void equalModeNamesKeepTheirCodes()
    {
        // keys refers to descriptors in the shared DocHelper, so the renames reach later tests
        // unless restored at the end.
        CmdDoc& keys = DocHelper::instance()->getCmdDoc(6);
        const QString name64 = keys.modes().value(64).name();
        const QString name65 = keys.modes().value(65).name();
        keys.setModeName(64, QStringLiteral("Same"));
        keys.setModeName(65, QStringLiteral("Same"));

        FormGroup form(FormGroupValue(6, 65, {1, 2, 3, 4}));
        // Selection goes by the code kept as item data, so 65 is shown even though 64 has the same
        // name and comes first.
        QCOMPARE(form.modeCombo()->currentData().toInt(), 65);
        QCOMPARE(form.value().mode(), 65);
        QCOMPARE(form.rows().size(), 4);
        QSignalSpy spy(&form, &FormGroup::valueChanged);
        form.modeCombo()->setCurrentIndex(form.modeCombo()->findData(64));
        QCOMPARE(spy.count(), 1);
        // Picking by code 64 reports 64 even though its name matches 65's.
        QCOMPARE(lastValue(spy).mode(), 64);

        keys.setModeName(64, name64);
        keys.setModeName(65, name65);
    }

    // A receiver may load a new value while the form is still reporting;
    // the row or combo that reported must outlive it (checked by ASan).
    void loadFromInsideTheReport_data()
    {
        QTest::addColumn<bool>("byMode");
        QTest::newRow("row edit") << false;
        QTest::newRow("mode pick") << true;
    }

    void loadFromInsideTheReport()
    {
        QFETCH(bool, byMode);
        FormGroup form(FormGroupValue(6, 1, {2, 4, 0, 0}));
        const FormGroupValue next(240, 225, {9, 8, 7});
        int reports = 0;
        // Only the first report reloads. A reload that itself reported would push the count past
        // 1.
        connect(&form, &FormGroup::valueChanged, &form, [&form, &reports, next] {
            if (++reports == 1)
                form.setValue(next);
        });
        // Either picks mode 2 from the combo, or unticks the row at slot 2 so it reports.
        if (byMode) {
            form.modeCombo()->setCurrentIndex(form.modeCombo()->findData(2));
        } else {
            form.setCheckable(true);
            rowAt(form, 2)->checkBox()->click();
        }
        // Lets queued events run, so any deferred deletion of the reporting row or combo happens
        // before the checks.
        QCoreApplication::processEvents();
        FormTest::flushDeletes();
        QCOMPARE(reports, 1);
        // The reload made inside the report wins: the form ends on the colour value with its
        // single row.
        QCOMPARE(form.value(), next);
        QCOMPARE(form.modeCombo()->currentData().toInt(), 225);
        QCOMPARE(form.rows().size(), 1);
    }

    // The dialog wraps a FormGroup and passes each of its reports on as its own valueChanged.
    void dialogRelaysEveryEdit()
    {
        OptionGroupDialog dialog(FormGroupValue(6, 1, {2, 4, 0, 0}));
        QCOMPARE(dialog.width(), 560);
        QCOMPARE(dialog.form()->value(), FormGroupValue(6, 1, {2, 4, 0, 0}));
        QSignalSpy spy(&dialog, &OptionGroupDialog::valueChanged);
        // A mode pick made on the inner form must reach the dialog's signal once, carrying mode
        // 0's defaults.
        dialog.form()->modeCombo()->setCurrentIndex(dialog.form()->modeCombo()->findData(0));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastValue(spy), FormGroupValue(6, 0, descriptorDefaults(6, 0)));
    }
};

QTEST_MAIN(TestFormGroup)
#include "tst_formgroup.moc"
