/*
 * Tests the script-selection dialog by driving it as a user would: rows are ticked by real mouse
 * clicks at spots worked out from the widget style, or by Space on the current row. After each
 * tick the tests check the OK button's state, the reported selection, the row texts and the tip.
 * Helpers build numbered scripts, find a row's check box and label, apply the program's style
 * sheet for one scope, and compute a scroll bar's handle rectangle as the style computes it.
 * QtTest runs cleanup after every test function, so modal answers queued by one test cannot reach
 * the next.
 */
#include <QtTest>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>

#include "ViewTestUtil.h"
#include "component/Button.h"
#include "helper/Theme.h"
#include "helper/LocalScript/LocalScript.h"
#include "view/SelectScriptDialog.h"

using namespace viewtest;

namespace {

// Builds count scripts with ids 0 to count-1, each named "s" plus its id; for example scripts(3)
// gives (0,"s0"), (1,"s1"), (2,"s2"), which the row text checks below rely on.
QList<Vexo::Script> scripts(int count)
{
    QList<Vexo::Script> list;
    for (int i = 0; i < count; ++i)
        list << Vexo::Script(i, QStringLiteral("s%1").arg(i));
    return list;
}

QString rowText(SelectScriptDialog& dialog, int position)
{
    return dialog.row(position)->text();
}

// Where on a row the user clicks, or Space on it as the current row.
enum class Spot { Box, Label, Blank, Space };

// Clicks a row of a shown dialog as the user would (or presses Space on it),
// scrolled into view first.
void clickRow(SelectScriptDialog& dialog, int position, Spot spot = Spot::Label)
{
    QListWidget* list = dialog.list();
    QListWidgetItem* item = dialog.row(position);
    // Scrolls first because a row outside the viewport has a rectangle outside the visible area,
    // so a click there would miss; row 1999 of 2000 needs this.
    list->scrollToItem(item);
    if (spot == Spot::Space) {
        // Space acts on the current item of the focused list, so the list takes focus and the row
        // is made current before the key is sent.
        list->setFocus();
        list->setCurrentItem(item);
        QTest::keyClick(list, Qt::Key_Space);
        return;
    }
    const QRect rect = list->visualItemRect(item);
    // Builds a view-item option like the one used to paint a checkable row, so subElementRect
    // returns the box and text areas where the user actually sees them.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = rect;
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    const QRect label = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
    // Label lands 12 px into the text area, past the box; Blank lands 8 px inside the row's right
    // edge, which stays empty after a short text such as "No.1 s0".
    const QPoint at = spot == Spot::Box ? box.center()
        : spot == Spot::Label           ? QPoint(label.left() + 12, rect.center().y())
                                        : QPoint(rect.right() - 8, rect.center().y());
    // The point is in viewport coordinates, the same ones visualItemRect uses, so the click goes
    // to the viewport rather than to the list frame.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The program's look on the whole application while it lives.
struct Themed
{
    // The destructor clears the style sheet even when a failed check returns early from the test,
    // so later tests start with the default look.
    Themed() { qApp->setStyleSheet(Theme::instance()->style()); }
    ~Themed() { qApp->setStyleSheet(QString()); }
};

// Where the style puts the handle of a scroll bar, as it draws and drags it.
QRect handleRect(QScrollBar* bar)
{
    // Fills the slider option from the bar's live range, position, steps and direction, because
    // the handle's size and place depend on all of them.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    // The rectangle is in the bar's own coordinates, so it can be tested against bar->rect().
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

} // namespace

// Needed so Spot and Qt::Orientation can serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Spot)
Q_DECLARE_METATYPE(Qt::Orientation)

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
        // Ticks 0, 2, 5 bring the count to 1, 2, 3, so OK is off, off, on; ticking 2 again drops
        // the count to 2 and OK goes off, leaving {0, 5}.
        QTest::newRow("three needed") << 3 << QList<int>{0, 2, 5, 2}
                                      << QList<bool>{false, false, true, false} << QList<int>{0, 5};
        // OK stays on with more ticks than required, and the selection comes back sorted, {1, 4,
        // 7}, not in click order 4, 1, 7.
        QTest::newRow("more than needed") << 1 << QList<int>{4, 1, 7}
                                          << QList<bool>{true, true, true} << QList<int>{1, 4, 7};
        // With nothing required, ticking and unticking row 3 both leave OK on, even though OK
        // starts off before any click.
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
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.okButton()->isEnabled()); // even with nothing required
        for (int i = 0; i < ticks.size(); ++i) {
            clickRow(dialog, ticks.at(i));
            QCOMPARE(dialog.okButton()->isEnabled(), okAfter.at(i));
        }
        QCOMPARE(dialog.selection(), selection);
    }

    // The tip is two texts put together: in English they must still read
    // as two sentences, not "ignoredNumber".
    void englishTipKeepsItsSentencesApart()
    {
        // The tip is read in English, then the language is set back to zh before the checks, so a
        // failing check does not leave English active for later tests.
        QVERIFY(Translator::instance()->initLangs());
        QVERIFY(Translator::instance()->setLang(QStringLiteral("en")));
        qApp->setStyleSheet(Theme::instance()->style());
        SelectScriptDialog dialog;
        dialog.setRequiredCount(2);
        dialog.setScripts(scripts(3));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString tip = dialog.tipLabel()->text();
        Translator::instance()->setLang(QStringLiteral("zh"));
        // A lowercase letter directly followed by an uppercase one means the two sentences were
        // joined with no space or punctuation between them.
        QVERIFY2(!tip.contains(QRegularExpression(QStringLiteral("[a-z][A-Z]"))), qPrintable(tip));
        QVERIFY2(tip.endsWith(QStringLiteral(": 2")), qPrintable(tip));
        // Longer than the dialog is wide: shown whole, on more lines.
        QLabel* label = dialog.tipLabel();
        // Measures the word-wrapped text at the label's width with room for 10000 px of height;
        // the height it needs must fit in the label, or lines are cut.
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, tip);
        QVERIFY2(needed.height() <= label->height(), qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(label->height())));
        qApp->setStyleSheet(QString());
    }

    void labelsAndTip()
    {
        SelectScriptDialog dialog;
        dialog.setRequiredCount(2);
        dialog.setScripts(scripts(10));
        QCOMPARE(dialog.size(), QSize(480, 740));
        // The tip is the two translated texts directly followed by the required count, the same
        // makeup whose English form is checked above.
        QCOMPARE(dialog.tipLabel()->text(), Translator::translate(QStringLiteral("选择数量超过的会被忽略"))
                                                + Translator::translate(QStringLiteral("需要选择脚本数量为："))
                                                + QStringLiteral("2"));
        // Row text is "No." plus the one-based position, a space, then the name: position 0 named
        // s0 reads "No.1 s0".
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
        // Local scripts are numbered 0 and 1; the row shows number plus one, so number 1 reads
        // "No.2 local 1".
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

    // Anywhere on the row, the box included, one click is one tick.
    void clickingARowTicksIt_data()
    {
        QTest::addColumn<Spot>("spot");
        QTest::newRow("on the box") << Spot::Box;
        QTest::newRow("on the label") << Spot::Label;
        QTest::newRow("right of the label") << Spot::Blank;
        QTest::newRow("space on the current row") << Spot::Space;
    }
    // One click must toggle the tick exactly once, so a box click handled both by the box and by
    // the row would fail the first check.
    void clickingARowTicksIt()
    {
        QFETCH(Spot, spot);
        SelectScriptDialog dialog;
        dialog.setRequiredCount(1);
        dialog.setScripts(scripts(3));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickRow(dialog, 1, spot);
        QVERIFY(dialog.isTicked(1));
        QCOMPARE(dialog.selection(), QList<int>{1});
        QVERIFY(dialog.okButton()->isEnabled());
        clickRow(dialog, 1, spot);
        QVERIFY(!dialog.isTicked(1));
        QCOMPARE(dialog.selection(), QList<int>{});
        QVERIFY(!dialog.okButton()->isEnabled());
    }

    // A collection of thousands of scripts gets no widget per row, and its
    // last rows are ticked like the first.
    void aLongListBuildsNoRowWidgets()
    {
        // A three-row dialog counts the widgets every dialog has anyway; an equal count for 2000
        // rows shows the rows added none.
        SelectScriptDialog small;
        small.setScripts(scripts(3));
        small.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small));

        const int count = 2000;
        SelectScriptDialog dialog;
        dialog.setRequiredCount(2);
        dialog.setScripts(scripts(count));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.list()->count(), count);
        // findChildren searches recursively, so widgets set on rows deep inside the list would be
        // counted too.
        QCOMPARE(dialog.findChildren<QWidget*>().size(), small.findChildren<QWidget*>().size());

        QCOMPARE(rowText(dialog, count - 1), QStringLiteral("No.2000 s1999"));
        // Ticking the last row first and then the first row still yields a selection sorted as {0,
        // 1999}.
        clickRow(dialog, count - 1);
        clickRow(dialog, 0);
        QCOMPARE(dialog.selection(), (QList<int>{0, count - 1}));
        QVERIFY(dialog.okButton()->isEnabled());
    }

    // 20,000 rows against a page of a dozen: the handle keeps a length the
    // pointer can take, in either direction, and stays inside its bar.
    void aLongListHasAHandleToDrag_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::newRow("the list's own, vertical") << Qt::Vertical;
        QTest::newRow("horizontal") << Qt::Horizontal;
    }
    void aLongListHasAHandleToDrag()
    {
        QFETCH(Qt::Orientation, orientation);
        // Handle length depends on the style sheet, so the program's theme is applied for this
        // test.
        const Themed themed;
        SelectScriptDialog dialog;
        dialog.setScripts(scripts(20000));
        QScrollBar* bar = dialog.list()->verticalScrollBar();
        if (orientation == Qt::Horizontal)
            bar = new QScrollBar(Qt::Horizontal, &dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (orientation == Qt::Horizontal) {
            // As long as the list is tall, over the same range.
            const QScrollBar* list = dialog.list()->verticalScrollBar();
            // Swapped width and height make the horizontal bar as long as the list's vertical bar
            // is tall, and it gets the same range and page step.
            bar->resize(list->height(), list->width());
            bar->setRange(list->minimum(), list->maximum());
            bar->setPageStep(list->pageStep());
        }
        // With a range over a thousand pages, a handle sized in proportion to the page would be
        // under a pixel long, so only a minimum length can pass.
        QVERIFY2(bar->maximum() > 1000 * bar->pageStep(), qPrintable(QString::number(bar->maximum())));

        // Both ends are checked, because at the maximum the handle sits at the far end of the
        // groove, where it could run past the bar.
        for (int value : { bar->minimum(), bar->maximum() }) {
            bar->setValue(value);
            const QRect handle = handleRect(bar);
            const int length = orientation == Qt::Vertical ? handle.height() : handle.width();
            QVERIFY2(length >= 32, qPrintable(QStringLiteral("handle %1 px at %2").arg(length).arg(value)));
            QVERIFY(bar->rect().contains(handle));
        }
    }

    // Space ticks the current row, so the current row is marked, ticked or
    // not, while the list has the keys.
    void theCurrentRowIsMarked_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("unticked") << false;
        QTest::newRow("ticked") << true;
    }
    void theCurrentRowIsMarked()
    {
        QFETCH(bool, ticked);
        const Themed themed;
        SelectScriptDialog dialog;
        dialog.setScripts(scripts(6));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The window must be active before the list can take focus; QTRY_VERIFY waits until the
        // focus has arrived.
        QApplication::setActiveWindow(&dialog);
        QListWidget* list = dialog.list();
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        if (ticked) {
            // Rows 1 and 3 are ticked together so the current row and the compared row share a
            // tick state in both data rows.
            dialog.toggle(1);
            dialog.toggle(3);
        }
        list->setCurrentRow(3);

        // A blank spot right of the label, on the current row and on another
        // row of the same state.
        const QImage shot = list->viewport()->grab().toImage();
        const auto blank = [&](int row) {
            const QRect rect = list->visualItemRect(dialog.row(row));
            return shot.pixelColor(QPoint(rect.right() - 24, rect.center().y()) * shot.devicePixelRatio());
        };
        // The current row must look different from row 1, while row 5 must match row 1; in the
        // ticked case row 5 is unticked, so the tick alone must not change the background.
        QVERIFY2(blank(3) != blank(1), qPrintable(blank(3).name()));
        QCOMPARE(blank(5), blank(1));
        QCOMPARE(dialog.isTicked(3), ticked);
    }

    void okReportsTheSelectionCancelNothing()
    {
        // Runs the whole flow twice, once ending with OK and once with Cancel.
        for (bool ok : {true, false}) {
            SelectScriptDialog dialog;
            dialog.setRequiredCount(2);
            dialog.setScripts(scripts(4));
            QList<QList<int>> reported;
            connect(&dialog, &SelectScriptDialog::selected, this, [&](QList<int> s) { reported << s; });
            // The handler runs once exec shows the dialog modally; rows 3 and then 1 are ticked
            // before the button is pressed.
            whenModal("SelectScriptDialog", [ok](QWidget* w) {
                auto* d = static_cast<SelectScriptDialog*>(w);
                clickRow(*d, 3);
                clickRow(*d, 1);
                ok ? clickOk(d) : clickCancel(d);
            });
            const int result = dialog.exec();
            QCOMPARE(result, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
            // OK must emit selected once with the sorted {1, 3}; Cancel must emit nothing.
            const QList<QList<int>> expected = ok ? QList<QList<int>>{{1, 3}} : QList<QList<int>>{};
            QCOMPARE(reported, expected);
        }
    }
};

QTEST_MAIN(TestSelectScript)
#include "tst_select_script.moc"
