#include <QtTest>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "component/ToolTip.h"
#include "helper/Theme.h"
#include <QLabel>

class TestToolTip : public QObject
{
    Q_OBJECT

    static void enter(QWidget* w)
    {
        QEnterEvent ev(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &ev);
    }
    static void leave(QWidget* w)
    {
        QEvent ev(QEvent::Leave);
        QApplication::sendEvent(w, &ev);
    }

    // The platform itself sends Enter and Leave to whatever window lies
    // under the pointer when a tip shows or hides, so keep the targets away
    // from it; only the events a test sends should count.
    static void showAwayFromPointer(QWidget& target)
    {
        target.setGeometry(300, 400, 120, 40);
        target.show();
    }

private slots:
    void initTestCase() { QCursor::setPos(5, 5); }
    void init() { ToolTip::setGlobalEnabled(true); }

    void showsAfterEnterAndHidesAfterLeave()
    {
        QWidget target;
        showAwayFromPointer(target);
        QVERIFY(QTest::qWaitForWindowExposed(&target));

        ToolTip tip("hello");
        tip.setTarget(&target);
        QSignalSpy leaved(&tip, &ToolTip::leaved);
        QVERIFY(!tip.isVisible());

        enter(&target);
        QVERIFY(!tip.isVisible()); // only after the show delay
        QTRY_VERIFY(tip.isVisible());

        // Centred above the target, 16 px clear of it.
        const QPoint g = target.mapToGlobal(QPoint(0, 0));
        QCOMPARE(tip.x(), g.x() + target.width() / 2 - tip.width() / 2);
        QCOMPARE(tip.y(), g.y() - tip.height() - 16);

        leave(&target);
        QCOMPARE(leaved.count(), 1);
        QTRY_VERIFY(!tip.isVisible());
    }

    void staysOnTheScreen_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("side");

        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size(40, 20);
        const int midX = room.center().x() - size.width() / 2;
        const int midY = room.center().y() - size.height() / 2;
        const QString text("a tip wider than its icon");
        // Texts that make the tip higher than half the screen, or than all of it.
        const auto higherThan = [](int height) {
            QString text("a long tip");
            while (ToolTip(text).height() <= height)
                text += QString(" a long tip").repeated(20);
            return text;
        };
        const QString half = higherThan(room.height() / 2);
        const QString tall = higherThan(room.height());

