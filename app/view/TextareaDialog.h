#pragma once

#include "component/CustomDialog.h"

class QLabel;
class QPlainTextEdit;
class QSpinBox;

// Asks for a text to be typed by a script, and the pause between keys. Only
// characters that one key types without Shift are taken.
class TextareaDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit TextareaDialog(QWidget* parent = nullptr);
    ~TextareaDialog() override;

    QPlainTextEdit* textEdit() const { return m_text; }
    QSpinBox* delayBox() const { return m_delay; }
    QLabel* tipLabel() const { return m_tip; }

    // The HID usage that types ch, 0 when no single key does. Newline and
    // tab are the Enter and Tab keys.
    static int usageOf(QChar ch);

signals:
    void valueChange(QString, int delay);

private:
    void check();
    void showTip(const QString& source);

    QPlainTextEdit* m_text = nullptr;
    QLabel* m_tip = nullptr;
    QSpinBox* m_delay = nullptr;
};
