#pragma once

#include <QWidget>

class Button;

// One key captured from the keyboard and stored under a settings key in
// Qt's portable text ("F2"). Click the button, then press a key without any
// modifier.
class ShortcutOption : public QWidget
{
    Q_OBJECT
public:
    ShortcutOption(const QString& label, const QString& key, QWidget* parent = nullptr);
    ~ShortcutOption() override;

    Button* button() const { return m_button; }

signals:
    // Carries the settings key, not the key text.
    void valueChange(QString key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab is a key to capture, not a focus move.
    bool focusNextPrevChild(bool next) override;

private:
    Button* m_button = nullptr;
    QString m_key;
};