        QTest::newRow("middle") << QRect(QPoint(midX, midY), size) << text << "above";
        QTest::newRow("top edge") << QRect(QPoint(midX, room.top()), size) << text << "below";
        QTest::newRow("close under the top") << QRect(QPoint(midX, room.top() + 30), size) << text << "below";
        QTest::newRow("top left corner") << QRect(room.topLeft(), size) << text << "below";
        QTest::newRow("left edge") << QRect(QPoint(room.left(), midY), size) << text << "above";
        QTest::newRow("right edge") << QRect(QPoint(room.right() + 1 - size.width(), midY), size) << text << "above";
        QTest::newRow("bottom edge") << QRect(QPoint(midX, room.bottom() + 1 - size.height()), size) << text
                                     << "above";
        QTest::newRow("more than half the screen high") << QRect(QPoint(midX, midY), size) << half << "inside";
        QTest::newRow("higher than the screen") << QRect(QPoint(midX, midY), size) << tall << "top";
    }

    // Centred above its target, 16 px clear, as long as the screen has room;
    // otherwise below it, and never beyond the screen's edges.
    void staysOnTheScreen()
    {
        QFETCH(QRect, target);
        QFETCH(QString, text);
        QFETCH(QString, side);

        // Keep the pointer off every window: only the test's own events count.
        QCursor::setPos(-1000, -1000);
        QWidget widget;
        widget.setGeometry(target);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        ToolTip tip(text);
        tip.setTarget(&widget);
        enter(&widget);
        QTRY_VERIFY(tip.isVisible());

        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint g = widget.mapToGlobal(QPoint(0, 0));
        const QRect shown = tip.geometry();
        const int centred = g.x() + widget.width() / 2 - tip.width() / 2;
        const int above = g.y() - tip.height() - 16;
        const int below = g.y() + widget.height() + 16;
        if (side == "above")
            QCOMPARE(shown.y(), above);
        else if (side == "below")
            QCOMPARE(shown.y(), below);
        else if (side == "top")
            QCOMPARE(shown.y(), room.top());
        if (side == "inside") {
            QVERIFY(tip.height() > above - room.top());
            QVERIFY(tip.height() > room.bottom() + 1 - below);
        }
        if (side != "top")
            QVERIFY(room.contains(shown));
        // As close to centred as the screen lets it be.
        QCOMPARE(shown.x(), qBound(room.left(), centred, room.right() + 1 - tip.width()));
        QVERIFY(shown.left() >= room.left() && shown.right() <= room.right());
        if (QTest::currentDataTag() == QByteArray("middle"))
            QCOMPARE(shown.topLeft(), QPoint(centred, above));
        QCursor::setPos(5, 5);
    }

    void textWrapsOnlyWhenTooWide_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short note") << QString::fromUtf8("这是一个脚本备注") << false;
        QTest::newRow("English tip") << QString("Switch to restore mode") << false;
        QTest::newRow("beyond 500 px") << QString("a long tip ").repeated(20) << true;
    }

    // One line as long as it fits in 500 px, in the program's own style.
    void textWrapsOnlyWhenTooWide()
    {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        qApp->setStyleSheet(Theme::instance()->style());
        ToolTip one("x");
        ToolTip tip("");
        tip.setText(text);
        auto* label = tip.findChild<QLabel*>();
        auto* oneLabel = one.findChild<QLabel*>();
        if (wraps) {
            QCOMPARE(label->width(), 500);
            QVERIFY(label->height() > oneLabel->height());
        } else {
            QVERIFY(label->width() < 500);
            QCOMPARE(label->height(), oneLabel->height());
        }
        qApp->setStyleSheet(QString());
    }

    void switchOffShowsNothingButStillReportsLeaving()
    {
        QWidget target;
        showAwayFromPointer(target);
        ToolTip tip("off");
        tip.setTarget(&target);
        QSignalSpy leaved(&tip, &ToolTip::leaved);

        ToolTip::setGlobalEnabled(false);
        enter(&target);
        QTest::qWait(60);
        QVERIFY(!tip.isVisible());
        leave(&target);
        QCOMPARE(leaved.count(), 1);
    }

    // Leaving and entering again before the delays run out keeps both
    // timers running; the one started last decides. The test waits for the
    // tip's own show and hide, not for a fixed time: a loaded machine may
    // run the timers late.
    void quickLeaveAndReenter()
    {
        QWidget target;
        showAwayFromPointer(target);
        ToolTip tip("quick");
        tip.setTarget(&target);
        struct Recorder : QObject {
            QStringList seen;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
                    seen << (e->type() == QEvent::Show ? "show" : "hide");
                return false;
            }
        } recorder;
        tip.installEventFilter(&recorder);

        enter(&target);
        leave(&target);
        QTRY_COMPARE(recorder.seen, (QStringList{"show", "hide"}));
        QVERIFY(!tip.isVisible());

        enter(&target);
        QTRY_VERIFY(tip.isVisible());
        leave(&target);
        enter(&target);
        QTRY_COMPARE(recorder.seen, (QStringList{"show", "hide", "show", "hide", "show"}));
        QVERIFY(tip.isVisible());
    }

    void eventsAreNotConsumed()
    {
        struct Counter : QWidget {
            int enters = 0;
            void enterEvent(QEvent*) override { ++enters; }
        } target;
        ToolTip tip("x");
        tip.setTarget(&target);
        enter(&target);
        QCOMPARE(target.enters, 1);
    }

    void surviveTargetGoingFirst()
    {
        auto* target = new QWidget;
        showAwayFromPointer(*target);
        ToolTip tip("x");
        tip.setTarget(target);
        enter(target);
        delete target;
        QTest::qWait(40);
        QCOMPARE(tip.target(), nullptr);
        tip.setText("a longer text that resizes the tip and places it again");
    }
};

QTEST_MAIN(TestToolTip)
#include "tst_tooltip.moc"
