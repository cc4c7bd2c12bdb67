/*
 * Qt Test cases for the on-screen keyboard widgets: how VirtualKey lays out and colours its label,
 * how VirtualKeyboard registers and activates keys, and how the GeneralKeyDialog key picker
 * behaves. Helpers in the anonymous namespace build keys with automatic font sizing, send
 * synthetic enter and leave events, and find buttons by caption or extra keys by name. Each test
 * builds its own widgets on the stack or in a QScopedPointer. Tests share only the Theme and
 * Translator singletons and the Vexo key tables. Tests that click with QTest::mouseClick show the
 * widget first, so the events reach a visible widget.
 */
#include <QtTest>

#include <cmath>
#include <QEnterEvent>
#include <QListWidget>

#include "component/Button.h"
#include "component/GeneralKeyDialog.h"
#include "component/ToolTip.h"
#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"
#include "helper/Theme.h"
#include "helper/Translator.h"
#include "helper/vexo/VexoData.h"

namespace {

// Sends a synthetic QEnterEvent at point (1, 1) in local, window and screen coordinates.
// Hover-dependent state then changes without a real cursor.
void enter(QWidget* w)
{
    QEnterEvent ev(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &ev);
}

// Counterpart of enter: a plain Leave event ends the hover that enter started.
void leave(QWidget* w)
{
    QEvent ev(QEvent::Leave);
    QApplication::sendEvent(w, &ev);
}

// Returns an unparented key that the caller owns; the tests wrap it in QScopedPointer. The size
// and auto font sizing are both set before the text, so setText has the inputs the label layout
// depends on.
VirtualKey* autoKey(const QSize& size, const QString& text)
{
    auto* key = new VirtualKey;
    key->setSize(size);
    key->setAutoFontSize(true);
    key->setText(text);
    return key;
}

// Linear search over every Button descendant. It returns the first whose text matches exactly, or
// nullptr when none does.
Button* buttonWithText(QWidget* parent, const QString& text)
{
    for (Button* b : parent->findChildren<Button*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Returns the HID usage of the first extra key whose name contains '&', or -1 when none does.
// ampersandShowsOnce requires a positive result before it goes on.
int firstExtraWithAmpersand()
{
    for (const auto& entry : Vexo::extraKeyNames()) {
        if (entry.name.contains(QLatin1Char('&')))
            return entry.hidUsage;
    }
    return -1;
}

} // namespace

// Keyboard widget tests. Each slot is self-contained, and the _data slots feed rows to the slot of
// the same name without the suffix.
class TestKeyboardWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Columns: the text given to setText, the label expected from text(), and the point size
    // expected from fontPointSize().
    void labelLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<int>("pointSize");
        // 60 x 60: one line gets 0.15 * width, two lines 0.175 * height
        // (below 12, so no shrinking).
        QTest::newRow("two names") << "Ctrl + A" << "Ctrl\r\nA" << 10;
        // Each " + " separator starts a new line, so three names make three lines at a smaller
        // size than two lines get.
        QTest::newRow("three names") << "Ctrl + Shift + A" << "Ctrl\r\nShift\r\nA" << 7;
        QTest::newRow("already two lines") << "a\r\nb" << "a\r\nb" << 10;
        // A single line is never split, however long it is; its size comes from the width alone,
        // 0.15 × 60 = 9.
        QTest::newRow("long single line") << "PrintScreen and more" << "PrintScreen and more" << 9;
        // Key names that are, or hold, a plus sign keep their label.
        QTest::newRow("plus key") << "+" << "+" << 9;
        QTest::newRow("plus-minus key") << "+/-" << "+/-" << 9;
        QTest::newRow("numpad plus") << "Keypad +" << "Keypad +" << 9;
        // Only the " + " separator splits the text. The trailing '+' is a key name, so the label
        // has two lines at the two-line size of 10.
        QTest::newRow("plus joined with a plus key") << "Shift + +" << "Shift\r\n+" << 10;
    }

