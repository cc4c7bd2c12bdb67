/*
 * Qt Test suite for the check tree and for text rows with edit, clear, copy and random actions.
 * The Tree fixture builds a fixed tree, clicks rows by name and reads every check state back as a
 * string of digits. Text row tests answer their dialogs through ModalHelper::onNextModal. Its
 * callback gets the next modal dialog, and pressButton then presses OK or Cancel. Results are
 * judged from QSignalSpy counts, the row's text and label, and the clipboard.
 */
#include <QtTest>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

#include "component/Button.h"
#include "component/CheckTree.h"
#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "component/StringEditDialog.h"
#include "component/TextLine.h"
#include "component/TextManage.h"
#include "support/ModalHelper.h"

namespace {

// Presses OK or Cancel of the kit's confirming dialogs.
void pressButton(QWidget* dialog, bool ok)
{
    // Dialog buttons are told apart by their "type" property: "accent" is OK and "basic" is
    // Cancel. If no button matches, nothing is clicked.
    const QString type = ok ? "accent" : "basic";
    for (Button* b : dialog->findChild<QDialogButtonBox*>()->findChildren<Button*>()) {
        if (b->property("type").toString() == type) {
            b->click();
            return;
        }
    }
}

// The tree used by the check tree tests:
//   A: a1, a2, B: b1, b2
//   C (a group without children)
struct Tree
{
    // Column 1 holds each item's name and check state. Column 0 is left free for a group's caret.
    CheckTree tree;
    QMap<QString, QTreeWidgetItem*> items;

    Tree()
    {
        tree.setColumnCount(2);
        // child looks up its parent by name, so every parent must be added before its children,
        // for example B before b1 and b2.
        auto top = [this](const QString& name, int id) {
            auto* item = new QTreeWidgetItem;
            tree.setupItem(item, name, id);
            items[name] = item;
        };
        auto child = [this](const QString& parent, const QString& name, int id) {
            auto* item = new QTreeWidgetItem(items[parent]);
            tree.addChildItem(item, name, id);
            items[name] = item;
        };
        top("A", 1);
        child("A", "a1", 11);
        child("A", "a2", 12);
        child("A", "B", 13);
        child("B", "b1", 131);
        child("B", "b2", 132);
        top("C", 2);
        // Expanded and shown so every item has an on-screen rectangle for click() to hit.
        tree.expandAll();
        tree.resize(300, 400);
        tree.show();
    }

    void click(const QString& name, int column)
    {
        const QRect rect = tree.visualItemRect(items[name]);
        // A click lands 2 px into column 0 or 20 px into column 1, at the vertical centre of the
        // item's row.
        const int x = column == 0 ? tree.columnViewportPosition(0) + 2 : tree.columnViewportPosition(1) + 20;
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, rect.center().y()));
    }

    // States in the order A a1 a2 B b1 b2 C, as 0 1 2.
    QString states() const
    {
        // Each digit is the Qt::CheckState of column 1. For example, "1200000" means A is partial,
        // a1 is checked and all others are off.
        QString s;
        for (const char* name : {"A", "a1", "a2", "B", "b1", "b2", "C"})
            s += QString::number(items[name]->checkState(1));
        return s;
    }
};

} // namespace

class TestTextCheck : public QObject
{
    Q_OBJECT

private slots:
    // Lets queued events run after each test before the next one starts.
    void cleanup() { QTest::qWait(0); }

