#pragma once

#include "component/CustomDialog.h"

#include <QMap>

class Button;
class FlowLayout;
class QListWidget;
class QTabWidget;
class VirtualKeyboard;

// Picks one keyboard key as a HID usage: from the standard keyboard, from the
// usages the drawing lacks, or "none" (0).
class GeneralKeyDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit GeneralKeyDialog(int code, QWidget* parent = nullptr);
    ~GeneralKeyDialog() override;

    void setCode(int code);
    int code() const { return m_code; }

    VirtualKeyboard* keyboard() const { return m_keyboard; }
    Button* noneButton() const { return m_noneButton; }
    const QMap<int, Button*>& extraButtons() const { return m_buttons; }

signals:
    void selected(int code);

private:
    void buildLinuxKeys();
    void buildKeyboard();

    QListWidget* m_menu;
    QTabWidget* m_pages;
    VirtualKeyboard* m_keyboard;
    FlowLayout* m_flow;
    Button* m_noneButton;
    QWidget* m_extraPage;
    QMap<int, Button*> m_buttons;
    int m_code = 0;
};
