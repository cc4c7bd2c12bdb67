/*
 * Builds a two-page dialog for batch editing script steps. A search page's form says which steps
 * match, and a replace page's form says what they become. Each page keeps its own ScriptStep,
 * which its form rewrites on every change. The dialog switches pages through a stacked layout and
 * asks the user to confirm. It then emits replace or remove with copies of the pages' steps.
 */
#include "view/SearchStepDialog.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "component/Button.h"
#include "component/FormModule/FormGroup.h"
#include "component/IMessageBox.h"
#include "helper/Translator.h"

namespace {

const int stepCommand = 240;

// Translates a UTF-8 source text.
QString label(const char* text)
{
    return Translator::translate(QString::fromUtf8(text));
}

// The step form of a page: its value becomes the page's step.
FormGroup* stepForm(QWidget* page, Vexo::ScriptStep& step)
{
    // The form starts on command stepCommand, mode 0, with no values. Its parent is page, so it is
    // deleted with the page.
    auto* form = new FormGroup(FormGroupValue(stepCommand, 0, {}), page);
    // The lambda keeps a reference to step, so step must live as long as the page. Each caller
    // passes its own m_step member, which is declared, and so initialized, before m_form.
    QObject::connect(form, &FormGroup::valueChanged, page, [&step](const FormGroupValue& data) {
        step.set(data.mode(), data.values());
    });
    return form;
}

// Puts the form on top and the two buttons, pushed to the right, below it, at zero outer margins.
void layOut(QWidget* page, FormGroup* form, Button* first, Button* second)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(first);
    buttons->addWidget(second);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    layout->addSpacing(32);
    layout->addLayout(buttons);
}

} // namespace

// Until the form first emits valueChanged, step() returns ScriptStep::endStep().
StepSearchPage::StepSearchPage(QWidget* parent)
    : QWidget(parent)
    , m_step(Vexo::ScriptStep::endStep())
    , m_form(stepForm(this, m_step))
    , m_replaceButton(new Button(label("替换"), Button::Primary, this))
    , m_removeButton(new Button(label("移除"), Button::Primary, this))
{
    // Only the search page's form is made checkable.
    m_form->setCheckable(true);
    layOut(this, m_form, m_replaceButton, m_removeButton);
    connect(m_replaceButton, &QPushButton::clicked, this, &StepSearchPage::replaced);
    connect(m_removeButton, &QPushButton::clicked, this, &StepSearchPage::removed);
}

StepSearchPage::~StepSearchPage() = default;

StepReplacePage::StepReplacePage(QWidget* parent)
    : QWidget(parent)
    , m_step(Vexo::ScriptStep::endStep())
    , m_form(stepForm(this, m_step))
    , m_backButton(new Button(label("返回"), Button::Primary, this))
    , m_confirmButton(new Button(label("确定"), Button::Accent, this))
{
    layOut(this, m_form, m_backButton, m_confirmButton);
    connect(m_backButton, &QPushButton::clicked, this, &StepReplacePage::back);
    connect(m_confirmButton, &QPushButton::clicked, this, &StepReplacePage::confirm);
}

StepReplacePage::~StepReplacePage() = default;

SearchStepDialog::SearchStepDialog(QWidget* parent)
    : CustomDialog(parent)
    , m_stack(new QStackedLayout)
    , m_searchPage(new StepSearchPage(this))
    , m_replacePage(new StepReplacePage(this))
{
    // The order of these calls fixes the indices used by showSearchPage and showReplacePage: 0 is
    // search, 1 is replace.
    m_stack->addWidget(m_searchPage);
    m_stack->addWidget(m_replacePage);
    setContentLayout(m_stack);
    setFixedSize(560, 420);
    // Sets the starting page and its title before the page signals are connected.
    showSearchPage();

    connect(m_searchPage, &StepSearchPage::replaced, this, &SearchStepDialog::showReplacePage);
    connect(m_replacePage, &StepReplacePage::back, this, &SearchStepDialog::showSearchPage);
    connect(m_searchPage, &StepSearchPage::removed, this, &SearchStepDialog::confirmRemove);
    connect(m_searchPage, &StepSearchPage::closed, this, &QWidget::close);
    connect(m_replacePage, &StepReplacePage::confirm, this, &SearchStepDialog::confirmReplace);
}

SearchStepDialog::~SearchStepDialog() = default;

void SearchStepDialog::showSearchPage()
{
    m_stack->setCurrentIndex(0);
    setTitle(label("搜索"));
}

void SearchStepDialog::showReplacePage()
{
    m_stack->setCurrentIndex(1);
    setTitle(label("替换"));
}

void SearchStepDialog::confirmReplace()
{
    // Any answer but an accepted one leaves both pages as they are and emits nothing.
    if (IMessageBox::question(label("确认替换匹配的步骤？"), this) != QDialog::Accepted)
        return;
    // The steps are copied after the answer, so they are the ones the forms hold when the user
    // confirms.
    const Vexo::ScriptStep filter = m_searchPage->step();
    const Vexo::ScriptStep data = m_replacePage->step();
    emit replace(filter, data);
}

void SearchStepDialog::confirmRemove()
{
    if (IMessageBox::question(label("确认移除匹配的步骤？"), this) != QDialog::Accepted)
        return;
    const Vexo::ScriptStep filter = m_searchPage->step();
    emit remove(filter);
}