    // Checking a group checks all its descendants, and a partial group becomes fully checked when
    // clicked. For example, "one leaf off a full group" checks all six under A, then unchecks b1,
    // leaving B and A partial: 1221020.
    void checkTreeClicks_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("states");
        QTest::newRow("nothing") << QStringList{} << "0000000";
        QTest::newRow("one leaf makes the group partial") << QStringList{"a1"} << "1200000";
        QTest::newRow("partial group checks all") << QStringList{"a1", "A"} << "2222220";
        QTest::newRow("checked group unchecks all") << QStringList{"a1", "A", "A"} << "0000000";
        QTest::newRow("last leaf completes ancestors") << QStringList{"a1", "a2", "b1", "b2"} << "2222220";
        QTest::newRow("last leaf of a sub-group") << QStringList{"b1", "b2"} << "1002220";
        QTest::newRow("sub-group passes to its leaves") << QStringList{"B"} << "1002220";
        QTest::newRow("one leaf off a full group") << QStringList{"A", "b1"} << "1221020";
        QTest::newRow("group without children is a leaf") << QStringList{"C"} << "0000002";
        QTest::newRow("and toggles back") << QStringList{"C", "C"} << "0000000";
    }

    void checkTreeClicks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, states);
        Tree t;
        // Either column toggles; a group's column 0 holds its caret.
        int n = 0;
        // Leaves are clicked in column 1 and column 0 by turns, and n counts only leaves. Groups
        // are always clicked in column 1, because the caret in their column 0 folds the group
        // instead of toggling it.
        for (const QString& name : clicks)
            t.click(name, t.items[name]->childCount() == 0 && n++ % 2 ? 0 : 1);
        QCOMPARE(t.states(), states);
    }

    void checkTreeItems()
    {
        Tree t;
        QTreeWidgetItem* a = t.items["A"];
        QCOMPARE(t.tree.topLevelItemCount(), 2);
        QCOMPARE(a->text(1), QString("A"));
        QCOMPARE(a->data(1, CheckTree::IdRole).toInt(), 1);
        QCOMPARE(t.items["b2"]->data(1, CheckTree::IdRole).toInt(), 132);
        // The flags lack ItemIsUserCheckable, so the tree's own click handling, not Qt's built-in
        // check box, sets the states.
        QCOMPARE(a->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

        // Groups get a caret in column 0 that folds them; leaves get none.
        auto* caret = qobject_cast<Icon*>(t.tree.itemWidget(a, 0));
        QVERIFY(caret);
        QVERIFY(!t.tree.itemWidget(t.items["a1"], 0));
        QVERIFY(!t.tree.itemWidget(t.items["C"], 0));
        QVERIFY(a->isExpanded());
        // The caret folds or unfolds its group and swaps its glyph; it changes no check state.
        caret->click();
        QVERIFY(!a->isExpanded());
        QCOMPARE(caret->glyph(), 0xF0DA);
        caret->click();
        QVERIFY(a->isExpanded());
        QCOMPARE(caret->glyph(), 0xF0D7);
        QCOMPARE(t.states(), QString("0000000"));
    }

    // An edit confirmed with the text left untouched still emits once, carrying the old text.
    // Cancelling emits nothing and keeps the text. A confirmed clear empties it.
    void textLineActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<QString>("after");
        const QString text = "a  b";
        QTest::newRow("edit confirmed") << "edit" << true << "new" << 1 << "new";
        QTest::newRow("edit unchanged still reports") << "edit" << true << QString() << 1 << text;
        QTest::newRow("edit cancelled") << "edit" << false << "new" << 0 << text;
        QTest::newRow("clear confirmed") << "clear" << true << QString() << 1 << "";
        QTest::newRow("clear cancelled") << "clear" << false << QString() << 0 << text;
    }

    void textLineActions()
    {
        QFETCH(QString, action);
        QFETCH(bool, answer);
        QFETCH(QString, typed);
        QFETCH(int, emitted);
        QFETCH(QString, after);
        TextLine line(7, "a  b");
        QSignalSpy spy(&line, &TextLine::valueChanged);
        QString offered;
        // Registered before the click because the dialog is expected to open during the click.
        ModalHelper::onNextModal<CustomDialog>([&](CustomDialog* d) {
            if (auto* edit = qobject_cast<StringEditDialog*>(d)) {
                offered = edit->lineEdit()->text();
                // A null typed value keeps the offered text. The clear dialog is not a
                // StringEditDialog, so only its button is pressed.
                if (!typed.isNull())
                    edit->lineEdit()->setText(typed);
            }
            pressButton(d, answer);
        });
        (action == "edit" ? line.editIcon() : line.clearIcon())->click();
        if (action == "edit")
            QCOMPARE(offered, QString("a  b"));
        QCOMPARE(spy.count(), emitted);
        if (emitted)
            QCOMPARE(spy.at(0), (QVariantList{7, after}));
        QCOMPARE(line.text(), after);
        QCOMPARE(line.contentLabel()->text(), after);
    }

    void textLineEditOffersExactText()
    {
        // The stored text holds a NUL character. The editor is expected to drop it, keep every
        // space and the tab, and accept at most 28 characters.
        const QString stored = QString(" x  y") + QChar(0) + QString("\tz ");
        TextLine line(0, stored);
        QString offered;
        ModalHelper::onNextModal<StringEditDialog>([&](StringEditDialog* d) {
            offered = d->lineEdit()->text();
            QCOMPARE(d->lineEdit()->maxLength(), 28);
            d->reject();
        });
        line.edit();
        QCOMPARE(offered, QString(" x  y\tz "));
    }

    void textLineCopyAndRandom()
    {
        // Markup in the text must show literally, so the label uses plain text.
        TextLine line(3, "<b>bold</b>");
        QCOMPARE(line.contentLabel()->textFormat(), Qt::PlainText);
        QSignalSpy changed(&line, &TextLine::valueChanged);
        QSignalSpy copied(&line, &TextLine::copied);
        line.copyIcon()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("<b>bold</b>"));
        QCOMPARE(copied.count(), 1);
        QCOMPARE(copied.at(0), (QVariantList{3, "<b>bold</b>"}));
        // Copy emits copied with the id and text, but no valueChanged.
        QCOMPARE(changed.count(), 0);

        // Random yields 27 ASCII letters and digits, emitted as the second argument of
        // valueChanged.
        line.randomIcon()->click();
        QCOMPARE(changed.count(), 1);
        const QString random = changed.at(0).at(1).toString();
        QCOMPARE(random.size(), 27);
        QVERIFY(QRegularExpression("^[0-9a-zA-Z]+$").match(random).hasMatch());
        QCOMPARE(line.text(), random);
    }

    // In a masked list the label shows a mask as long as the text, 7 for "secret1", but never the
    // text itself. The edit dialog is masked too, and copy still puts the real text on the
    // clipboard.
    void maskedRowNeverShowsText()
    {
        TextManage list;
        list.setMasked(true);
        TextLine* line = list.addItem(0, "secret1");
        QVERIFY(line->isMasked());
        QCOMPARE(line->contentLabel()->text().size(), 7);
        QVERIFY(!line->contentLabel()->text().contains("secret"));

        bool dialogMasked = false;
        ModalHelper::onNextModal<StringEditDialog>([&](StringEditDialog* d) {
            dialogMasked = d->isMasked();
            d->lineEdit()->setText("other");
            pressButton(d, true);
        });
        line->edit();
        QVERIFY(dialogMasked);
        QCOMPARE(line->text(), QString("other"));
        QCOMPARE(line->contentLabel()->text().size(), 5);
        QVERIFY(!line->contentLabel()->text().contains("other"));

        line->randomize();
        QVERIFY(!line->contentLabel()->text().contains(line->text()));
        line->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), line->text());
    }

    // Before renumbering, row 3 reads "No.4" without padding. After renumber, all twelve labels
    // have two digits, No.01 to No.12. Each row's size hint is 40 px high.
    void textManageRowsAndNumbers()
    {
        TextManage list;
        QSignalSpy spy(&list, &TextManage::valueChanged);
        for (int id = 0; id < 12; ++id)
            list.addItem(id, QString("t%1").arg(id));
        QCOMPARE(list.count(), 12);
        QCOMPARE(list.line(3)->indexText(), QString("No.4"));
        QCOMPARE(list.item(3)->sizeHint().height(), 40);
        list.renumber();
        QCOMPARE(list.line(0)->indexText(), QString("No.01"));
        QCOMPARE(list.line(11)->indexText(), QString("No.12"));

        // The list passes a row's valueChanged on with the row's id, 5, first. Copying a row is
        // not passed on as a change.
        list.line(5)->randomize();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 5);
        QSignalSpy copied(list.line(5), &TextLine::copied);
        list.line(5)->copy();
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestTextCheck)
#include "tst_text_check.moc"
