/*
 * Shows each device palette as a row of colour wells and writes every change to the device at
 * once. A well reports a picked colour, or a copy or paste from its context menu, to its
 * PaletteWidget, which adds the well's index. PaletteView adds the palette's number, takes that
 * palette from the manager, changes a copy and writes it under RowRebuilder::watchWrites. Two
 * copiers hold the last copied colour and the last copied palette across rows. A failed write
 * rebuilds every row from the manager's list.
 */
#include "view/PaletteView.h"

#include "component/Icon.h"
#include "helper/Translator.h"
#include "helper/manager/PaletteManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/PageRows.h"

#include <QColorDialog>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kRandomColors = 10;

// Adds the copy action first and paste second; callers reach them as actions().at(0) and at(1).
QMenu* copyPasteMenu(QWidget* owner, const QString& copy, const QString& paste)
{
    auto* menu = new QMenu(owner);
    menu->addAction(copy);
    menu->addAction(paste);
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    // Opens the menu at the cursor whenever the widget asks for a context menu.
    QObject::connect(owner, &QWidget::customContextMenuRequested, menu, [menu] { menu->exec(QCursor::pos()); });
    return menu;
}

} // namespace

PaletteWell::PaletteWell(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_menu(copyPasteMenu(this, QStringLiteral("Copy"), QStringLiteral("Paste")))
    , m_swatch(new QPushButton(this))
    , m_label(new QLabel(this))
{
    connect(m_menu->actions().at(0), &QAction::triggered, this, &PaletteWell::copyed);
    connect(m_menu->actions().at(1), &QAction::triggered, this, &PaletteWell::pasted);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_swatch);
    layout->addWidget(m_label);
    m_swatch->setCursor(Qt::PointingHandCursor);
    setColor(color);
    connect(m_swatch, &QPushButton::clicked, this, &PaletteWell::onClickColor);
}

PaletteWell::~PaletteWell() = default;

void PaletteWell::setColor(const QColor& color)
{
    m_color = color;
    // Fills the swatch with the colour and draws a white 1px border around it; the label shows
    // color.name(), the #rrggbb form.
    m_swatch->setStyleSheet(QStringLiteral("background: %1; padding: 0;border: 1px solid %2;border-radius: 4px;")
                                .arg(color.name(), QColor(Qt::white).name()));
    m_swatch->update();
    m_label->setText(color.name());
}

void PaletteWell::onClickColor()
{
    // An invalid colour means the dialog was cancelled, so nothing changes and nothing is emitted.
    const QColor chosen = QColorDialog::getColor(m_color, nullptr, QString(), {});
    if (!chosen.isValid())
        return;
    setColor(chosen);
    emit colorChanged(chosen);
}

