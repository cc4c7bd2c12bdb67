#pragma once

#include <QWidget>

#include "component/CustomDialog.h"
#include "helper/vexo/VexoData.h"

class Button;
class FormGroup;
class QStackedLayout;

// The pattern of a batch edit: a step form whose rows can be switched off,
// a switched-off parameter matching any value.
class StepSearchPage : public QWidget
{
    Q_OBJECT
public:
    explicit StepSearchPage(QWidget* parent = nullptr);
    ~StepSearchPage() override;

    const Vexo::ScriptStep& step() const { return m_step; }
    FormGroup* form() const { return m_form; }
    Button* replaceButton() const { return m_replaceButton; }
    Button* removeButton() const { return m_removeButton; }

signals:
    void replaced();
    void removed();
    void closed();

private:
    Vexo::ScriptStep m_step;
    FormGroup* m_form;
    Button* m_replaceButton;
    Button* m_removeButton;
};

// What every match becomes.
class StepReplacePage : public QWidget
{
    Q_OBJECT
public:
    explicit StepReplacePage(QWidget* parent = nullptr);
    ~StepReplacePage() override;

    const Vexo::ScriptStep& step() const { return m_step; }
    FormGroup* form() const { return m_form; }
    Button* backButton() const { return m_backButton; }
    Button* confirmButton() const { return m_confirmButton; }

signals:
    void confirm();
    void back();

private:
    Vexo::ScriptStep m_step;
    FormGroup* m_form;
    Button* m_backButton;
    Button* m_confirmButton;
};

// Describes a batch replace or remove over the steps of a script and asks
// before it is done; the script page carries it out.
class SearchStepDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit SearchStepDialog(QWidget* parent = nullptr);
    ~SearchStepDialog() override;

    StepSearchPage* searchPage() const { return m_searchPage; }
    StepReplacePage* replacePage() const { return m_replacePage; }
    QStackedLayout* stack() const { return m_stack; }

    void showSearchPage();
    void showReplacePage();

signals:
    void replace(Vexo::ScriptStep filter, Vexo::ScriptStep data);
    void remove(Vexo::ScriptStep filter);

private:
    void confirmReplace();
    void confirmRemove();

    QStackedLayout* m_stack;
    StepSearchPage* m_searchPage;
    StepReplacePage* m_replacePage;
};
