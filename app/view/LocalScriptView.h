#pragma once

#include <QList>
#include <QWidget>

#include "helper/LocalScript/LocalScript.h"

class Icon;
class LocalScriptEdit;
class LocalScriptManager;
class Paginator;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class ToolTip;

// One script of the collection list: its name, its note as hover text, and
// the edit and delete icons.
class LocalScriptWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LocalScriptWidget(QWidget* parent = nullptr);
    ~LocalScriptWidget() override;

    void setTitle(const QString& title);
    void setNote(const QString& note);
    QString title() const;
    QString note() const;
    Icon* editIcon() const { return m_editIcon; }
    Icon* deleteIcon() const { return m_deleteIcon; }

signals:
    void editSteps();
    void delScript();

private:
    ToolTip* m_toolTip = nullptr;
    QLabel* m_title = nullptr;
    Icon* m_editIcon = nullptr;
    Icon* m_deleteIcon = nullptr;
};

// The collection page: title, file actions, search and the list of scripts.
class LocalScriptManage : public QWidget
{
    Q_OBJECT
public:
    explicit LocalScriptManage(QWidget* parent = nullptr);
    ~LocalScriptManage() override;

    void refresh();
    void search();
    void addScriptItem(const LocalScript& script);
    // True when nothing is unsaved, or the user agrees to drop it.
    bool confirmDiscard(const QString& question);

    QLabel* titleLabel() const { return m_title; }
    QLineEdit* searchEdit() const { return m_search; }
    QListWidget* list() const { return m_list; }
    Icon* renameIcon() const { return m_renameIcon; }
    Icon* searchIcon() const { return m_searchIcon; }
    Icon* newIcon() const { return m_newIcon; }
    Icon* openIcon() const { return m_openIcon; }
    Icon* saveIcon() const { return m_saveIcon; }
    Icon* recordIcon() const { return m_recordIcon; }
    Icon* addIcon() const { return m_addIcon; }
    // The row at that place of the page shown.
    LocalScriptWidget* row(int index) const;

signals:
    void editScript(int id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tellRefusedFile();
    // A collection may hold tens of thousands of scripts: only one page of
    // them has rows.
    void renderPage(int index, int size);
    void showShown(int page);
    void setRow(LocalScriptWidget* row, const LocalScript& script);
    void onRename();
    void onAdd();
    void onSave();
    void onOpen();
    void onNew();
    void onRecord();

    LocalScriptManager* m_collection;
    QList<LocalScript> m_shown;
    QLabel* m_title;
    QLineEdit* m_search;
    Icon* m_renameIcon;
    Icon* m_searchIcon;
    Icon* m_newIcon;
    Icon* m_openIcon;
    Icon* m_saveIcon;
    Icon* m_recordIcon;
    Icon* m_addIcon;
    QListWidget* m_list;
    Paginator* m_pages;
};

// The local script page of the preferences: the collection page and the
// script editor in one place.
class LocalScriptView : public QWidget
{
    Q_OBJECT
public:
    explicit LocalScriptView(QWidget* parent = nullptr);
    ~LocalScriptView() override;

    LocalScriptManage* managePage() const { return m_manage; }
    LocalScriptEdit* editPage() const { return m_edit; }
    QStackedWidget* stack() const { return m_stack; }
    // True while the script editor is shown with changes not yet taken
    // back into the collection.
    bool hasUnsavedEdits() const;

private:
    QStackedWidget* m_stack;
    LocalScriptManage* m_manage;
    LocalScriptEdit* m_edit;
};
