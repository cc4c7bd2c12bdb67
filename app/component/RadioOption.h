#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class TextIcon;
class ToolTip;

// One of several texts, bound to a settings key: the chosen button's text
// is stored on every click.
class RadioOption : public QWidget
{
    Q_OBJECT
public:
    RadioOption(const QString& label, const QString& key, const QStringList& options, QWidget* parent = nullptr);
    ~RadioOption() override;

    // Text of the help icon's hover tip.
    void setTip(const QString& text);

    QButtonGroup* group() const { return m_group; }
    ToolTip* tip() const;

private:
    TextIcon* m_help = nullptr;
    // The tip may close itself; the guard keeps it from being freed twice.
    QPointer<ToolTip> m_tip;
    QButtonGroup* m_group = nullptr;
    QString m_key;
};
