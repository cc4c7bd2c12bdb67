#include "SimFixture.h"

#include "helper/vexo/J6Helper.h"

#include <QCoreApplication>
#include <QtTest>

// Sessions still open when the program ends are closed while the
// application object goes, not later in static destruction.
class TestSessionExit : public QObject
{
    Q_OBJECT

private slots:
    void sessionsCloseWithTheApplication();
};

void TestSessionExit::sessionsCloseWithTheApplication()
{
    sim::reset();
    hookPlatformToSim();
    sim::Device &dev = sim::addFullDevice();
    {
        int argc = 1;
        char name[] = "test_session_exit";
        char *argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        Vexo::J6Helper *helper = Vexo::J6Helper::instance();
        const std::string path = dev.profile().interfaces[1].path;
        QVERIFY(helper->connect(QString::fromStdString(path)));
        // A second session besides the current one.
        J6Protocols::open(helper->context(2), path, 2);
        QCOMPARE(sim::liveHandleCount(), 2);
    }
    QCOMPARE(sim::liveHandleCount(), 0);
    QVERIFY(sim::handleProblems().empty());
    // A later close, as a device object destroyed at exit makes, does nothing.
    Vexo::J6Helper::instance()->close();
    QVERIFY(sim::handleProblems().empty());
}

QTEST_APPLESS_MAIN(TestSessionExit)
#include "test_session_exit.moc"
