/*
 * Tests the palette page against a simulated device. Each test opens the device, builds a
 * PaletteView, and changes colours through the colour dialog, the random icon or the copy and
 * paste menus. It then compares the device's working palettes and the writes under 0x11 with what
 * the rows and wells show. Dialogs are answered by handlers registered before the click that opens
 * them. Rows are replaced after a write, so tests hold them in guarded pointers and wait for the
 * replacement.
 */
#include <QtTest>
#include <QColorDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "PageFixture.h"
#include "component/Icon.h"
#include "helper/manager/PaletteManager.h"
#include "view/PaletteView.h"

using namespace viewtest;
using namespace pagetest;

namespace {

// The colours a stored palette holds: RGB triples after the leading 0.
QList<QColor> storedColors(const sim::Item& palette, int count = 10)
{
    QList<QColor> colors;
    for (int c = 0; c < count; ++c) {
        // Colour c starts at entry 1 + 3 * c, so the third colour (c = 2) reads entries 7, 8 and
        // 9, and ten colours need 31 entries.
        const size_t at = size_t(1 + 3 * c);
        colors << QColor(palette.values.at(at), palette.values.at(at + 1), palette.values.at(at + 2));
    }
    return colors;
}

QList<QColor> shownColors(PaletteWidget* row)
{
    QList<QColor> colors;
    for (PaletteWell* well : row->wells())
        colors << well->color();
    return colors;
}

void pickColor(PaletteWell* well, const QColor& color)
{
    // The colour dialog opens modally inside the swatch's click, so the handler is registered
    // first.
    whenModal("QColorDialog", [color](QWidget* w) {
        auto* dialog = static_cast<QColorDialog*>(w);
        dialog->setCurrentColor(color);
        dialog->accept();
    });
    well->swatch()->click();
}

void trigger(QMenu* menu, const QString& text)
{
    // Every action with matching text is triggered; a menu with no such action is left untouched.
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            action->trigger();
    }
}

} // namespace

