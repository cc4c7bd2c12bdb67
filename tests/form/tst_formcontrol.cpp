// Parameter rows on the real descriptors: what each editor shows for a
// stored value and what the row reports after an edit.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "component/Button.h"
#include "component/Icon.h"
#include "component/ToolTip.h"
#include "component/FormModule/FormColor.h"
#include "component/FormModule/FormCommon.h"
#include "component/FormModule/FormControl.h"
#include "component/FormModule/FormMulti.h"
#include "component/FormModule/FormNumber.h"
#include "component/FormModule/FormSelect.h"
#include "component/FormModule/FormSwitch.h"
#include "form/FormTestUtil.h"
#include "helper/vexo/Key.h"

namespace {

// Builds a row value from a descriptor file name. The row's name and kind come from that name. The
// whole list is stored, and index marks where this row's slots start.
FormControlValue rowValue(const QString& file, const QList<int>& values, int index)
{
    FormControlValue v(file);
    v.setValues(values, index);
    return v;
}

// Finds the dialog's confirm button by its "accent" type among the button box's Buttons. Returns
// null when no button has that type.
QAbstractButton* okOf(QWidget* dialog)
{
    for (Button* b : dialog->findChild<QDialogButtonBox*>()->findChildren<Button*>())
        if (b->property("type").toString() == "accent")
            return b;
    return nullptr;
}

// The row value from the most recent valueChanged emission. The spy must hold at least one
// emission.
FormControlValue lastRow(const QSignalSpy& spy)
{
    return spy.last().at(0).value<FormControlValue>();
}

} // namespace

class TestFormControl : public QObject
{
    Q_OBJECT

private slots:
    // The value types pass through QSignalSpy as QVariants, so they are registered before any spy
    // is made. Product 1's descriptors are also loaded here.
    void initTestCase() { FormTest::loadDescriptors(); }

