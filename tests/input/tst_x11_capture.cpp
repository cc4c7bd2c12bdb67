// Capture and hot key against a real X server: input is injected with XTest
// from a connection of the test's own, as another program's would be.
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "helper/input/InputHook.h"
#include "helper/input/SystemHotkey.h"
#include "../views/ViewTestUtil.h"
#include "component/Button.h"
#include "component/Icon.h"
#include "component/ShortcutOption.h"
#include "view/Record.h"
#include "view/RecordOptions.h"
#include "view/RecordView.h"

namespace {

// Its own X connection, so injected input comes from another client. display is null when no
// server can be opened.
struct Injector
{
    Display* display = XOpenDisplay(nullptr);
    ~Injector()
    {
        if (display)
            XCloseDisplay(display);
    }
    void key(KeySym sym, bool down)
    {
        // The keysym is mapped through the current keymap; delay 0 sends the event at once.
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down, 0);
        // XSync returns only once the server has processed the event.
        XSync(display, False);
    }
    void tap(KeySym sym)
    {
        key(sym, true);
        key(sym, false);
    }
    void button(unsigned b, bool down)
    {
        XTestFakeButtonEvent(display, b, down, 0);
        XSync(display, False);
    }
    void moveTo(int x, int y)
    {
        // Screen -1 moves on the current screen.
        XTestFakeMotionEvent(display, -1, x, y, 0);
        XSync(display, False);
    }
};

// Stays true once any BadAccess arrives, until the next check clears it.
bool grabFailed = false;
int onError(Display*, XErrorEvent* e)
{
    // A conflicting grab raises BadAccess. Returning 0 lets Xlib go on instead of exiting.
    grabFailed = grabFailed || e->error_code == BadAccess;
    return 0;
}

// Whether another client can take F1 without modifiers; gives it back.
bool otherClientCanGrabF1()
{
    Display* d = XOpenDisplay(nullptr);
    const KeyCode f1 = XKeysymToKeycode(d, XK_F1);
    grabFailed = false;
    XErrorHandler previous = XSetErrorHandler(onError);
    XGrabKey(d, f1, 0, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
    // XSync makes the server report the grab's error before the previous handler is put back.
    XSync(d, False);
    XSetErrorHandler(previous);
    // Closing the connection releases the grab, so the probe never keeps F1.
    XCloseDisplay(d);
    return !grabFailed;
}

} // namespace

