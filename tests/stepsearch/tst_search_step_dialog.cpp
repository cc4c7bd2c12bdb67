// Batch search and replace of script steps: the dialog driven as a user
// would, its answer carried out by the script manager as the script page
// does, and the steps the simulated device holds afterwards.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QStackedLayout>

#include "component/Button.h"
#include "component/DialogTitlebar.h"
#include "component/FormModule/FormControl.h"
#include "component/FormModule/FormGroup.h"
#include "component/FormModule/FormNumber.h"
#include "component/FormModule/FormCommon.h"
#include "component/GeneralKeyDialog.h"
#include "component/Icon.h"
#include "component/IMessageBox.h"
#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/ScriptManager.h"
#include "managers/DeviceFixture.h"
#include "support/ModalHelper.h"
#include "view/SearchStepDialog.h"

namespace {

// This is the script manager of the connected device, usable only after init() has connected.
ScriptManager* scripts()
{
    return VexoDevice::instance()->scriptManager();
}

void pickMode(FormGroup* form, int mode)
{
    // findData gives -1 when no entry carries this mode, which leaves the combo with no selection.
    form->modeCombo()->setCurrentIndex(form->modeCombo()->findData(mode));
}

FormControl* rowAt(FormGroup* form, int slot)
{
    // Rows are matched by the parameter slot their value carries, not by their order in the form;
    // the result is null when no row has that slot.
    for (FormControl* row : form->rows())
        if (row->value().index() == slot)
            return row;
    return nullptr;
}

// A step parameter as the user sets it: a number typed, a key picked.
void setParam(FormGroup* form, int slot, int value)
{
    FormControl* row = rowAt(form, slot);
    // QVERIFY and QFAIL in this helper return from the helper only, not from the calling test.
    QVERIFY(row);
    if (auto* number = qobject_cast<FormNumber*>(row->editor())) {
        number->spinBox()->setValue(value);
    } else if (auto* key = qobject_cast<FormCommon*>(row->editor())) {
        // The key dialog is modal, so the handler is registered before the click that opens it;
        // the handler sets the code and presses the accent-typed button to confirm.
        ModalHelper::onNextModal<GeneralKeyDialog>([value](GeneralKeyDialog* d) {
            d->setCode(value);
            for (Button* b : d->findChildren<Button*>())
                if (b->property("type").toString() == "accent")
                    b->click();
        });
        key->icon()->click();
    } else {
        QFAIL("no editor for this parameter");
    }
}

// "code:first value" of each step, "0" for an end step whatever it holds.
QStringList described(const QList<Vexo::ScriptStep>& steps)
{
    QStringList out;
    for (const Vexo::ScriptStep& step : steps) {
        // Values past the first are ignored, and a non-end step with no values shows 0 after the
        // colon.
        if (step.code() == 0)
            out << QStringLiteral("0");
        else
            out << QStringLiteral("%1:%2").arg(step.code()).arg(step.values().value(0));
    }
    return out;
}

// The bytes the device runs for described steps: those before the first end
// step, then the end mark.
QByteArray runningBytes(const QStringList& described)
{
    QByteArray bytes;
    // Each step adds two bytes, its code and its first value: "17:4" then "6:10" give 11 04 06 0A,
    // followed by the FF FF end mark.
    for (const QString& text : described) {
        if (text == QLatin1String("0"))
            break;
        bytes += char(text.section(':', 0, 0).toInt());
        bytes += char(text.section(':', 1, 1).toInt());
    }
    return bytes + QByteArray::fromHex("ffff");
}

QList<Vexo::ScriptStep> stepsOf(const QStringList& described)
{
    QList<Vexo::ScriptStep> steps;
    for (const QString& text : described) {
        const int code = text.section(':', 0, 0).toInt();
        const int value = text.section(':', 1, 1).toInt();
        // Step numbers are list positions; end steps (code 0) get no values, and other steps get
        // their single value.
        steps << Vexo::ScriptStep(steps.size(), code, code ? QList<int>{value} : QList<int>{});
    }
    return steps;
}

} // namespace

class TestSearchStepDialog : public QObject
{
    Q_OBJECT

    sim::Device* dev = nullptr;

private slots:
    void initTestCase()
    {
        fixture::hookPlatform();
        DocHelper::instance()->init(2);
    }

