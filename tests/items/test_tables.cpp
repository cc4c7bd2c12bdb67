/*
 * Checks the static tables that Vexo exposes: the keyboard drawing, the names of keys outside it,
 * the usage-to-QKeySequence map and the option-kind map. counts pins each size.
 * keyTablesCoverUsagesOnce proves that the drawing and the name table split one set of usages
 * between them, with no gaps and no duplicates. The remaining slots pin specific entries, geometry
 * rules and lookups.
 */
#include "helper/vexo/VexoData.h"

#include <QtTest>

#include <map>

using namespace Vexo;

class TestTables : public QObject
{
    Q_OBJECT

private slots:
    void counts();
    void keyTablesCoverUsagesOnce();
    void layoutRows();
    void keySequences_data();
    void keySequences();
    void keySequenceReverseLookup();
    void optionKinds_data();
    void optionKinds();
};

void TestTables::counts()
{
    // 96 drawn keys plus 118 named ones make 214. That equals the usages listed in
    // keyTablesCoverUsagesOnce: 161 + 42 + 3 + 8.
    QCOMPARE(int(keyboardLayout().size()), 96);
    QCOMPARE(int(extraKeyNames().size()), 118);
    QCOMPARE(usageToKeySequence().size(), 85);
    QCOMPARE(Vexo::optionKinds().size(), 48);
}

void TestTables::keyTablesCoverUsagesOnce()
{
    // std::map counts how often each usage appears and keeps the usages sorted, so covered comes
    // out ascending and can be compared to expected as a list.
    std::map<int, int> seen;
    for (const KeyLayoutEntry& row : keyboardLayout())
        ++seen[row.hidUsage];
    for (const KeyNameEntry& row : extraKeyNames())
        ++seen[row.hidUsage];
    QList<int> expected;
    for (int u = 4; u <= 164; ++u)
        expected << u;
    for (int u = 176; u <= 217; ++u)
        expected << u;
    for (int u : {219, 220, 221})
        expected << u;
    for (int u = 224; u <= 231; ++u)
        expected << u;
    QList<int> covered;
    for (const auto& entry : seen) {
        // A count other than one means a usage sits in both tables, or twice in one of them.
        QVERIFY2(entry.second == 1, qPrintable(QStringLiteral("usage %1 named %2 times").arg(entry.first).arg(entry.second)));
        covered << entry.first;
    }
    QCOMPARE(covered, expected);
    for (const KeyLayoutEntry& row : keyboardLayout())
        QVERIFY(!row.label.isEmpty());
    for (const KeyNameEntry& row : extraKeyNames())
        QVERIFY(!row.name.isEmpty());
}

void TestTables::layoutRows()
{
    const auto& layout = keyboardLayout();
    QCOMPARE(layout.front().hidUsage, 41);
    QCOMPARE(layout.front().label, QStringLiteral("ESC"));
    // The overlap check below treats x and y as centres, with w and h as full sizes.
    QCOMPARE(layout.front().x, 950.0);
    QCOMPARE(layout.front().y, 950.0);
    QCOMPARE(layout.back().hidUsage, 88);
    QCOMPARE(layout.back().label, QStringLiteral("EnterN"));
    QCOMPARE(layout.back().x, 41907.0);
    QCOMPARE(layout.back().y, 10475.0);
    QCOMPARE(layout.back().w, 1800.0);
    QCOMPARE(layout.back().h, 3700.0);
    for (const KeyLayoutEntry& row : layout) {
        QCOMPARE(row.r, 100.0);
        // Usages 50 and 100 stay out of the drawing; 50 opens the extra name table instead.
        QVERIFY(row.hidUsage != 50 && row.hidUsage != 100);
        // No key of the drawing overlaps another.
        for (const KeyLayoutEntry& other : layout) {
            if (&other == &row)
                continue;
            // Two keys are apart when their centres differ by at least half the summed widths on
            // x, or half the summed heights on y. Equality lets edges touch, and every pair is
            // checked in both orders.
            const bool apart = std::abs(row.x - other.x) >= (row.w + other.w) / 2
                || std::abs(row.y - other.y) >= (row.h + other.h) / 2;
            QVERIFY2(apart, qPrintable(row.label + QStringLiteral(" overlaps ") + other.label));
        }
    }
    // Usage 44 is the one key pinned at width 11776.
    const auto wide = std::find_if(layout.begin(), layout.end(), [](const KeyLayoutEntry& r) { return r.hidUsage == 44; });
    QCOMPARE(wide->w, 11776.0);
    QCOMPARE(wide->y, 11428.0);
    const auto names = extraKeyNames();
    QCOMPARE(names.front().hidUsage, 50);
    QCOMPARE(names.back().name, QStringLiteral("RightGUI"));
}

