#pragma once

#include <functional>

#include "component/CustomDialog.h"

class QCloseEvent;
class QLabel;
class QScrollArea;
class TextIcon;

// Modal confirmation and information box: a glyph, a short text, Cancel and
// OK. A text too tall for the screen scrolls, so the buttons stay on it.
class IMessageBox : public CustomDialog
{
    Q_OBJECT
public:
    enum Type { Info = 0, Warn = 1 };

    explicit IMessageBox(int type, QWidget* parent = nullptr);
    ~IMessageBox() override;

    void setText(const QString& text);
    QString text() const;

    static int question(const QString& text, QWidget* parent = nullptr);
    static void confirmClose(const QString& text, QCloseEvent* event, QWidget* parent = nullptr);
    static void showError(QWidget* parent = nullptr);
    static void info(const QString& text, QWidget* parent = nullptr);
    static void warn(const QString& text, QWidget* parent = nullptr);
    // mayRestart, when given, is asked after OK; false keeps the program
    // running (work the user still wants to save).
    static void askRestart(QWidget* parent = nullptr, const std::function<bool()>& mayRestart = {});

    // What askRestart runs on OK. The default leaves the event loop and
    // starts the program again; tests put a recorder in its place. An empty
    // function restores the default.
    using Restarter = std::function<void()>;
    static void setRestarter(Restarter restarter);
    static void restartApplication();

signals:
    void accepted();

protected:
    bool event(QEvent* event) override;

private:
    static int run(int type, const QString& text, QWidget* parent);
    void fitText();

    QLabel* m_text = nullptr;
    QScrollArea* m_scroll = nullptr;
    TextIcon* m_icon = nullptr;
};