class TestPaletteView : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { closeDevice(); }

    // The third well of the palette numbered 1 changes that palette's third
    // colour, wherever the palette stands in the list.
    void pickColor_data()
    {
        QTest::addColumn<int>("numberStep");
        QTest::newRow("numbers 0, 1, 2...") << 1;
        QTest::newRow("numbers 0, 3, 6...") << 3;
    }

    void pickColor()
    {
        QFETCH(int, numberStep);
        // The step spaces the palette numbers, so page.row(numberStep) picks the palette at index
        // 1 in both data rows, numbered 1 or 3.
        sim::Device& dev = openDevice(sim::Profile(), numberStep);
        const std::vector<sim::Item> before = dev.working().palettes;
        PaletteView page;
        QCOMPARE(page.list()->count(), 10);
        PaletteWidget* row = page.row(numberStep);
        QVERIFY(row);
        ::pickColor(row->wells().at(2), QColor(0x12, 0xAB, 0x34));

        // The well's label shows the picked colour as lowercase #rrggbb.
        QCOMPARE(row->wells().at(2)->label()->text(), QStringLiteral("#12ab34"));
        QList<QColor> expected = storedColors(before.at(1));
        expected[2] = QColor(0x12, 0xAB, 0x34);
        QCOMPARE(storedColors(dev.working().palettes.at(1)), expected);
        // Every other palette must keep all its entries, and exactly one write is expected.
        for (size_t i = 0; i < before.size(); ++i) {
            if (i != 1)
                QCOMPARE(ints(dev.working().palettes.at(i).values), ints(before.at(i).values));
        }
        QCOMPARE(dev.writesOf(0x11).size(), size_t(1));
    }

    // Ten new colours, whatever the palette held before.
    void randomFill_data()
    {
        QTest::addColumn<int>("colours");
        QTest::newRow("ten colours") << 10;
        QTest::newRow("four colours") << 4;
    }

    void randomFill()
    {
        QFETCH(int, colours);
        sim::Device& dev = openDevice(sim::Profile(), 1, [colours](sim::State& s) {
            // A palette holds a leading entry and then three per colour, so four colours need 1 +
            // 3 * 4 = 13 entries.
            s.palettes.at(0).values.resize(size_t(1 + 3 * colours));
        });
        PaletteView page;
        PaletteWidget* row = page.row(0);
        QCOMPARE(row->wells().size(), colours);
        // The header text differs by colour count here: "No.01" with ten colours, "No.1" with
        // four.
        QCOMPARE(row->header()->text(), colours == 10 ? QStringLiteral("No.01") : QStringLiteral("No.1"));
        row->randomIcon()->click();
        // After the fill the palette has ten colours whatever it held before, and the device, the
        // wells and row->colors() agree.
        QCOMPARE(row->wells().size(), 10);
        QCOMPARE(storedColors(dev.working().palettes.at(0)), shownColors(row));
        QCOMPARE(row->colors(), shownColors(row));
    }

    // Both clipboards copy what the row shows now, and a paste is written.
    void copyAndPaste()
    {
        sim::Device& dev = openDevice();
        const std::vector<sim::Item> before = dev.working().palettes;
        PaletteView page;

        // Nothing copied yet: pasting writes nothing.
        trigger(page.row(2)->menu(), QStringLiteral("Paste Palette"));
        trigger(page.row(2)->wells().at(0)->menu(), QStringLiteral("Paste"));
        QVERIFY(dev.writesOf(0x11).empty());

        trigger(page.row(0)->menu(), QStringLiteral("Copy Palette"));
        trigger(page.row(2)->menu(), QStringLiteral("Paste Palette"));
        QCOMPARE(storedColors(dev.working().palettes.at(2)), storedColors(before.at(0)));
        QCOMPARE(shownColors(page.row(2)), storedColors(before.at(0)));

        // Row 1's fourth colour is made red first, so both the well copy and the palette copy must
        // carry red, showing they take the row's current colours.
        PaletteWell* well = page.row(1)->wells().at(3);
        ::pickColor(well, QColor(Qt::red));
        trigger(well->menu(), QStringLiteral("Copy"));
        trigger(page.row(1)->menu(), QStringLiteral("Copy Palette"));
        trigger(page.row(5)->wells().at(7)->menu(), QStringLiteral("Paste"));
        QCOMPARE(storedColors(dev.working().palettes.at(5)).at(7), QColor(Qt::red));
        QCOMPARE(page.row(5)->wells().at(7)->color(), QColor(Qt::red));
        trigger(page.row(6)->menu(), QStringLiteral("Paste Palette"));
        QCOMPARE(storedColors(dev.working().palettes.at(6)).at(3), QColor(Qt::red));
        // The simulated device must record no violations across all these writes.
        QVERIFY(dev.violations().empty());
    }

    // Rebuilt rows span the list and the list stays where the user
    // scrolled it.
    void rebuiltListKeepsItsPlace()
    {
        sim::Device& dev = openDevice();
        PaletteView page;
        page.resize(700, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QScrollBar* scroll = page.list()->verticalScrollBar();
        QTRY_VERIFY(scroll->maximum() > 0);
        scroll->setValue(scroll->maximum());
        const int scrolled = scroll->value();
        QPointer<PaletteWidget> oldRow = page.row(9);
        // The refused write makes the page rebuild its rows, which is what this test needs; the
        // scroll position must survive and no horizontal scroll bar may appear.
        dev.addFault({0x11, sim::Fault::Refuse, 0, 1});
        QString told;
        answerBox(&told);
        ::pickColor(oldRow->wells().at(0), QColor(Qt::green));
        QTRY_VERIFY(!oldRow);
        QCOMPARE(scroll->value(), scrolled);
        QCOMPARE(page.list()->horizontalScrollBar()->maximum(), 0);
    }

    // A refused write is told, and every row shows the stored colours again.
    void refusedWrite()
    {
        sim::Device& dev = openDevice();
        const QList<QColor> stored = storedColors(dev.working().palettes.at(4));
        PaletteView page;
        QPointer<PaletteWidget> oldRow = page.row(4);
        dev.addFault({0x11, sim::Fault::Refuse, 0, 1});
        QString told;
        answerBox(&told);
        ::pickColor(oldRow->wells().at(0), QColor(Qt::green));
        // Both the message and the rebuild are waited for; afterwards row 4 and the manager's list
        // show the colours stored before the pick.
        QTRY_VERIFY(!told.isEmpty());
        QTRY_VERIFY(!oldRow);
        QCOMPARE(page.list()->count(), 10);
        QCOMPARE(shownColors(page.row(4)), stored);
        QCOMPARE(VexoDevice::instance()->paletteManager()->list().at(4).colors(), stored);
    }
};

QTEST_MAIN(TestPaletteView)
#include "tst_palette_view.moc"
