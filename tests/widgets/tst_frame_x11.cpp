// Under a real X server: the frame's look with and without a compositing
// manager. Set VEXO_SCREENSHOT_DIR to keep the rendered dialogs as images.

#include <QtTest>
#include <QCheckBox>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>

#include <memory>

#include "component/CustomDialog.h"
#include "component/IMessageBox.h"
#include "component/MultiSelectDialog.h"
#include "component/RangeDialog.h"
#include "component/StringEditDialog.h"
#include "component/UnlockDialog.h"
#include "component/WindowSystem.h"
#include "helper/Theme.h"

#include <X11/Xlib.h>

namespace {

// Plays a compositing manager by owning its selection for as long as it lives.
class FakeCompositor
{
public:
    // Opens a connection of its own to the display that Xlib picks from DISPLAY. When none can be
    // opened, the object stays inert and the destructor has nothing to undo.
    FakeCompositor()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        // A 1×1 child of the root window that is never mapped. It exists only so the selection has
        // an owner.
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        // The selection name carries the screen number, so screen 0 gives _NET_WM_CM_S0. This is
        // the EWMH selection a compositing manager holds while it runs.
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(m_display));
        XSetSelectionOwner(m_display, XInternAtom(m_display, name.constData(), False), m_window, CurrentTime);
        // Waits until the server has taken the ownership, so a check made right after construction
        // already sees a compositor.
        XSync(m_display, False);
    }
    // Destroying the owner window releases the selection, so the compositor disappears when the
    // object leaves scope.
    ~FakeCompositor()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
};

// Reads the left margin of the layout that holds the dialog's container, which is the band around
// the visible frame where a shadow can fall. The tests expect 0 without a compositor and 24 with
// one.
int outerMargin(CustomDialog& d)
{
    return d.container()->parentWidget()->layout()->contentsMargins().left();
}

// Keeps the widget as rendered and as the X server shows it on screen.
void keep(QWidget& w, const QString& name)
{
    // Without the variable nothing is saved and nothing is waited for, so normal runs lose no time
    // here.
    const QString dir = qEnvironmentVariable("VEXO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // grab() renders the widget through Qt, including any transparent margin. The second image is
    // taken from the screen itself.
    w.grab().save(dir + "/" + name + ".png");
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Gives the window manager and any compositor time to draw before the screen is read.
    QTest::qWait(100);
    // Widens the frame by 10 px on each side. A 480×280 frame at (100,100) is therefore grabbed as
    // 500×300 from (90,90), so the desktop around the window shows too.
    const QRect r = w.frameGeometry().adjusted(-10, -10, 10, 10);
    QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height())
        .save(dir + "/" + name + "-screen.png");
}

} // namespace

