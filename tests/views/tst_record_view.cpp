/*
 * Drives RecordView, the input recorder window, through a fake capture backend. Helpers feed
 * synthetic key and mouse events into the hook procedures. Each test toggles recording with
 * onPlayTrigger and onStopTrigger, then checks the records, list rows, buttons, memory label and
 * what gets exported or written. init and cleanup clear settings, swap the capture backend and
 * reset or disconnect the simulated bus around every test. Tests that write connect a simulated
 * device with connectDevice and inspect its slot images. Dialogs are answered by whenModal
 * callbacks that must be registered before the click that opens them.
 */
#include <QtTest>
#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QAbstractItemModel>
#include <QListView>
#include <QScreen>
#include <QSettings>

#include "../input/FakeCapture.h"
#include "ViewTestUtil.h"
#include "managers/DeviceFixture.h"
#include "support/StoredState.h"
#include "component/Icon.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/doc/DocHelper.h"
#include "helper/input/SystemHotkey.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/Record.h"
#include "view/RecordOptions.h"
#include "view/RecordView.h"
#include "view/DeviceWindow.h"
#include "view/SelectScriptDialog.h"

using namespace viewtest;

namespace {

// Glyph codes the play button shows. buttonsFollowTheState maps the button's glyph back to "play"
// or "pause", and any other glyph to "?".
constexpr int GlyphPlay = 0xF04B;
constexpr int GlyphPause = 0xF04C;

// Feeds one key event straight into the keyboard hook. up passes HookKeyReleased; otherwise the
// flag is 0, a press.
void key(int vk, bool up = false)
{
    keyboardHookProc(vk, up ? HookKeyReleased : 0);
}

// A press followed by its release, which gives two records in these tests; tap(0x41) gives the two
// rows with key usage 4.
void tap(int vk)
{
    key(vk);
    key(vk, true);
}

// Lets the recorder's 1 ms timer take what was fed.
void ticks()
{
    // Waits well past one period so the 1 ms timer gets many chances to fire.
    QTest::qWait(15);
}

int rows(const RecordView& view)
{
    // Counts the rows of the list's model, checked apart from records() so the shown list is
    // verified and not only the stored data.
    return view.list()->model()->rowCount();
}

QStringList texts(const RecordView& view)
{
    QStringList out;
    for (const auto& r : view.records())
        out << r->text();
    return out;
}

// Formats each step as code[first value]; a step with code 17 and first value 4 becomes "17[4]".
// QList::value(0) yields a default value when there are none, so such steps print "[0]".
QStringList stepCodes(const QList<Vexo::ScriptStep>& steps)
{
    QStringList out;
    for (const Vexo::ScriptStep& s : steps)
        out << QStringLiteral("%1[%2]").arg(s.code()).arg(s.values().value(0));
    return out;
}

void setOption(const QString& key, bool on)
{
    // Stores an option under recordView/, with on as 2 and off as 0, the integer values of
    // Qt::Checked and Qt::Unchecked.
    QSettings().setValue(QStringLiteral("recordView/") + key, on ? 2 : 0);
}

// Adds a full simulated device and connects it. DocHelper is initialised with the pid read from
// the connected device's meta, so connecting must come first. Returns false if connecting or
// script init fails, and callers wrap it in QVERIFY.
bool connectDevice()
{
    sim::addFullDevice();
    if (!fixture::connectFirst())
        return false;
    DocHelper::instance()->init(VexoDevice::instance()->meta().pid());
    return VexoDevice::instance()->scriptManager()->init();
}

} // namespace

class TestRecordView : public QObject
{
    Q_OBJECT

private:
    // Fake capture state for the current test. Tests read running, and set onStart to act at the
    // moment capture begins.
    std::unique_ptr<FakeCaptureState> m_fake;

private slots:
    // Runs before each test: settings are cleared so the RecordView built in the test reads
    // defaults, then the fake capture is installed and the simulated bus reset.
    void init()
    {
        QSettings().clear();
        m_fake = useFakeCapture();
        resetBus();
    }
    // Runs after each test: queued message-box answers are dropped so they cannot answer a later
    // test's box, the device is disconnected, and the capture backend is unset.
    void cleanup()
    {
        dropPendingAnswers();
        fixture::disconnect();
        setCaptureBackend(nullptr);
        QSettings().clear();
    }

