#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtGlobal>

// Turns every Qt message into one log line and hands it to whoever listens
// (the debug window). Nothing is written to a file or the console.
class CustomDebugger : public QObject
{
    Q_OBJECT
public:
    // The one instance; nullptr once it was destroyed at exit.
    static CustomDebugger* instance();

    // Installed with qInstallMessageHandler at start-up.
    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg);

    void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& msg);

    static QString levelWord(QtMsgType type);
    static QString formatLine(const QString& time, QtMsgType type, const QString& msg);

    ~CustomDebugger() override;

signals:
    void messageChanged(QtMsgType type, QString msg);

private:
    CustomDebugger();
    Q_DISABLE_COPY(CustomDebugger)
};

Q_DECLARE_METATYPE(QtMsgType)
