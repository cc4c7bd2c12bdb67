#pragma once

#include <QWidget>

class QCheckBox;

// A check box bound to one settings key; the check state (0 or 2) is stored
// on every change.
class SwitchOption : public QWidget
{
    Q_OBJECT
public:
    SwitchOption(const QString& label, const QString& key, QWidget* parent = nullptr);
    ~SwitchOption() override;

    // Stores "on" and keeps the box from being unticked.
    void forceOn();

    QCheckBox* checkBox() const { return m_box; }

private:
    QCheckBox* m_box = nullptr;
    QString m_key;
};