class TestFrameX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Everything below talks to X directly, so any other Qt platform plugin stops the run at
        // once.
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        // Set before any dialog is built, so every dialog is polished with the theme.
        qApp->setStyleSheet(Theme::instance()->style());
    }

    void withoutCompositorNoMarginNoShadow()
    {
        // No FakeCompositor lives here, so this case needs an X server that runs without a
        // compositing manager.
        QVERIFY(!WindowSystem::hasCompositingManager());
        CustomDialog d;
        d.setTitle(QString::fromUtf8("标题"));
        d.setContentWidget(new QLabel(QString::fromUtf8("中文内容"), &d));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(outerMargin(d), 0);
        QVERIFY(!d.container()->graphicsEffect()->isEnabled());
        QVERIFY(d.container()->styleSheet().contains("border-radius: 0;"));

        // The body reaches every edge: no clear margin is left to show black.
        const QImage img = d.grab().toImage();
        // The centre pixel gives the body's opacity as a reference. Both corners must be at least
        // as opaque, which rules out any clear margin.
        const int bodyAlpha = img.pixelColor(img.width() / 2, img.height() / 2).alpha();
        QVERIFY(bodyAlpha > 200);
        QVERIFY(img.pixelColor(0, 0).alpha() >= bodyAlpha);
        QVERIFY(img.pixelColor(img.width() - 1, img.height() - 1).alpha() >= bodyAlpha);
        keep(d, "dialog-plain");

        // A line edges the flat dialog, so one over another stays apart;
        // full screen has no edge.
        QVERIFY(d.container()->styleSheet().contains("border: 1px solid"));
        // Neighbouring pixels at x 0 and 1 differ only if a 1 px line is drawn on the very edge.
        QVERIFY(img.pixelColor(0, img.height() / 2) != img.pixelColor(1, img.height() / 2));
        d.toggleFullScreen();
        QVERIFY(!d.container()->styleSheet().contains("border:"));

        // Leaving full screen comes back to the same flat look.
        d.toggleFullScreen();
        QCOMPARE(outerMargin(d), 0);
        QVERIFY(!d.container()->graphicsEffect()->isEnabled());
        QVERIFY(d.container()->styleSheet().contains("border: 1px solid"));
    }

    void withCompositorShadowedAndRounded()
    {
        // Lives until the end of the function, so the dialog is built and shown while the
        // selection is owned.
        FakeCompositor compositor;
        QVERIFY(WindowSystem::hasCompositingManager());
        CustomDialog d;
        d.setTitle(QString::fromUtf8("标题"));
        d.setContentWidget(new QLabel(QString::fromUtf8("中文内容"), &d));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(outerMargin(d), 24);
        QVERIFY(d.container()->graphicsEffect()->isEnabled());
        QVERIFY(!d.container()->styleSheet().contains("border:"));

        const QImage img = d.grab().toImage();
        QCOMPARE(img.pixelColor(0, 0).alpha(), 0);               // clear margin
        // Counting 22 px up from the bottom lands inside the 24 px margin, where only the shadow
        // can paint.
        QVERIFY(img.pixelColor(img.width() / 2, img.height() - 22).alpha() > 0); // shadow below
        // (24,24) is the container's own corner, which rounding leaves less opaque than (40,40)
        // further inside.
        QVERIFY(img.pixelColor(24, 24).alpha() < img.pixelColor(40, 40).alpha()); // rounded corner
        keep(d, "dialog-composited");
    }

    void screenshotsOfTheKit()
    {
        // Each dialog is shown twice: once plain, and once with a compositor. The compositor is
        // declared before the dialogs, so it is destroyed after them at the end of each pass.
        for (bool composited : {false, true}) {
            std::unique_ptr<FakeCompositor> compositor;
            if (composited)
                compositor.reset(new FakeCompositor);
            const QString suffix = composited ? "-composited" : "-plain";

            // Type 0 is the info box and type 1 the warning, as tst_messagebox checks by their
            // icons.
            IMessageBox info(0);
            info.setText(QString::fromUtf8("设备已连接，这是一段较长的提示文字，需要换行显示"));
            info.show();
            QVERIFY(QTest::qWaitForWindowExposed(&info));
            keep(info, "messagebox-info" + suffix);

            IMessageBox warn(1);
            warn.setText("Restart now?");
            warn.show();
            keep(warn, "messagebox-warn" + suffix);

            RangeDialog range(1, 20);
            range.show();
            keep(range, "range" + suffix);

            StringEditDialog edit(QString::fromUtf8("设备名称"));
            edit.setTitle(QString::fromUtf8("修改设备名称"));
            edit.setMaxLength(28);
            edit.setTip(QString::fromUtf8("在重新插拔设备后生效"));
            edit.show();
            keep(edit, "stringedit" + suffix);

            UnlockDialog unlock;
            unlock.passwordEdit()->setText("secret");
            unlock.show();
            keep(unlock, "unlock" + suffix);

            MultiSelectDialog multi;
            multi.setOptions({{1, "Shift"}, {2, "Ctrl"}, {4, "Alt"}, {8, "Win"}, {16, QString::fromUtf8("左键")},
                              {32, QString::fromUtf8("右键")}, {64, QString::fromUtf8("中键")}});
            // 5 is 1 + 4, so the Shift and Alt options start checked.
            multi.setValue(5);
            multi.show();
            keep(multi, "multiselect" + suffix);
        }
    }
};

QTEST_MAIN(TestFrameX11)
#include "tst_frame_x11.moc"
