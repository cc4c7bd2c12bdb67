#include "component/IMessageBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QVBoxLayout>

#include "component/Button.h"
#include "component/ConfirmButtons.h"
#include "component/DialogTitlebar.h"
#include "component/Icon.h"
#include "helper/Translator.h"

namespace {
IMessageBox::Restarter& restarter()
{
    static IMessageBox::Restarter function;
    return function;
}
} // namespace

IMessageBox::IMessageBox(int type, QWidget* parent)
    : CustomDialog(parent)
{
    setTitle(Translator::translate(QStringLiteral("操作确认")));
    titleBar()->setBottomMargin(0);
    setMinimumSize(480, 280);

    m_text = new QLabel(this);
    m_text->setFixedWidth(160);
    m_text->setWordWrap(true);

    const bool warn = type == Warn;
    m_icon = new TextIcon(warn ? 0xF071 : 0xF05A, this);
    m_icon->setProperty("type", warn ? QStringLiteral("warn") : QStringLiteral("info"));

    auto* row = new QHBoxLayout;
    row->addWidget(m_icon);
    row->addSpacing(8);
    row->addWidget(m_text);
    row->setAlignment(Qt::AlignCenter);

    ConfirmButtons buttons(this);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        emit accepted();
        accept();
    });

    auto* content = new QVBoxLayout;
    content->addStretch();
    content->addLayout(row);
    content->addStretch();
    content->addWidget(buttons.box);
    setContentLayout(content);
}

IMessageBox::~IMessageBox() = default;

void IMessageBox::setText(const QString& text)
{
    m_text->setText(text);
}

QString IMessageBox::text() const
{
    return m_text->text();
}

int IMessageBox::run(int type, const QString& text, QWidget* parent)
{
    IMessageBox box(type, parent);
    box.setText(text);
    return box.exec();
}

int IMessageBox::question(const QString& text, QWidget* parent)
{
    return run(Warn, text, parent);
}

void IMessageBox::confirmClose(const QString& text, QCloseEvent* event, QWidget* parent)
{
    if (run(Warn, text, parent) == QDialog::Accepted)
        event->accept();
    else
        event->ignore();
}

void IMessageBox::showError(QWidget* parent)
{
    run(Warn, Translator::translate(QStringLiteral("发生错误，你可以打开设置中的调试并重新尝试")), parent);
}

void IMessageBox::info(const QString& text, QWidget* parent)
{
    run(Info, text, parent);
}

void IMessageBox::warn(const QString& text, QWidget* parent)
{
    run(Warn, text, parent);
}

void IMessageBox::askRestart(QWidget* parent, const std::function<bool()>& mayRestart)
{
    if (run(Warn, Translator::translate(QStringLiteral("重启程序后生效,是否立即重启？")), parent) != QDialog::Accepted)
        return;
    if (mayRestart && !mayRestart())
        return;
    if (restarter())
        restarter()();
    else
        restartApplication();
}

void IMessageBox::setRestarter(Restarter function)
{
    restarter() = std::move(function);
}

void IMessageBox::restartApplication()
{
    QCoreApplication::exit(0);
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
}
