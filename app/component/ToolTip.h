#pragma once

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

class QLabel;

// Hover text of one target widget. It stands centred above the target, or
// below it when the screen has no room above, and follows the process-wide
// switch set from the preferences. It deletes itself when closed, so owners
// hold it through a QPointer.
class ToolTip : public QWidget
{
    Q_OBJECT
public:
    explicit ToolTip(const QString& text, QWidget* parent = nullptr);
    ~ToolTip() override;

    void setTarget(QWidget* target);
    QWidget* target() const;
    void setText(const QString& text);
    QString text() const;

    static void setGlobalEnabled(bool enabled);
    static bool isGlobalEnabled();

signals:
    void leaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();
    void place();

    // The target may go first; a guarded pointer keeps placement safe.
    QPointer<QWidget> m_target;
    QLabel* m_label = nullptr;
    QBasicTimer m_showTimer;
    QBasicTimer m_hideTimer;
    int m_showDelay = 17;
    int m_hideDelay = 17;
    int m_gap = 16;
    int m_offsetX = 0;
    int m_offsetY = 0;
};
