#pragma once

// Drives modal dialogs from a test: schedule what to do with the next modal
// widget, then run the code that opens it. A timer polls for a modal widget
// that was not already active when the action was scheduled, so nested
// dialogs can be answered one after the other. A modal widget no answer
// waits for fails the test (ModalGuard.cpp) instead of blocking it.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "support/ModalGuard.h"

namespace ModalHelper {

// Calls action once with the next active modal widget (cast to T). Gives up
// after timeoutMs; the test then sees that the action never ran.
template <typename T = QWidget>
void onNextModal(std::function<void(T*)> action, int timeoutMs = 5000)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    auto* elapsed = new int(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, before, action, timeoutMs] {
        *elapsed += timer->interval();
        QWidget* modal = QApplication::activeModalWidget();
        const bool fresh = modal && modal != before && modal->isVisible();
        if (!fresh && *elapsed < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (!fresh)
            return;
        if (T* typed = qobject_cast<T*>(modal)) {
            modalguard::Handling handling(typed);
            action(typed);
        }
    });
    timer->start();
    modalguard::expect(timer, [before](QWidget* w) { return w != before && qobject_cast<T*>(w); });
}

// The common answers.
inline void acceptNext()
{
    onNextModal<QDialog>([](QDialog* d) { d->accept(); });
}
inline void rejectNext()
{
    onNextModal<QDialog>([](QDialog* d) { d->reject(); });
}
inline void closeNext()
{
    onNextModal<QWidget>([](QWidget* w) { w->close(); });
}

} // namespace ModalHelper
