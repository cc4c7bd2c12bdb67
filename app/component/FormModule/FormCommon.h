#pragma once

#include "component/FormModule/FormBase.h"

class Icon;
class QLabel;

// A key by its HID usage: its name and a gear that opens the key picker.
class FormCommon : public FormBase
{
    Q_OBJECT
public:
    explicit FormCommon(int code, QWidget* parent = nullptr);
    ~FormCommon() override;

    int value() const { return m_value; }
    QLabel* label() const { return m_label; }
    Icon* icon() const { return m_icon; }

private:
    int m_value;
    QLabel* m_label;
    Icon* m_icon;
};
