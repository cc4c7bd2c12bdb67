#pragma once

#include <QPointer>

#include "component/FormModule/FormBase.h"
#include "component/ToolTip.h"

class Icon;
class QLabel;


// A bit mask: the names of its set flags and a gear that opens the flags
// dialog.
class FormMulti : public FormBase
{
    Q_OBJECT
public:
    FormMulti(const QString& name, int value, QWidget* parent = nullptr);
    ~FormMulti() override;

    int value() const { return m_value; }
    QLabel* label() const { return m_label; }
    ToolTip* toolTip() const { return m_toolTip; }
    Icon* icon() const { return m_icon; }

    // The stored value after the dialog answered ticked: bits that no
    // choice names are the device's own and stay as they were.
    static int merged(int value, int ticked, const QMap<int, QString>& choices);

private:
    void showText();

    QString m_name;
    int m_value;
    QLabel* m_label;
    // The tip deletes itself when closed.
    QPointer<ToolTip> m_toolTip;
    Icon* m_icon;
};
