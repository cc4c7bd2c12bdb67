#include <QtTest>
#include <QRegularExpression>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "ViewTestUtil.h"
#include "component/Button.h"
#include "helper/LocalScript/LocalScript.h"
#include "view/SelectScriptDialog.h"

using namespace viewtest;

namespace {

QList<Vexo::Script> scripts(int count)
{
    QList<Vexo::Script> list;
    for (int i = 0; i < count; ++i)
        list << Vexo::Script(i, QStringLiteral("s%1").arg(i));
    return list;
}

QString rowText(SelectScriptDialog& dialog, int position)
{
    return dialog.row(position)->findChild<QLabel*>()->text();
}

} // namespace

class TestSelectScript : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { dropPendingAnswers(); }

    void okFollowsTheTickedCount_data()
    {
        QTest::addColumn<int>("required");
        QTest::addColumn<QList<int>>("ticks"); // positions toggled in turn
        QTest::addColumn<QList<bool>>("okAfter");
        QTest::addColumn<QList<int>>("selection");
        QTest::newRow("three needed") << 3 << QList<int>{0, 2, 5, 2}
                                      << QList<bool>{false, false, true, false} << QList<int>{0, 5};
        QTest::newRow("more than needed") << 1 << QList<int>{4, 1, 7}
                                          << QList<bool>{true, true, true} << QList<int>{1, 4, 7};
        QTest::newRow("none needed") << 0 << QList<int>{3, 3}
                                     << QList<bool>{true, true} << QList<int>{};
    }
    void okFollowsTheTickedCount()
    {
        QFETCH(int, required);
        QFETCH(QList<int>, ticks);
        QFETCH(QList<bool>, okAfter);
        QFETCH(QList<int>, selection);
        SelectScriptDialog dialog;
        dialog.setRequiredCount(required);
        dialog.setScripts(scripts(10));
        QVERIFY(!dialog.okButton()->isEnabled()); // even with nothing required
        for (int i = 0; i < ticks.size(); ++i) {
            dialog.row(ticks.at(i))->checkBox()->click();
            QCOMPARE(dialog.okButton()->isEnabled(), okAfter.at(i));
        }
        QCOMPARE(dialog.selection(), selection);
    }

    // The tip is two texts put together: in English they must still read
    // as two sentences, not "ignoredNumber".
    void englishTipKeepsItsSentencesApart()
    {
        QVERIFY(Translator::instance()->initLangs());
        QVERIFY(Translator::instance()->setLang(QStringLiteral("en")));
        SelectScriptDialog dialog;
        dialog.setRequiredCount(2);
        const QString tip = dialog.tipLabel()->text();
        Translator::instance()->setLang(QStringLiteral("zh"));
        QVERIFY2(!tip.contains(QRegularExpression(QStringLiteral("[a-z][A-Z]"))), qPrintable(tip));
        QVERIFY2(tip.endsWith(QStringLiteral(": 2")), qPrintable(tip));
    }

    void labelsAndTip()
    {
        SelectScriptDialog dialog;
        dialog.setRequiredCount(2);
        dialog.setScripts(scripts(10));
        QCOMPARE(dialog.size(), QSize(480, 740));
        QCOMPARE(dialog.tipLabel()->text(), Translator::translate(QStringLiteral("选择数量超过的会被忽略"))
                                                + Translator::translate(QStringLiteral("需要选择脚本数量为："))
                                                + QStringLiteral("2"));
        QCOMPARE(rowText(dialog, 0), QStringLiteral("No.1 s0"));
        QCOMPARE(rowText(dialog, 9), QStringLiteral("No.10 s9"));

        // Eleven rows: the eleventh row's count, 10, has two digits.
        dialog.addItem(10, QStringLiteral("s10"));
        QCOMPARE(rowText(dialog, 10), QStringLiteral("No.11 s10"));
        dialog.addItem(11, QStringLiteral("s11"));
        QCOMPARE(rowText(dialog, 11), QStringLiteral("No.12 s11"));
    }

    void localScriptsAreListedByTheirNumbers()
    {
        QList<LocalScript> local;
        for (int i = 0; i < 2; ++i) {
            LocalScript s(i);
            s.setName(QStringLiteral("local %1").arg(i));
            local << s;
        }
        SelectScriptDialog dialog;
        dialog.setScripts(local);
        QCOMPARE(rowText(dialog, 1), QStringLiteral("No.2 local 1"));
    }

    void clickingARowTicksIt()
    {
        SelectScriptDialog dialog;
        dialog.setRequiredCount(1);
        dialog.setScripts(scripts(3));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.list();
        const QRect rect = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center() + QPoint(60, 0));
        QVERIFY(dialog.row(1)->isChecked());
        QCOMPARE(dialog.selection(), QList<int>{1});
        QVERIFY(dialog.okButton()->isEnabled());
    }

    void okReportsTheSelectionCancelNothing()
    {
        for (bool ok : {true, false}) {
            SelectScriptDialog dialog;
            dialog.setRequiredCount(2);
            dialog.setScripts(scripts(4));
            QList<QList<int>> reported;
            connect(&dialog, &SelectScriptDialog::selected, this, [&](QList<int> s) { reported << s; });
            whenModal("SelectScriptDialog", [ok](QWidget* w) {
                auto* d = static_cast<SelectScriptDialog*>(w);
                d->row(3)->checkBox()->click();
                d->row(1)->checkBox()->click();
                ok ? clickOk(d) : clickCancel(d);
            });
            const int result = dialog.exec();
            QCOMPARE(result, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
            const QList<QList<int>> expected = ok ? QList<QList<int>>{{1, 3}} : QList<QList<int>>{};
            QCOMPARE(reported, expected);
        }
    }
};

QTEST_MAIN(TestSelectScript)
#include "tst_select_script.moc"
