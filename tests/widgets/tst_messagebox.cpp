/*
 * Tests IMessageBox's static helpers and its layout by answering each modal box as it opens.
 * answerNext registers, through ModalHelper::onNextModal, a callback that presses OK, Cancel, the
 * title bar's close icon or Escape on the next IMessageBox. The static call then returns whatever
 * that choice produced. buttonsOf sorts the box's buttons by x, so index 0 is Cancel and 1 is OK,
 * as layoutOfTheBox checks. cleanup clears the restarter after every test, so no lambda that
 * captures a finished test's locals stays installed.
 */
#include <QtTest>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "component/Button.h"
#include "component/DialogTitlebar.h"
#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "support/ModalHelper.h"

namespace {

// The Cancel and OK buttons of a box, in the order they stand on screen.
QList<Button*> buttonsOf(QWidget* box)
{
    auto* bb = box->findChild<QDialogButtonBox*>();
    QList<Button*> buttons;
    for (Button* b : bb->findChildren<Button*>())
        buttons << b;
    // findChildren does not follow screen order, so the buttons are sorted by their x position.
    std::sort(buttons.begin(), buttons.end(), [](Button* a, Button* b) { return a->x() < b->x(); });
    return buttons;
}

void answerNext(const QString& how)
{
    ModalHelper::onNextModal<IMessageBox>([how](IMessageBox* box) {
        const QList<Button*> buttons = buttonsOf(box);
        // Any other value of how presses Escape.
        if (how == "ok")
            buttons.at(1)->click();
        else if (how == "cancel")
            buttons.at(0)->click();
        else if (how == "icon")
            box->titleBar()->findChild<CloseIcon*>()->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { IMessageBox::setRestarter(nullptr); }

    void question_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // Only OK yields 1; every other way of closing yields 0.
        QTest::newRow("ok") << "ok" << 1;
        QTest::newRow("cancel") << "cancel" << 0;
        QTest::newRow("close icon") << "icon" << 0;
        QTest::newRow("escape") << "escape" << 0;
    }

    void question()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        answerNext(how);
        QCOMPARE(IMessageBox::question("sure?"), result);
    }

    void confirmClose_data() { question_data(); }

    void confirmClose()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        // The event starts out opposite to the expected outcome: ignored where OK should accept
        // it, accepted where a refusal should ignore it. So the final check shows that
        // confirmClose itself set it.
        QCloseEvent event;
        event.ignore();
        if (!result)
            event.accept();
        answerNext(how);
        IMessageBox::confirmClose("leave?", &event);
        QCOMPARE(event.isAccepted(), bool(result));
    }

    void askRestartRunsOnlyOnOk_data() { question_data(); }

