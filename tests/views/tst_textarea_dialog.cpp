/*
 * Qt Test cases for TextareaDialog: the static usageOf mapping from a character to a key code, the
 * checks run when OK is pressed, the delay spin box range, and whether the buttons and text box
 * follow the app theme. A refused text keeps the dialog open with a tip. An accepted one emits
 * valueChange once with the text and the delay.
 */
#include <QtTest>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>

#include "ViewTestUtil.h"
#include "component/Button.h"
#include "helper/Theme.h"
#include "view/TextareaDialog.h"

using namespace viewtest;

class TestTextareaDialog : public QObject
{
    Q_OBJECT

private slots:
    void usageOf_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<int>("usage");
        // Letters share one code per key, so 'b' maps like 'B'; characters that need Shift, such
        // as '!', and non-ASCII ones map to 0.
        QTest::newRow("A") << "A" << 4;
        QTest::newRow("small b as capital B") << "b" << 5;
        QTest::newRow("newline is Enter") << "\n" << 40;
        QTest::newRow("tab") << "\t" << 43;
        QTest::newRow("space") << " " << 44;
        QTest::newRow("1") << "1" << 30;
        QTest::newRow("0") << "0" << 39;
        QTest::newRow("backslash") << "\\" << 49;
        QTest::newRow("slash") << "/" << 56;
        QTest::newRow("! shares 1's key but needs Shift") << "!" << 0;
        QTest::newRow("non-ASCII") << "é" << 0;
    }

    void usageOf()
    {
        QFETCH(QString, ch);
        QFETCH(int, usage);
        QCOMPARE(TextareaDialog::usageOf(ch.at(0)), usage);
    }

    void check_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::newRow("empty") << "" << "内容不可为空";
        QTest::newRow("shifted 1") << "a!b" << "仅支持字母、数字、空格和 ,.';[]=-\\";
        QTest::newRow("non-ASCII") << "é" << "仅支持字母、数字、空格和 ,.';[]=-\\";
        QTest::newRow("accepted") << "Hello, world.\n\t-=[];'`/\\" << "";
    }

    // Refused texts keep the dialog open and say why; a good one is sent once.
    void check()
    {
        QFETCH(QString, text);
        QFETCH(QString, tip);
        TextareaDialog dialog;
        QSignalSpy sent(&dialog, &TextareaDialog::valueChange);
        dialog.textEdit()->setPlainText(text);
        // A delay of 12 rather than the default 35, so the signal's second argument is known to
        // come from the box.
        dialog.delayBox()->setValue(12);
        dialog.show();
        clickOk(&dialog);
        if (tip.isEmpty()) {
            QCOMPARE(sent.count(), 1);
            QCOMPARE(sent.at(0).at(0).toString(), text);
            QCOMPARE(sent.at(0).at(1).toInt(), 12);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(dialog.tipLabel()->isHidden());
        } else {
            QCOMPARE(sent.count(), 0);
            QVERIFY(dialog.isVisible());
            QVERIFY(!dialog.tipLabel()->isHidden());
            QCOMPARE(dialog.tipLabel()->text(), Translator::translate(tip));
        }
    }

    // The same Cancel/OK row as every other dialog, and a text box that
    // shows its text in the theme's colours, not on the platform's white.
    void looksLikeTheOtherDialogs()
    {
        // The theme style is applied app-wide before the dialog is built, and cleared at the end
        // so later cases get the platform look.
        qApp->setStyleSheet(Theme::instance()->style());
        TextareaDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QList<Button*> buttons = dialog.findChildren<Button*>();
        // Buttons are sorted left to right by screen x, so Cancel must sit to the left of OK.
        std::sort(buttons.begin(), buttons.end(), [](Button* a, Button* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), Translator::translate("取消"));
        QCOMPARE(buttons[1]->text(), Translator::translate("确定"));
        const QPalette palette = dialog.textEdit()->viewport()->palette();
        // A lightness under 128 means a dark base, taken from the theme rather than the platform's
        // white.
        QVERIFY(palette.color(QPalette::Base).lightness() < 128);
        qApp->setStyleSheet(QString());
    }

    void delayStopsAt99()
    {
        TextareaDialog dialog;
        // The default is 35; any value above 99 is clamped to 99.
        QCOMPARE(dialog.delayBox()->value(), 35);
        dialog.delayBox()->setValue(150);
        QCOMPARE(dialog.delayBox()->value(), 99);
    }
};

QTEST_MAIN(TestTextareaDialog)
#include "tst_textarea_dialog.moc"
