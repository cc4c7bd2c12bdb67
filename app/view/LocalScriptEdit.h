#pragma once

#include <QWidget>

#include <memory>

#include "helper/LocalScript/LocalScript.h"
#include "helper/utils/Copier.h"
#include "view/ScriptStep.h"

class BackUp;
class Icon;
class LocalScriptManager;
class QLabel;
class QListWidget;

// Edits a copy of one script of the local collection: its name, its note
// and its steps. The copy goes back into the collection with the back icon.
class LocalScriptEdit : public QWidget
{
    Q_OBJECT
public:
    explicit LocalScriptEdit(QWidget* parent = nullptr);
    ~LocalScriptEdit() override;

    void setScript(int id);
    void render();
    void addStepItem(const Vexo::ScriptStep& step);
    void editStep(int number);
    void onStepTriggered(int number, ScriptStep::Trigger type);
    void insertFragment(int position);

    const LocalScript& script() const { return m_script; }
    // True once the copy differs from what the collection was given last.
    bool isModified() const { return m_modified; }

    QLabel* nameLabel() const { return m_name; }
    QLabel* noteLabel() const { return m_note; }
    QListWidget* stepList() const { return m_steps; }
    Icon* renameIcon() const { return m_renameIcon; }
    Icon* noteIcon() const { return m_noteIcon; }
    Icon* backIcon() const { return m_backIcon; }
    Icon* importIcon() const { return m_importIcon; }
    Icon* exportIcon() const { return m_exportIcon; }
    Icon* clearIcon() const { return m_clearIcon; }
    Icon* addIcon() const { return m_addIcon; }
    ScriptStep* row(int index) const;

signals:
    void back();

private:
    void onBack();
    void onRename();
    void onEditNote();
    void onImport();
    void onExport();
    void onClear();
    void onAdd();

    LocalScriptManager* m_collection;
    BackUp* m_backup;
    LocalScript m_script;
    // The collection the copy was taken from; another one open by then
    // must not receive it.
    int m_generation = -1;
    bool m_modified = false;
    QLabel* m_name;
    QLabel* m_note;
    QListWidget* m_steps;
    std::shared_ptr<Copier<Vexo::ScriptStep>> m_clipboard;
    Icon* m_renameIcon;
    Icon* m_noteIcon;
    Icon* m_backIcon;
    Icon* m_importIcon;
    Icon* m_exportIcon;
    Icon* m_clearIcon;
    Icon* m_addIcon;
};
