/*
 * A confirmation or information dialog with an icon and word-wrapped text in a fixed-width column,
 * plus static helpers that run it modally. fitText sizes the scroll area to the whole text and
 * turns on a scroll bar only when the text is taller than the screen leaves room for, or taller
 * than MostLines lines. It runs on show and on each setText while the box is visible. askRestart
 * asks the user first, then lets the caller veto, then uses the set restarter or restarts the
 * process itself.
 */
#include "component/IMessageBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "component/Button.h"
#include "component/ConfirmButtons.h"
#include "component/DialogTitlebar.h"
#include "component/Icon.h"
#include "helper/Translator.h"

namespace {
constexpr int TextWidth = 160;
// Past this many lines a text scrolls, even where the screen has room.
constexpr int MostLines = 24;

IMessageBox::Restarter& restarter()
{
    // A function-local static: it is created on first use and shared by every caller.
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
    m_text->setFixedWidth(TextWidth);
    m_text->setWordWrap(true);
    // Sized to the whole text in fitText(); it scrolls only when taller
    // than the box may be.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(m_text);
    // The box's own background shows through, as it did behind the label.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_text->setAutoFillBackground(false);

    // Any type other than Warn gets the info icon.
    const bool warn = type == Warn;
    m_icon = new TextIcon(warn ? 0xF071 : 0xF05A, this);
    m_icon->setProperty("type", warn ? QStringLiteral("warn") : QStringLiteral("info"));

    auto* row = new QHBoxLayout;
    row->addWidget(m_icon);
    row->addSpacing(8);
    row->addWidget(m_scroll);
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
    // A hidden box is fitted by the Show event instead.
    if (isVisible())
        fitText();
}

bool IMessageBox::event(QEvent* event)
{
    // Before the dialog takes its size and place from its content.
    if (event->type() == QEvent::Show && !isFullScreen())
        fitText();
    return CustomDialog::event(event);
}

void IMessageBox::fitText()
{
    m_text->ensurePolished();
    const int full = m_text->heightForWidth(TextWidth);
    m_text->resize(TextWidth, full);
    // Resets to the unscrolled state first, so a short text that follows a long one loses the
    // scroll bar.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFixedSize(TextWidth, full);
    // The frame's layouts learn of a new size only from posted requests:
    // bring them up to date, inside out, so the box's size hint is true.
    const auto relayout = [this] {
        for (QWidget* w = m_scroll->parentWidget(); w; w = w->parentWidget()) {
            if (w->layout())
                w->layout()->activate();
            if (w == this)
                break;
        }
    };
    relayout();
    // The height of everything in the box except the text.
    const int others = sizeHint().height() - full;
    // Measured on the parent window's screen, or else on the screen under the cursor, or else on
    // the dialog's own screen.
    QScreen* screen = parentWidget() ? parentWidget()->window()->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = this->screen();
    // Example: 1000 px available, others 300 and a line spacing of 20 give room = min(700, 480) =
    // 480, so a 600 px text scrolls in 480 px.
    const int room = std::min(screen->availableGeometry().height() - others,
                              MostLines * m_text->fontMetrics().lineSpacing());
    if (full <= room)
        return;
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Scrolled from the keyboard too.
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    // Widened by the bar so the text keeps its full width; a negative room becomes 0.
    m_scroll->setFixedSize(TextWidth + m_scroll->verticalScrollBar()->sizeHint().width(), std::max(room, 0));
    relayout();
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
    // Accepting lets the close go ahead; any other answer keeps the window open.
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
    // The caller's check runs only after the user agrees, and false stops here.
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
    // exit only asks the event loop to end, so the new process starts while this one is still
    // winding down.
    QCoreApplication::exit(0);
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
}
