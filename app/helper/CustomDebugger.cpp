#include "helper/CustomDebugger.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Trivially destructible, so it still works for messages logged while
// static objects are being torn down.
QBasicMutex logMutex;
bool instanceGone = false;

// A receiver of messageChanged that logs would otherwise wait on the lock
// its own thread holds.
thread_local bool handling = false;

} // namespace

CustomDebugger::CustomDebugger()
{
    // Receivers on other threads get the type through a queued connection.
    qRegisterMetaType<QtMsgType>("QtMsgType");
}

CustomDebugger::~CustomDebugger()
{
    QMutexLocker lock(&logMutex);
    instanceGone = true;
    QtMessageHandler current = qInstallMessageHandler(nullptr);
    if (current != &CustomDebugger::messageHandler)
        qInstallMessageHandler(current);
}

CustomDebugger* CustomDebugger::instance()
{
    static CustomDebugger debugger;
    return instanceGone ? nullptr : &debugger;
}

void CustomDebugger::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (handling)
        return;
    handling = true;
    {
        QMutexLocker lock(&logMutex);
        if (!instanceGone) {
            if (CustomDebugger* self = instance())
                self->handleMessage(type, context, msg);
        }
    }
    handling = false;
}

QString CustomDebugger::levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug");
    case QtWarningMsg:
        return QStringLiteral("Warnning");
    case QtCriticalMsg:
        return QStringLiteral("Critical");
    case QtFatalMsg:
        return QStringLiteral("Fatal");
    case QtInfoMsg:
        return QStringLiteral("Info");
    }
    return QString();
}

QString CustomDebugger::formatLine(const QString& time, QtMsgType type, const QString& msg)
{
    // One pass over the pattern: "%" sequences inside msg stay as they are.
    return QStringLiteral("[%1][%2] ( %3 )").arg(time, levelWord(type), msg);
}

void CustomDebugger::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    Q_UNUSED(context)
    if (msg.contains(QLatin1String("UpdateLayeredWindowIndirect")))
        return;
    if (msg.contains(QLatin1String("QWindowsWindow::setGeometry")))
        return;
    const QString line =
        formatLine(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), type, msg);
    if (type != QtDebugMsg)
        emit messageChanged(type, line);
}
