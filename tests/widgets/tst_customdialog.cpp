/*
 * Qt Test cases for CustomDialog, its title bar and CustomShadowEffect. The dialog is dragged by a
 * band at its top: a left press anywhere sets dragging, but moves follow only inside the band. The
 * band is recalculated by updateDragArea or after a press and release, not on resize. Closing
 * through close(), Escape or the close icon emits beforeClosed then afterClosed, while accept and
 * reject emit neither. Full screen drops the outer margin, shadow and corner radius, and toggling
 * back restores them.
 */
#include <QtTest>
#include <QButtonGroup>
#include <QGraphicsEffect>
#include <QLayout>
#include <QVBoxLayout>

#include "component/CustomDialog.h"
#include "component/WindowSystem.h"
#include "component/CustomShadowEffect.h"
#include "component/DialogTitlebar.h"
#include "component/Icon.h"

class TestCustomDialog : public QObject
{
    Q_OBJECT

    static void press(QWidget* w, QPoint pos)
    {
        // Events are sent straight to the widget with matching global positions, so drags run
        // without a real pointer.
        QMouseEvent ev(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
    static void moveTo(QWidget* w, QPoint pos)
    {
        QMouseEvent ev(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
    static void release(QWidget* w, QPoint pos)
    {
        QMouseEvent ev(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }

    static int outerMargin(CustomDialog& d)
    {
        // Left margin of the layout around the container, which leaves room for the shadow.
        return d.container()->parentWidget()->layout()->contentsMargins().left();
    }

private slots:
    void dragBand_data()
    {
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<QPoint>("moveBy");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("moves");

        QTest::newRow("inside the band") << QPoint(60, 30) << QPoint(25, 10) << false << true;
        // The press sets dragging anywhere; the window follows only while
        // the pointer stays in the band.
        QTest::newRow("pointer below the band") << QPoint(60, 30) << QPoint(0, 400) << false << false;
        QTest::newRow("pointer right of the band") << QPoint(60, 30) << QPoint(1000, 0) << false << false;
        QTest::newRow("full screen") << QPoint(60, 30) << QPoint(25, 10) << true << false;
    }

    void dragBand()
    {
        QFETCH(QPoint, pressAt);
        QFETCH(QPoint, moveBy);
        QFETCH(bool, fullScreen);
        QFETCH(bool, moves);

        CustomDialog d;
        d.resize(500, 400);
        // The band is computed from the 500 × 400 size here.
        d.updateDragArea();
        d.move(100, 100);
        if (fullScreen)
            d.toggleFullScreen();
        else
            d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QPoint start = d.pos();

        press(&d, pressAt);
        QVERIFY(d.isDragging());
        moveTo(&d, pressAt + moveBy);
        if (moves)
            QCOMPARE(d.pos(), start + moveBy);
        else
            QCOMPARE(d.pos(), start);
        release(&d, pressAt + moveBy);
        QVERIFY(!d.isDragging());
    }

    void hoverCursor_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<int>("shape");
        QTest::newRow("band") << QPoint(50, 20) << false << int(Qt::OpenHandCursor);
        QTest::newRow("band while dragging") << QPoint(50, 20) << true << int(Qt::ClosedHandCursor);
        QTest::newRow("below the band") << QPoint(50, 390) << false << int(Qt::ArrowCursor);
        QTest::newRow("below, dragging") << QPoint(50, 390) << true << int(Qt::ArrowCursor);
    }

    void hoverCursor()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, dragging);
        QFETCH(int, shape);
        CustomDialog d;
        d.resize(500, 400);
        d.updateDragArea();
        // A left press at (10, 10), inside the band, puts the dialog into dragging before the
        // hover.
        if (dragging)
            press(&d, QPoint(10, 10));
        QHoverEvent ev(QEvent::HoverMove, at, QPoint(0, 0));
        QVERIFY(QApplication::sendEvent(&d, &ev));
        QCOMPARE(int(d.cursor().shape()), shape);
    }

    void otherButtonsDoNotDrag()
    {
        CustomDialog d;
        QMouseEvent ev(QEvent::MouseButtonPress, QPoint(10, 10), QPoint(10, 10), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &ev);
        QVERIFY(!d.isDragging());
    }

    void bandFollowsSizeOnlyAfterRelease()
    {
        CustomDialog d;
        d.resize(300, 300);
        d.updateDragArea();
        // At 300 wide the band spans x 0 to 251, and runs from the top to the title bar height
        // plus 48; x 252 and y titleBand fall outside.
        const int titleBand = d.titleBar()->height() + 48;
        QVERIFY(d.inDragArea(QPoint(251, titleBand - 1)));
        QVERIFY(!d.inDragArea(QPoint(252, 0)));
        QVERIFY(!d.inDragArea(QPoint(0, titleBand)));

        d.resize(600, 300);
        // Resizing alone keeps the old 252-wide band, so x 400 stays outside until a press and
        // release recompute it.
        QVERIFY(!d.inDragArea(QPoint(400, 10)));
        press(&d, QPoint(10, 10));
        release(&d, QPoint(10, 10));
        QVERIFY(d.inDragArea(QPoint(400, 10)));
    }

    void closeSignalsInOrder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close()") << "close";
        QTest::newRow("escape") << "escape";
        QTest::newRow("close icon") << "icon";
    }

    void closeSignalsInOrder()
    {
        QFETCH(QString, how);
        CustomDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QStringList order;
        connect(&d, &CustomDialog::beforeClosed, [&] { order << "before"; });
        connect(&d, &CustomDialog::afterClosed, [&] { order << "after"; });
        connect(&d, &QDialog::rejected, [&] { order << "rejected"; });

        if (how == "close") {
            d.close();
        } else if (how == "escape") {
            QTest::keyClick(&d, Qt::Key_Escape);
        } else {
            auto* icon = d.titleBar()->findChild<CloseIcon*>();
            QVERIFY(icon);
            connect(icon, &CloseIcon::beforeClose, [&] { order << "icon"; });
            icon->click();
        }
        // The icon's beforeClose comes first, then the dialog's own pair; rejected is connected
        // too but must not appear.
        const QStringList expected = how == "icon" ? QStringList{"icon", "before", "after"}
                                                   : QStringList{"before", "after"};
        QCOMPARE(order, expected);
        QVERIFY(!d.isVisible());
    }

    void escapeEndsModalRunThroughClose()
    {
        CustomDialog d;
        QSignalSpy before(&d, &CustomDialog::beforeClosed);
        // Escape is sent once exec has started its event loop; exec must return Rejected with one
        // beforeClosed, so Escape goes through the close path.
        QTimer::singleShot(0, &d, [&] { QTest::keyClick(&d, Qt::Key_Escape); });
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        QCOMPARE(before.count(), 1);
    }

    void acceptAndRejectSkipCloseSignals()
    {
        CustomDialog d;
        QSignalSpy before(&d, &CustomDialog::beforeClosed);
        d.show();
        // accept and reject hide the dialog without emitting beforeClosed.
        d.accept();
        d.show();
        d.reject();
        QCOMPARE(before.count(), 0);
    }

    void fullScreenTwiceRestoresFrame()
    {
        CustomDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Windowed: 24-pixel margin, shadow enabled, radius 4. Full screen sets 0, disabled and 0,
        // and the second toggle must restore all three.
        QCOMPARE(outerMargin(d), 24);
        QVERIFY(d.container()->graphicsEffect()->isEnabled());
        QVERIFY(d.container()->styleSheet().contains("border-radius: 4;"));

        d.toggleFullScreen();
        QVERIFY(d.isFullScreen());
        QCOMPARE(outerMargin(d), 0);
        QVERIFY(!d.container()->graphicsEffect()->isEnabled());
        QVERIFY(d.container()->styleSheet().contains("border-radius: 0;"));

        d.toggleFullScreen();
        QVERIFY(!d.isFullScreen());
        QCOMPARE(outerMargin(d), 24);
        QVERIFY(d.container()->graphicsEffect()->isEnabled());
        QVERIFY(d.container()->styleSheet().contains("border-radius: 4;"));
    }

    void windowIconTogglesGlyph()
    {
        CustomDialog d;
        auto* icon = new WindowIcon(&d, d.titleBar());
        d.titleBar()->addButton(icon);
        d.show();
        // The glyph changes on each toggle and returns to its first value.
        QCOMPARE(icon->glyph(), 0xF2D0);
        icon->click();
        QVERIFY(d.isFullScreen());
        QCOMPARE(icon->glyph(), 0xF2D2);
        icon->click();
        QVERIFY(!d.isFullScreen());
        QCOMPARE(icon->glyph(), 0xF2D0);
    }

    void containerStyleText()
    {
        CustomDialog d;
        // The colour is written as #AARRGGBB: alpha 4, red 1, green 2 and blue 3 give #04010203;
        // the radius is written as given.
        d.setContainerStyle(QColor(1, 2, 3, 4), 7);
        // Where nothing composites the shadow, a line edges the dialog.
        const QString edge = WindowSystem::hasCompositingManager() ? QString() : QString(" border: 1px solid #04020406;");
        QCOMPARE(d.container()->styleSheet(), QString("#DialogContainer {background: #04010203; border-radius: 7;%1}").arg(edge));
    }

    void titleBarButtons()
    {
        CustomDialog d;
        DialogTitlebar* bar = d.titleBar();
        QCOMPARE(bar->title(), QString("Title"));
        QCOMPARE(bar->buttons()->buttons().size(), 1); // the close icon
        QPointer<QAbstractButton> close = bar->buttons()->buttons().first();
        // clearButtons deletes the buttons later, so deferred deletes are flushed before the
        // QPointer is checked.
        bar->clearButtons();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(bar->buttons()->buttons().isEmpty());
        QVERIFY(close.isNull());
        bar->setBottomMargin(3);
        QCOMPARE(bar->layout()->contentsMargins(), QMargins(0, 0, 0, 3));
    }

    void shadowEffect_data()
    {
        QTest::addColumn<qreal>("distance");
        QTest::addColumn<qreal>("blur");
        QTest::addColumn<bool>("shadow");
        QTest::newRow("defaults") << 4.0 << 10.0 << true;
        QTest::newRow("nothing to spread") << 0.0 << 0.0 << false;
    }

    void shadowEffect()
    {
        QFETCH(qreal, distance);
        QFETCH(qreal, blur);
        QFETCH(bool, shadow);

        QWidget host;
        host.setAttribute(Qt::WA_TranslucentBackground);
        host.resize(120, 120);
        auto* body = new QWidget(&host);
        body->setGeometry(40, 40, 40, 40);
        body->setAutoFillBackground(true);
        body->setPalette(QPalette(Qt::red));
        auto* effect = new CustomShadowEffect;
        effect->setDistance(distance);
        effect->setBlurRadius(blur);
        effect->setColor(QColor(0, 0, 255, 200));
        // The rect grows by blur + distance on every side: with 10 and 4, a 10 × 10 rect becomes
        // (-14, -14) with size 38 × 38.
        QCOMPARE(effect->boundingRectFor(QRectF(0, 0, 10, 10)),
                 QRectF(-(blur + distance), -(blur + distance), 10 + 2 * (blur + distance), 10 + 2 * (blur + distance)));
        body->setGraphicsEffect(effect);

        const QImage img = host.grab().toImage();
        QCOMPARE(img.pixelColor(60, 60), QColor(Qt::red)); // the source on top
        // The body spans y 40 to 80, so y 82 lies two pixels below it: tinted with the defaults,
        // fully transparent when distance and blur are zero.
        const QColor beside = img.pixelColor(60, 82);
        if (shadow) {
            QVERIFY(beside.alpha() > 0);
            QVERIFY(beside.blue() > 0 && beside.red() == 0); // in the shadow's colour
        } else {
            QCOMPARE(beside.alpha(), 0);
        }
        // The far corner stays transparent in both rows.
        QCOMPARE(img.pixelColor(2, 2).alpha(), 0);
    }
};

QTEST_MAIN(TestCustomDialog)
#include "tst_customdialog.moc"
