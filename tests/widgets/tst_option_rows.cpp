/*
 * Qt Test suite for the settings-backed option rows and the paginator. Each slot builds one widget
 * and drives it through clicks, key presses or setters. It then checks what the widget shows, what
 * a QSignalSpy recorded and what was written to QSettings. initTestCase fixes the organization and
 * application names so every default-constructed QSettings reaches the same store, and init
 * empties that store before each test. Data-driven slots take their rows from the matching _data
 * slot through QFETCH.
 */
#include <QtTest>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>

#include "component/Button.h"
#include "component/Icon.h"
#include "component/NumberSlider.h"
#include "component/Paginator.h"
#include "component/RadioOption.h"
#include "component/ShortcutOption.h"
#include "component/SpinBoxOption.h"
#include "component/SwitchOption.h"
#include "component/ToolTip.h"
#include "helper/Theme.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

class TestOptionRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every bare QSettings() in these tests depends on these two names to resolve to one
        // shared store.
        QCoreApplication::setOrganizationName("Vexo");
        QCoreApplication::setApplicationName("VexoDevice");
    }

    // Runs before every test function and before each data row, so a value stored by one case,
    // such as a switch state, is never read by the next.
    void init() { QSettings().clear(); }

    // Rows assume 20 items per page. For example, 101 items need ceil(101/20) = 6 pages. An empty
    // list still shows one page with both arrows off. Page 7 of 40 items is clamped to the last
    // page, 2.
    void paginatorPages_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("next");
        QTest::newRow("100 by 20") << 100 << 1 << "1 of 5" << false << true;
        QTest::newRow("last page") << 100 << 5 << "5 of 5" << true << false;
        QTest::newRow("101 by 20") << 101 << 1 << "1 of 6" << false << true;
        QTest::newRow("empty list") << 0 << 1 << "1 of 1" << false << false;
        QTest::newRow("one item") << 1 << 1 << "1 of 1" << false << false;
        QTest::newRow("page past the end") << 40 << 7 << "2 of 2" << true << false;
    }

    void paginatorPages()
    {
        QFETCH(int, total);
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(bool, prev);
        QFETCH(bool, next);
        // The list holds the page sizes on offer; the first, 20, is the size every row here
        // assumes.
        Paginator p(total, index, {20, 50, 100});
        QCOMPARE(p.pageLabel()->text(), label);
        QCOMPARE(p.prevIcon()->isEnabled(), prev);
        QCOMPARE(p.nextIcon()->isEnabled(), next);
    }

    // From page 1, six clicks on next move only four times, to pages 2 through 5, because a click
    // on the last page emits nothing. The last signal therefore carries page 5 with size 20.
    void paginatorArrows()
    {
        Paginator p;
        QSignalSpy spy(&p, &Paginator::valueChange);
        p.show();
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(p.nextIcon(), Qt::LeftButton);
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.last(), (QVariantList{5, 20}));
        QCOMPARE(p.pageLabel()->text(), QString("5 of 5"));
        // prev() is called directly instead of through a click, and is expected to emit the same
        // valueChange.
        p.prev();
        QCOMPARE(spy.last(), (QVariantList{4, 20}));
        QCOMPARE(p.index(), 4);
    }

    // Choosing a new page size goes back to the first page. At page 3 of 100 items, index 1 (50
    // per page) emits {1, 50} once, and the label reads 1 of 2 because 100 / 50 = 2.
    void paginatorSizeReturnsToFirstPage()
    {
        Paginator p;
        p.setPage(100, 3);
        // Created after setPage so that only the size change is counted.
        QSignalSpy spy(&p, &Paginator::valueChange);
        p.sizeBox()->setCurrentIndex(1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), (QVariantList{1, 50}));
        QCOMPARE(p.pageSize(), 50);
        QCOMPARE(p.pageLabel()->text(), QString("1 of 2"));
    }

    // setTotal clamps the page without emitting. Page 5 of 100 becomes page 2, since 30 items make
    // ceil(30/20) = 2 pages. A total of 0 still shows one page.
    void paginatorShrinkingTotalClampsPage()
    {
        Paginator p;
        p.setPage(100, 5);
        QSignalSpy spy(&p, &Paginator::valueChange);
        p.setTotal(30);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(p.index(), 2);
        QCOMPARE(p.pageLabel()->text(), QString("2 of 2"));
        QVERIFY(!p.nextIcon()->isEnabled());
        p.setTotal(0);
        QCOMPARE(p.pageLabel()->text(), QString("1 of 1"));
        QVERIFY(!p.prevIcon()->isEnabled());
    }

    // The switch stores Qt check states: 2 (Qt::Checked) after one click and 0 (Qt::Unchecked)
    // after the next. Nothing is written before the first click.
    void switchStoresCheckState()
    {
        const QString key = Settings::RecordEnabledMouse;
        SwitchOption row("mouse", key);
        QVERIFY(!row.checkBox()->isChecked());
        QVERIFY(!QSettings().contains(key));
        row.checkBox()->click();
        QCOMPARE(QSettings().value(key), QVariant(2));
        row.checkBox()->click();
        QCOMPARE(QSettings().value(key), QVariant(0));

        QSettings().setValue(key, 2);
        SwitchOption on("mouse", key);
        QVERIFY(on.checkBox()->isChecked());
        QSettings().setValue(key, 1); // not a check state this row stores
        // A stored 1 shows as off. forceOn then writes 2, checks the box and disables it so it
        // cannot be switched off.
        SwitchOption odd("mouse", key);
        QVERIFY(!odd.checkBox()->isChecked());
        odd.forceOn();
        QCOMPARE(QSettings().value(key), QVariant(2));
        QVERIFY(odd.checkBox()->isChecked());
        QVERIFY(!odd.checkBox()->isEnabled());
    }

    // Held on, a switch is greyed like any disabled one but must not look
    // like one that is off.
    void forcedOnReadsAsOn()
    {
        // The theme's style sheet supplies the indicator colours being compared. It is cleared
        // again after both grabs so later tests render unstyled.
        qApp->setStyleSheet(Theme::instance()->style());
        SwitchOption on("keys", Settings::RecordEnabledKey);
        on.forceOn();
        SwitchOption off("mouse", Settings::RecordEnabledMouse);
        off.checkBox()->setEnabled(false);
        // Both boxes are resized to their size hint so they lay out alike. The sampled pixel at
        // (h/2, h/2) lies within the row's leftmost square, where the indicator is drawn.
        auto indicator = [](QCheckBox* box) {
            box->resize(box->sizeHint());
            const QImage img = box->grab().toImage();
            return img.pixelColor(img.height() / 2, img.height() / 2);
        };
        const QColor held = indicator(on.checkBox());
        const QColor disabled = indicator(off.checkBox());
        qApp->setStyleSheet(QString());
        QVERIFY2(held != disabled, qPrintable(held.name() + " " + disabled.name()));
    }

    // Both an empty store and text that matches no choice fall back to the first choice, "Key".
    void radioShowsStoredChoice_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("checked");
        QTest::newRow("nothing stored") << QVariant() << "Key";
        QTest::newRow("unknown text") << QVariant("Layer") << "Key";
        QTest::newRow("second choice") << QVariant("Fn") << "Fn";
    }

    void radioShowsStoredChoice()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, checked);
        const QString key = Settings::BackupKeyboard;
        if (stored.isValid())
            QSettings().setValue(key, stored);
        RadioOption row("keyboard", key, {"Key", "Fn"});
        QCOMPARE(row.group()->checkedButton()->text(), checked);
        // The expected value is the original QVariant, so for "nothing stored" the key must still
        // be absent after construction.
        QCOMPARE(QSettings().value(key), stored); // showing stores nothing

        // Each click stores the clicked button's text as the setting's value.
        for (QAbstractButton* b : row.group()->buttons()) {
            b->click();
            QCOMPARE(QSettings().value(key).toString(), b->text());
        }
    }

    void radioTip()
    {
        // A row starts with an empty tip until setTip gives it text.
        RadioOption row("keyboard", Settings::BackupKeyboard, {"Key"});
        QCOMPARE(row.tip()->text(), QString());
        row.setTip("what it does");
        QCOMPARE(row.tip()->text(), QString("what it does"));
    }

    // Only keys without modifiers are taken. Control, Shift and even KeypadModifier on a digit are
    // rejected, which these rows mark with an empty expected value.
    void shortcutCapture_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("stored");
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << "F5";
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << "A";
        QTest::newRow("tab is a key") << int(Qt::Key_Tab) << int(Qt::NoModifier) << "Tab";
        QTest::newRow("Ctrl+F5") << int(Qt::Key_F5) << int(Qt::ControlModifier) << "";
        QTest::newRow("Shift+F5") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << "";
        QTest::newRow("keypad digit") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "";
    }

    void shortcutCapture()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, stored);
        const QString settingKey = Settings::RecordShortcutPlay;
        ShortcutOption row("play", settingKey);
        // With nothing stored, the button shows F1.
        QCOMPARE(row.button()->text(), QString("F1"));
        QSignalSpy spy(&row, &ShortcutOption::valueChange);
        row.show();
        // Keyboard focus needs an active window, and the focus checks below depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&row));

        // The first click enters capture mode: the button shows the translated prompt and takes
        // focus.
        QTest::mouseClick(row.button(), Qt::LeftButton);
        QCOMPARE(row.button()->text(), Translator::translate("按下快捷键"));
        QVERIFY(row.button()->hasFocus());
        QTest::keyClick(row.button(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // A rejected key emits nothing and stores nothing, and the button keeps focus, so it is
        // still capturing.
        if (stored.isEmpty()) {
            QCOMPARE(spy.count(), 0);
            QVERIFY(!QSettings().contains(settingKey));
            QVERIFY(row.button()->hasFocus());
            return;
        }
        QCOMPARE(QSettings().value(settingKey).toString(), stored);
        QCOMPARE(row.button()->text(), stored);
        QCOMPARE(spy.count(), 1);
        // The first argument of valueChange is the settings key, not the captured text.
        QCOMPARE(spy.at(0).at(0).toString(), settingKey);
        // Later keys are not taken until the button is clicked again.
        QTest::keyClick(&row, Qt::Key_F9);
        QCOMPARE(QSettings().value(settingKey).toString(), stored);
        QCOMPARE(spy.count(), 1);
    }

    // A stored value inside 1..255 shows as is, and an unset delay shows
    // Settings::RecordDelayDefault. A key with no known default shows 10. Out-of-range values are
    // clamped only on screen, so 300 shows 255 and 0 shows 1, while the store keeps the original.
    void spinBoxShowsStoredWithoutStoring_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("stored within range") << Settings::RecordDelay << QVariant(150) << 150;
        QTest::newRow("delay unset shows the recorder's")
            << Settings::RecordDelay << QVariant() << Settings::RecordDelayDefault;
        QTest::newRow("key without default") << "some/number" << QVariant() << 10;
        QTest::newRow("stored above range") << Settings::RecordDelay << QVariant(300) << 255;
        QTest::newRow("stored below range") << Settings::RecordDelay << QVariant(0) << 1;
    }

    void spinBoxShowsStoredWithoutStoring()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, shown);
        if (stored.isValid())
            QSettings().setValue(key, stored);
        SpinBoxOption row(key);
        // The range is set after construction, so the clamp must happen when the range narrows.
        row.setRange(1, 255);
        QCOMPARE(row.spinBox()->value(), shown);
        // Neither showing nor clamping writes back; only the later setValue stores 42.
        QCOMPARE(QSettings().value(key), stored);

        row.spinBox()->setValue(42);
        QCOMPARE(QSettings().value(key), QVariant(42));
    }

    // The slider and spin box mirror each other, and valuesChanged fires once for each real
    // change. setRange alone emits nothing, and repeating setValue(10) emits nothing. A change
    // made through either child emits once and updates the other child.
    void numberSliderReportsOnce()
    {
        NumberSlider s;
        s.setLabel("level");
        QSignalSpy spy(&s, &NumberSlider::valuesChanged);
        s.setRange(0, 255);
        QCOMPARE(spy.count(), 0);

        s.setValue(10);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(s.slider()->value(), 10);
        s.setValue(10);
        QCOMPARE(spy.count(), 1);

        s.slider()->setValue(20);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(s.spinBox()->value(), 20);

        s.spinBox()->setValue(30);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(s.slider()->value(), 30);
        // The first argument of valuesChanged is the new value.
        QCOMPARE(spy.last().at(0).toInt(), 30);

        // Narrowing the range clamps what is shown but writes nothing.
        s.setRange(0, 15);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(s.value(), 15);
        QCOMPARE(s.slider()->value(), 15);
    }
};

QTEST_MAIN(TestOptionRows)
#include "tst_option_rows.moc"
