// Built into every test program that shows widgets. A modal window that no
// answer waits for blocks its exec() for ever, and the test would only end at
// CTest's time-out without a word. This fails the running test instead,
// naming the window, and closes it so the test can go on to its end.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include "support/ModalGuard.h"

namespace {

constexpr int PollMs = 50;
// Long enough for an answer a test schedules by hand (a zero timer, a
// polling one) to land first.
constexpr int GraceMs = 1000;
constexpr int MinLooks = 5;
// Enough to tell the window; a list of rows would go on for pages.
constexpr int MostText = 160;

bool isGlyph(const QString& text)
{
    return text.size() == 1 && text.at(0).unicode() >= 0xE000 && text.at(0).unicode() <= 0xF8FF;
}

// Class, title and the texts it shows.
QString describe(QWidget* window)
{
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QString text = label->text().simplified();
        if (label->isVisibleTo(window) && !text.isEmpty() && text != window->windowTitle() && !isGlyph(text))
            texts << text;
    }
    QString shown = texts.join(QStringLiteral(" | "));
    if (shown.size() > MostText)
        shown = shown.left(MostText) + QStringLiteral("...");
    return QStringLiteral("%1 \"%2\"%3")
        .arg(QLatin1String(window->metaObject()->className()), window->windowTitle(),
             shown.isEmpty() ? QString() : QStringLiteral(": ") + shown);
}

void closeWindow(QWidget* window)
{
    QPointer<QWidget> w(window);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    // A window that refuses to close must still let its exec() return.
    if (w && w->isVisible())
        w->hide();
}

void check()
{
    static QPointer<QWidget> seen;
    static QElapsedTimer since;
    static int looks = 0;
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || modalguard::expected(window)) {
        seen = nullptr;
        return;
    }
    if (window != seen) {
        seen = window;
        since.start();
        looks = 1;
        return;
    }
    // Several looks as well: a test busy elsewhere for a second has given
    // its answer no chance yet.
    if (++looks < MinLooks || since.elapsed() < GraceMs)
        return;
    seen = nullptr;
    const QString message = QStringLiteral("Unexpected modal window %1; no answer waited for it").arg(describe(window));
    closeWindow(window);
    QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__);
}

void installModalGuard()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    auto* poll = new QTimer(app);
    poll->setInterval(PollMs);
    QObject::connect(poll, &QTimer::timeout, &check);
    poll->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installModalGuard)
