/*
 * Maps a button's numeric type to a "type" property string that style sheet selectors match, then
 * re-polishes so the new look shows at once.
 */
#include "component/Button.h"

#include <QStyle>
#include <QVariant>

Button::Button(QWidget* parent)
    : Button(QString(), Primary, parent)
{
}

Button::Button(const QString& text, int type, QWidget* parent)
    : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setType(type);
}

Button::~Button() = default;

void Button::setType(int type)
{
    // Indexed by the Type values, so Warn (3) gives "warn" and Color (4) gives "color".
    static const char* const names[] = {"basic", "primary", "accent", "warn", "color"};
    QVariant value;
    if (type >= 0 && type < int(sizeof(names) / sizeof(names[0])))
        value = QString::fromLatin1(names[type]);
    setProperty("type", value);
    // Style sheets match properties only when the widget is polished again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}
