#pragma once

#include <QList>

#include "component/CustomDialog.h"

class Button;
class QLineEdit;
class QSpinBox;

// Turns a screen resolution into the four option bytes that hold it:
// width low and high byte, height low and high byte.
class DisplaySetTool : public CustomDialog
{
    Q_OBJECT
public:
    explicit DisplaySetTool(QWidget* parent = nullptr);
    ~DisplaySetTool() override;

    QSpinBox* widthBox() const { return m_width; }
    QSpinBox* heightBox() const { return m_height; }
    QList<QLineEdit*> byteFields() const { return m_bytes; }
    Button* applyButton() const { return m_apply; }

signals:
    void valueChanged(QList<int> params);

private:
    void onWidthChanged(int width);
    void onHeightChanged(int height);
    void onClickApply();
    void fillFromScreen();
    void updateApply();

    QSpinBox* m_width;
    QSpinBox* m_height;
    QList<QLineEdit*> m_bytes;
    Button* m_apply;
};