PaletteWidget::PaletteWidget(const Vexo::Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_menu(copyPasteMenu(this, QStringLiteral("Copy Palette"), QStringLiteral("Paste Palette")))
    , m_wells(new QHBoxLayout)
    , m_colors(palette.colors())
    , m_header(new QLabel(Utils::numberLabel(palette.number(), palette.colors().size()), this))
    , m_randomIcon(new Icon(0xF021, Translator::translate("随机值"), this))
{
    connect(m_menu->actions().at(0), &QAction::triggered, this, [this] { emit copyed(m_colors); });
    connect(m_menu->actions().at(1), &QAction::triggered, this, &PaletteWidget::pasted);

    auto* header = new QHBoxLayout;
    header->addWidget(m_header);
    header->addSpacing(8);
    header->addWidget(m_randomIcon);
    header->addStretch();
    m_wells->setAlignment(Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft);
    layout->addLayout(header);
    layout->addLayout(m_wells);
    // Builds one well per colour of the palette.
    setColors(m_colors);
    connect(m_randomIcon, &QPushButton::clicked, this, &PaletteWidget::onClickRandom);
}

PaletteWidget::~PaletteWidget() = default;

QList<PaletteWell*> PaletteWidget::wells() const
{
    // Only layout items that hold a PaletteWell count, in layout order, so the i-th well shows the
    // i-th colour.
    QList<PaletteWell*> wells;
    for (int i = 0; i < m_wells->count(); ++i) {
        if (auto* well = qobject_cast<PaletteWell*>(m_wells->itemAt(i)->widget()))
            wells.append(well);
    }
    return wells;
}

void PaletteWidget::setColor(int index, const QColor& color)
{
    const QList<PaletteWell*> all = wells();
    // Out-of-range indexes are ignored. Nothing is emitted, so a caller that pastes must write the
    // colour itself.
    if (index < 0 || index >= all.size())
        return;
    all.at(index)->setColor(color);
    m_colors[index] = color;
}

void PaletteWidget::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    // takeAt(0) until the layout is empty removes every item; delete frees only the layout item,
    // and the widget goes by deleteLater.
    while (QLayoutItem* item = m_wells->takeAt(0)) {
        if (QWidget* well = item->widget()) {
            well->hide();
            // A well's own menu may be what led here.
            well->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < m_colors.size(); ++i) {
        auto* well = new PaletteWell(m_colors.at(i), this);
        m_wells->addWidget(well);
        // i is fixed for each well, so the signal names the well's index in m_colors.
        connect(well, &PaletteWell::colorChanged, this, [this, i](const QColor& color) {
            m_colors[i] = color;
            emit colorChanged(i, color);
        });
        connect(well, &PaletteWell::copyed, this, [this, well] { emit itemCopyed(well->color()); });
        connect(well, &PaletteWell::pasted, this, [this, i] { emit itemPasted(i); });
    }
}

void PaletteWidget::onClickRandom()
{
    // The new list has kRandomColors entries whatever the palette held before, and it replaces the
    // palette whole.
    const QList<QColor> colors = Utils::randomColors(kRandomColors);
    setColors(colors);
    emit colorsChanged(colors);
}

PaletteView::PaletteView(QWidget* parent)
    : QWidget(parent)
    , m_manager(VexoDevice::instance()->paletteManager())
    , m_list(new QListWidget(this))
    , m_paletteCopier(Copier<QList<QColor>>::make())
    , m_colorCopier(Copier<QColor>::make())
    , m_rebuilder(new RowRebuilder(this, [this] { createPaletteList(); }))
{
    m_list->setSpacing(12);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    createPaletteList();
    // Rebuilds after any failed write of the manager, not only this page's own writes.
    connect(m_manager, &Manager::valueChanged, m_rebuilder, &RowRebuilder::onValueChanged);
}

PaletteView::~PaletteView() = default;

PaletteWidget* PaletteView::row(int number) const
{
    for (int i = 0; i < m_list->count(); ++i) {
        // Items carry the palette number in UserRole, so the lookup goes by number, not by list
        // position.
        if (m_list->item(i)->data(Qt::UserRole).toInt() == number)
            return qobject_cast<PaletteWidget*>(m_list->itemWidget(m_list->item(i)));
    }
    return nullptr;
}

void PaletteView::createPaletteList()
{
    const PageRows::ScrollKeeper keep(m_list);
    PageRows::clear(m_list);
    for (const Vexo::Palette& palette : m_manager->list()) {
        const int n = palette.number();
        auto* row = new PaletteWidget(palette);
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, n);
        item->setSizeHint(Utils::listRowSize(130));
        m_list->setItemWidget(item, row);

        connect(row, &PaletteWidget::colorChanged, this, [this, n](int index, const QColor& color) { setColor(n, index, color); });
        connect(row, &PaletteWidget::colorsChanged, this, [this, n](const QList<QColor>& colors) { setColors(n, colors); });
        connect(row, &PaletteWidget::itemCopyed, this, [this](const QColor& color) { m_colorCopier->copy(color); });
        // A paste with an empty copier does nothing; otherwise the row shows the colour at once
        // and the device write follows.
        connect(row, &PaletteWidget::itemPasted, this, [this, row, n](int index) {
            if (!m_colorCopier->hasValue())
                return;
            row->setColor(index, m_colorCopier->value());
            setColor(n, index, m_colorCopier->value());
        });
        connect(row, &PaletteWidget::copyed, this, [this](const QList<QColor>& colors) { m_paletteCopier->copy(colors); });
        connect(row, &PaletteWidget::pasted, this, [this, row, n] {
            if (!m_paletteCopier->hasValue())
                return;
            row->setColors(m_paletteCopier->value());
            setColors(n, m_paletteCopier->value());
        });
    }
}

void PaletteView::writePalette(int number, const std::function<void(Vexo::Palette&)>& change)
{
    // Works on a copy of the manager's palette with that number; a number no longer listed writes
    // nothing.
    std::optional<Vexo::Palette> palette = PageRows::byNumber(m_manager->list(), number);
    if (!palette)
        return;
    change(*palette);
    // A refused write rebuilds every row from the manager and shows the refusal text.
    m_rebuilder->watchWrites(m_manager, [this, &palette] { m_manager->setItem(*palette); });
}

void PaletteView::setColor(int palette, int index, const QColor& color)
{
    writePalette(palette, [&](Vexo::Palette& p) { p.setColor(index, color); });
}

void PaletteView::setColors(int palette, const QList<QColor>& colors)
{
    writePalette(palette, [&](Vexo::Palette& p) { p.setColors(colors); });
}
