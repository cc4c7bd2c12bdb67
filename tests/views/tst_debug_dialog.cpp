/*
 * Checks that DebugDialog shows each message as literal text, coloured by its message type, and
 * that it receives CustomDebugger messages only after attachDebugger() is called. The first test
 * renders one message per type and inspects both the plain text and the HTML. The second emits on
 * the shared debugger before and after attaching.
 */
#include <QtTest>
#include <QTextBrowser>

#include "component/DebugDialog.h"
#include "helper/CustomDebugger.h"

class TestDebugDialog : public QObject
{
    Q_OBJECT

private slots:
    void linesKeepTheirText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("colour");
        // Every row carries markup characters, so a message interpreted as HTML would lose or
        // change text and fail the plain-text comparison.
        QTest::newRow("warning") << int(QtWarningMsg) << "key ,<" << "#e3913d";
        QTest::newRow("critical") << int(QtCriticalMsg) << "a<b>c</b>" << "#ff0000";
        QTest::newRow("info") << int(QtInfoMsg) << "name <i>x</i> & y" << "#1e1e1e";
        // The debug row has no expected colour, so only its text and the absence of rendered
        // markup are checked.
        QTest::newRow("debug") << int(QtDebugMsg) << "<p>raw</p>" << "";
    }

    void linesKeepTheirText()
    {
        QFETCH(int, type);
        QFETCH(QString, msg);
        QFETCH(QString, colour);
        DebugDialog dialog;
        dialog.appendMessage(QtMsgType(type), msg);
        // The line shows the message as it stands, markup characters included.
        QCOMPARE(dialog.browser()->toPlainText(), msg);
        const QString html = dialog.browser()->toHtml();
        // An empty colour skips this check; the HTML is printed on failure to show which colour
        // was used.
        if (!colour.isEmpty())
            QVERIFY2(html.contains(QStringLiteral("color:") + colour), qPrintable(html));
        // For the critical row, finding these tags verbatim in the HTML would mean the message was
        // inserted as markup rather than escaped.
        QVERIFY(!html.contains(QStringLiteral("<b>c</b>")));
    }

    void attachedDialogFollowsTheLog()
    {
        DebugDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Debugger"));
        emit CustomDebugger::instance()->messageChanged(QtInfoMsg, QStringLiteral("before"));
        // An unattached dialog ignores the shared debugger, so this emission must leave the
        // browser empty.
        QVERIFY(dialog.browser()->toPlainText().isEmpty());
        dialog.attachDebugger();
        emit CustomDebugger::instance()->messageChanged(QtWarningMsg, QStringLiteral("after"));
        // The earlier "before" message is not replayed on attaching; only messages emitted
        // afterwards are shown.
        QCOMPARE(dialog.browser()->toPlainText(), QStringLiteral("after"));
    }
};

QTEST_MAIN(TestDebugDialog)
#include "tst_debug_dialog.moc"
