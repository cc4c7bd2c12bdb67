#pragma once

#include <QFont>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Icons drawn from the icon font (Font Awesome 4.7) in the theme's icon
// colours. Options: "color", "color-disabled", "color-active" and
// "color-selected", one colour per icon mode.
class IconHelper : public QObject
{
    Q_OBJECT
public:
    // The one instance; nullptr once it was destroyed at exit.
    static IconHelper* instance();

    // The icon font at a pixel size.
    QFont font(int size) const;
    // The glyph of a code point, with options merged over the defaults.
    QIcon icon(int character, const QVariantMap& options = QVariantMap()) const;

    QString fontFamily() const { return m_family; }
    QVariantMap defaultOptions() const { return m_defaults; }

    ~IconHelper() override;

private:
    IconHelper();
    Q_DISABLE_COPY(IconHelper)

    QString m_family;
    QVariantMap m_defaults;
};
