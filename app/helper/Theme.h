#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <initializer_list>

// The program's one dark look: its colours and the application style sheet
// built from the embedded sheets, whose colour placeholders are replaced here.
class Theme : public QObject
{
    Q_OBJECT
public:
    // The one instance; nullptr once it was destroyed at exit.
    static Theme* instance();

    QString style();
    void load(QString& out, const QString& file);
    void load(QString& out, std::initializer_list<QString> files);

    QColor accentColor() const { return m_accent; }
    QColor fontColor() const { return m_font; }
    QColor iconColor() const { return m_icon; }
    QColor primaryDark() const { return m_primaryDark; }
    QColor primaryDarker() const { return m_primaryDarker; }

    ~Theme() override;

private:
    Theme();
    Q_DISABLE_COPY(Theme)

    QString m_style;
    int m_alpha = 230;
    QColor m_primary;
    QColor m_accent;
    QColor m_warn;
    QColor m_font;
    QColor m_icon;
    QColor m_primaryDark;
    QColor m_primaryDarker;
};