    void valueFromFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hasEditor");
        // Each kind has its own number. Text, placeholder and unknown kinds get no editor.
        QTest::newRow("switch") << "auto_enter.json" << "auto_enter" << 1 << true;
        QTest::newRow("number") << "u8.json" << "u8" << 2 << true;
        QTest::newRow("colour") << "color2arr.json" << "color2arr" << 3 << true;
        QTest::newRow("key") << "general_keys.json" << "general_keys" << 4 << true;
        QTest::newRow("select") << "mu_keys.json" << "mu_keys" << 5 << true;
        QTest::newRow("bit mask") << "modifier_keys.json" << "modifier_keys" << 6 << true;
        QTest::newRow("text") << "unicode_text_2.json" << "unicode_text_2" << 7 << false;
        QTest::newRow("placeholder") << "no_more.json" << "no_more" << 8 << false;
        QTest::newRow("unknown kind") << "gbk_text.json" << "gbk_text" << 0 << false;
    }

    void valueFromFileName()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(bool, hasEditor);
        // Three zero slots give every kind room to read, colour included.
        const FormControlValue v = rowValue(file, {0, 0, 0}, 0);
        QCOMPARE(v.name(), name);
        QCOMPARE(v.kind(), kind);
        QCOMPARE(v.title(), DocHelper::instance()->getParamTitle(name));
        QVERIFY(v.enabled());
        FormControl row(v);
        QCOMPARE(row.editor() != nullptr, hasEditor);
        QCOMPARE(row.titleLabel()->text(), v.title());
        // A new row is enabled, so its check box starts ticked. The box stays hidden until
        // setCheckable(true).
        QVERIFY(row.checkBox()->isChecked());
        QVERIFY(row.checkBox()->isHidden());
    }

    // A row must hold all its slots: a colour at the end of a short list
    // would read and write past it.
    void validity_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("valid");
        // A number takes one slot, so start 2 fits in three slots and start 3 does not.
        QTest::newRow("number inside") << "u8.json" << 3 << 2 << true;
        QTest::newRow("number past end") << "u8.json" << 3 << 3 << false;
        QTest::newRow("negative index") << "u8.json" << 3 << -1 << false;
        // A colour takes three slots: start 1 of 4 covers slots 1 to 3, while start 2 would need a
        // fifth slot.
        QTest::newRow("colour fits") << "color2arr.json" << 4 << 1 << true;
        QTest::newRow("colour cut short") << "color2arr.json" << 4 << 2 << false;
        QTest::newRow("empty list") << "u8.json" << 0 << 0 << false;
    }

    void validity()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        QFETCH(int, index);
        QFETCH(bool, valid);
        // Every slot is filled with 7; only the list size and the start index matter.
        QCOMPARE(rowValue(file, QVector<int>(size, 7).toList(), index).isValid(), valid);
    }

    void shortListReadsNoFurther()
    {
        // The colour row starts at the last slot; the rest reads as 0.
        FormControl row(rowValue("color2arr.json", {9, 255}, 1));
        // Red is 255 from slot 1. Green and blue fall past the end and read as 0.
        auto* color = qobject_cast<FormColor*>(row.editor());
        QVERIFY(color);
        QCOMPARE(color->color(), QColor(255, 0, 0));
    }

    void colourWritesItsThreeSlots_data()
    {
        QTest::addColumn<QColor>("answer");
        QTest::addColumn<QList<int>>("reported");
        // Picking writes 1, 2, 3 into slots 1 to 3. Slots 0 and 4 keep 9 and 7, and the whole list
        // is reported.
        QTest::newRow("picked") << QColor(1, 2, 3) << QList<int>{9, 1, 2, 3, 7};
        // An empty list marks the cancelled case: nothing is emitted and the swatch keeps its
        // colour.
        QTest::newRow("cancelled") << QColor() << QList<int>{};
    }

    void colourWritesItsThreeSlots()
    {
        QFETCH(QColor, answer);
        QFETCH(QList<int>, reported);
        FormControl row(rowValue("color2arr.json", {9, 255, 128, 0, 7}, 1));
        auto* color = qobject_cast<FormColor*>(row.editor());
        QVERIFY(color);
        // Slots 1 to 3 hold 255, 128 and 0, giving #ff8000.
        QCOMPARE(color->button()->styleSheet(), QStringLiteral("background: #ff8000;"));
        QSignalSpy spy(&row, &FormControl::valueChanged);
        // The answer must be registered before the click. The dialog is modal, so the click
        // returns only after the handler closes it.
        FormTest::answerColor(answer);
        color->button()->click();
        if (reported.isEmpty()) {
            QCOMPARE(spy.count(), 0);
            QCOMPARE(color->button()->styleSheet(), QStringLiteral("background: #ff8000;"));
            return;
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastRow(spy).values(), reported);
        QCOMPARE(lastRow(spy).index(), 1);
        QCOMPARE(color->button()->styleSheet(), QStringLiteral("background: #010203;"));
    }

    void numberShown_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        // An unsigned value above the maximum is shown clamped to 255.
        QTest::newRow("above unsigned max clamps") << "u8.json" << 300 << 255;
        QTest::newRow("unsigned in range") << "u8.json" << 200 << 200;
        // A signed byte shows stored values 128 to 255 less 256, so 246 appears as -10. Values
        // already in range stay as they are, and 300 clamps to 127.
        QTest::newRow("signed byte 246") << "signed_char.json" << 246 << -10;
        QTest::newRow("signed byte 128") << "signed_char.json" << 128 << -128;
        QTest::newRow("signed byte 255") << "mouse_x.json" << 255 << -1;
        QTest::newRow("signed max") << "signed_char.json" << 127 << 127;
        QTest::newRow("signed negative") << "signed_char.json" << -5 << -5;
        QTest::newRow("signed beyond a byte") << "signed_char.json" << 300 << 127;
    }

    // Showing a stored value is no edit: nothing may reach the device.
    void numberShown()
    {
        QFETCH(QString, file);
        QFETCH(int, stored);
        QFETCH(int, shown);
        FormControl row(rowValue(file, {stored}, 0));
        auto* number = qobject_cast<FormNumber*>(row.editor());
        QVERIFY(number);
        QSignalSpy spy(&row, &FormControl::valueChanged);
        QCOMPARE(number->spinBox()->value(), shown);
        // Until an edit, value() still returns the stored encoding (246), not the shown number
        // (-10).
        QCOMPARE(number->value(), stored);
        QCOMPARE(spy.count(), 0);
        // Steps once inside the range so setValue really changes the value and emits. At the
        // minimum it steps up instead, so -128 becomes -127.
        const int edited = shown > number->spinBox()->minimum() ? shown - 1 : shown + 1;
        number->spinBox()->setValue(edited);
        QCOMPARE(spy.count(), 1);
        // After an edit the report carries the spin box number itself, for example -11 rather than
        // 245.
        QCOMPARE(lastRow(spy).values(), QList<int>{edited});
    }

    void uncheckAndRecheck()
    {
        // The row covers slot 1 of three.
        FormControl row(rowValue("u8.json", {1, 2, 3}, 1));
        row.setCheckable(true);
        QVERIFY(!row.checkBox()->isHidden());
        QSignalSpy spy(&row, &FormControl::valueChanged);
        qobject_cast<FormNumber*>(row.editor())->spinBox()->setValue(40);
        row.checkBox()->click();
        // The edit emits once and unticking emits again, this time with enabled false.
        QCOMPARE(spy.count(), 2);
        QVERIFY(!lastRow(spy).enabled());
        row.checkBox()->click();
        QCOMPARE(spy.count(), 3);
        QVERIFY(lastRow(spy).enabled());
        // Re-ticking reports the row enabled again, with the edit kept and slots 0 and 2
        // untouched.
        QCOMPARE(lastRow(spy).values(), (QList<int>{1, 40, 3}));
        row.setCheckable(false);
        QVERIFY(row.checkBox()->isHidden());
    }

    void titleOnlyRowIgnoresItsCheckBox()
    {
        // A placeholder has no editor, so ticking its box reports nothing.
        FormControl row(rowValue("no_more.json", {0}, 0));
        row.setCheckable(true);
        QSignalSpy spy(&row, &FormControl::valueChanged);
        row.checkBox()->click();
        QCOMPARE(spy.count(), 0);
    }

    void switchReportsTheClickedChoice()
    {
        FormControl row(rowValue("auto_enter.json", {0}, 0));
        auto* sw = qobject_cast<FormSwitch*>(row.editor());
        QVERIFY(sw);
        // Switch buttons use the stored values as ids, so stored 0 ticks button 0.
        QCOMPARE(sw->group()->checkedId(), 0);
        QSignalSpy spy(&row, &FormControl::valueChanged);
        sw->group()->button(1)->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastRow(spy).values(), QList<int>{1});
    }

    void selectShownByCode_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        // The expected text is taken from the descriptor rather than written out.
        QTest::newRow("a choice") << 8 << DocHelper::instance()->getItemName("mu_keys", 8);
        QTest::newRow("no choice") << 4660 << QStringLiteral("4660");
    }

    // A value that is no choice must not pass for the first one: picking the
    // first choice then is an edit the device has to get.
    void selectShownByCode()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        FormControl row(rowValue("mu_keys.json", {stored}, 0));
        auto* select = qobject_cast<FormSelect*>(row.editor());
        QVERIFY(select);
        QSignalSpy spy(&row, &FormControl::valueChanged);
        // The combo shows the stored code: the item's name when it is a choice, otherwise the
        // number as text. Either way the code is kept as the item data.
        QCOMPARE(select->comboBox()->currentText(), shown);
        QCOMPARE(select->comboBox()->currentData().toInt(), stored);
        QCOMPARE(spy.count(), 0);
        // The first choice has code 0, so selecting it reports 0 as a real edit.
        select->comboBox()->setCurrentIndex(0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastRow(spy).values(), QList<int>{0});
    }

    void keyPickedOnce()
    {
        // The key row reads slot 1, which holds 41. Slot 0 is never touched and is reported back
        // as 0.
        FormControl row(rowValue("general_keys.json", {0, 41}, 1));
        auto* key = qobject_cast<FormCommon*>(row.editor());
        QVERIFY(key);
        QCOMPARE(key->label()->text(), Vexo::Key::keyName(41));
        QSignalSpy spy(&row, &FormControl::valueChanged);
        // The handler checks that the dialog opens on the current code, then picks 5 and confirms.
        ModalHelper::onNextModal<GeneralKeyDialog>([](GeneralKeyDialog* d) {
            QCOMPARE(d->code(), 41);
            d->setCode(5);
            okOf(d)->click();
        });
        key->icon()->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastRow(spy).values(), (QList<int>{0, 5}));
        QCOMPARE(key->label()->text(), Vexo::Key::keyName(5));
    }

    void bitMaskText_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << QString();
        // The expected text comes from getFlagsText, so the label must match DocHelper's text.
        QTest::newRow("two flags") << 5 << DocHelper::instance()->getFlagsText("std_opt_HID_report", 5);
    }

    void bitMaskText()
    {
        QFETCH(int, stored);
        QFETCH(QString, text);
        FormControl row(rowValue("std_opt_HID_report.json", {stored}, 0));
        auto* multi = qobject_cast<FormMulti*>(row.editor());
        QVERIFY(multi);
        QCOMPARE(multi->label()->text(), text);
        QCOMPARE(multi->toolTip()->text(), text);
        // A nonzero stored value must name at least one flag.
        if (stored)
            QVERIFY(!text.isEmpty());
    }

    // Bits no choice names belong to the device and survive the dialog.
    void bitMaskKeepsUnlistedBits_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("toggle");
        QTest::addColumn<int>("written");
        // 0x13 is 0x10, 2 and 1. Ticking 4 gives 0x17 and unticking 1 gives 0x12; 0x10 is kept
        // either way.
        QTest::newRow("tick 4 beside 0x10") << 0x13 << 4 << 0x17;
        QTest::newRow("untick 1 beside 0x10") << 0x13 << 1 << 0x12;
        QTest::newRow("only listed bits") << 0x03 << 8 << 0x0B;
        QTest::newRow("high bits kept") << 0xF0 << 2 << 0xF2;
    }

    void bitMaskKeepsUnlistedBits()
    {
        QFETCH(int, stored);
        QFETCH(int, toggle);
        QFETCH(int, written);
        FormControl row(rowValue("std_opt_HID_report.json", {stored}, 0));
        auto* multi = qobject_cast<FormMulti*>(row.editor());
        QSignalSpy spy(&row, &FormControl::valueChanged);
        ModalHelper::onNextModal<MultiSelectDialog>([toggle](MultiSelectDialog* d) {
            // Dialog buttons use bit values as ids, and clicking one toggles that bit.
            d->group()->button(toggle)->click();
            okOf(d)->click();
        });
        multi->icon()->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastRow(spy).values(), QList<int>{written});
        // The label is rebuilt from the written value.
        QCOMPARE(multi->label()->text(), DocHelper::instance()->getFlagsText("std_opt_HID_report", written));
    }
};

QTEST_MAIN(TestFormControl)
#include "tst_formcontrol.moc"