    void init()
    {
        // Disconnecting before the reset keeps no session handle alive across it, since such a
        // handle would turn dead.
        fixture::disconnect();
        sim::reset();
        dev = &sim::addFullDevice();
        QVERIFY(fixture::connectFirst());
        QVERIFY(scripts()->init());
    }

    void cleanup() { fixture::disconnect(); }

    void pagesAndBack()
    {
        SearchStepDialog dialog;
        QCOMPARE(dialog.size(), QSize(560, 420));
        QCOMPARE(dialog.stack()->currentIndex(), 0);
        QCOMPARE(dialog.titleBar()->title(), Translator::translate(QStringLiteral("搜索")));
        FormGroup* pattern = dialog.searchPage()->form();
        QVERIFY(pattern->isCheckable());
        QVERIFY(!dialog.replacePage()->form()->isCheckable());
        // A fresh search pattern is the end step: code 0 with no values.
        QCOMPARE(dialog.searchPage()->step().code(), 0);
        QVERIFY(dialog.searchPage()->step().values().isEmpty());

        pickMode(pattern, 17);
        // Unchecking parameter 0 of the checkable pattern makes its value -1, which matches any
        // value, as the key-downs row of batch relies on.
        rowAt(pattern, 0)->checkBox()->click();
        dialog.searchPage()->replaceButton()->click();
        QCOMPARE(dialog.stack()->currentIndex(), 1);
        QCOMPARE(dialog.titleBar()->title(), Translator::translate(QStringLiteral("替换")));
        // Going back keeps the pattern built before, including the unchecked parameter.
        dialog.replacePage()->backButton()->click();
        QCOMPARE(dialog.stack()->currentIndex(), 0);
        QCOMPARE(dialog.searchPage()->step().code(), 17);
        QCOMPARE(dialog.searchPage()->step().values(), QList<int>{-1});
        QVERIFY(!rowAt(pattern, 0)->checkBox()->isChecked());
    }

