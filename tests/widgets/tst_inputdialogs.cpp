/*
 * Drives the input dialogs (range, string edit, unlock, multi-select and the local script chooser)
 * through their buttons and keys, and checks the signals they emit. initTestCase writes a
 * three-script collection under VEXO_TEST_TMP and points Utils at it, so the chooser tests rely on
 * it running first. OK and Cancel are found inside each dialog's QDialogButtonBox by their type
 * property, accent and basic. Dialogs that must run their own event loop are started with exec and
 * driven from a zero-delay timer, which fires only once that loop is running.
 */
#include <QtTest>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <memory>

#include "component/Button.h"
#include "component/DialogTitlebar.h"
#include "component/Icon.h"
#include "component/MultiSelectDialog.h"
#include "component/RangeDialog.h"
#include "component/SelectLocalScript.h"
#include "component/StringEditDialog.h"
#include "component/UnlockDialog.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/utils/Utils.h"

namespace {

// Returns the first button in the box whose type is accent, or nullptr when none has it. Callers
// click the result straight away.
Button* okOf(QWidget* d)
{
    for (Button* b : d->findChild<QDialogButtonBox*>()->findChildren<Button*>())
        if (b->property("type").toString() == "accent")
            return b;
    return nullptr;
}

// Same search as okOf, but for the basic button, which is Cancel.
Button* cancelOf(QWidget* d)
{
    for (Button* b : d->findChild<QDialogButtonBox*>()->findChildren<Button*>())
        if (b->property("type").toString() == "basic")
            return b;
    return nullptr;
}

} // namespace

class TestInputDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A small collection for the script chooser, in a data folder of our own.
        const QString app = qEnvironmentVariable("VEXO_TEST_TMP") + "/app";
        QVERIFY(QDir().mkpath(app + "/datas/script"));
        // Must come before any SelectLocalScript is built, since each chooser fills its list when
        // it is constructed.
        Utils::setAppDirPath(app);
        QFile f(app + "/datas/script/default.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The order matters later: "close door" sits at index 1, which is the index the
        // double-click case expects.
        f.write(R"({"scripts":[{"data":null,"note":"","title":"Open Door"},)"
                R"({"data":null,"note":"","title":"close door"},)"
                R"({"data":null,"note":"","title":"\u6253\u5f00"}],"title":"t"})");
    }

    void rangeIsOrdered_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        // Bounds given in reverse come out ordered, so 9 then 3 reports 3 to 9.
        QTest::newRow("reversed") << 9 << 3 << 3 << 9;
        QTest::newRow("in order") << 2 << 7 << 2 << 7;
        QTest::newRow("one number") << 5 << 5 << 5 << 5;
        // The boxes start at 1 and 10, the dialog's bounds. -4 and 40 fall outside them, and the
        // row expects them clamped to 1 and 10.
        QTest::newRow("clamped to the bounds") << -4 << 40 << 1 << 10;
    }

    void rangeIsOrdered()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, min);
        QFETCH(int, max);
        RangeDialog d(1, 10);
        QCOMPARE(d.minimumBox()->value(), 1);
        QCOMPARE(d.maximumBox()->value(), 10);
        QSignalSpy spy(&d, &RangeDialog::rangeChanged);
        d.minimumBox()->setValue(first);
        d.maximumBox()->setValue(second);
        d.show();
        okOf(&d)->click();
        // One emission carries both ends, lower bound first.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), min);
        QCOMPARE(spy.at(0).at(1).toInt(), max);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void dismissingEmitsNothing_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("how");
        // Four dialogs times three ways of dismissing them gives twelve rows, named like "range
        // escape".
        for (const char* dialog : {"range", "string", "unlock", "multi"}) {
            for (const char* how : {"cancel", "close", "escape"})
                QTest::newRow(QByteArray(dialog) + " " + how) << dialog << how;
        }
    }

    void dismissingEmitsNothing()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, how);
        std::unique_ptr<CustomDialog> d;
        // Declared after the dialog, so the spy is destroyed before the dialog it watches.
        std::unique_ptr<QSignalSpy> spy;
        if (dialog == "range") {
            auto* r = new RangeDialog(0, 5);
            spy.reset(new QSignalSpy(r, &RangeDialog::rangeChanged));
            d.reset(r);
        } else if (dialog == "string") {
            auto* s = new StringEditDialog("abc");
            spy.reset(new QSignalSpy(s, &StringEditDialog::textChanged));
            d.reset(s);
        } else if (dialog == "unlock") {
            auto* u = new UnlockDialog;
            spy.reset(new QSignalSpy(u, &UnlockDialog::unlock));
            d.reset(u);
        } else {
            auto* m = new MultiSelectDialog;
            m->setOptions({{1, "a"}, {2, "b"}});
            m->setValue(3);
            spy.reset(new QSignalSpy(m, &MultiSelectDialog::selected));
            d.reset(m);
        }
        // exec blocks, so the dismissal is queued to run inside exec's own loop. Capturing by
        // reference is fine because exec returns before these locals leave scope.
        QTimer::singleShot(0, d.get(), [&] {
            if (how == "cancel")
                cancelOf(d.get())->click();
            else if (how == "close")
                d->titleBar()->findChild<CloseIcon*>()->click();
            else
                QTest::keyClick(d.get(), Qt::Key_Escape);
        });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        QCOMPARE(spy->count(), 0);
    }

    void stringEditStartsWithExactText()
    {
        // The expected text drops only the NUL and keeps the leading, doubled and trailing spaces
        // and the tab as they are.
        const QString text = QString("  two  spaces") + QChar(0) + QString(" and\tNUL ");
        StringEditDialog d(text);
        QCOMPARE(d.lineEdit()->text(), QString("  two  spaces and\tNUL "));
    }

    void stringEditCounterAndLimit()
    {
        StringEditDialog d("abc");
        d.setMaxLength(5);
        QCOMPARE(d.counterText(), QString("3/5"));
        d.show();
        d.lineEdit()->setFocus();
        d.lineEdit()->end(false);
        // With the limit at 5 and "abc" already typed, only "de" of the five keys gets in.
        QTest::keyClicks(d.lineEdit(), "defgh");
        QCOMPARE(d.lineEdit()->text(), QString("abcde"));
        QCOMPARE(d.counterText(), QString("5/5"));

        QSignalSpy spy(&d, &StringEditDialog::textChanged);
        okOf(&d)->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("abcde"));
    }

    // The limit counts UTF-16 units; a character that needs two where one is
    // left stays out whole, wherever the cursor stands.
    void stringEditKeepsWholeCharacters_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursorAfter");
        // A character outside the Basic Multilingual Plane, which takes two UTF-16 units.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // Max 5 with "abcd" leaves one unit, so the two-unit character is refused whole and the
        // cursor stays at 4.
        QTest::newRow("one unit left, at the end") << 5 << 4 << QString("abcd") << 4;
        QTest::newRow("one unit left, in the middle") << 5 << 2 << QString("abcd") << 2;
        // Max 6 leaves two units, so the character goes in at 2 and the cursor moves past both
        // units to 4. The counter then reads 6/6.
        QTest::newRow("two units left") << 6 << 2 << QString("ab") + emoji + "cd" << 4;
    }

    void stringEditKeepsWholeCharacters()
    {
        QFETCH(int, max);
        QFETCH(int, cursor);
        QFETCH(QString, text);
        QFETCH(int, cursorAfter);
        StringEditDialog d("abcd");
        d.setMaxLength(max);
        d.lineEdit()->setCursorPosition(cursor);
        d.lineEdit()->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(d.lineEdit()->text(), text);
        QCOMPARE(d.lineEdit()->cursorPosition(), cursorAfter);
        // The counter counts UTF-16 units, the same as QString::size.
        QCOMPARE(d.counterText(), QString("%1/%2").arg(text.size()).arg(max));
    }

    void stringEditReturnConfirms()
    {
        StringEditDialog d("name");
        QSignalSpy spy(&d, &StringEditDialog::textChanged);
        // Return in the line edit must accept the dialog, as the default OK would.
        QTimer::singleShot(0, &d, [&] { QTest::keyClick(d.lineEdit(), Qt::Key_Return); });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(spy.count(), 1);
    }

    // Masked: nothing of the text reaches the screen, but OK hands it over.
    void stringEditMasked()
    {
        const QString secret = "hunter22";
        StringEditDialog plain(secret);
        StringEditDialog masked(secret);
        masked.setMasked(true);
        // The same fixed size for both dialogs makes their line-edit grabs comparable pixel for
        // pixel.
        plain.setFixedSize(420, 200);
        masked.setFixedSize(420, 200);
        plain.show();
        masked.show();
        QVERIFY(masked.isMasked());
        QCOMPARE(masked.lineEdit()->echoMode(), QLineEdit::Password);
        // Password echo shows mask characters only, so no character of the secret appears in the
        // displayed text.
        for (QChar c : secret)
            QVERIFY(!masked.lineEdit()->displayText().contains(c));
        QVERIFY(plain.lineEdit()->grab().toImage() != masked.lineEdit()->grab().toImage());

        QSignalSpy spy(&masked, &StringEditDialog::textChanged);
        okOf(&masked)->click();
        // OK emits the real text, not what the field displays.
        QCOMPARE(spy.at(0).at(0).toString(), secret);
    }

    void unlockDialog()
    {
        UnlockDialog d;
        QCOMPARE(d.passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(d.passwordEdit()->maxLength(), 28);
        QCOMPARE(d.counterText(), QString("0/28"));
        QVERIFY(!d.deleteLockBox()->isChecked());
        QSignalSpy spy(&d, &UnlockDialog::unlock);

        d.show();
        // OK emits even with nothing typed: an empty string and false.
        okOf(&d)->click(); // an empty field still reports
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString());
        QCOMPARE(spy.at(0).at(1).toBool(), false);

        d.passwordEdit()->setText("123456");
        QCOMPARE(d.counterText(), QString("6/28"));
        d.deleteLockBox()->setChecked(true);
        // Shown again because the first OK closed the dialog.
        d.show();
        okOf(&d)->click();
        QCOMPARE(spy.at(1).at(0).toString(), QString("123456"));
        QCOMPARE(spy.at(1).at(1).toBool(), true);
    }

    void multiSelectMasks_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("toggle");
        QTest::addColumn<int>("result");
        QTest::newRow("nothing") << 0 << QList<int>{} << 0;
        QTest::newRow("value kept") << 5 << QList<int>{} << 5;
        // 5 is a + c. Clicking 4 unchecks c and clicking 8 checks d, which leaves 1 + 8 = 9.
        QTest::newRow("value changed") << 5 << QList<int>{4, 8} << 9;
        // 0x30 sets only bits that no option code (1, 2, 4, 8) covers, so nothing is checked and 0
        // comes back.
        QTest::newRow("unknown bits ignored") << 0x30 << QList<int>{} << 0;
        QTest::newRow("all") << 15 << QList<int>{} << 15;
    }

    void multiSelectMasks()
    {
        QFETCH(int, value);
        QFETCH(QList<int>, toggle);
        QFETCH(int, result);
        MultiSelectDialog d;
        // The options are given out of order, to show that the buttons are sorted by code anyway.
        d.setOptions({{8, "d"}, {1, "a"}, {4, "c"}, {2, "b"}});
        d.setValue(value);

        // Buttons stand in ascending code order and are checkable.
        const QList<QAbstractButton*> buttons = d.group()->buttons();
        QCOMPARE(buttons.size(), 4);
        QStringList texts;
        for (QAbstractButton* b : buttons) {
            texts << b->text();
            QVERIFY(b->isCheckable());
        }
        QCOMPARE(texts, (QStringList{"a", "b", "c", "d"}));

        // Button ids in the group are the option codes themselves.
        for (int id : toggle)
            d.group()->button(id)->click();
        QSignalSpy spy(&d, &MultiSelectDialog::selected);
        d.show();
        okOf(&d)->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), result);
    }

    void selectLocalScriptSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << "" << QStringList{"Open Door", "close door", QString::fromUtf8("打开")};
        QTest::newRow("case-insensitive") << "DOOR" << QStringList{"Open Door", "close door"};
        // Extra spaces at the ends and in the middle are collapsed before matching.
        QTest::newRow("simplified") << "  close   door " << QStringList{"close door"};
        QTest::newRow("chinese") << QString::fromUtf8("打") << QStringList{QString::fromUtf8("打开")};
        QTest::newRow("nothing") << "window" << QStringList{};
    }

    void selectLocalScriptSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        SelectLocalScript d;
        QCOMPARE(d.list()->count(), 3); // filled once when built
        d.searchEdit()->setText(search);
        // Only Return applies the search. Setting the text alone leaves the list as it is.
        QTest::keyClick(d.searchEdit(), Qt::Key_Return);
        QStringList shown;
        for (int i = 0; i < d.list()->count(); ++i)
            shown << d.list()->item(i)->text();
        QCOMPARE(shown, names);
    }

    void selectLocalScriptDoubleClick()
    {
        SelectLocalScript d;
        QSignalSpy selected(&d, &SelectLocalScript::selected);
        QSignalSpy before(&d, &CustomDialog::beforeClosed);
        d.searchEdit()->setText("close");
        // refresh applies the search without a key press.
        d.refresh();
        QCOMPARE(d.list()->count(), 1);
        d.show();
        emit d.list()->itemDoubleClicked(d.list()->item(0));
        QCOMPARE(selected.count(), 1);
        // The signal carries the index in the whole collection, which is 1 for "close door", not
        // the filtered row 0.
        QCOMPARE(selected.at(0).at(0).toInt(), 1);
        QCOMPARE(before.count(), 1);
        // A double click both reports the choice and closes the dialog, emitting beforeClosed on
        // the way.
        QVERIFY(!d.isVisible());
    }

    void selectLocalScriptOpensAnotherFile()
    {
        const QString other = qEnvironmentVariable("VEXO_TEST_TMP") + "/other.json";
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"scripts":[{"data":null,"note":"","title":"only"}],"title":"o"})");
        f.close();

        SelectLocalScript d;
        d.searchEdit()->setText("door");
        d.refresh();
        // Replaces the open-file dialog with a lambda that returns the other path. It is reset
        // right after, so later tests do not reach it.
        Utils::setFileDialogs([&](QWidget*, const QString&, const QString&, const QString&) { return other; },
                              nullptr);
        Icon* folder = nullptr;
        // The folder icon is picked out by its glyph code.
        for (Icon* icon : d.findChildren<Icon*>())
            if (icon->glyph() == 0xF07C)
                folder = icon;
        QVERIFY(folder);
        folder->click();
        Utils::setFileDialogs(nullptr, nullptr);
        // Loading another file clears the search, so every script in it shows.
        QVERIFY(d.searchEdit()->text().isEmpty());
        QCOMPARE(d.list()->count(), 1);
        QCOMPARE(d.list()->item(0)->text(), QString("only"));
        QCOMPARE(d.list()->item(0)->sizeHint().height(), 36);
    }
};

QTEST_MAIN(TestInputDialogs)
#include "tst_inputdialogs.moc"
