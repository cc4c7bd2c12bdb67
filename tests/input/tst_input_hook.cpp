/*
 * Tests the input-hook layer against a fake capture backend. Each test calls keyboardHookProc and
 * mouseHookProc directly and reads the results back through pollHookKey, pollHookMouse and
 * pollHookInput. init installs a fresh FakeCapture and routes error boxes into m_boxes. cleanup
 * removes both hooks, the box callback and the backend so nothing carries into the next test. The
 * tests cover key-code conversion, the set of held keys (repeats dropped, at most 16), queue
 * emptying on install, one merged and ordered queue, mouse message decoding, and a capture that
 * cannot start.
 */
#include <QtTest>

#include "FakeCapture.h"
#include "helper/input/InputHook.h"
#include "helper/Translator.h"


namespace {

// One keyboard event to feed: a virtual-key code and whether it is a release.
struct Key
{
    int vk;
    bool up;
};

} // namespace

// Lets QList<Key> serve as a QTest data column. The declaration has to be at global scope, outside
// the anonymous namespace.
Q_DECLARE_METATYPE(Key)

namespace {

// Feeds the keys, then polls until nothing is left: "press"/"release" lines.
QStringList feedAndPoll(const QList<Key>& keys)
{
    // A release is passed as the HookKeyReleased flag and a press as 0.
    for (const Key& k : keys)
        keyboardHookProc(k.vk, k.up ? HookKeyReleased : 0);
    QStringList polled;
    HookKeyEvent e;
    // pollHookKey returns 1 for each event taken. The loop ends at 0 (queue empty) or -1 (no
    // hook). Modifiers print with a "mod" prefix before their bit code.
    while (pollHookKey(&e) == 1)
        polled << QStringLiteral("%1 %2%3").arg(e.released ? "up" : "down").arg(e.isKey ? "" : "mod").arg(e.code);
    return polled;
}

} // namespace

class TestInputHook : public QObject
{
    Q_OBJECT

private:
    // Backend state from useFakeCapture: owned here, while the installed backend only points at
    // it.
    std::unique_ptr<FakeCaptureState> m_fake;
    // Each error box recorded as "caption: text".
    QStringList m_boxes;

private slots:
    void init()
    {
        m_fake = useFakeCapture();
        m_boxes.clear();
        // The callback records boxes instead of showing them, so noCapture can count them.
        setHookErrorBox([this](const QString& text, const QString& caption) { m_boxes << caption + ": " + text; });
    }
    void cleanup()
    {
        removeKeyboardHook();
        removeMouseHook();
        setHookErrorBox(nullptr);
        setCaptureBackend(nullptr);
    }

    // result is 1 when a code converts and 0 otherwise. Keys get a code with isKey 1; modifiers
    // get one bit each, from left Ctrl 1 up to right Windows 128. Letters run in order: 0x41 gives
    // 4 and 0x5A gives 29, so 0x41 + i gives 4 + i.
    void conversion_data()
    {
        QTest::addColumn<int>("vk");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("isKey");
        QTest::addColumn<int>("code");
        QTest::newRow("A") << 0x41 << 1 << 1 << 4;
        QTest::newRow("Z") << 0x5A << 1 << 1 << 29;
        QTest::newRow("0 after 9") << 0x30 << 1 << 1 << 39;
        QTest::newRow("Enter, never the keypad's") << 0x0D << 1 << 1 << 40;
        QTest::newRow("0xFF: first of 50 and 100") << 0xFF << 1 << 1 << 50;
        QTest::newRow("F12") << 0x7B << 1 << 1 << 69;
        QTest::newRow("keypad 0") << 0x60 << 1 << 1 << 98;
        QTest::newRow("application key, last") << 0x5D << 1 << 1 << 101;
        QTest::newRow("left Ctrl") << 0xA2 << 1 << 0 << 1;
        QTest::newRow("left Shift") << 0xA0 << 1 << 0 << 2;
        QTest::newRow("left Alt") << 0xA4 << 1 << 0 << 4;
        QTest::newRow("left Windows") << 0x5B << 1 << 0 << 8;
        QTest::newRow("right Ctrl") << 0xA3 << 1 << 0 << 16;
        QTest::newRow("right Shift") << 0xA1 << 1 << 0 << 32;
        QTest::newRow("right Alt") << 0xA5 << 1 << 0 << 64;
        QTest::newRow("right Windows") << 0x5C << 1 << 0 << 128;
        QTest::newRow("ISO extra key") << 0xE2 << 0 << 0 << 0;
        QTest::newRow("zero") << 0 << 0 << 0 << 0;
    }
    void conversion()
    {
        QFETCH(int, vk);
        QFETCH(int, result);
        QFETCH(int, isKey);
        QFETCH(int, code);
        // Conversion runs for both a press and a release. released must echo the flag, and the
        // code must not depend on it.
        for (int flags : {0, HookKeyReleased}) {
            HookKeyEvent e;
            QCOMPARE(vkToHid(vk, flags, &e), result);
            QCOMPARE(int(e.released), flags);
            // For a code that does not convert, only the released field is checked.
            if (result) {
                QCOMPARE(int(e.isKey), isKey);
                QCOMPARE(int(e.code), code);
            }
        }
    }

