#pragma once

#include <QMenu>
#include <QWidget>

#include "component/FormModule/FormControlValue.h"
#include "helper/vexo/VexoData.h"

class QHBoxLayout;

// One step of a step list: its number, its mode and a label per parameter.
// It reports clicks and context actions and leaves every change to the page.
class ScriptStep : public QWidget
{
    Q_OBJECT
public:
    enum class Trigger {
        Copy = 0,
        Paste = 1,
        InsertStepBefore = 2,
        InsertStepAfter = 3,
        InsertFragmentBefore = 4,
        InsertFragmentAfter = 5,
        Delete = 6,
        DeleteRange = 7,
    };
    Q_ENUM(Trigger)

    explicit ScriptStep(const Vexo::ScriptStep& step, QWidget* parent = nullptr);
    ~ScriptStep() override;

    // Shows another step; the labels in place are reused, as a page
    // switch shows every row again.
    void rerender(const Vexo::ScriptStep& step);
    // The menu is built on first use: a page holds a hundred rows and the
    // user opens the menu of few of them.
    QMenu* contextMenu();
    QAction* action(Trigger type);
    void setActionEnabled(Trigger type, bool enabled);

signals:
    void clicked();
    void triggered(ScriptStep::Trigger type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* m_layout = nullptr;
    class QLabel* m_order = nullptr;
    class QLabel* m_mode = nullptr;
    QList<class ScriptStepParam*> m_params;
    QMenu* m_menu = nullptr;
    // Bit per trigger value; applied when the menu is built.
    unsigned m_disabled = 0;
};

// One bracketed parameter label, with a colour well before a colour.
class ScriptStepParam : public QWidget
{
    Q_OBJECT
public:
    explicit ScriptStepParam(const FormControlValue& value, QWidget* parent = nullptr);
    ~ScriptStepParam() override;

    void setValue(const FormControlValue& value);

    QString text() const;
    // The label's text for a parameter; empty where the values do not reach.
    static QString paramText(const FormControlValue& value);

private:
    class QHBoxLayout* m_layout = nullptr;
    class ColorWell* m_well = nullptr;
    class QLabel* m_label = nullptr;
};
