/*
 * Builds the application style sheet. style() reads the two embedded sheets into m_style the first
 * time, then on each call copies that text and replaces each colour placeholder with an ARGB hex
 * name built from the constructor's colours. instance() returns a function-local static, or null
 * once its destructor has run.
 */
#include "helper/Theme.h"

#include <QDebug>
#include <QFile>

namespace {
bool instanceGone = false;
}

// m_alpha is declared before the colours, so it already holds 230 when they are built;
// m_primaryDark and m_primaryDarker likewise rely on m_primary coming first.
Theme::Theme()
    : m_primary(48, 48, 48, m_alpha)
    , m_accent(233, 30, 99, m_alpha)
    , m_warn(244, 67, 54, m_alpha)
    , m_font(207, 207, 207, m_alpha)
    , m_icon(207, 207, 207, m_alpha)
    , m_primaryDark(m_primary.darker(140))
    , m_primaryDarker(m_primary.darker(160))
{
}

Theme::~Theme()
{
    instanceGone = true;
}

Theme* Theme::instance()
{
    static Theme theme;
    return instanceGone ? nullptr : &theme;
}

void Theme::load(QString& out, const QString& file)
{
    load(out, {file});
}

// Appends to out without clearing it; an unreadable file is skipped and the others still join.
void Theme::load(QString& out, std::initializer_list<QString> files)
{
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            qDebug() << "stylesheet file open failed.";
            continue;
        }
        QString text = QString::fromUtf8(file.readAll());
        // A byte order mark left in the joined text would spoil the next rule.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        out.append(text);
    }
    if (out.isEmpty())
        qDebug() << "style result is empty!";
}

QString Theme::style()
{
    if (m_style.isEmpty())
        load(m_style, {QStringLiteral(":/assets/styles/theme.qss"), QStringLiteral(":/assets/styles/global.qss")});

    const std::pair<const char*, QColor> placeholders[] = {
        {"primary_basic", m_primary},
        {"primary_lighter", m_primary.lighter(150)},
        {"primary_darker", m_primary.darker(150)},
        {"warn_basic", m_warn},
        {"warn_lighter", m_warn.lighter(120)},
        {"accent_basic", m_accent},
        {"accent_lighter", m_accent.lighter(120)},
        {"font_color_basic", m_font},
        {"font_color_darker", m_font.darker(200)},
    };
    QString result = m_style;
    // With alpha 230 (0xE6), m_primary becomes "#e6303030".
    for (const auto& [word, color] : placeholders)
        result.replace(QLatin1String(word), color.name(QColor::HexArgb));
    return result;
}
