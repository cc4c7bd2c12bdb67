/*
 * Checks how recorded key presses, mouse clicks and pointer moves turn into script steps, what
 * text they show and how many bytes they count. Record::appendDelaySteps splits a delay into
 * blocks of 255 under code 5 and a remainder under code 6, and each record puts these after its
 * own step. Mouse clicks share one remembered pointer position across all records. For that reason
 * init resets it before each test, and the order of toSteps calls within a test decides whether a
 * move step is emitted.
 */
#include <QtTest>

#include "helper/Translator.h"
#include "helper/input/InputHook.h"
#include "helper/vexo/Key.h"
#include "view/Record.h"

namespace {

// "code[v0,v1]" per step; the trailing zeros are always there.
QStringList stepTexts(const QList<Vexo::ScriptStep>& steps)
{
    QStringList out;
    for (const Vexo::ScriptStep& s : steps) {
        // A step with a nonzero number adds a separate "numbered" entry, so no expected list in
        // this file would match a step that carries a number.
        if (s.number() != 0)
            out << QStringLiteral("numbered");
        const QList<int> v = s.values();
        // QList::value gives 0 for a missing index, so a zero or absent second value prints one
        // value: {300, 400} gives "37[300,400]" while {4} gives "17[4]".
        out << (v.value(1) ? QStringLiteral("%1[%2,%3]").arg(s.code()).arg(v.value(0)).arg(v.value(1))
                           : QStringLiteral("%1[%2]").arg(s.code()).arg(v.value(0)));
    }
    return out;
}

HookMouseEvent mouse(int x, int y, int kind, int released = 0, int button = 1)
{
    HookMouseEvent e;
    e.x = x;
    e.y = y;
    e.kind = std::uint8_t(kind);
    e.released = std::uint8_t(released);
    e.button = std::uint8_t(button);
    return e;
}

HookKeyEvent key(int code, bool isKey = true, bool released = false)
{
    HookKeyEvent e;
    e.code = std::uint16_t(code);
    e.isKey = isKey ? 1 : 0;
    // The key-up flag is the byte 0x80, which record.action() then reports as 128.
    e.released = released ? 0x80 : 0;
    return e;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // The last pointer position is static state shared by all records; without this reset,
    // whichever test ran earlier would decide whether the first click emits a move.
    void init() { Record::resetLastPoint(); }

    void pauses_data()
    {
        QTest::addColumn<qint64>("delay");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("0") << qint64(0) << QStringList{"6[0]"};
        QTest::newRow("35") << qint64(35) << QStringList{"6[35]"};
        QTest::newRow("254") << qint64(254) << QStringList{"6[254]"};
        QTest::newRow("255") << qint64(255) << QStringList{"5[1]"};
        QTest::newRow("256") << qint64(256) << QStringList{"5[1]", "6[1]"};
        QTest::newRow("510") << qint64(510) << QStringList{"5[2]", "6[0]"};
        // 1000 is three blocks of 255 (765) with 235 left over.
        QTest::newRow("1000") << qint64(1000) << QStringList{"5[3]", "6[235]"};
        QTest::newRow("65025: 255 units, the most one step holds") << qint64(65025) << QStringList{"5[255]", "6[0]"};
        QTest::newRow("65280") << qint64(65280) << QStringList{"5[255]", "5[1]", "6[0]"};
        // 200000 / 255 gives 784 blocks, sent as 255 + 255 + 255 + 19, and 200000 - 784 * 255 = 80
        // remains.
        QTest::newRow("200000") << qint64(200000) << QStringList{"5[255]", "5[255]", "5[255]", "5[19]", "6[80]"};
    }
    void pauses()
    {
        QFETCH(qint64, delay);
        QFETCH(QStringList, steps);
        QList<Vexo::ScriptStep> list;
        Record::appendDelaySteps(list, delay);
        QCOMPARE(stepTexts(list), steps);

        // The size counts every pause step: a key step of 2 bytes plus 2 per pause.
        KeyRecord record(key(4));
        record.setDelay(delay);
        // For a delay of 1000 the two pause steps give 2 + 2 * 2 = 6.
        QCOMPARE(record.size(), 2 + 2 * steps.size());
        QCOMPARE(record.delay(), delay);
        QCOMPARE(stepTexts(record.toSteps()), QStringList{"17[4]"} + steps);
    }

    void keys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("isKey");
        QTest::addColumn<bool>("released");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("step");
        // In these rows a release code is 8 above its press code (17 to 25, 16 to 24), and a
        // modifier's code is one below a key's.
        QTest::newRow("A down") << 4 << true << false << Vexo::Key::keyName(4) << "17[4]";
        QTest::newRow("A up") << 4 << true << true << Vexo::Key::keyName(4) << "25[4]";
        QTest::newRow("left Ctrl down") << 1 << false << false << Translator::translate("Left Ctrl") << "16[1]";
        QTest::newRow("right Alt up") << 64 << false << true << Translator::translate("Right Alt") << "24[64]";
    }
    void keys()
    {
        QFETCH(int, code);
        QFETCH(bool, isKey);
        QFETCH(bool, released);
        QFETCH(QString, text);
        QFETCH(QString, step);
        KeyRecord record(key(code, isKey, released));
        QCOMPARE(record.text(), text);
        QCOMPARE(record.isModifier(), !isKey);
        QCOMPARE(record.action(), released ? 128 : 0);
        QCOMPARE(record.device(), 0);
        // Taken before setDelay, so no pause step is counted yet.
        QCOMPARE(record.size(), 2);
        record.setDelay(20);
        QCOMPARE(stepTexts(record.toSteps()), (QStringList{step, "6[20]"}));
    }