    // The tooltip keeps the text exactly as given. Even when the label is split into lines, the
    // original joined form is still shown on hover.
    void labelLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, drawn);
        QFETCH(int, pointSize);
        QScopedPointer<VirtualKey> key(autoKey(QSize(60, 60), text));
        QCOMPARE(key->text(), drawn);
        QCOMPARE(key->fontPointSize(), pointSize);
        QCOMPARE(key->toolTipWidget()->text(), text);
    }

    void twoLineLabelShrinksToFit()
    {
        // 200 px high: starts at 35 pt. A wide key fits at once (one pass,
        // then one point below); a narrow key shrinks until below 12.
        QScopedPointer<VirtualKey> wide(autoKey(QSize(600, 200), "Ctrl + A"));
        // 0.175 × 200 = 35 pt is the starting size, so the expected 34 means one step down even
        // though the first size already fits.
        QCOMPARE(wide->fontPointSize(), 34);
        QScopedPointer<VirtualKey> narrow(autoKey(QSize(20, 200), "Ctrl + A"));
        // Only 20 px wide, so the lines do not fit at any size down to the 12 pt floor. The
        // expected 10 is below that floor.
        QCOMPARE(narrow->fontPointSize(), 10);
    }

    // Without setAutoFontSize the text stays on one unsplit line and the font stays at 10 pt. Both
    // size() and sizeHint() equal the size that was set.
    void fixedFontKeepsText()
    {
        VirtualKey key;
        key.setSize(QSize(60, 60));
        key.setText("Ctrl + A");
        QCOMPARE(key.text(), QStringLiteral("Ctrl + A"));
        QCOMPARE(key.fontPointSize(), 10);
        QCOMPARE(key.size(), QSize(60, 60));
        QCOMPARE(key.sizeHint(), QSize(60, 60));
    }

    void labelDrawnInsideKey_data()
    {
        // knob picks a KnobLeftVkey instead of a plain key. shrunk expects the drawn font to be
        // smaller than the stored size. cut expects lost words and an ellipsis.
        QTest::addColumn<bool>("knob");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shrunk");
        QTest::addColumn<bool>("cut");
        // Key map labels: the modifier line is the widest; it goes a modifier
        // per line rather than making the whole label smaller.
        QTest::newRow("modifier line") << false << true << QSize(112, 112)
                                       << "Keyboard\r\nLeft Ctrl + Left Shift\r\nPp\r\n3#" << false << false;
        QTest::newRow("three modifiers") << false << true << QSize(112, 112)
                                         << "Keyboard\r\nLeft Ctrl + Left Shift + Left Alt\r\nTt\r\n3#" << false << false;
        // One line gets 0.15 x the width whatever its length (lighting labels).
        QTest::newRow("long single line") << false << true << QSize(75, 75) << "Breathe once" << true << false;
        // The key picker's fixed 10 points on a narrow key.
        QTest::newRow("fixed size, narrow key") << false << false << QSize(50, 44) << "NumLock" << true << false;
        // 20 × 20 cannot hold the word at any size, so the label is both shrunk and cut.
        QTest::newRow("no room at all") << false << false << QSize(20, 20) << "CapsLock" << true << true;
        QTest::newRow("fits as it is") << false << true << QSize(112, 112) << "Keyboard\r\nMm\r\n3#" << false << false;
        // A knob half (half as wide as high, beside the other half) draws its
        // label clear of the disc's round edge and of its turn written at
        // the top; a small one still has room for every word.
        QTest::newRow("knob half") << true << true << QSize(112, 224)
                                   << "Keyboard\r\nLeft Shift + Left GUI(win)\r\n1!\r\n3#" << false << false;
        // Half the size of the row above: this label must shrink, but every word must still be
        // drawn.
        QTest::newRow("small knob half") << true << true << QSize(56, 112) << "Keyboard\r\nLeft Shift\r\n1!\r\n3#"
                                         << true << false;
        // No height for a modifier per line: the line is made smaller instead.
        QTest::newRow("flat key") << false << false << QSize(160, 24) << "Left Ctrl + Left Shift + Left Alt" << true
                                  << false;
    }

    void labelDrawnInsideKey()
    {
        QFETCH(bool, knob);
        QFETCH(bool, autoSize);
        QFETCH(QSize, size);
        QFETCH(QString, text);
        QFETCH(bool, shrunk);
        QFETCH(bool, cut);
        QScopedPointer<VirtualKey> key(knob ? new KnobLeftVkey : new VirtualKey);
        key->setSize(size);
        key->setAutoFontSize(autoSize);
        key->setText(text);
        // stored is the size setText chose. drawnLabel may choose a smaller font or shorter text,
        // but the last check requires that stored stays the same.
        const int stored = key->fontPointSize();
        // Label bundles the font, text and horizontal inset that drawing would use. The checks
        // below measure that text with that font.
        const VirtualKey::Label label = key->drawnLabel();
        const QSizeF drawn = QFontMetricsF(label.font).size(Qt::TextExpandTabs, label.text);
        // The measured width must fit strictly inside the key once the inset is taken off.
        QVERIFY(drawn.width() < size.width() - label.inset);
        if (knob) {
            // Where the label's top and bottom lines end, the disc's edge is
            // further in than at its middle: the label clears it there too.
            const qreal r = size.height() / 2.0;
            const qreal half = drawn.height() / 2;
            QVERIFY(label.inset >= r - std::sqrt(r * r - half * half));
        }
        // For knob halves, two line heights of the key's own font must also stay free out of the
        // key's height.
        QVERIFY(drawn.height() <= size.height() - (knob ? 2 * QFontMetricsF(key->font()).height() : 0));
        QCOMPARE(label.font.pointSize() < stored, shrunk);
        // Unless there is no room at all, every word is drawn.
        QString joined = label.text;
        // drawnLabel may break after " +" to put one modifier per line. Undoing those breaks must
        // give back the key's text exactly, unless words were cut.
        joined.replace(QStringLiteral(" +\r\n"), QStringLiteral(" + "));
        QCOMPARE(joined == key->text(), !cut);
        // A cut label is marked with U+2026, the horizontal ellipsis character, and only a cut
        // label has it.
        QCOMPARE(label.text.contains(QChar(0x2026)), cut);
        // Drawing never changes the size the label was given.
        QCOMPARE(key->fontPointSize(), stored);
    }

    // Normal colour is the theme's primaryDark; both hover and the active mark use accentColor.
    // The active mark outlives a leave event, and setColor overrides what currentColor reports.
    void hoverAndActiveColours()
    {
        VirtualKey key;
        const QColor normal = Theme::instance()->primaryDark();
        const QColor hover = Theme::instance()->accentColor();
        QCOMPARE(key.currentColor(), normal);

        enter(&key);
        QCOMPARE(key.currentColor(), hover);
        leave(&key);
        QCOMPARE(key.currentColor(), normal);

        key.setActive(true);
        QCOMPARE(key.currentColor(), hover);
        enter(&key);
        leave(&key);
        QCOMPARE(key.currentColor(), hover); // leaving keeps the mark
        key.setActive(false);
        QCOMPARE(key.currentColor(), normal);

        key.setColor(Qt::red);
        QCOMPARE(key.currentColor(), QColor(Qt::red));
    }

    // Keys are added with a position and an id. key(id) and keyId(key) look each other up, and an
    // unknown id gives nullptr.
    void keyboardActiveKey()
    {
        VirtualKeyboard board;
        board.setSize(QSize(300, 100));
        auto* a = new VirtualKey(&board);
        auto* b = new VirtualKey(&board);
        a->setSize(QSize(40, 40));
        b->setSize(QSize(40, 40));
        board.addKey(a, QPoint(10, 10), 4);
        board.addKey(b, QPoint(60, 10), 5);
        QCOMPARE(a->pos(), QPoint(10, 10));
        QCOMPARE(board.key(5), b);
        QCOMPARE(board.key(6), nullptr);
        QCOMPARE(board.keyId(a), 4);

        // actived carries the id that addKey registered for the key, not the pointer to it.
        QSignalSpy actived(&board, &VirtualKeyboard::actived);
        board.show();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(actived.count(), 1);
        QCOMPARE(actived.at(0).at(0).toInt(), 5);

        // Activating a key clears the mark on the key that was active before, so at most one key
        // is marked.
        board.setActiveKey(a);
        QVERIFY(a->isActive());
        board.setActiveKey(b);
        QVERIFY(!a->isActive());
        QVERIFY(b->isActive());
        // nullptr clears the mark and restores the normal colour, yet activeKey() still reports
        // the last key that was marked.
        board.setActiveKey(nullptr);
        QVERIFY(!b->isActive());
        QCOMPARE(b->currentColor(), Theme::instance()->primaryDark());
        QCOMPARE(board.activeKey(), b);

        // A page that rebuilds its keys must not leave a dangling mark.
        board.setActiveKey(a);
        // The marked key is destroyed while it is still active. The board must still be able to
        // move the mark to another key afterwards.
        delete a;
        board.setActiveKey(b);
        QVERIFY(b->isActive());
    }

    void pickerSetCode_data()
    {
        // code is what the dialog opens with. The other columns say which single place shows it:
        // the none button, a keyboard key, or one extra button.
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("none");
        QTest::addColumn<bool>("keyActive");
        QTest::addColumn<bool>("extraChecked");
        const int extra = Vexo::extraKeyNames().front().hidUsage;
        // Code 0 means none: only the none button is checked.
        QTest::newRow("none") << 0 << true << false << false;
        QTest::newRow("key A") << 4 << false << true << false;
        QTest::newRow("extra usage") << extra << false << false << true;
        // A code with neither a key nor an extra button marks nothing, yet code() still returns
        // it.
        QTest::newRow("unknown") << 0x7FFF << false << false << false;
    }

    void pickerSetCode()
    {
        QFETCH(int, code);
        QFETCH(bool, none);
        QFETCH(bool, keyActive);
        QFETCH(bool, extraChecked);
        GeneralKeyDialog dialog(code);
        QCOMPARE(dialog.code(), code);
        QCOMPARE(dialog.noneButton()->isChecked(), none);
        // key(code) is nullptr for codes that are not on the keyboard, which is why the check
        // tests for a pointer first.
        VirtualKey* key = dialog.keyboard()->key(code);
        QCOMPARE(key != nullptr && key->isActive(), keyActive);
        if (keyActive)
            QCOMPARE(key->currentColor(), key->hoverColor());
        // Counts the checked extra buttons; only the extra-usage row may have one, and it must be
        // the button for that code.
        int checked = 0;
        for (Button* button : dialog.extraButtons())
            checked += button->isChecked() ? 1 : 0;
        QCOMPARE(checked, extraChecked ? 1 : 0);
        if (extraChecked)
            QVERIFY(dialog.extraButtons().value(code)->isChecked());
        // Walks every standard key; with 96 of them, this proves no key other than the expected
        // one is marked. Each lookup is dereferenced, so every standard key must exist on the
        // board.
        int active = 0;
        for (const Vexo::Key& k : Vexo::Key::standardKeyboard())
            active += dialog.keyboard()->key(k.number())->isActive() ? 1 : 0;
        QCOMPARE(active, keyActive ? 1 : 0);
    }

    // Pins the picker's geometry and contents: a fixed dialog size, one button per extra key name,
    // 96 standard keys, and key 4 labelled by Vexo::Key::keyName at a fixed 10 pt. The menu has
    // two entries, with the first selected.
    void pickerLayout()
    {
        GeneralKeyDialog dialog(0);
        QCOMPARE(dialog.size(), QSize(1110, 820));
        QCOMPARE(dialog.extraButtons().size(), int(Vexo::extraKeyNames().size()));
        QCOMPARE(int(Vexo::Key::standardKeyboard().size()), 96);
        VirtualKey* a = dialog.keyboard()->key(4);
        QVERIFY(a);
        QCOMPARE(a->text(), Vexo::Key::keyName(4));
        QCOMPARE(a->fontPointSize(), 10);
        QVERIFY(a->width() > 20 && a->width() < 60);
        auto* menu = dialog.findChild<QListWidget*>(QStringLiteral("menu"));
        QVERIFY(menu);
        QCOMPARE(menu->count(), 2);
        QCOMPARE(menu->item(1)->text(), QStringLiteral("Only Linux"));
        QCOMPARE(menu->currentRow(), 0);
    }

    // Each kind of click moves the single mark. A key click sets that key's code, an extra button
    // unmarks the keys, and the none button resets the code to 0 and unchecks the extras.
    void pickerClicksMoveTheMark()
    {
        GeneralKeyDialog dialog(4);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        VirtualKey* a = dialog.keyboard()->key(4);
        VirtualKey* b = dialog.keyboard()->key(5);
        // QPoint(3, 3) is inside the key in its own coordinates.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(dialog.code(), 5);
        QVERIFY(!a->isActive());
        QVERIFY(b->isActive());
        QVERIFY(!dialog.noneButton()->isChecked());

        const int extra = Vexo::extraKeyNames().back().hidUsage;
        dialog.extraButtons().value(extra)->click();
        QCOMPARE(dialog.code(), extra);
        QVERIFY(!b->isActive());
        QVERIFY(dialog.extraButtons().value(extra)->isChecked());

        dialog.noneButton()->click();
        QCOMPARE(dialog.code(), 0);
        QVERIFY(dialog.noneButton()->isChecked());
        QVERIFY(!dialog.extraButtons().value(extra)->isChecked());
    }

    // Clicking the menu's second entry shows the page of further keys, and
    // the first brings the keyboard back.
    void pickerMenuSwitchesPages()
    {
        GeneralKeyDialog dialog(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* menu = dialog.findChild<QListWidget*>(QStringLiteral("menu"));
        QVERIFY(menu);
        QWidget* firstExtra = dialog.extraButtons().value(Vexo::extraKeyNames().front().hidUsage);
        QVERIFY(dialog.keyboard()->isVisible());
        QVERIFY(!firstExtra->isVisible());

        // The click goes to the viewport, at the centre of the item's visual rect, because
        // QListWidget receives mouse input through its viewport.
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(menu->item(1)).center());
        QVERIFY(!dialog.keyboard()->isVisible());
        QVERIFY(firstExtra->isVisible());

        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(menu->item(0)).center());
        QVERIFY(dialog.keyboard()->isVisible());
        QVERIFY(!firstExtra->isVisible());
    }

    // A knob is drawn as two halves of one disc, each half clickable as its
    // own key: the left half on its right edge, the right half on its left.
    void knobHalvesDrawnAndClicked()
    {
        // The 50 px wide halves are added at x 50 and x 100, so the left half ends where the right
        // half begins. That shared line at x 100 is the disc's centre line.
        VirtualKeyboard board;
        board.setSize(QSize(200, 120));
        auto* left = new KnobLeftVkey(&board);
        auto* right = new KnobRightVkey(&board);
        left->setSize(QSize(50, 100));
        right->setSize(QSize(50, 100));
        board.addKey(left, QPoint(50, 10), 1);
        board.addKey(right, QPoint(100, 10), 2);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));

        const QColor colour = left->currentColor();
        const QImage l = left->grab().toImage();
        const QImage r = right->grab().toImage();
        // grab() renders at the device pixel ratio, so logical coordinates are scaled by dpr
        // before pixels are read.
        const qreal dpr = l.devicePixelRatio();
        auto at = [dpr](const QImage& image, int x, int y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
        // Inside each half of the disc, near the shared centre line (over
        // the plate, so only the colour and not its alpha is the key's).
        QCOMPARE(at(l, 45, 50).rgb(), colour.rgb());
        QCOMPARE(at(r, 4, 50).rgb(), colour.rgb());
        // Outside the disc: the corners away from the centre line.
        QVERIFY(at(l, 1, 98) != at(l, 45, 50));
        QVERIFY(at(r, 48, 98) != at(r, 4, 50));

        QSignalSpy actived(&board, &VirtualKeyboard::actived);
        // Each click lands inside its half, near the centre line. The spy must report the ids 1
        // and 2 in click order.
        QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(40, 50));
        QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(10, 50));
        QCOMPARE(actived.count(), 2);
        QCOMPARE(actived.at(0).at(0).toInt(), 1);
        QCOMPARE(actived.at(1).at(0).toInt(), 2);
    }

    // Qt reads a single '&' in button text as a mnemonic marker. The dialog must double it, so one
    // '&' shows and QKeySequence::mnemonic finds no shortcut.
    void ampersandShowsOnce()
    {
        const int usage = firstExtraWithAmpersand();
        QVERIFY(usage > 0);
        GeneralKeyDialog dialog(0);
        // Looks up the entry's name by its usage, then compares the caption against that name with
        // every '&' doubled.
        Button* button = dialog.extraButtons().value(usage);
        QString name;
        for (const auto& entry : Vexo::extraKeyNames()) {
            if (entry.hidUsage == usage)
                name = entry.name;
        }
        QString escaped = name;
        escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QCOMPARE(button->text(), escaped);
        QVERIFY(QKeySequence::mnemonic(button->text()).isEmpty());
    }

    // Cancel rejects without emitting selected and hides the dialog; Escape also emits nothing. OK
    // emits selected once with the current code, which is 7 after setCode here, and hides the
    // dialog.
    void pickerAnswers()
    {
        {
            GeneralKeyDialog dialog(4);
            QSignalSpy selected(&dialog, &GeneralKeyDialog::selected);
            dialog.show();
            // Buttons are found by their translated caption, so these texts must match what the
            // dialog passes to Translator.
            Button* cancel = buttonWithText(&dialog, Translator::translate("取消"));
            QVERIFY(cancel);
            cancel->click();
            QCOMPARE(selected.count(), 0);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(!dialog.isVisible());

            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(selected.count(), 0);
        }
        {
            GeneralKeyDialog dialog(4);
            QSignalSpy selected(&dialog, &GeneralKeyDialog::selected);
            dialog.show();
            dialog.setCode(7);
            buttonWithText(&dialog, Translator::translate("确定"))->click();
            QCOMPARE(selected.count(), 1);
            QCOMPARE(selected.at(0).at(0).toInt(), 7);
            QVERIFY(!dialog.isVisible());
        }
    }
};

QTEST_MAIN(TestKeyboardWidgets)
#include "tst_keyboard_widgets.moc"
