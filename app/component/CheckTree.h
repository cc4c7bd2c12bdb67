#pragma once

#include <QTreeWidget>

// Two-column tree of check boxes: column 0 holds a group's caret, column 1
// the check state, the text and the id (under Qt::UserRole + 1). A click
// anywhere on a row toggles it; a group passes its state to everything below
// it and shows whether all, none or part of its leaves are chosen.
class CheckTree : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit CheckTree(QWidget* parent = nullptr);
    ~CheckTree() override;

    // Sets up a top-level item, unchecked, and adds it to the tree when it
    // is not in it yet.
    void setupItem(QTreeWidgetItem* item, const QString& text, int id);
    // Sets up any item, unchecked.
    void initItem(QTreeWidgetItem* item, const QString& text, int id);
    // Sets up a child the caller made under its parent, and gives the parent
    // its caret.
    void addChildItem(QTreeWidgetItem* item, const QString& text, int id);

    // True when every leaf below item has state; true for an item without
    // children.
    static bool allLeavesInState(QTreeWidgetItem* item, Qt::CheckState state);
    static void setStateRecursive(QTreeWidgetItem* item, Qt::CheckState state);
    static void updateParents(QTreeWidgetItem* item);

public slots:
    void toggle(QTreeWidgetItem* item);
};