    void clicksMoveOnlyWhenThePointerMoved()
    {
        MouseRecord first(mouse(300, 400, 1));
        first.setDelay(120);
        QCOMPARE(first.text(), Translator::translate("左键") + "(300, 400)");
        QCOMPARE(first.size(), 2 + 2); // the move before it is not counted
        // toSteps updates the remembered point, so the release below at the same place emits no
        // move.
        QCOMPARE(stepTexts(first.toSteps()), (QStringList{"37[300,400]", "6[1]", "18[1]", "6[120]"}));

        MouseRecord release(mouse(300, 400, 1, 1));
        // 26 is the press code 18 plus 8, as with keys.
        QCOMPARE(stepTexts(release.toSteps()), (QStringList{"26[1]", "6[0]"}));

        // Moves in between do not change the last point.
        MouseMoveRecord move(mouse(10, 20, 0));
        QCOMPARE(move.text(), QStringLiteral("Move (10, 20)"));
        QCOMPARE(move.code(), 37);
        QCOMPARE(move.action(), 1);
        QCOMPARE(move.size(), 5);
        move.setDelay(300);
        QCOMPARE(move.size(), 5 + 2 + 2);
        // 300 is one block of 255 plus 45.
        QCOMPARE(stepTexts(move.toSteps()), (QStringList{"37[10,20]", "5[1]", "6[45]"}));
        QCOMPARE(stepTexts(release.toSteps()), (QStringList{"26[1]", "6[0]"}));

        MouseRecord right(mouse(301, 400, 1, 0, 2));
        // One pixel away from the remembered (300, 400) is enough to emit a move first.
        QCOMPARE(stepTexts(right.toSteps()), (QStringList{"37[301,400]", "6[1]", "18[2]", "6[0]"}));

        // After a stop the first click always moves.
        Record::resetLastPoint();
        QCOMPARE(stepTexts(right.toSteps()).first(), QStringLiteral("37[301,400]"));
    }

    void middleReleaseText()
    {
        MouseRecord record(mouse(10, 20, 1, 1, 4));
        QCOMPARE(record.text(), Translator::translate("中键") + "(10, 20)");
        // action reads 128 from the released flag, and code is the button number 4.
        QCOMPARE(record.action(), 128);
        QCOMPARE(record.code(), 4);
    }

    // A screen left of or above the primary one has negative positions.
    void positionsAreClampedNotWrapped()
    {
        MouseMoveRecord move(mouse(-5, 70000, 0));
        QCOMPARE(move.text(), QStringLiteral("Move (-5, 70000)"));
        // The text keeps the raw coordinates, while the step clamps each one to 0..65535: -5
        // becomes 0 and 70000 becomes 65535.
        QCOMPARE(stepTexts(move.toSteps()).first(), QStringLiteral("37[0,65535]"));
        MouseRecord click(mouse(-1920, 10, 1));
        QCOMPARE(stepTexts(click.toSteps()).first(), QStringLiteral("37[0,10]"));
    }
};

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
