#pragma once

#include <QColor>
#include <QDialog>
#include <QPoint>

class DialogTitlebar;
class QGraphicsDropShadowEffect;
class QLayout;
class QVBoxLayout;

// Frameless, translucent dialog whose visible body is a rounded, shadowed
// container with a title bar. It is dragged by its top band and announces
// every close with beforeClosed() and afterClosed().
class CustomDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CustomDialog(QWidget* parent = nullptr);
    ~CustomDialog() override;

    void setTitle(const QString& title);
    DialogTitlebar* titleBar() const { return m_titleBar; }
    void setContentLayout(QLayout* layout);
    void setContentWidget(QWidget* widget);
    void toggleFullScreen();
    void updateDragArea();
    void setContainerStyle(const QColor& color, int radius);

    // Whether a point in dialog coordinates lies in the drag band.
    bool inDragArea(const QPoint& pos) const;
    bool isDragging() const { return m_dragging; }
    QWidget* container() const { return m_container; }

signals:
    void beforeClosed();
    void afterClosed();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shadow, outer margin and rounded corners (framed); dropped in full
    // screen and where translucent windows are not composited, where a plain
    // line edges the window instead (edged), but not in full screen.
    void applyFrame(bool framed, bool edged);

    QWidget* m_outer = nullptr;
    QWidget* m_container = nullptr;
    QGraphicsDropShadowEffect* m_shadow = nullptr;
    DialogTitlebar* m_titleBar = nullptr;
    QColor m_containerColor;
    QPoint m_pressPos;
    bool m_dragging = false;
    int m_dragHeight = 0;
    int m_dragWidth = 0;
    QVBoxLayout* m_outerLayout = nullptr;
    QVBoxLayout* m_containerLayout = nullptr;
    bool m_composited = true;
    bool m_edged = false;
};