    // Each answer is a batch edit of the device's script: Cancel does none.
    void confirmation_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("accept");
        QTest::newRow("remove, OK") << true << true;
        QTest::newRow("remove, Cancel") << true << false;
        QTest::newRow("replace, OK") << false << true;
        QTest::newRow("replace, Cancel") << false << false;
    }

    void confirmation()
    {
        QFETCH(bool, remove);
        QFETCH(bool, accept);
        SearchStepDialog dialog;
        int removes = 0;
        int replaces = 0;
        connect(&dialog, &SearchStepDialog::remove, this, [&removes] { ++removes; });
        connect(&dialog, &SearchStepDialog::replace, this, [&replaces] { ++replaces; });
        QString asked;
        // Registered before the click because the confirmation box is modal; the handler records
        // the question, then accepts or rejects.
        ModalHelper::onNextModal<IMessageBox>([accept, &asked](IMessageBox* box) {
            asked = box->text();
            accept ? box->accept() : box->reject();
        });
        if (remove) {
            dialog.searchPage()->removeButton()->click();
        } else {
            dialog.searchPage()->replaceButton()->click();
            dialog.replacePage()->confirmButton()->click();
        }
        QCOMPARE(asked, Translator::translate(remove ? QStringLiteral("确认移除匹配的步骤？")
                                                     : QStringLiteral("确认替换匹配的步骤？")));
        QCOMPARE(removes, remove && accept ? 1 : 0);
        QCOMPARE(replaces, !remove && accept ? 1 : 0);
        // Remove stays on the search page and replace on the replace page, whatever the answer
        // was.
        QCOMPARE(dialog.stack()->currentIndex(), remove ? 0 : 1);
    }

    void batch_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("patternMode");
        QTest::addColumn<bool>("keyOff");
        QTest::addColumn<int>("replaceMode");
        QTest::addColumn<int>("replaceValue");
        QTest::addColumn<QStringList>("after");

        // Three mode 17 steps among ten, with the values 4, 5 and 6.
        const QStringList tenWithThreeKeys{"6:10", "17:4", "6:10", "17:5", "6:20", "6:10", "17:6", "6:10", "6:30", "6:10"};
        // The untouched pattern is the end step: every end step is replaced,
        // and what reaches the device still ends with one.
        QTest::newRow("untouched pattern")
            << QStringList{"17:4", "0", "6:10", "0", "0"} << -1 << false << 6 << 35
            << QStringList{"17:4", "6:35", "6:10", "6:35", "6:35"};
        // With parameter 0 unchecked, every mode 17 step matches, whatever its value.
        QTest::newRow("key-downs become key-ups of key 4")
            << tenWithThreeKeys << 17 << true << 25 << 4
            << QStringList{"6:10", "25:4", "6:10", "25:4", "6:20", "6:10", "25:4", "6:10", "6:30", "6:10"};
        // batch sets the pattern value to 5, so only 17:5 matches.
        QTest::newRow("only the key given")
            << tenWithThreeKeys << 17 << false << 6 << 99
            << QStringList{"6:10", "17:4", "6:10", "6:99", "6:20", "6:10", "17:6", "6:10", "6:30", "6:10"};
        // Removing drops the three matches, moves the rest forward and pads with end steps back to
        // the old length of 10.
        QTest::newRow("remove 3 of 10")
            << tenWithThreeKeys << 17 << true << -1 << 0
            << QStringList{"6:10", "6:10", "6:20", "6:10", "6:10", "6:30", "6:10", "0", "0", "0"};
        // Mode 18 matches nothing, so the script stays as it was.
        QTest::newRow("remove, no match") << tenWithThreeKeys << 18 << true << -1 << 0 << tenWithThreeKeys;
    }

    void batch()
    {
        QFETCH(QStringList, before);
        QFETCH(int, patternMode);
        QFETCH(bool, keyOff);
        QFETCH(int, replaceMode);
        QFETCH(int, replaceValue);
        QFETCH(QStringList, after);

        // The slot held a longer script than any row writes.
        dev->working().scriptSlots[0].image = fixture::nearlyFullScript();
        // Loads the long script, so that stale bytes past the new end would show in the image.
        QVERIFY(scripts()->loadSteps());
        // setSteps replaces the loaded list with the row's steps in the manager only; the device
        // still holds the long script.
        scripts()->setSteps(stepsOf(before));
        SearchStepDialog dialog;
        // What the script page does with the answers.
        connect(&dialog, &SearchStepDialog::replace, scripts(), &ScriptManager::replaceMatching);
        connect(&dialog, &SearchStepDialog::remove, scripts(), &ScriptManager::removeMatching);

        FormGroup* pattern = dialog.searchPage()->form();
        // A negative pattern mode leaves the search page untouched, so the pattern stays the end
        // step.
        if (patternMode >= 0) {
            pickMode(pattern, patternMode);
            if (keyOff)
                rowAt(pattern, 0)->checkBox()->click();
            else
                setParam(pattern, 0, 5);
        }
        // A negative replace mode means removing; acceptNext answers the confirmation box that the
        // click opens.
        if (replaceMode < 0) {
            ModalHelper::acceptNext();
            dialog.searchPage()->removeButton()->click();
        } else {
            dialog.searchPage()->replaceButton()->click();
            pickMode(dialog.replacePage()->form(), replaceMode);
            setParam(dialog.replacePage()->form(), 0, replaceValue);
            ModalHelper::acceptNext();
            dialog.replacePage()->confirmButton()->click();
        }

        // Numbers follow positions, whatever was removed.
        const QList<Vexo::ScriptStep>& edited = scripts()->steps();
        QCOMPARE(described(edited), after);
        for (int i = 0; i < edited.size(); ++i)
            QCOMPARE(edited.at(i).number(), i);

        // The device holds the script up to its first end step, the end mark,
        // and nothing of the old script after them.
        const int running = after.contains("0") ? after.indexOf("0") : after.size();
        QVERIFY(scripts()->writeSteps());
        // The whole slot image must equal a fresh image of those bytes.
        QCOMPARE(fixture::bytes(dev->working().scriptSlots[0].image), fixture::slotImage(runningBytes(after)));
        QVERIFY(scripts()->loadSteps());
        // Reading back gives the running steps, then the end mark as two 255:0 steps, then an end
        // step.
        QCOMPARE(described(scripts()->steps()).mid(0, running + 3),
                 after.mid(0, running) + (QStringList{"255:0", "255:0", "0"}));
    }
};

QTEST_MAIN(TestSearchStepDialog)
#include "tst_search_step_dialog.moc"
