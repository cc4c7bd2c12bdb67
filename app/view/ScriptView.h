#pragma once

#include <QWidget>
#include <memory>

#include "component/FormModule/FormGroupValue.h"
#include "helper/utils/Copier.h"
#include "helper/vexo/VexoData.h"
#include "view/ScriptStep.h"

class Paginator;
class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenuBar;
class ScriptManager;
class ScriptStepEditDialog;
class SearchStepDialog;

// The page of command 240: the device's script slots and the paged steps of
// the selected one. Every change goes through the script manager, which
// keeps the steps in memory until the slot is switched or the device saved.
class ScriptView : public QWidget
{
    Q_OBJECT
public:
    explicit ScriptView(QWidget* parent = nullptr);
    ~ScriptView() override;

    void textToScript(QString text, int delay);
    // Four steps a character: press, pause, release, pause.
    static QList<Vexo::ScriptStep> textSteps(const QString& text, int delay);

    QComboBox* scriptCombo() const { return m_combo; }
    QListWidget* stepList() const { return m_list; }
    Paginator* paginator() const { return m_paginator; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QLabel* memoryLabel() const { return m_memory; }
    ScriptStepEditDialog* stepEditor() const { return m_editor; }
    SearchStepDialog* searchDialog() const { return m_search; }
    // The row showing step number, or null when it is not on the page.
    ScriptStep* row(int number) const;

private:
    void loadScripts();
    void renderFirstPage();
    void renderPage(int index, int size);
    void renderCurrentPage();
    void updateMemoryLabel();
    void updateRangeActions();
    void openStep(int number);
    void onStepEdited(int id, FormGroupValue data);
    void onStepTriggered(int number, ScriptStep::Trigger type);
    void onScriptChanged(int index);
    void insertFragment(int position);
    void deleteRange();
    // Loads the editor's step again after the list changed under it, or
    // hides the editor when its step is gone.
    void refreshEditor();
    void showScriptName();
    // The combo on the manager's current slot, after a write that may have
    // left it elsewhere.
    void showCurrentScript();

    void importSteps();
    void importToScripts();
    void exportSteps();
    void renameScript();
    void resetScript();
    void rangeReset();
    void record();
    void showSearch();
    void openTextToScript();
    // Lets the user choose the slots for the pages of steps and writes them.
    void spreadOverScripts(const QList<Vexo::ScriptStep>& steps);
    // Asks for a step list file; false when cancelled or refused.
    bool readStepList(QList<Vexo::ScriptStep>& steps);

    ScriptManager* m_manager = nullptr;
    QComboBox* m_combo = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_memory = nullptr;
    Paginator* m_paginator = nullptr;
    SearchStepDialog* m_search = nullptr;
    ScriptStepEditDialog* m_editor = nullptr;
    std::shared_ptr<Copier<Vexo::ScriptStep>> m_copier;
    QAction* m_rangeReset = nullptr;
};
