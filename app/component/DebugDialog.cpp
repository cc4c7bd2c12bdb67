/*
 * Nothing appears until attachDebugger connects to CustomDebugger's messageChanged; after that,
 * each message is appended as one coloured paragraph. Warnings are orange, critical and fatal
 * messages red, and info dark grey. Debug and other types get an empty colour, so the browser's
 * default colour applies.
 */
#include "component/DebugDialog.h"

#include "helper/CustomDebugger.h"

#include <QTextBrowser>
#include <QVBoxLayout>

DebugDialog::DebugDialog(QWidget* parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Debugger"));
    m_browser->setMinimumSize(800, 800);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
}

DebugDialog::~DebugDialog() = default;

void DebugDialog::attachDebugger()
{
    connect(CustomDebugger::instance(), &CustomDebugger::messageChanged, this, &DebugDialog::appendMessage);
}

void DebugDialog::appendMessage(QtMsgType type, const QString& msg)
{
    QString color;
    switch (type) {
    case QtWarningMsg:
        color = QStringLiteral("rgb(227,145,61)");
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        color = QStringLiteral("rgb(255,0,0)");
        break;
    case QtInfoMsg:
        color = QStringLiteral("rgb(30,30,30)");
        break;
    default:
        break;
    }
    // Log lines carry device texts and key labels such as "a<b": show them as
    // text, never as markup.
    m_browser->append(QStringLiteral("<p style='color: %1'>%2</p>").arg(color, msg.toHtmlEscaped()));
    update();
}