    void heldKeys_data()
    {
        QTest::addColumn<QList<Key>>("keys");
        QTest::addColumn<QStringList>("polled");
        // Repeated presses of a held key are left out, so four A events yield one press and one
        // release.
        QTest::newRow("auto-repeat is one press")
            << QList<Key>{{0x41, false}, {0x41, false}, {0x41, false}, {0x41, true}}
            << QStringList{"down 4", "up 4"};
        QTest::newRow("a burst keeps its order")
            << QList<Key>{{0x41, false}, {0xA2, false}, {0x41, true}, {0x42, false}, {0xA2, true}, {0x42, true}}
            << QStringList{"down 4", "down mod1", "up 4", "down 5", "up mod1", "up 5"};
        // A release with no press to match is dropped; the press that follows is still reported.
        QTest::newRow("release of a key never pressed")
            << QList<Key>{{0x41, true}, {0x42, false}} << QStringList{"down 5"};
        QTest::newRow("unknown keys are passed over")
            << QList<Key>{{0xE2, false}, {0x41, false}, {0xE2, true}} << QStringList{"down 4"};
        QTest::newRow("released keys free their slot")
            << QList<Key>{{0x41, false}, {0x42, false}, {0x41, true}, {0x41, false}}
            << QStringList{"down 4", "down 5", "up 4", "down 4"};
    }
    void heldKeys()
    {
        QFETCH(QList<Key>, keys);
        QFETCH(QStringList, polled);
        // The hook must be installed, or feedAndPoll would read -1 and return nothing.
        QVERIFY(installKeyboardHook(0));
        QCOMPARE(feedAndPoll(keys), polled);
    }

    // Letters A to Q (0x41 to 0x51) are pressed. Only the first 16 are held and reported.
    void seventeenthKeyIsDroppedWithItsRelease()
    {
        QVERIFY(installKeyboardHook(0));
        QList<Key> keys;
        for (int i = 0; i < 17; ++i)
            keys << Key{0x41 + i, false};
        QCOMPARE(feedAndPoll(keys).size(), 16);
        QCOMPARE(heldKeyCount(), 16);
        // Q (the 17th) goes up unreported; A's release frees a slot for Q.
        QCOMPARE(feedAndPoll({{0x51, true}, {0x41, true}, {0x51, false}}), (QStringList{"up 4", "down 20"}));
    }

    // Without a hook, both polls give -1. Once installed, an empty key queue gives 0 while an
    // empty mouse queue gives -1.
    void pollWithoutHooks()
    {
        HookKeyEvent k;
        HookMouseEvent m;
        QCOMPARE(pollHookKey(&k), -1);
        QCOMPARE(pollHookMouse(&m), -1);
        QVERIFY(installKeyboardHook(0));
        QVERIFY(installMouseHook());
        QCOMPARE(pollHookKey(&k), 0);
        QCOMPARE(pollHookMouse(&m), -1);
        QVERIFY(removeMouseHook());
        // A second removal reports false.
        QVERIFY(!removeMouseHook());
        QVERIFY(removeKeyboardHook());
        // One capture start when the first hook goes in and one stop when the last goes out.
        QCOMPARE(m_fake->starts, 1); // both hooks share one capture
        QCOMPARE(m_fake->stops, 1);
        QVERIFY(!m_fake->running);
    }

    // The release of the click that stopped the last recording must not
    // start the next one, nor may a key held across it stay held.
    void installingEmptiesTheQueues()
    {
        QVERIFY(installKeyboardHook(0));
        QVERIFY(installMouseHook());
        keyboardHookProc(0x41, 0);
        QCOMPARE(feedAndPoll({}), QStringList{"down 4"});
        keyboardHookProc(0x42, 0);
        mouseHookProc(MouseMessage::LeftUp, 5, 5);
        // Installing while already installed keeps the queues: B's press is still there to poll.
        QVERIFY(installKeyboardHook(0)); // already installed: nothing changes
        QCOMPARE(feedAndPoll({}), QStringList{"down 5"});
        keyboardHookProc(0x43, 0);
        removeKeyboardHook();
        removeMouseHook();
        // After both hooks were removed, reinstalling forgets B and C as held and drops the queued
        // mouse release. A's press is therefore reported again instead of being taken as a repeat.
        QVERIFY(installKeyboardHook(0));
        QVERIFY(installMouseHook());
        QCOMPARE(heldKeyCount(), 0);
        HookMouseEvent m;
        QCOMPARE(pollHookMouse(&m), -1);
        QCOMPARE(feedAndPoll({{0x41, false}}), QStringList{"down 4"});
    }

