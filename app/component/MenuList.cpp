/*
 * Sets a list widget up as one horizontal row: list mode flowing left to right, both scroll bars
 * hidden, scrolled by pixel and dragged by a left-button gesture through QScroller.
 */
#include "component/MenuList.h"

#include <QListWidget>
#include <QScroller>

void setUpMenuList(QListWidget* menu, int height)
{
    menu->setObjectName(QStringLiteral("menu"));
    menu->setFixedHeight(height);
    menu->setCursor(Qt::PointingHandCursor);
    menu->setViewMode(QListView::ListMode);
    menu->setFlow(QListView::LeftToRight);
    menu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    menu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    menu->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(menu, QScroller::LeftMouseButtonGesture);
}
