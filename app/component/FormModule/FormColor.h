#pragma once

#include "component/FormModule/FormBase.h"

class Button;

// A colour button that opens the colour dialog.
class FormColor : public FormBase
{
    Q_OBJECT
public:
    explicit FormColor(const QColor& color, QWidget* parent = nullptr);
    ~FormColor() override;

    QColor color() const { return m_color; }
    Button* button() const { return m_button; }

private:
    void showColor();

    QColor m_color;
    Button* m_button;
};
