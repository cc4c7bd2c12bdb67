#pragma once
// Helpers for driving the windows as a user would, on the simulated device.

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <QWidget>

#include <functional>

#include "component/Button.h"
#include "component/IMessageBox.h"
#include "helper/Translator.h"
#include "simdevice/SimDevice.h"
#include "support/ModalGuard.h"
#include "support/SimPlatform.h"

namespace viewtest {

// A fresh bus with the protocol's pauses on the simulated clock.
inline void resetBus()
{
    sim::reset();
    hookPlatformToSim();
}

// Owner of the answers still waiting; a test's cleanup drops them, so an
// answer meant for one test never lands on a box of the next.
inline QObject& pendingAnswers()
{
    static QObject owner;
    return owner;
}

inline void dropPendingAnswers()
{
    for (QObject* timer : pendingAnswers().children())
        delete timer;
}

// Runs `act` on the next modal dialog of class `className` once it is the
// active modal widget. Modal dialogs block the test, so this is armed first.
inline void whenModal(const char* className, std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(&pendingAnswers());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, className, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->inherits(className) || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        modalguard::Handling handling(w);
        act(w);
    });
    timer->start();
    modalguard::expect(timer, [className](QWidget* w) { return w->inherits(className); });
}

inline QAbstractButton* buttonWithText(QWidget* parent, const QString& source)
{
    const QString text = Translator::translate(source);
    for (QAbstractButton* b : parent->findChildren<QAbstractButton*>()) {
        if (b->text() == text && b->isVisible())
            return b;
    }
    return nullptr;
}

inline void clickOk(QWidget* dialog)
{
    buttonWithText(dialog, QStringLiteral("确定"))->click();
}

inline void clickCancel(QWidget* dialog)
{
    buttonWithText(dialog, QStringLiteral("取消"))->click();
}

// Confirms a dialog whose OK may stay disabled: clicking a disabled OK
// leaves the dialog open and the test waiting for ever, so this fails the
// test and cancels instead.
inline bool confirmIfEnabled(QWidget* dialog)
{
    QAbstractButton* ok = buttonWithText(dialog, QStringLiteral("确定"));
    if (ok && ok->isEnabled()) {
        ok->click();
        return true;
    }
    QTest::qFail(ok ? "OK is disabled" : "no OK button", __FILE__, __LINE__);
    clickCancel(dialog);
    return false;
}

// Answers the next message box with OK (or Cancel) and keeps its text.
inline void answerBox(QString* text, bool ok = true)
{
    whenModal("IMessageBox", [text, ok](QWidget* w) {
        if (text)
            *text = static_cast<IMessageBox*>(w)->text();
        if (ok)
            clickOk(w);
        else
            clickCancel(w);
    });
}

// Answers every message box with OK from now until the test's cleanup,
// keeping their texts.
inline void answerEveryBox(QStringList* texts)
{
    auto* timer = new QTimer(&pendingAnswers());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [texts] {
        auto* box = qobject_cast<IMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        *texts << box->text();
        clickOk(box);
    });
    timer->start();
    modalguard::expect(timer, [](QWidget* w) { return qobject_cast<IMessageBox*>(w) != nullptr; });
}

// Runs `close` inside a running event loop and returns the loop's exit code:
// -1 when the close did not end the loop within five seconds.
inline int runUntil(const std::function<void()>& close)
{
    QTimer::singleShot(0, close);
    // Stopped with the loop: a late exit() outside the loop would end every
    // dialog the next tests open.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(5000);
    return QCoreApplication::exec();
}

} // namespace viewtest
