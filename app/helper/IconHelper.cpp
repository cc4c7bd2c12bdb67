/*
 * Builds icons from single glyphs of an icon font loaded from the application resources. The
 * constructor registers that font and fills one default colour per icon mode from the theme.
 * icon() merges the caller's options over those defaults and hands them to a GlyphIconEngine,
 * which draws the code point centred whenever Qt asks for a painting or pixmap. The helper is a
 * function-local static, and instanceGone lets instance() return nullptr once it has been
 * destroyed at exit.
 */
#include "helper/IconHelper.h"

#include "helper/Theme.h"

#include <QDebug>
#include <QFontDatabase>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// Set by the destructor, so calls to instance() during static teardown get nullptr instead of a
// destroyed object.
bool instanceGone = false;

// Paints one glyph of the icon font, in the colour of the icon mode.
class GlyphIconEngine : public QIconEngine
{
public:
    GlyphIconEngine(const QString& family, int character, const QVariantMap& options)
        : m_family(family)
        , m_character(uint(character))
        , m_options(options)
    {
    }

    // The icon mode picks the option key. The state is ignored, so on and off look the same.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Q_UNUSED(state)
        const char* key = "color";
        switch (mode) {
        case QIcon::Disabled:
            key = "color-disabled";
            break;
        case QIcon::Active:
            key = "color-active";
            break;
        case QIcon::Selected:
            key = "color-selected";
            break;
        case QIcon::Normal:
            break;
        }
        // value<QColor>() gives an invalid colour when the key is absent or holds no colour, which
        // falls back to "color".
        QColor color = m_options.value(QLatin1String(key)).value<QColor>();
        if (!color.isValid())
            color = m_options.value(QStringLiteral("color")).value<QColor>();

        QFont font(m_family);
        // A little margin keeps the glyph's edges inside the rectangle.
        font.setPixelSize(qMax(1, qRound(rect.height() * 0.9)));
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setPen(color);
        painter->setFont(font);
        // fromUcs4 with a count of 1 turns code points above 0xFFFF into a surrogate pair.
        painter->drawText(rect, Qt::AlignCenter, QString::fromUcs4(&m_character, 1));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // A transparent premultiplied image keeps everything outside the glyph see-through; the
        // painter's scope closes before the conversion, so painting is finished.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        return QPixmap::fromImage(image);
    }

    // Copies the family, code point and options, so a copied QIcon paints the same glyph.
    QIconEngine* clone() const override { return new GlyphIconEngine(m_family, m_character, m_options); }

private:
    QString m_family;
    uint m_character;
    QVariantMap m_options;
};

} // namespace

IconHelper::IconHelper()
{
    // On failure the id is -1 and its family list is empty; m_family then stays empty.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/fontawesome-webfont.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        qWarning() << "icon font could not be loaded";
    else
        m_family = families.first();

    const QColor icon = Theme::instance()->iconColor();
    m_defaults.insert(QStringLiteral("color"), icon);
    // darker(200) halves the brightness.
    m_defaults.insert(QStringLiteral("color-disabled"), icon.darker(200));
    m_defaults.insert(QStringLiteral("color-active"), icon);
    m_defaults.insert(QStringLiteral("color-selected"), icon);
}

IconHelper::~IconHelper()
{
    instanceGone = true;
}

IconHelper* IconHelper::instance()
{
    static IconHelper helper;
    return instanceGone ? nullptr : &helper;
}

QFont IconHelper::font(int size) const
{
    QFont font(m_family);
    font.setPixelSize(size);
    return font;
}

QIcon IconHelper::icon(int character, const QVariantMap& options) const
{
    // Options override the defaults key by key. Passing only "color" changes Normal alone, because
    // "color-active" and "color-selected" already exist in the defaults.
    QVariantMap merged = m_defaults;
    for (auto it = options.constBegin(); it != options.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    return QIcon(new GlyphIconEngine(m_family, character, merged));
}
