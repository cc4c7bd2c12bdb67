#pragma once

#include <QDialog>

class QTextBrowser;

// Shows the log lines while debugging is enabled.
class DebugDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DebugDialog(QWidget* parent = nullptr);
    ~DebugDialog() override;

    void attachDebugger();
    QTextBrowser* browser() const { return m_browser; }

public slots:
    void appendMessage(QtMsgType type, const QString& msg);

private:
    QTextBrowser* m_browser;
};