    // The chooser's menu opens it; a screen shorter than the window gets a
    // window that fits.
    void openedFromTheChooserMenu()
    {
        sim::addFullDevice(); // no "no device" box at the start
        DeviceWindow chooser;
        QAction* record = nullptr;
        // Finds the record action by its translated text; if several match, the last one wins.
        for (QAction* action : chooser.findChildren<QAction*>()) {
            if (action->text() == Translator::translate(QStringLiteral("录制")))
                record = action;
        }
        QVERIFY(record);
        QSize size;
        // Catches the RecordView when it shows as a modal, keeps its size and closes it so that
        // trigger() returns.
        whenModal("RecordView", [&size](QWidget* w) {
            size = w->size();
            w->close();
        });
        record->trigger();
        const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
        // Width is fixed at 640; height is FullHeight, clipped to the primary screen's available
        // height.
        QCOMPARE(size, QSize(640, qMin(RecordView::FullHeight, screenHeight)));
    }

    // Each row chooses whether mouse buttons and movement are recorded besides keys. The input is
    // the same every time: an A tap, a move to (1, 2), a left press and release at (5, 6), and one
    // wheel notch.
    void whatIsRecorded_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<bool>("track");
        QTest::addColumn<QStringList>("recorded");
        // Key usage 4 is what tap(0x41) records, so a is that key's name.
        const QString a = Vexo::Key::keyName(4);
        const QString left = Translator::translate("左键");
        QTest::newRow("defaults: keys only") << false << false << QStringList{a, a};
        QTest::newRow("buttons") << true << false << QStringList{a, a, left + "(5, 6)", left + "(5, 6)"};
        QTest::newRow("moves") << false << true << QStringList{a, a, "Move (1, 2)"};
        QTest::newRow("both") << true << true
                              << QStringList{a, a, "Move (1, 2)", left + "(5, 6)", left + "(5, 6)"};
    }
    void whatIsRecorded()
    {
        QFETCH(bool, mouse);
        QFETCH(bool, track);
        QFETCH(QStringList, recorded);
        if (mouse)
            setOption("enabled/mouse", true);
        if (track)
            setOption("enabled/track", true);
        RecordView view;
        // The first trigger starts recording, and the fake backend's running flag shows that
        // capture began.
        view.onPlayTrigger();
        QVERIFY(m_fake->running);
        tap(0x41);
        ticks();
        mouseHookProc(MouseMessage::Move, 1, 2);
        mouseHookProc(MouseMessage::LeftDown, 5, 6);
        mouseHookProc(MouseMessage::LeftUp, 5, 6);
        // The wheel event is fed in every row but appears in no expected list, so none of these
        // options records it.
        mouseHookProc(MouseMessage::Wheel, 5, 6, -120);
        view.onPlayTrigger(); // a pause takes what is still queued
        QCOMPARE(texts(view), recorded);
        QCOMPARE(rows(view), recorded.size());
    }

    void buttonsFollowTheState()
    {
        RecordView view;
        // Builds a string such as "play stop0 options1 export0" from the glyph and three enabled
        // flags, so one compare checks all four.
        auto state = [&view] {
            return QStringLiteral("%1 stop%2 options%3 export%4")
                .arg(view.playButton()->glyph() == GlyphPause ? "pause" : view.playButton()->glyph() == GlyphPlay ? "play" : "?")
                .arg(view.stopButton()->isEnabled())
                .arg(view.optionsButton()->isEnabled())
                .arg(view.exportButton()->isEnabled());
        };
        // A fresh view has only options enabled.
        QCOMPARE(state(), QStringLiteral("play stop0 options1 export0"));
        view.onPlayTrigger();
        QCOMPARE(state(), QStringLiteral("pause stop0 options0 export0"));
        tap(0x41);
        ticks();
        view.onPlayTrigger();
        // Paused with records: stop is enabled and options come back, but export stays off until
        // stopped.
        QCOMPARE(state(), QStringLiteral("play stop1 options1 export0"));
        QVERIFY(!m_fake->running);
        view.onPlayTrigger(); // resumes the same recording
        // Resuming keeps the two records of the A tap.
        QCOMPARE(view.records().size(), std::size_t(2));
        view.onPlayTrigger();
        view.stopButton()->click();
        // After stop, export turns on and the recording is no longer open.
        QCOMPARE(state(), QStringLiteral("play stop0 options1 export1"));
        QVERIFY(!view.writeButton()->isEnabled()); // no device
        QVERIFY(!view.isOpen());

        // Starting again deletes the previous recording.
        view.onPlayTrigger();
        // The model and the memory label are reset along with the records.
        QCOMPARE(view.records().size(), std::size_t(0));
        QCOMPARE(rows(view), 0);
        QCOMPARE(view.statusLabel()->text(), QStringLiteral("Memory usage: 0"));
    }

    // Without "Impact" the figures must not fall to whatever font the matcher
    // offers (a symbol font here turned them into pictures).
    void statusFontIsReadable()
    {
        RecordView view;
        const QFontInfo shown(view.statusLabel()->font());
        // The font family is Impact when installed; otherwise it must be the application font's
        // family.
        if (QFontDatabase().hasFamily(QStringLiteral("Impact")))
            QCOMPARE(shown.family(), QStringLiteral("Impact"));
        else
            QCOMPARE(shown.family(), QFontInfo(QApplication::font()).family());
        // The point size is 14 in either case.
        QCOMPARE(view.statusLabel()->font().pointSize(), 14);
    }

    void memoryLabelWaitsForThePause()
    {
        RecordView view;
        view.onPlayTrigger();
        key(0x41);
        // QTRY waits until the timer has taken the press.
        QTRY_COMPARE(view.records().size(), std::size_t(1));
        // The record is stored, but the label still reads 0 while recording.
        QCOMPARE(view.statusLabel()->text(), QStringLiteral("Memory usage: 0"));
        key(0x41, true);
        QTRY_COMPARE(view.records().size(), std::size_t(2));
        // With two records stored, the label shows 4 while recording, not the full 8.
        QTRY_COMPARE(view.statusLabel()->text(), QStringLiteral("Memory usage: 4"));
        view.onPlayTrigger();
        view.onStopTrigger();
        // Paused and stopped, the label shows the full 8 for two 4-byte records, and total()
        // agrees.
        QCOMPARE(view.statusLabel()->text(), QStringLiteral("Memory usage: 8"));
        QCOMPARE(view.total(), 8);
    }

    void fixedPause()
    {
        // With delayImmutable on, every record carries the same delay, whatever the timing of the
        // taps.
        setOption("enabled/delayImmutable", true);
        RecordView view;
        view.onPlayTrigger();
        tap(0x41);
        tap(0x42);
        ticks();
        view.onPlayTrigger();
        view.onStopTrigger();
        for (const auto& r : view.records())
            QCOMPARE(r->delay(), qint64(35));
        // Row 3, the release of B, shows the delay as text ending in ms.
        QCOMPARE(view.list()->model()->index(3, 0).data(RecordModel::DelayTextRole).toString(), QStringLiteral("35ms"));
        // A new RecordDelay takes effect at the next recording in the same view.
        QSettings().setValue(Settings::RecordDelay, 200);
        view.onPlayTrigger();
        tap(0x41);
        ticks();
        view.onPlayTrigger();
        view.onStopTrigger();
        QCOMPARE(view.records().front()->delay(), qint64(200));
    }

    // Only an ordinary key equal to the hot key is left out: left Alt's bit
    // is 4, the usage of A.
    void hotkeyPressIsNotRecorded_data()
    {
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("recorded");
        // With the default F1 hot key, F1's tap is dropped and only A is kept: press code 17 and
        // release code 25, each with usage 4.
        QTest::newRow("F1 by default") << QString() << QList<int>{0x70, 0x41}
                                       << QStringList{"17[4]", "25[4]"};
        // With A as the hot key, A's tap is dropped. Left Alt is kept as a modifier (codes 16 and
        // 24) even though its bit, 4, equals A's usage. F1 is now an ordinary key.
        QTest::newRow("A, with left Alt") << "A" << QList<int>{0x41, 0xA4, 0x70}
                                          << QStringList{"16[4]", "24[4]", "17[58]", "25[58]"};
    }
    void hotkeyPressIsNotRecorded()
    {
        QFETCH(QString, shortcut);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, recorded);
        if (!shortcut.isEmpty())
            QSettings().setValue(Settings::RecordShortcutPlay, shortcut);
        RecordView view;
        // With no setting, the hot key is F1.
        QCOMPARE(view.hotkey()->shortcut(), QKeySequence(shortcut.isEmpty() ? QStringLiteral("F1") : shortcut));
        view.onPlayTrigger();
        for (int vk : keys)
            tap(vk);
        ticks();
        view.onPlayTrigger();
        view.onStopTrigger();
        QStringList codes;
        for (const auto& r : view.records())
            codes << QStringLiteral("%1[%2]").arg(r->toSteps().first().code()).arg(r->code());
        QCOMPARE(codes, recorded);
    }

    void hotkeyTogglesAndWaitsForDialogs()
    {
        RecordView view;
        // Each activated signal toggles: the first starts, the second pauses and leaves the
        // recording open.
        emit view.hotkey()->activated();
        QVERIFY(view.isRunning());
        emit view.hotkey()->activated();
        QVERIFY(!view.isRunning());
        QVERIFY(view.isOpen());

        // While the options are open the hot key does nothing.
        bool stillPaused = false;
        // Runs while the modal options dialog is up. A hot key emitted inside it must leave the
        // view paused.
        whenModal("RecordOptions", [&view, &stillPaused](QWidget* w) {
            emit view.hotkey()->activated();
            stillPaused = !view.isRunning();
            static_cast<QDialog*>(w)->reject();
        });
        view.optionsButton()->click();
        QVERIFY(stillPaused);
    }

    void escapeAsksOnlyWhileOpen()
    {
        RecordView view;
        view.show();
        view.onPlayTrigger();
        QString asked;
        // The box text is kept in asked and the box is answered with false, so the view must stay
        // open.
        answerBox(&asked, false);
        QTest::keyClick(&view, Qt::Key_Escape);
        QCOMPARE(asked, Translator::translate(QStringLiteral("正在录制，确实要退出？")));
        QVERIFY(view.isVisible());
        // Enter is no default button here.
        QTest::keyClick(&view, Qt::Key_Return);
        QVERIFY(view.isVisible());
        view.onPlayTrigger();
        view.onStopTrigger();
        asked.clear();
        // Once stopped, Escape closes the view without asking.
        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(!view.isVisible());
        QVERIFY(asked.isEmpty());
    }

    // Qt reports the click on its release, so the whole click at the pause
    // button may have been captured by the time the button acts; a click
    // elsewhere is the user's and stays.
    void ownPauseClickIsNotRecorded_data()
    {
        // Tokens are move, down or up at the play button's centre. A +N suffix shifts the event N
        // pixels right; @far puts it at (3, 3), away from the button.
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("actions");
        // Actions 0 and 128 are the A press and release, and 1 is the first move. Everything from
        // the press on the button onward is dropped.
        const QStringList keyAndMove{"0", "128", "1"};
        QTest::newRow("press, its release not yet in") << QStringList{"move", "down", "move+1"} << keyAndMove;
        QTest::newRow("press and release") << QStringList{"move", "down", "up"} << keyAndMove;
        QTest::newRow("press, moves, release") << QStringList{"move", "down", "move+1", "move+2", "up+2"} << keyAndMove;
        QTest::newRow("a click elsewhere") << QStringList{"down@far", "up@far"} << QStringList{"0", "128", "0", "128"};
        // Pressed on the button but released far away: both button records are kept.
        QTest::newRow("released elsewhere: not a click of the button")
            << QStringList{"down", "up@far"} << QStringList{"0", "128", "0", "128"};
    }
    void ownPauseClickIsNotRecorded()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, actions);
        setOption("enabled/mouse", true);
        setOption("enabled/track", true);
        RecordView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.onPlayTrigger();
        tap(0x41);
        ticks();
        // The button's logical global centre is scaled by the device pixel ratio before it is
        // passed to the hook.
        const qreal ratio = view.playButton()->devicePixelRatioF();
        const QPoint on = view.playButton()->mapToGlobal(view.playButton()->rect().center()) * ratio;
        for (const QString& token : input) {
            const QStringList parts = token.split(QLatin1Char('+'));
            QPoint at = on + QPoint(parts.value(1).toInt(), 0);
            QString what = parts.first();
            if (what.endsWith(QLatin1String("@far"))) {
                what.chop(4);
                at = QPoint(3, 3);
            }
            const MouseMessage message = what == "move" ? MouseMessage::Move
                                         : what == "down" ? MouseMessage::LeftDown
                                                          : MouseMessage::LeftUp;
            mouseHookProc(message, at.x(), at.y());
        }
        // Clicking the button pauses the recording; the click events fed above must be sorted out
        // by then.
        view.playButton()->click();
        QVERIFY(!view.isRunning());
        view.onStopTrigger();
        QStringList recorded;
        for (const auto& r : view.records())
            recorded << QString::number(r->action());
        QCOMPARE(recorded, actions);
        QCOMPARE(rows(view), actions.size());
        int sizes = 0;
        for (const auto& r : view.records())
            sizes += r->size();
        // total() must equal the sum of the kept records' sizes, so dropped records are not
        // counted.
        QCOMPARE(view.total(), sizes);
    }

    // Keys and pointer that came in between two polls keep the order the
    // user made them in: a right click after Ctrl went up is no
    // Ctrl+right-click.
    void keysAndPointerKeepTheirOrder_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::newRow("within one poll")
            << QStringList{"ctrl+", "move", "left+", "left-", "ctrl-", "a+", "move", "a-", "right+", "right-"};
        QStringList taps;
        // 1500 moves with an A tap after every 500th, so key taps land between long runs of moves.
        for (int i = 1; i <= 1500; ++i) {
            taps << "move";
            if (i % 500 == 0)
                taps << "a+" << "a-";
        }
        QTest::newRow("a tap every 500 moves") << taps;
    }
    void keysAndPointerKeepTheirOrder()
    {
        QFETCH(QStringList, input);
        setOption("enabled/mouse", true);
        setOption("enabled/track", true);
        RecordView view;
        view.onPlayTrigger();
        QStringList expected;
        // x rises with each move, so every Move record is distinct and their order can be checked.
        int x = 0;
        for (const QString& token : input) {
            const bool up = token.endsWith(QLatin1Char('-'));
            if (token == "move") {
                mouseHookProc(MouseMessage::Move, ++x, 7);
                expected << QStringLiteral("Move (%1, 7)").arg(x);
            } else if (token.startsWith("ctrl")) {
                key(0xA2, up);
                // Left Ctrl is expected as modifier code 1, with action 0 for press and 128 for
                // release.
                expected << QStringLiteral("mod1 %1").arg(up ? 128 : 0);
            } else if (token.startsWith("a")) {
                key(0x41, up);
                expected << QStringLiteral("key4 %1").arg(up ? 128 : 0);
            } else {
                const bool left = token.startsWith("left");
                mouseHookProc(left ? (up ? MouseMessage::LeftUp : MouseMessage::LeftDown)
                                   : (up ? MouseMessage::RightUp : MouseMessage::RightDown),
                              x, 7);
                expected << QStringLiteral("button%1 %2").arg(left ? 1 : 2).arg(up ? 128 : 0);
            }
        }
        view.onPlayTrigger(); // the pause takes everything queued
        QStringList recorded;
        // Moves print their own text, keys print mod or key with their code, and buttons print
        // code 1 for left and 2 for right.
        for (const auto& r : view.records()) {
            if (r->action() == Record::Move)
                recorded << r->text();
            else if (r->device() == Record::Keyboard)
                recorded << QStringLiteral("%1%2 %3").arg(r->isModifier() ? "mod" : "key").arg(r->code()).arg(r->action());
            else
                recorded << QStringLiteral("button%1 %2").arg(r->code()).arg(r->action());
        }
        QCOMPARE(recorded, expected);
    }

    // A burst far larger than one tick can take: all of it is recorded, in
    // order, and the event loop runs between the slices it is taken in
    // (the window repaints, the hot key can act).
    void longBurstIsTakenWholeInSlices()
    {
        setOption("enabled/track", true);
        RecordView view;
        view.onPlayTrigger();
        // All 30000 moves are fed before the event loop runs.
        const int burst = 30000;
        for (int i = 0; i < burst; ++i)
            mouseHookProc(MouseMessage::Move, i, 0);
        std::size_t seenBetween = 0;
        QTimer probe;
        probe.setInterval(0);
        // A zero-interval timer runs whenever the event loop gets a turn. It keeps the first
        // nonzero record count it sees.
        connect(&probe, &QTimer::timeout, &view, [&] {
            if (seenBetween == 0)
                seenBetween = view.records().size();
        });
        probe.start();
        // A long timeout for taking the whole burst.
        QTRY_COMPARE_WITH_TIMEOUT(view.records().size(), std::size_t(burst), 60000);
        // A count strictly between 0 and the burst shows that the event loop ran between slices.
        QVERIFY2(seenBetween > 0 && seenBetween < std::size_t(burst), qPrintable(QString::number(seenBetween)));
        int expectedX = 0;
        for (const auto& r : view.records())
            QCOMPARE(static_cast<const MouseRecord&>(*r).x(), expectedX++);
        view.onPlayTrigger();
        QCOMPARE(rows(view), burst);
    }

    // Input made as a new recording starts over a long one is kept: capture
    // begins before the old recording is let go.
    void newRecordingKeepsInputFromItsStart()
    {
        RecordView view;
        view.onPlayTrigger();
        // 2000 taps cycling from A through Z give 4000 records, a long recording to let go.
        for (int i = 0; i < 2000; ++i)
            tap(0x41 + i % 26);
        view.onPlayTrigger();
        view.onStopTrigger();
        QCOMPARE(rows(view), 4000);

        int oldRows = -1;
        // Runs as capture starts: the old 4000 rows must still be present, and the B tap fed here
        // must land in the new recording.
        m_fake->onStart = [&] {
            oldRows = rows(view);
            tap(0x42);
        };
        // Starts, then pauses at once.
        view.onPlayTrigger();
        view.onPlayTrigger();
        QCOMPARE(oldRows, 4000);
        // Usage 5 is B.
        const QString b = Vexo::Key::keyName(5);
        QCOMPARE(texts(view), (QStringList{b, b}));
        QCOMPARE(rows(view), 2);
    }

    // Export converts, then the write converts again: the same steps.
    void exportThenWriteGiveTheSameSteps()
    {
        setOption("enabled/mouse", true);
        QVERIFY(connectDevice());
        RecordView view;
        view.onPlayTrigger();
        mouseHookProc(MouseMessage::LeftDown, 40, 50);
        mouseHookProc(MouseMessage::LeftUp, 40, 50);
        ticks();
        view.onPlayTrigger();
        view.onStopTrigger();

        QTemporaryDir dir;
        const QString path = dir.filePath("steps.json");
        // The save dialog returns path; the default dialogs are restored right after the click so
        // later steps are not affected.
        Utils::setFileDialogs({}, [path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        view.exportButton()->click();
        Utils::setFileDialogs({}, {});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<Vexo::ScriptStep> exported = Vexo::ScriptStep::listFromJson(file.readAll().toStdString());
        // Only the start is pinned: the codes and first values of the first three steps.
        QCOMPARE(stepCodes(exported).mid(0, 3), (QStringList{"37[40]", "6[1]", "18[1]"}));

        // Cancelling the slot dialog still leaves view.steps() filled by the write's conversion,
        // which must match the export.
        whenModal("SelectScriptDialog", [](QWidget* w) { clickCancel(w); });
        view.writeButton()->click();
        QCOMPARE(stepCodes(view.steps()), stepCodes(exported));
    }

    void twoPagesNeedTwoSlots()
    {
        QVERIFY(connectDevice());
        sim::Device& dev = *sim::devices().front();
        // Only the recording's own steps in the slots it is written to.
        RecordView view;
        // Counts valueChange, emitted once for the write.
        QSignalSpy written(&view, &RecordView::valueChange);
        view.onPlayTrigger();
        for (int i = 0; i < 150; ++i)
            tap(0x41 + i % 26); // 4 bytes a record: 1200 bytes, two slots of 1024
        ticks();
        view.onPlayTrigger();
        view.onStopTrigger();
        QVERIFY(view.writeButton()->isEnabled());

        // Records whether OK is enabled with only one of the two needed slots chosen; it must not
        // be.
        bool okWithOne = true;
        whenModal("SelectScriptDialog", [&okWithOne](QWidget* w) {
            auto* d = static_cast<SelectScriptDialog*>(w);
            QCOMPARE(d->requiredCount(), 2);
            d->toggle(2);
            okWithOne = d->okButton()->isEnabled();
            d->toggle(5);
            d->toggle(6); // more than needed: left alone
            confirmIfEnabled(d);
        });
        // Slot 6's image is kept before the write, to show the surplus slot is not written.
        const sim::Bytes untouched = dev.working().scriptSlots[6].image;
        view.writeButton()->click();
        QVERIFY(!okWithOne);
        QCOMPARE(written.count(), 1);

        const QList<Vexo::ScriptStep>& steps = view.steps();
        // pageBreaks gives the index where each page starts; the second entry is where page two
        // begins.
        const QList<int> breaks = VexoDevice::instance()->scriptManager()->pageBreaks(steps);
        QCOMPARE(breaks.size(), 2);
        const sim::Bytes& one = dev.working().scriptSlots[2].image;
        const sim::Bytes& two = dev.working().scriptSlots[5].image;
        // First key of each page, as step bytes: 0x11 usage.
        QCOMPARE(int(one[0]), 0x11);
        QCOMPARE(int(one[1]), 4);
        QCOMPARE(int(two[0]), steps.at(breaks.at(1)).code());
        QCOMPARE(int(two[1]), steps.at(breaks.at(1)).values().at(0));
        QVERIFY(dev.working().scriptSlots[6].image == untouched);

        // Read back whole: each page, the jump on the first, the end mark,
        // then nothing but empty steps.
        ScriptManager* scripts = VexoDevice::instance()->scriptManager();
        // Expected steps of each page: page one ends with the jump step shown as 2[20]; page two
        // has no jump.
        const QList<QStringList> pages{stepCodes(steps.mid(0, breaks.at(1))) << "2[20]", stepCodes(steps.mid(breaks.at(1)))};
        const QList<int> targets{2, 5};
        for (int page = 0; page < 2; ++page) {
            // toggle switches the manager to the slot, whose steps are then read back.
            QVERIFY(scripts->toggle(targets.at(page)));
            const QStringList read = stepCodes(scripts->steps());
            // Two 255[0] steps form the end mark; everything after them must be 0[0].
            const QStringList expected = pages.at(page) + QStringList{"255[0]", "255[0]"};
            QCOMPARE(read.mid(0, expected.size()), expected);
            QCOMPARE(read.mid(expected.size()).count("0[0]"), read.size() - expected.size());
        }
    }

    // The device is unplugged after two of the five chunks of the recording:
    // the user is told the slot holds part of it, and it holds those chunks.
    void writeCutByAnUnplug()
    {
        setOption("enabled/delayImmutable", true);
        // Records a word of 30 Z taps (242 bytes) and writes it into slot 0;
        // unplug < 0 finds the report that carries its first chunk.
        auto recordAndWrite = [](int unplug, int* firstChunk, QString* said, sim::State* before) {
            fixture::disconnect();
            resetBus();
            QVERIFY(connectDevice());
            sim::Device& dev = *sim::devices().front();
            RecordView view;
            view.onPlayTrigger();
            for (int i = 0; i < 30; ++i)
                tap(0x5A);
            ticks();
            view.onPlayTrigger();
            view.onStopTrigger();
            // 30 taps give 60 records.
            QCOMPARE(int(view.records().size()), 60);
            *before = dev.working();
            // Logged writes are cleared so that only this write's reports are searched.
            dev.clearRecords();
            if (unplug >= 0)
                dev.unplugAfter(unplug);
            whenModal("SelectScriptDialog", [](QWidget* w) {
                auto* d = static_cast<SelectScriptDialog*>(w);
                d->toggle(0);
                confirmIfEnabled(d);
            });
            answerBox(said);
            view.writeButton()->click();
            const std::vector<sim::Bytes> writes = dev.writes();
            // Finds the first report that passes the check on bytes 1, 2, 5 and 6; bytes 5 and 6
            // equal the first two bytes of the recorded word.
            for (std::size_t i = 0; unplug < 0 && i < writes.size(); ++i) {
                const sim::Bytes& w = writes[i];
                if (w[1] == 0xF0 && w[2] > 2 && w[5] == 0x11 && w[6] == 0x1D) {
                    *firstChunk = int(i);
                    break;
                }
            }
        };
        int first = -1;
        QString said;
        sim::State before;
        // The first run unplugs nothing. It finds the first chunk's report index, and no error box
        // is shown.
        recordAndWrite(-1, &first, &said, &before);
        QVERIFY(first > 0);
        QVERIFY(said.isEmpty());
        dropPendingAnswers();

        // The second run unplugs two reports after the first chunk's.
        recordAndWrite(first + 2, &first, &said, &before);
        QCOMPARE(said, Translator::translate("脚本 %1 写入中断：设备上的该脚本可能只存有部分步骤，且无法读回").arg("No.1"));
        QByteArray word;
        for (int i = 0; i < 30; ++i)
            word += QByteArray::fromHex("111d0623191d0623");
        word += QByteArray::fromHex("ffff");
        sim::Device& dev = *sim::devices().front();
        for (const sim::ScriptSlot& slot : before.scriptSlots) {
            // Slot 0 must hold the first 108 bytes of the word; every other slot must be unchanged
            // from before.
            const QByteArray expected = slot.number == 0 ? fixture::slotImage(word.left(108)) : fixture::bytes(slot.image);
            QCOMPARE(fixture::bytes(dev.working().scriptSlots.at(slot.number).image), expected);
        }
    }

    // The device refuses to switch slots: nothing reaches the chosen slot,
    // nothing is cut, and the user is still told the write failed.
    void writeRefusedIsTold()
    {
        QVERIFY(connectDevice());
        sim::Device& dev = *sim::devices().front();
        RecordView view;
        QSignalSpy written(&view, &RecordView::valueChange);
        view.onPlayTrigger();
        tap(0x41);
        ticks();
        view.onPlayTrigger();
        view.onStopTrigger();
        const sim::State before = dev.working();
        // The device refuses the F1 command, the slot switch.
        dev.addFault({0xF1, sim::Fault::Refuse});
        whenModal("SelectScriptDialog", [](QWidget* w) {
            auto* d = static_cast<SelectScriptDialog*>(w);
            d->toggle(3);
            confirmIfEnabled(d);
        });
        QString said;
        answerBox(&said);
        view.writeButton()->click();
        QCOMPARE(said, Translator::translate(QStringLiteral("写入脚本失败")));
        // cutSlot stays -1, so no slot is marked as cut.
        QCOMPARE(VexoDevice::instance()->scriptManager()->cutSlot(), -1);
        QCOMPARE(written.count(), 1);
        // Leaving the current slot writes its steps back, with their end mark.
        sim::State expected = before;
        // Slot 0, the current one, holds its steps followed by ffff; everything else must match
        // the state before the write.
        const QByteArray current = fixture::slotImage(QByteArray::fromHex("110406141904ffff"));
        expected.scriptSlots[0].image.assign(current.begin(), current.end());
        QCOMPARE(storedstate::differences(expected, dev.working()), QStringList());
    }

    void writeIntoALocalScript()
    {
        QVERIFY(connectDevice());
        LocalScriptManager* local = LocalScriptManager::instance();
        // A new file with two scripts, marked saved so the write has to clear that flag.
        local->newFile();
        local->create();
        local->create();
        local->setSaved(true);
        RecordView view;
        view.setTarget(RecordView::LocalScripts);
        view.onPlayTrigger();
        tap(0x41);
        ticks();
        view.onPlayTrigger();
        view.onStopTrigger();
        whenModal("SelectScriptDialog", [](QWidget* w) {
            auto* d = static_cast<SelectScriptDialog*>(w);
            // Local scripts need no minimum number of slots.
            QCOMPARE(d->requiredCount(), 0);
            d->toggle(1);
            confirmIfEnabled(d);
        });
        view.writeButton()->click();
        const QStringList codes = stepCodes(local->scripts().at(1).steps());
        // One tap gives four steps; only the press at index 0 and the release at index 2 are
        // pinned.
        QCOMPARE(codes.size(), 4);
        QCOMPARE(codes.at(0), QStringLiteral("17[4]"));
        QCOMPARE(codes.at(2), QStringLiteral("25[4]"));
        // The unchosen script 0 stays empty.
        QVERIFY(local->scripts().at(0).steps().isEmpty());
        QVERIFY(!local->isSaved());
    }
};

// QTEST_MAIN creates the application the widgets need and runs every private slot as a test, with
// init and cleanup around each one.
QTEST_MAIN(TestRecordView)
#include "tst_record_view.moc"
