#pragma once

#include <QWidget>

class QSpinBox;

// A number bound to a settings key, stored on every change the user makes.
class SpinBoxOption : public QWidget
{
    Q_OBJECT
public:
    explicit SpinBoxOption(const QString& key, QWidget* parent = nullptr);
    ~SpinBoxOption() override;

    // Shows the stored value within the new range without storing it: a
    // value clamped only for display must not overwrite the stored one.
    void setRange(int minimum, int maximum);

    QSpinBox* spinBox() const { return m_box; }

private:
    void showStored();

    QString m_key;
    QSpinBox* m_box = nullptr;
};
