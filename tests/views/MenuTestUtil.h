#pragma once
// Context menus driven as a user would. Kept apart from ViewTestUtil.h:
// tests that include X11 headers cannot take QAction's header after them.

#include <QAction>
#include <QMenu>
#include <QTest>

#include "ViewTestUtil.h"

namespace viewtest {

// Opens target's context menu as a right click would and picks the action
// with that text; returns once the action has run.
inline bool chooseFromContextMenu(QWidget* target, const QString& text)
{
    bool found = false;
    auto* timer = new QTimer(&pendingAnswers());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, text, &found] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                found = true;
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    timer->start();
    emit target->customContextMenuRequested(QPoint(1, 1));
    return found;
}

} // namespace viewtest