void TestTables::keySequences_data()
{
    QTest::addColumn<int>("usage");
    QTest::addColumn<int>("key");
    QTest::newRow("A") << 4 << int(Qt::Key_A);
    QTest::newRow("Z") << 29 << int(Qt::Key_Z);
    QTest::newRow("1") << 30 << int(Qt::Key_1);
    QTest::newRow("0") << 39 << int(Qt::Key_0);
    QTest::newRow("enter") << 40 << int(Qt::Key_Enter);
    QTest::newRow("minus") << 45 << int(Qt::Key_Minus);
    QTest::newRow("equal") << 46 << int(Qt::Key_Equal);
    QTest::newRow("backslash") << 49 << int(Qt::Key_Backslash);
    QTest::newRow("apostrophe") << 52 << int(Qt::Key_Apostrophe);
    QTest::newRow("grave") << 53 << int(Qt::Key_QuoteLeft);
    QTest::newRow("comma") << 54 << int(Qt::Key_Comma);
    QTest::newRow("period") << 55 << int(Qt::Key_Period);
    QTest::newRow("slash") << 56 << int(Qt::Key_Slash);
    QTest::newRow("F12") << 69 << int(Qt::Key_F12);
    QTest::newRow("72") << 72 << 0x010000E2;
    QTest::newRow("keypad insert") << 73 << int(Qt::KeypadModifier | Qt::Key_Insert);
    QTest::newRow("keypad minus") << 86 << int(Qt::KeypadModifier | Qt::Key_Minus);
    QTest::newRow("keypad plus") << 87 << int(Qt::KeypadModifier | Qt::Key_Plus);
    QTest::newRow("keypad enter") << 88 << int(Qt::KeypadModifier | Qt::Key_Enter);
    QTest::newRow("menu") << 101 << int(Qt::Key_Menu);
}

void TestTables::keySequences()
{
    QFETCH(int, usage);
    QFETCH(int, key);
    // Each mapped usage must give a single-key sequence. Keypad rows carry KeypadModifier, which
    // keeps them distinct from the main keys.
    const auto& map = usageToKeySequence();
    QVERIFY(map.contains(usage));
    QCOMPARE(map.value(usage), QKeySequence(key));
    QCOMPARE(map.value(usage).count(), 1);
}

void TestTables::keySequenceReverseLookup()
{
    const auto& map = usageToKeySequence();
    // None of these usages, including 0, has a sequence.
    for (int usage : {50, 89, 90, 99, 100, 0, 102})
        QVERIFY2(!map.contains(usage), qPrintable(QString::number(usage)));
    // The keypad Enter compares equal to the native text "Num+Enter".
    QCOMPARE(map.value(88), QKeySequence(QStringLiteral("Num+Enter"), QKeySequence::NativeText));
    for (auto it = map.begin(); it != map.end(); ++it)
        QVERIFY2(it.value().count() == 1, qPrintable(QString::number(it.key())));
    // Walking in usage order finds the plain Enter before the keypad one.
    int found = -1;
    // The loop stops at the first entry equal to plain Enter; found stays -1 if none is.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value() == QKeySequence(Qt::Key_Enter)) {
            found = it.key();
            break;
        }
    }
    QCOMPARE(found, 40);
}

void TestTables::optionKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    // Kinds run from 1 to 8, with one example name each. 0 is the fallback for names the map
    // lacks.
    QTest::newRow("switch") << "auto_enter" << 1;
    QTest::newRow("number") << "_u32" << 2;
    QTest::newRow("colour") << "color2arr" << 3;
    QTest::newRow("key") << "general_keys" << 4;
    QTest::newRow("select") << "reg" << 5;
    QTest::newRow("bit mask") << "std_opt_HID_report" << 6;
    QTest::newRow("unicode text") << "unicode_text_2" << 7;
    QTest::newRow("no more") << "no_more" << 8;
    QTest::newRow("absent") << "gbk_text" << 0;
}

void TestTables::optionKinds()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    // value's default of 0 covers the absent row. Because contains must agree, no listed name is
    // stored with kind 0.
    QCOMPARE(Vexo::optionKinds().value(name, 0), kind);
    QCOMPARE(Vexo::optionKinds().contains(name), kind != 0);
}

QTEST_MAIN(TestTables)
#include "test_tables.moc"
