/*
 * A click on any row flips its column-1 state, pushes the new state down to every descendant, then
 * recomputes each ancestor from its leaves. Items are never user-checkable, so the click handler
 * alone changes the check states. A group gets its caret icon in column 0 when a child is added
 * through addChildItem.
 */
#include "component/CheckTree.h"

#include "component/Icon.h"

namespace {
constexpr int CheckColumn = 1;
constexpr int GlyphCaretRight = 0xF0DA;
constexpr int GlyphCaretDown = 0xF0D7;
}

CheckTree::CheckTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { toggle(item); });
}

CheckTree::~CheckTree() = default;

void CheckTree::setupItem(QTreeWidgetItem* item, const QString& text, int id)
{
    initItem(item, text, id);
    // An item already in this tree, such as one created with the tree as its parent, is not added
    // a second time.
    if (item->treeWidget() != this)
        addTopLevelItem(item);
}

void CheckTree::initItem(QTreeWidgetItem* item, const QString& text, int id)
{
    item->setText(CheckColumn, text);
    // Not user-checkable: the click handler decides the state, Qt must not
    // toggle it first.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setCheckState(CheckColumn, Qt::Unchecked);
    item->setData(CheckColumn, IdRole, id);
}

void CheckTree::addChildItem(QTreeWidgetItem* item, const QString& text, int id)
{
    initItem(item, text, id);
    QTreeWidgetItem* parent = item->parent();
    // One caret per group: a parent that already has a column-0 widget is left alone, and a
    // top-level item has no parent to decorate.
    if (!parent || itemWidget(parent, 0))
        return;
    auto* caret = new Icon(GlyphCaretRight);
    parent->setTextAlignment(0, Qt::AlignLeft);
    setItemWidget(parent, 0, caret);
    connect(caret, &QPushButton::clicked, this, [parent, caret] {
        const bool expand = !parent->isExpanded();
        parent->setExpanded(expand);
        caret->setIcon(expand ? GlyphCaretDown : GlyphCaretRight);
    });
}

bool CheckTree::allLeavesInState(QTreeWidgetItem* item, Qt::CheckState state)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // Leaves are compared directly and inner items through recursion, so a group's own state
        // never counts. Example: leaves Checked and Unchecked give false for both states, and the
        // parent becomes partially checked.
        if (child->childCount() == 0 ? child->checkState(CheckColumn) != state : !allLeavesInState(child, state))
            return false;
    }
    return true;
}

void CheckTree::setStateRecursive(QTreeWidgetItem* item, Qt::CheckState state)
{
    item->setCheckState(CheckColumn, state);
    for (int i = 0; i < item->childCount(); ++i)
        setStateRecursive(item->child(i), state);
}

void CheckTree::updateParents(QTreeWidgetItem* item)
{
    // Walks from the direct parent up to the top-level item, setting each level from the leaves
    // below it.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) {
        if (allLeavesInState(p, Qt::Checked))
            p->setCheckState(CheckColumn, Qt::Checked);
        else if (allLeavesInState(p, Qt::Unchecked))
            p->setCheckState(CheckColumn, Qt::Unchecked);
        else
            p->setCheckState(CheckColumn, Qt::PartiallyChecked);
    }
}

void CheckTree::toggle(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Anything not fully checked, including a partially checked group, becomes Checked.
    const Qt::CheckState state = item->checkState(CheckColumn) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    setStateRecursive(item, state);
    updateParents(item);
}
