/*
 * Builds the preferences dialog: a list of titles on the left drives a tab widget with a hidden
 * tab bar, each page added under the same index in both. Leaving is gated by guards, callables
 * that return false to keep unsaved work. Close guards are asked when the dialog closes, and the
 * environment page's restart check asks the close guards, then the restart guards, then the local
 * script collection, stopping at the first refusal.
 */
#include "view/AppOptionsDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

#include "component/DialogTitlebar.h"
#include "component/Icon.h"
#include "component/IMessageBox.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/Translator.h"
#include "helper/manager/VexoDevice.h"
#include "view/EnvOptionView.h"
#include "view/LocalScriptView.h"

AppOptionsDialog::AppOptionsDialog(QWidget* parent)
    : CustomDialog(parent)
    , m_list(new QListWidget(this))
    , m_stack(new QTabWidget(this))
{
    m_list->setProperty("select", "enable");
    m_list->setFixedWidth(140);
    m_list->setCursor(Qt::PointingHandCursor);
    // Pages change only through the list, which stays aligned with the tabs because addPage adds
    // to both at once.
    m_stack->tabBar()->hide();

    setFixedSize(1080, 720);
    setTitle(Translator::translate(QStringLiteral("首选项")));
    titleBar()->clearButtons();
    titleBar()->addButton(new MiniIcon(this, this));
    titleBar()->addButton(new WindowIcon(this, this));
    titleBar()->addButton(new CloseIcon(this, this));

    m_env = new EnvOptionView(this);
    // In the order quitting asks: the device, then the local collection.
    m_env->setRestartGuard([this] {
        // && stops at the first refusal, so the user is never asked a later question once one
        // answer keeps the work.
        return allAgree(m_closeGuards) && allAgree(m_restartGuards) && mayDropLocalScripts(this);
    });
    addPage(Translator::translate(QStringLiteral("环境设置")), m_env);
    // The local script page is only built when the device meta is not null.
    if (!VexoDevice::instance()->meta().isNull()) {
        auto* local = new LocalScriptView(this);
        addPage(Translator::translate(QStringLiteral("本地脚本")), local);
        // The editor's copy lives only as long as this dialog.
        addCloseGuard([local] {
            // An answer of 1 counts as agreeing to drop the edits; any other answer keeps the
            // dialog open.
            return !local->hasUnsavedEdits()
                || IMessageBox::question(Translator::translate(QStringLiteral("修改还未保存，是否继续？")), local) == 1;
        });
    }

    auto* content = new QHBoxLayout;
    content->addWidget(m_list);
    content->addWidget(m_stack);
    setContentLayout(content);

    // The row is chosen before the connection, so this first selection sends nothing to the stack.
    m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::currentRowChanged, m_stack, &QTabWidget::setCurrentIndex);
}

AppOptionsDialog::~AppOptionsDialog() = default;

bool AppOptionsDialog::mayDropLocalScripts(QWidget* parent)
{
    return LocalScriptManager::instance()->isSaved()
        || IMessageBox::question(Translator::translate(QStringLiteral("本地脚本文件未保存，是否继续？")), parent) == 1;
}

void AppOptionsDialog::addRestartGuard(Guard guard)
{
    m_restartGuards << std::move(guard);
}

void AppOptionsDialog::addCloseGuard(Guard guard)
{
    m_closeGuards << std::move(guard);
}

void AppOptionsDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the dialog open with its pages untouched.
    if (!allAgree(m_closeGuards)) {
        event->ignore();
        return;
    }
    CustomDialog::closeEvent(event);
}

void AppOptionsDialog::addPage(const QString& title, QWidget* page)
{
    m_list->addItem(title);
    m_stack->addTab(page, title);
}

bool AppOptionsDialog::allAgree(const QList<Guard>& guards)
{
    for (const Guard& guard : guards) {
        // An empty guard counts as agreeing, and an empty list agrees.
        if (guard && !guard())
            return false;
    }
    return true;
}