    void askRestartRunsOnlyOnOk()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        int restarts = 0;
        // Counts calls through a captured local; cleanup removes this lambda before the local goes
        // away.
        IMessageBox::setRestarter([&] { ++restarts; });
        answerNext(how);
        IMessageBox::askRestart();
        QCOMPARE(restarts, result);
    }

    void acceptedSignalBeforeAccept()
    {
        IMessageBox box(1);
        QStringList order;
        // Records visibility at the moment accepted fires. "accepted:1" shows the signal comes
        // while the box is still shown, before finished reports result 1.
        connect(&box, &IMessageBox::accepted, [&] { order << "accepted:" + QString::number(box.isVisible()); });
        connect(&box, &QDialog::finished, [&](int r) { order << "finished:" + QString::number(r); });
        box.show();
        buttonsOf(&box).at(1)->click();
        QCOMPARE(order, (QStringList{"accepted:1", "finished:1"}));
    }

    void layoutOfTheBox_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("iconType");
        QTest::addColumn<int>("glyph");
        QTest::newRow("info") << 0 << "info" << 0xF05A;
        QTest::newRow("warn") << 1 << "warn" << 0xF071;
    }

    void layoutOfTheBox()
    {
        QFETCH(int, type);
        QFETCH(QString, iconType);
        QFETCH(int, glyph);

        IMessageBox box(type);
        box.setText("a long message that certainly needs more than one line inside its narrow column");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        auto* icon = box.findChild<TextIcon*>();
        QCOMPARE(icon->property("type").toString(), iconType);
        QCOMPARE(icon->text(), QString(QChar(glyph)));

        // The box never gets smaller than 480×280.
        QVERIFY(box.width() >= 480 && box.height() >= 280);
        QLabel* text = nullptr;
        for (QLabel* l : box.findChildren<QLabel*>())
            if (l->text().startsWith("a long"))
                text = l;
        QVERIFY(text);
        // The text column is fixed at 160 px, so this text wraps to more than two lines.
        QCOMPARE(text->width(), 160);
        QVERIFY(text->height() > 2 * text->fontMetrics().height());

        // Cancel before OK on every desktop; OK is the default button.
        const QList<Button*> buttons = buttonsOf(&box);
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->property("type").toString(), QString("basic"));
        QCOMPARE(buttons[1]->property("type").toString(), QString("accent"));
        // Being the default button lets Return reach OK.
        QVERIFY(buttons[1]->isDefault());
    }

    // However long the text, the box stays on the screen with its buttons;
    // a text that fits shows whole, without a scroll bar, as it always did.
    void textOfAnyLengthFitsTheScreen_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("one line") << 1 << false;
        QTest::newRow("twelve lines") << 12 << false;
        // Three hundred lines cannot fit on a screen, so only this row must scroll.
        QTest::newRow("three hundred lines") << 300 << true;
    }

    void textOfAnyLengthFitsTheScreen()
    {
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("line %1").arg(i);
        QRect box;
        QRect ok;
        QRect screen;
        int column = 0;
        int shown = 0;
        int whole = 0;
        bool bar = false;
        // Everything is measured inside the callback while the box is open, because the box is
        // gone by the time question returns.
        ModalHelper::onNextModal<IMessageBox>([&](IMessageBox* b) {
            box = b->frameGeometry();
            screen = b->screen()->availableGeometry();
            QPushButton* accept = buttonsOf(b).at(1);
            ok = QRect(accept->mapToGlobal(QPoint(0, 0)), accept->size());
            QLabel* label = nullptr;
            for (QLabel* l : b->findChildren<QLabel*>()) {
                if (l->text().startsWith("line 1"))
                    label = l;
            }
            column = label->width();
            // The label's visible height against its full height: when the text scrolls, the label
            // is taller than what shows.
            shown = label->visibleRegion().boundingRect().height();
            whole = label->height();
            for (QScrollBar* scrollBar : b->findChildren<QScrollBar*>())
                bar = bar || scrollBar->isVisible();
            // Return reaches OK from the text too, where it takes the focus.
            QWidget* focus = b->findChild<QScrollArea*>();
            // Falls back to the box itself when there is no scroll area or it takes no focus.
            focus = focus && focus->focusPolicy() != Qt::NoFocus ? focus : b;
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Return);
            // If Return failed to close the box, Cancel makes question return 0, so the comparison
            // below fails instead of the test waiting forever.
            if (b->isVisible())
                buttonsOf(b).at(0)->click();
        });
        QCOMPARE(IMessageBox::question(text.join('\n')), 1);
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box %1,%2 %3x%4 on a screen of %5x%6")
                                                      .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                                      .arg(screen.width()).arg(screen.height())));
        QVERIFY(box.contains(ok) && screen.contains(ok));
        QCOMPARE(column, 160);
        QCOMPARE(bar, scrolls);
        QCOMPARE(whole > shown, scrolls);
        // A single line keeps the box at exactly its minimum size.
        if (lines == 1)
            QCOMPARE(box.size(), QSize(480, 280));
    }

    void returnConfirms()
    {
        IMessageBox box(0);
        // Queued so the key press arrives once exec's loop is running.
        QTimer::singleShot(0, &box, [&] { QTest::keyClick(&box, Qt::Key_Return); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