    // No fixed queue: a burst is kept whole, keyboard and mouse merged in
    // the order they came, repeats left out; what came before the hooks
    // went is still there to take.
    void burstIsKeptWholeInOrder()
    {
        QVERIFY(installKeyboardHook(0));
        QVERIFY(installMouseHook());
        QStringList expected;
        // Each of the 20000 steps adds one expected entry; steps 500 and 501 of each thousand are
        // a key press and a key release. The 20 repeat presses are queued but never polled, which
        // is why 20020 are pending while 20000 come out.
        for (int i = 0; i < 20000; ++i) {
            if (i % 1000 == 500) {
                keyboardHookProc(0x41, 0);
                keyboardHookProc(0x41, 0); // a repeat
                expected << "key4 0";
            } else if (i % 1000 == 501) {
                keyboardHookProc(0x41, HookKeyReleased);
                expected << "key4 128";
            } else {
                mouseHookProc(MouseMessage::Move, i, 0);
                expected << QStringLiteral("move%1").arg(i);
            }
        }
        // The hooks go before the polling: events taken in while they were installed stay queued.
        removeKeyboardHook();
        removeMouseHook();
        QCOMPARE(pendingHookEvents(), 20020);
        QStringList polled;
        HookInputEvent e;
        qint64 last = 0;
        while (pollHookInput(&e)) {
            if (e.source == HookInputEvent::KeyInput)
                polled << QStringLiteral("key%1 %2").arg(e.key.code).arg(e.key.released);
            else
                polled << QStringLiteral("move%1").arg(e.mouse.x);
            // Timestamps must never go backwards across the merged queue.
            QVERIFY(e.time >= last);
            last = e.time;
        }
        // A failed poll leaves NoInput in the event.
        QCOMPARE(e.source, HookInputEvent::NoInput);
        QCOMPARE(polled, expected);
        QCOMPARE(pendingHookEvents(), 0);
    }

    // Output kinds: 0 is a move, 1 a button and 2 a wheel step. The wheel's direction is carried
    // in released: -120 gives r1 and 120 gives r0. button keeps the last button seen, so the move
    // after a right press shows b2. Coordinates pass through unclamped.
    void mouseMessages()
    {
        QVERIFY(installMouseHook());
        mouseHookProc(MouseMessage::RightDown, 1, 2);
        mouseHookProc(MouseMessage::Move, 3, 4);
        mouseHookProc(MouseMessage::Wheel, 5, 6, -120);
        mouseHookProc(MouseMessage::Wheel, 5, 6, 120);
        mouseHookProc(MouseMessage::MiddleUp, 7, 8);
        mouseHookProc(MouseMessage::Other, 9, 10);
        mouseHookProc(MouseMessage::LeftDown, -20, 70000);
        QStringList seen;
        HookMouseEvent m;
        while (pollHookMouse(&m) == 0)
            seen << QStringLiteral("%1,%2 k%3 r%4 b%5").arg(m.x).arg(m.y).arg(m.kind).arg(m.released).arg(m.button);
        QCOMPARE(seen, (QStringList{"1,2 k1 r0 b2", "3,4 k0 r0 b2", "5,6 k2 r1 b2", "5,6 k2 r0 b2",
                                    "7,8 k1 r1 b4", "9,10 k0 r1 b4", "-20,70000 k1 r0 b1"}));
    }

    // A backend that cannot start: the mouse install fails silently, and the keyboard install
    // fails with exactly one error box.
    void noCapture()
    {
        m_fake = useFakeCapture(false);
        QVERIFY(!installMouseHook());
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(!installKeyboardHook(0));
        QCOMPARE(m_boxes, QStringList{QStringLiteral("error: ") + Translator::translate(QStringLiteral("安装钩子出错 !"))});
        HookKeyEvent k;
        QCOMPARE(pollHookKey(&k), -1);
        // With no hook installed, a fed key is not queued, so the poll still gives -1.
        keyboardHookProc(0x41, 0); // nothing listens
        QCOMPARE(pollHookKey(&k), -1);
    }
};

QTEST_MAIN(TestInputHook)
#include "tst_input_hook.moc"
