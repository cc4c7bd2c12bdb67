/*
 * Glyph buttons for dialog chrome and toolbars, plus a glyph label. Every button passes its glyph
 * through setGlyph, which records the code and asks IconHelper for the drawn icon, with optional
 * colour options. ActiveIcon redraws its glyph in the accent colour. The close, minimise and
 * window buttons each hold a guarded pointer to their dialog and act on it when clicked.
 */
#include "component/Icon.h"

#include "component/CustomDialog.h"
#include "component/ToolTip.h"
#include "helper/IconHelper.h"
#include "helper/Theme.h"

namespace {
constexpr int GlyphTimes = 0xF00D;
constexpr int GlyphMinus = 0xF068;
constexpr int GlyphWindowMaximize = 0xF2D0;
constexpr int GlyphWindowRestore = 0xF2D2;
}

Icon::Icon(int glyph, QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // No focus, so a click does not take keyboard focus from the dialog's fields.
    setFocusPolicy(Qt::NoFocus);
    setIcon(glyph);
}

Icon::Icon(int glyph, const QString& tip, QWidget* parent)
    : Icon(glyph, parent)
{
    // The tip has no parent; the destructor deletes it unless the guarded pointer has already
    // turned null.
    m_toolTip = new ToolTip(tip);
    m_toolTip->setTarget(this);
}

Icon::~Icon()
{
    delete m_toolTip;
}

ToolTip* Icon::toolTipWidget() const
{
    return m_toolTip;
}

void Icon::setIcon(int glyph)
{
    setGlyph(glyph, QVariantMap());
}

void Icon::setGlyph(int glyph, const QVariantMap& options)
{
    m_glyph = glyph;
    // Empty options give IconHelper's default look; m_glyph is kept so glyph() reports what is
    // shown.
    QPushButton::setIcon(IconHelper::instance()->icon(glyph, options));
}

ActiveIcon::ActiveIcon(int glyph, const QString& tip, QWidget* parent)
    : Icon(glyph, tip, parent)
{
    const QColor accent = Theme::instance()->accentColor();
    // The base constructor already drew the plain glyph; this draws it again with the accent for
    // both the normal and active state.
    setGlyph(glyph, QVariantMap{{QStringLiteral("color"), accent}, {QStringLiteral("color-active"), accent}});
}

ActiveIcon::~ActiveIcon() = default;

CloseIcon::CloseIcon(CustomDialog* dialog, QWidget* parent)
    : Icon(GlyphTimes, parent)
    , m_dialog(dialog)
{
    connect(this, &QPushButton::clicked, this, [this] {
        // Emitted before close, so listeners still see the dialog open; a dialog already destroyed
        // leaves the pointer null and nothing is closed.
        emit beforeClose();
        if (m_dialog)
            m_dialog->close();
    });
}

CloseIcon::~CloseIcon() = default;

MiniIcon::MiniIcon(CustomDialog* dialog, QWidget* parent)
    : Icon(GlyphMinus, parent)
    , m_dialog(dialog)
{
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_dialog)
            m_dialog->showMinimized();
    });
}

MiniIcon::~MiniIcon() = default;

WindowIcon::WindowIcon(CustomDialog* dialog, QWidget* parent)
    : Icon(GlyphWindowMaximize, parent)
    , m_dialog(dialog)
{
    connect(this, &QPushButton::clicked, this, [this] {
        if (!m_dialog)
            return;
        m_dialog->toggleFullScreen();
        // Picked after the toggle, so the glyph offers the opposite action: restore while full
        // screen, maximise otherwise.
        setIcon(m_dialog->isFullScreen() ? GlyphWindowRestore : GlyphWindowMaximize);
    });
}

WindowIcon::~WindowIcon() = default;

TextIcon::TextIcon(int glyph, QWidget* parent)
    : QLabel(parent)
{
    // The glyph code becomes the label's single character, drawn in IconHelper's font at size 16.
    setText(QString(QChar(glyph)));
    setFont(IconHelper::instance()->font(16));
}

TextIcon::~TextIcon() = default;