class TestX11Capture : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        removeKeyboardHook();
        removeMouseHook();
    }

    void injectedInputIsRecordedInOrder()
    {
        Injector in;
        QVERIFY(in.display);
        // The pointer is moved before the hooks go in, so the first recorded move is the one to
        // (100, 200).
        in.moveTo(10, 10);
        QVERIFY(installKeyboardHook(0));
        QVERIFY(installMouseHook());
        in.tap(XK_a);
        in.tap(XK_Control_R);
        in.moveTo(100, 200);
        in.button(1, true);
        in.button(1, false);
        in.button(5, true);
        in.button(5, false);

        QStringList keys;
        QStringList mice;
        // The lambda is retried until it returns true or 5000 ms pass. Polled entries pile up
        // across tries, since keys and mice live outside it.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     HookKeyEvent k;
                                     while (pollHookKey(&k) == 1)
                                         keys << QStringLiteral("%1%2 %3").arg(k.isKey ? "key" : "mod").arg(k.code).arg(k.released);
                                     HookMouseEvent m;
                                     while (pollHookMouse(&m) == 0)
                                         mice << QStringLiteral("%1,%2 k%3 r%4 b%5").arg(m.x).arg(m.y).arg(m.kind).arg(m.released).arg(m.button);
                                     return keys.size() >= 4 && mice.size() >= 4;
                                 }()),
                                 5000);
        QCOMPARE(keys, (QStringList{"key4 0", "key4 128", "mod16 0", "mod16 128"}));
        // Buttons 1 and 5 are injected. Button 5's press and release come out as one wheel entry,
        // kind 2.
        QCOMPARE(mice, (QStringList{"100,200 k0 r0 b0", "100,200 k1 r0 b1", "100,200 k1 r1 b1", "100,200 k2 r1 b1"}));
    }

    // The server repeats a held key; the capture reports it once.
    void heldKeyIsOnePress()
    {
        Injector in;
        QVERIFY(installKeyboardHook(0));
        in.key(XK_b, true);
        // The wait lets the server auto-repeat the held key.
        QTest::qWait(1200); // past the server's repeat delay
        in.key(XK_b, false);
        QStringList keys;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     HookKeyEvent k;
                                     while (pollHookKey(&k) == 1)
                                         keys << QStringLiteral("%1 %2").arg(k.code).arg(k.released);
                                     return keys.size() >= 2;
                                 }()),
                                 5000);
        // One more poll after a short wait catches any repeat that arrived late.
        QTest::qWait(50);
        HookKeyEvent k;
        while (pollHookKey(&k) == 1)
            keys << QStringLiteral("%1 %2").arg(k.code).arg(k.released);
        QCOMPARE(keys, (QStringList{"5 0", "5 128"}));
    }

    void hotkeyFiresOncePerPress()
    {
        Injector in;
        auto hotkey = std::make_unique<SystemHotkey>();
        int fired = 0;
        connect(hotkey.get(), &SystemHotkey::activated, this, [&fired] { ++fired; });
        QVERIFY(hotkey->setShortcut(QKeySequence(QStringLiteral("F1")), true));
        QVERIFY(hotkey->isRegistered());
        QCOMPARE(hotkey->shortcut(), QKeySequence(Qt::Key_F1));
        // While the hotkey holds F1, another client's grab must fail.
        QVERIFY(!otherClientCanGrabF1());

        in.tap(XK_F1);
        QTRY_COMPARE(fired, 1);

        // Held: the server repeats the press.
        in.key(XK_F1, true);
        in.key(XK_F1, true);
        in.key(XK_F1, true);
        // Presses with no release in between count as a single activation.
        QTRY_COMPARE(fired, 2);
        QTest::qWait(100);
        QCOMPARE(fired, 2);
        in.key(XK_F1, false);

        // With Num Lock on.
        in.tap(XK_Num_Lock);
        // The hotkey must still fire while Num Lock is on.
        in.tap(XK_F1);
        QTRY_COMPARE(fired, 3);
        in.tap(XK_Num_Lock);

        // Another key does nothing.
        in.tap(XK_F2);
        QTest::qWait(100);
        QCOMPARE(fired, 3);

        hotkey.reset();
        // Destroying the hotkey gives the grab back.
        QVERIFY(otherClientCanGrabF1());
    }

    void changedShortcutIsTakenAtOnce()
    {
        Injector in;
        SystemHotkey hotkey;
        int fired = 0;
        connect(&hotkey, &SystemHotkey::activated, this, [&fired] { ++fired; });
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("F1")), true));
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+F3")), true));
        // Changing the shortcut releases F1 at once.
        QVERIFY(otherClientCanGrabF1());
        in.tap(XK_F3);
        in.key(XK_Control_L, true);
        in.tap(XK_F3);
        in.key(XK_Control_L, false);
        QTRY_COMPARE(fired, 1);
        QTest::qWait(100);
        // The plain F3 tap does not fire; only Ctrl+F3 fires, once.
        QCOMPARE(fired, 1);
    }

    // The recorder on the real hot key: F1 starts and pauses it from any
    // window, is not recorded itself, follows a new shortcut from the
    // options, and is given back when the recorder goes.
    void recorderFollowsTheHotkey()
    {
        Injector in;
        auto view = std::make_unique<RecordView>();
        QVERIFY(view->hotkey()->isRegistered());
        in.tap(XK_F1);
        QTRY_VERIFY(view->isRunning());
        in.tap(XK_a);
        QTest::qWait(100);
        in.tap(XK_F1);
        QTRY_VERIFY(!view->isRunning());
        QStringList recorded;
        for (const auto& r : view->records())
            recorded << QStringLiteral("%1/%2").arg(r->code()).arg(r->action());
        // Only A's press and release (4/0 and 4/128) are recorded; neither F1 tap appears.
        QCOMPARE(recorded, (QStringList{"4/0", "4/128"}));

        // Runs when the options dialog opens modally. The shortcut picked there is kept even
        // though the dialog is rejected.
        viewtest::whenModal("RecordOptions", [](QWidget* w) {
            auto* options = static_cast<RecordOptions*>(w);
            QApplication::setActiveWindow(options); // no window manager here
            options->shortcutOption()->button()->click();
            QTest::keyClick(options->shortcutOption(), Qt::Key_F3);
            options->reject();
        });
        view->optionsButton()->click();
        QCOMPARE(view->hotkey()->shortcut(), QKeySequence(Qt::Key_F3));
        // The old F1 grab is released once the new shortcut is taken.
        QVERIFY(otherClientCanGrabF1());
        in.tap(XK_F3);
        QTRY_VERIFY(view->isRunning());
        in.tap(XK_F3);
        QTRY_VERIFY(!view->isRunning());
        view->onStopTrigger();
        view.reset();
        Display* d = XOpenDisplay(nullptr);
        grabFailed = false;
        XErrorHandler previous = XSetErrorHandler(onError);
        // The same probe as otherClientCanGrabF1, on F3: it succeeds only if the recorder released
        // F3 when destroyed.
        XGrabKey(d, XKeysymToKeycode(d, XK_F3), 0, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
        XSync(d, False);
        XSetErrorHandler(previous);
        XCloseDisplay(d);
        QVERIFY(!grabFailed);
    }

    void keyHeldByAnotherProgram()
    {
        Display* other = XOpenDisplay(nullptr);
        XGrabKey(other, XKeysymToKeycode(other, XK_F1), 0, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
        XSync(other, False);
        SystemHotkey hotkey;
        // The warning is announced before the call that logs it; QTest fails the test on an
        // expected message that never came.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("another program holds"));
        QVERIFY(!hotkey.setShortcut(QKeySequence(QStringLiteral("F1")), true));
        QVERIFY(!hotkey.isRegistered());
        // Closing the other connection releases its F1 grab.
        XCloseDisplay(other);
    }
};

QTEST_MAIN(TestX11Capture)
#include "tst_x11_capture.moc"
