/*
 * The dialog is a translucent, frameless window. Inside it an outer widget's margins leave room
 * for the drop shadow, and within that the styled container holds the title bar followed by any
 * added content. applyFrame switches between three looks: the shadowed rounded frame, a plain
 * edged one when no compositing manager runs, and a bare one in full screen. Press, move and
 * release drag the window by a top band that updateDragArea computes, so the band must be
 * recomputed whenever the size changes. Every close route passes through closeEvent, so both close
 * signals fire.
 */
#include "component/CustomDialog.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "component/DialogTitlebar.h"
#include "component/Icon.h"
#include "component/WindowSystem.h"
#include "helper/Theme.h"

namespace {
constexpr int ShadowMargin = 24;
constexpr int FramedRadius = 4;
}

CustomDialog::CustomDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);

    m_outer = new QWidget(this);
    m_container = new QWidget(this);
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_titleBar = new DialogTitlebar(this);

    m_containerColor = Theme::instance()->primaryDarker();

    m_titleBar->addButton(new CloseIcon(this, m_titleBar));

    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->addWidget(m_outer);

    m_outerLayout = new QVBoxLayout(m_outer);
    m_outerLayout->setContentsMargins(ShadowMargin, ShadowMargin, ShadowMargin, ShadowMargin);
    m_outerLayout->addWidget(m_container);
    m_outer->setAttribute(Qt::WA_TranslucentBackground);

    m_shadow->setColor(Qt::black);
    m_shadow->setBlurRadius(24.0);
    m_shadow->setOffset(0, 3.0);

    m_container->setObjectName(QStringLiteral("DialogContainer"));
    m_container->setAttribute(Qt::WA_StyledBackground);
    m_container->setGraphicsEffect(m_shadow);
    m_containerLayout = new QVBoxLayout(m_container);
    m_containerLayout->setContentsMargins(18, 12, 18, 12);
    m_containerLayout->addWidget(m_titleBar);

    m_composited = WindowSystem::hasCompositingManager();
    // With compositing, the dialog gets the shadow and rounded corners; without it, no shadow and
    // a one-pixel edge line.
    applyFrame(m_composited, !m_composited);

    setWindowTitle(m_titleBar->title());
    // Sized before any content exists; the Show handler grows it later if the content needs more
    // room.
    resize(sizeHint());
    updateDragArea();
}

CustomDialog::~CustomDialog() = default;

void CustomDialog::setTitle(const QString& title)
{
    m_titleBar->setTitle(title);
    // Frameless: the title bar is drawn by us, window lists read this one.
    setWindowTitle(title);
}

void CustomDialog::setContentLayout(QLayout* layout)
{
    m_containerLayout->addLayout(layout);
    updateDragArea();
}

void CustomDialog::setContentWidget(QWidget* widget)
{
    m_containerLayout->addWidget(widget);
    updateDragArea();
}

void CustomDialog::applyFrame(bool framed, bool edged)
{
    // Stored first because setContainerStyle reads it to decide on the edge line.
    m_edged = edged;
    m_shadow->setEnabled(framed);
    const int margin = framed ? ShadowMargin : 0;
    m_outerLayout->setContentsMargins(margin, margin, margin, margin);
    setContainerStyle(m_containerColor, framed ? FramedRadius : 0);
}

void CustomDialog::toggleFullScreen()
{
    if (isFullScreen()) {
        // Leaving full screen restores the frame the constructor chose.
        applyFrame(m_composited, !m_composited);
        showNormal();
    } else {
        applyFrame(false, false);
        showFullScreen();
    }
}

void CustomDialog::updateDragArea()
{
    // Example: width 500 and title bar height 40 give a band 452 wide and 88 high, measured from
    // the dialog's top-left corner, shadow margin included. The margin is subtracted even when the
    // frame is dropped.
    m_dragWidth = width() - 2 * ShadowMargin;
    m_dragHeight = m_titleBar->height() + 2 * ShadowMargin;
}

bool CustomDialog::inDragArea(const QPoint& pos) const
{
    return pos.x() < m_dragWidth && pos.y() < m_dragHeight;
}

void CustomDialog::setContainerStyle(const QColor& color, int radius)
{
    // Without a shadow, a dialog over another of the same colour had no
    // visible edge: a one-pixel line draws it.
    const QString edge = m_edged
        ? QStringLiteral(" border: 1px solid %1;").arg(color.lighter(200).name(QColor::HexArgb))
        : QString();
    m_container->setStyleSheet(QStringLiteral("#DialogContainer {background: %1; border-radius: %2;%3}")
                                   .arg(color.name(QColor::HexArgb))
                                   .arg(radius)
                                   .arg(edge));
}

bool CustomDialog::event(QEvent* event)
{
    if (event->type() == QEvent::HoverMove) {
        const QPoint pos = static_cast<QHoverEvent*>(event)->pos();
        if (!inDragArea(pos))
            setCursor(Qt::ArrowCursor);
        else if (m_dragging)
            setCursor(Qt::ClosedHandCursor);
        else
            setCursor(Qt::OpenHandCursor);
        // Hover moves are consumed here and never reach QDialog.
        return true;
    }
    if (event->type() == QEvent::Show && !isFullScreen() && !isMaximized()) {
        // The frame took its size before the content was added; a dialog
        // that only fixes its width would otherwise open squeezed.
        const QSize wanted = size().expandedTo(sizeHint());
        if (wanted != size()) {
            resize(wanted);
            updateDragArea();
        }
    }
    return QDialog::event(event);
}

void CustomDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A press anywhere arms the drag. Only moves inside the band move the window; moves
        // outside it are ignored while the drag stays armed.
        m_pressPos = event->pos();
        m_dragging = true;
    }
}

void CustomDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || isFullScreen())
        return;
    if (!inDragArea(event->pos()))
        return;
    if (!WindowSystem::canMoveTopLevel() && windowHandle()) {
        // The compositor owns the window's place here; hand the drag to it.
        // It swallows the release, so the drag ends now.
        if (windowHandle()->startSystemMove())
            m_dragging = false;
        return;
    }
    // Moves the window by the cursor's offset from the press point. That point stays fixed in
    // widget coordinates, because the window follows the cursor.
    move(x() + event->pos().x() - m_pressPos.x(), y() + event->pos().y() - m_pressPos.y());
}

void CustomDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        // The band is refreshed after each drag.
        updateDragArea();
    }
}

void CustomDialog::closeEvent(QCloseEvent* event)
{
    emit beforeClosed();
    // Always accepted, so nothing here can veto a close.
    event->accept();
    emit afterClosed();
}

void CustomDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject() on Escape and skip the close signals.
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
