#include "component/ToolTip.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimerEvent>

namespace {
bool g_toolTipsEnabled = true;
constexpr int MaxWidth = 500;
}

ToolTip::ToolTip(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);

    m_label = new QLabel(text, this);
    m_label->setWordWrap(true);
    m_label->setMaximumWidth(MaxWidth);
    m_label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);

    fitText();
    hide();
}

ToolTip::~ToolTip()
{
    if (m_target)
        m_target->removeEventFilter(this);
}

void ToolTip::setTarget(QWidget* target)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (target)
        target->installEventFilter(this);
}

QWidget* ToolTip::target() const
{
    return m_target;
}

void ToolTip::setText(const QString& text)
{
    m_label->setText(text);
    fitText();
    update();
}

QString ToolTip::text() const
{
    return m_label->text();
}

void ToolTip::setGlobalEnabled(bool enabled)
{
    g_toolTipsEnabled = enabled;
}

bool ToolTip::isGlobalEnabled()
{
    return g_toolTipsEnabled;
}

void ToolTip::fitText()
{
    // QLabel's own guess for a wrapped text breaks short ones at a quarter of
    // the widest line (an eight-character note took two lines): take the
    // width of the text on one line and wrap only beyond the maximum.
    m_label->ensurePolished();
    m_label->setWordWrap(false);
    m_label->setMinimumWidth(0);
    const bool wraps = m_label->sizeHint().width() > MaxWidth;
    m_label->setWordWrap(wraps);
    if (wraps)
        m_label->setMinimumWidth(MaxWidth);
    m_label->adjustSize();
    // The tip is the label alone; before its layout first runs, the
    // window's own adjustSize would take two thirds of the screen.
    resize(m_label->size());
}

void ToolTip::place()
{
    if (!m_target)
        return;
    const QPoint global = m_target->mapToGlobal(QPoint(0, 0));
    int x = global.x() + m_target->width() / 2 - width() / 2 + m_offsetX;
    int y = global.y() - (height() + m_gap) + m_offsetY;

    // A window at the top of the screen would get its tips cut off over its
    // title: keep the tip on the screen that holds the target, below the
    // target when there is no room above.
    QScreen* screen = QGuiApplication::screenAt(m_target->mapToGlobal(m_target->rect().center()));
    if (!screen)
        screen = m_target->screen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        if (y < room.top())
            y = global.y() + m_target->height() + m_gap + m_offsetY;
        // Clamped to the bottom first, so a tip taller than the screen
        // still shows its top.
        y = qMax(room.top(), qMin(y, room.bottom() + 1 - height()));
        x = qMax(room.left(), qMin(x, room.right() + 1 - width()));
    }
    move(x, y);
}

bool ToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Enter:
            place();
            // Precise timers expire in start order, so after a quick leave
            // and re-enter the later event decides whether the tip shows.
            if (g_toolTipsEnabled && !m_showTimer.isActive())
                m_showTimer.start(m_showDelay, Qt::PreciseTimer, this);
            break;
        case QEvent::Leave:
            emit leaved();
            if (!m_hideTimer.isActive())
                m_hideTimer.start(m_hideDelay, Qt::PreciseTimer, this);
            break;
        case QEvent::ContextMenu:
        case QEvent::Hide:
            // No Leave follows a menu over the target or the target going
            // away under the pointer: the tip would stay on screen.
            m_showTimer.stop();
            m_hideTimer.stop();
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ToolTip::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_showTimer.timerId()) {
        m_showTimer.stop();
        show();
    } else if (event->timerId() == m_hideTimer.timerId()) {
        m_hideTimer.stop();
        hide();
    } else {
        QWidget::timerEvent(event);
    }
}

void ToolTip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}
