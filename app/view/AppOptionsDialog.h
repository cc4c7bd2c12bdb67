#pragma once

#include <functional>

#include <QList>

#include "component/CustomDialog.h"

class EnvOptionView;
class QListWidget;
class QTabWidget;

// The preferences: a list of pages on the left, the chosen page on the
// right. Built each time it is opened.
class AppOptionsDialog : public CustomDialog
{
    Q_OBJECT
public:
    // Returns false to keep what would be lost (asking the user first).
    using Guard = std::function<bool()>;

    explicit AppOptionsDialog(QWidget* parent = nullptr);
    ~AppOptionsDialog() override;

    // Asked before a restart from these pages only: the device's unsaved
    // changes, which outlive the dialog.
    void addRestartGuard(Guard guard);
    // Asked before the dialog closes and before a restart: work held by the
    // dialog's own pages, such as an unsaved script in the editor.
    void addCloseGuard(Guard guard);

    // True when the local script collection holds nothing unsaved, or the
    // user agrees to drop it. It outlives every window but the program.
    static bool mayDropLocalScripts(QWidget* parent);

    QListWidget* pageList() const { return m_list; }
    QTabWidget* pageStack() const { return m_stack; }
    EnvOptionView* envView() const { return m_env; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addPage(const QString& title, QWidget* page);
    static bool allAgree(const QList<Guard>& guards);

    QListWidget* m_list = nullptr;
    QTabWidget* m_stack = nullptr;
    EnvOptionView* m_env = nullptr;
    QList<Guard> m_restartGuards;
    QList<Guard> m_closeGuards;
};
