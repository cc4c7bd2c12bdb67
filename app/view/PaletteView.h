#pragma once

#include <QColor>
#include <functional>
#include <QList>
#include <QWidget>

#include "helper/utils/Copier.h"
#include "helper/vexo/VexoData.h"

class Icon;
class PaletteManager;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class RowRebuilder;

// One colour swatch of a palette, named under it.
class PaletteWell : public QWidget
{
    Q_OBJECT
public:
    explicit PaletteWell(const QColor& color, QWidget* parent = nullptr);
    ~PaletteWell() override;

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void onClickColor();

    QMenu* menu() const { return m_menu; }
    QPushButton* swatch() const { return m_swatch; }
    QLabel* label() const { return m_label; }

signals:
    void colorChanged(QColor color);
    void copyed();
    void pasted();

private:
    QMenu* m_menu;
    QPushButton* m_swatch;
    QLabel* m_label;
    QColor m_color;
};

// One palette: its number, a random fill and a strip of wells.
class PaletteWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PaletteWidget(const Vexo::Palette& palette, QWidget* parent = nullptr);
    ~PaletteWidget() override;

    void setColor(int index, const QColor& color);
    void setColors(const QList<QColor>& colors);
    void onClickRandom();

    QList<QColor> colors() const { return m_colors; }
    QList<PaletteWell*> wells() const;
    QMenu* menu() const { return m_menu; }
    QLabel* header() const { return m_header; }
    Icon* randomIcon() const { return m_randomIcon; }

signals:
    void colorChanged(int index, QColor color);
    void colorsChanged(QList<QColor> colors);
    void copyed(QList<QColor> colors);
    void pasted();
    void itemCopyed(QColor color);
    void itemPasted(int index);

private:
    QMenu* m_menu;
    QHBoxLayout* m_wells;
    QList<QColor> m_colors;
    QLabel* m_header;
    Icon* m_randomIcon;
};

// The palettes page: a row per palette of the device; every change is
// written at once.
class PaletteView : public QWidget
{
    Q_OBJECT
public:
    explicit PaletteView(QWidget* parent = nullptr);
    ~PaletteView() override;

    void createPaletteList();
    // palette is the palette's number.
    void setColor(int palette, int index, const QColor& color);
    void setColors(int palette, const QList<QColor>& colors);

    QListWidget* list() const { return m_list; }
    // The row of the palette with that number, or null.
    PaletteWidget* row(int number) const;

private:
    void writePalette(int number, const std::function<void(Vexo::Palette&)>& change);

    PaletteManager* m_manager;
    QListWidget* m_list;
    std::shared_ptr<Copier<QList<QColor>>> m_paletteCopier;
    std::shared_ptr<Copier<QColor>> m_colorCopier;
    RowRebuilder* m_rebuilder;
};
