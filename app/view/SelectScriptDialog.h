#pragma once

#include <QList>
#include <QWidget>

#include "component/CustomDialog.h"
#include "helper/vexo/VexoData.h"

class Button;
class LocalScript;
class QCheckBox;
class QLabel;
class QListWidget;

// One row of the chooser: a check box and the script's label.
class ScriptItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ScriptItemWidget(const QString& text, QWidget* parent = nullptr);
    ~ScriptItemWidget() override;

    QCheckBox* checkBox() const { return m_check; }
    bool isChecked() const;
    void toggle();

signals:
    void stateChanged();

private:
    QCheckBox* m_check;
    QLabel* m_label;
};

// Lets the user tick the scripts a step list is written into. The caller
// says how many it needs and writes; the dialog only reports the positions
// of the ticked rows.
class SelectScriptDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit SelectScriptDialog(QWidget* parent = nullptr);
    ~SelectScriptDialog() override;

    void setScripts(const QList<Vexo::Script>& scripts);
    void setScripts(const QList<LocalScript>& scripts);
    void setRequiredCount(int n);
    void addItem(int number, const QString& name);

    int requiredCount() const { return m_required; }
    const QList<int>& selection() const { return m_selection; }
    QListWidget* list() const { return m_list; }
    QLabel* tipLabel() const { return m_tip; }
    Button* okButton() const { return m_ok; }
    ScriptItemWidget* row(int position) const;

signals:
    void selected(QList<int> selection);

private:
    void updateSelection();

    int m_required = 0;
    QList<int> m_selection;
    QListWidget* m_list;
    QLabel* m_tip;
    Button* m_ok = nullptr;
};
