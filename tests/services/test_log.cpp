/*
 * Tests CustomDebugger as the installed Qt message handler. Each accepted message becomes one line
 * of the form [yyyy-MM-dd hh:mm:ss][Word] ( text ), sent through messageChanged with its type.
 * Debug messages and a few filtered phrases produce nothing. The tests also cover the helpers
 * formatLine and levelWord, receivers that log from inside the signal, logging from several
 * threads at once, and a log call made after the instance is gone.
 */
#include "helper/CustomDebugger.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Built before the log's instance, so destroyed after it: logging from here
// must neither crash nor touch the destroyed object.
struct LateLogger
{
    // Runs during static destruction: the call must return quietly and instance() must already be
    // null, or the process aborts after the tests have reported.
    ~LateLogger()
    {
        CustomDebugger::messageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("after teardown"));
        if (CustomDebugger::instance() != nullptr)
            std::abort();
    }
} lateLogger;
} // namespace

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Routes qInfo, qWarning and qCritical through CustomDebugger for every test below.
        qInstallMessageHandler(&CustomDebugger::messageHandler);
    }

    void cleanupTestCase()
    {
        // Restores Qt's default handler, so after teardown only LateLogger calls CustomDebugger
        // directly.
        qInstallMessageHandler(nullptr);
    }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("word");

        QTest::newRow("info") << int(QtInfoMsg) << "abc" << "Info";
        QTest::newRow("warning") << int(QtWarningMsg) << "w" << "Warnning";
        QTest::newRow("critical") << int(QtCriticalMsg) << "c" << "Critical";
        // The text goes through "%s", so only the handler could change the % placeholders, and
        // they must come back unchanged.
        QTest::newRow("percent placeholders survive") << int(QtInfoMsg) << "value %1 %2 %L3 50%" << "Info";
        // A lowercase setgeometry is kept, while dropped() shows that setGeometry is filtered.
        QTest::newRow("other filter word is not a filter") << int(QtWarningMsg) << "QWindowsWindow::setgeometry"
                                                           << "Warnning";
    }

    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(QString, word);

        QSignalSpy spy(CustomDebugger::instance(), &CustomDebugger::messageChanged);
        const QDateTime before = QDateTime::currentDateTime();
        switch (QtMsgType(type)) {
        case QtInfoMsg:
            qInfo("%s", qPrintable(message));
            break;
        case QtWarningMsg:
            qWarning("%s", qPrintable(message));
            break;
        default:
            qCritical("%s", qPrintable(message));
            break;
        }
        const QDateTime after = QDateTime::currentDateTime();

        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QtMsgType>(), QtMsgType(type));
        const QString line = spy.at(0).at(1).toString();
        const QRegularExpression pattern(QStringLiteral("^\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\]\\[(\\w+)\\] \\( (.*) \\)$"));
        const QRegularExpressionMatch match = pattern.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY(stamp.isValid());
        // The stamp has whole seconds, so before is cut back to its second: a call at 10:00:00.700
        // stamped 10:00:00 still passes.
        QVERIFY(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after);
        QCOMPARE(match.captured(2), word);
        QCOMPARE(match.captured(3), message);
    }

    void formatLineExact()
    {
        QCOMPARE(CustomDebugger::formatLine(QStringLiteral("2024-01-02 03:04:05"), QtInfoMsg, QStringLiteral("abc")),
                 QStringLiteral("[2024-01-02 03:04:05][Info] ( abc )"));
        QCOMPARE(CustomDebugger::formatLine(QStringLiteral("t"), QtFatalMsg, QStringLiteral("%1%2")),
                 QStringLiteral("[t][Fatal] ( %1%2 )"));
        QCOMPARE(CustomDebugger::levelWord(QtDebugMsg), QStringLiteral("Debug"));
        // A type outside the known values gives an empty word.
        QCOMPARE(CustomDebugger::levelWord(QtMsgType(42)), QString());
    }

    void streamedMessageText()
    {
        QSignalSpy spy(CustomDebugger::instance(), &CustomDebugger::messageChanged);
        qInfo() << "a" << QStringLiteral("b") << 3;
        QCOMPARE(spy.count(), 1);
        // QDebug separates items with spaces and quotes the QString, so the text reads a "b" 3.
        QVERIFY(spy.at(0).at(1).toString().endsWith(QStringLiteral("[Info] ( a \"b\" 3 )")));
    }

    void dropped_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("debug") << int(QtDebugMsg) << "plain debug";
        QTest::newRow("setGeometry warning") << int(QtWarningMsg) << "x QWindowsWindow::setGeometry: y";
        QTest::newRow("layered window") << int(QtCriticalMsg) << "UpdateLayeredWindowIndirect failed";
        QTest::newRow("layered window info") << int(QtInfoMsg) << "...UpdateLayeredWindowIndirect";
    }

    void dropped()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QSignalSpy spy(CustomDebugger::instance(), &CustomDebugger::messageChanged);
        CustomDebugger::messageHandler(QtMsgType(type), QMessageLogContext(), message);
        // None of these rows, whatever its level, may emit messageChanged.
        QCOMPARE(spy.count(), 0);
    }

    // A receiver that logs runs under the log lock: its message is dropped
    // instead of deadlocking, and the next message is handled again.
    void receiverThatLogs()
    {
        int calls = 0;
        QStringList lines;
        auto connection = connect(CustomDebugger::instance(), &CustomDebugger::messageChanged, this,
                                  [&](QtMsgType, const QString& line) {
                                      ++calls;
                                      lines << line;
                                      qWarning("from the receiver");
                                  });
        qWarning("first");
        qWarning("second");
        disconnect(connection);
        // The receiver's own warning emits nothing, so exactly two calls mean only first and
        // second were delivered.
        QCOMPARE(calls, 2);
        QVERIFY(lines.at(0).endsWith(QStringLiteral("( first )")));
        QVERIFY(lines.at(1).endsWith(QStringLiteral("( second )")));
    }

    // Lines from several threads are all delivered, whole.
    void threads()
    {
        QStringList lines;
        QMutex mutex;
        // The direct connection runs the receiver in each logging thread, so the mutex guards the
        // shared list.
        auto connection = connect(CustomDebugger::instance(), &CustomDebugger::messageChanged, this,
                                  [&](QtMsgType, const QString& line) {
                                      QMutexLocker lock(&mutex);
                                      lines << line;
                                  },
                                  Qt::DirectConnection);
        QList<QThread*> threads;
        for (int t = 0; t < 4; ++t) {
            threads << QThread::create([t] {
                for (int i = 0; i < 50; ++i)
                    qInfo("thread %d line %d", t, i);
            });
            threads.last()->start();
        }
        for (QThread* thread : threads) {
            // Each thread gets up to ten seconds, so a hang fails the test instead of blocking it.
            QVERIFY(thread->wait(10000));
            delete thread;
        }
        disconnect(connection);
        // Four threads of fifty lines each give 200 lines, with none lost.
        QCOMPARE(lines.size(), 200);
        for (const QString& line : qAsConst(lines))
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\( thread \\d line \\d+ \\)$"))), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "test_log.moc"
