#pragma once

#include <QList>
#include <QWidget>

#include "component/CustomDialog.h"
#include "helper/vexo/VexoData.h"

class Button;
class LocalScript;
class QLabel;
class QListWidget;
class QListWidgetItem;

// Lets the user tick the scripts a step list is written into. The caller
// says how many it needs and writes; the dialog only reports the positions
// of the ticked rows. Rows are plain checkable items, not widgets, so a
// collection of many thousand scripts opens as fast as a short one.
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
    QListWidgetItem* row(int position) const;
    bool isTicked(int position) const;
    // What a click anywhere on the row does.
    void toggle(int position);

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
