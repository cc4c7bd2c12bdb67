/*
 * Tests the option-byte page against a simulated device opened through the shared page fixture.
 * Each test seeds the device state, builds an OptionByteView, and drives its rows, the display
 * tool or a modal dialog. It then compares the writes recorded under 0xFC and the device's first
 * option-byte record with what the rows show. Modal dialogs are answered by handlers registered
 * with whenModal before the click that opens them. Rows are replaced after each write, so tests
 * fetch them again through rowAt and wait with QTRY macros.
 */
#include <QtTest>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSpinBox>

#include "PageFixture.h"
#include "component/Button.h"
#include "component/Icon.h"
#include "component/MultiSelectDialog.h"
#include "helper/manager/OptByteManager.h"
#include "view/DisplayModes.h"
#include "view/DisplaySetTool.h"
#include "view/OptionByteView.h"

using namespace viewtest;
using namespace pagetest;

// Registers QList<QSize> as a metatype so it can serve as a QTest data column in displayTool_data.
Q_DECLARE_METATYPE(QList<QSize>)

namespace {

// The full device's record: value i is 3 * i.
QList<int> storedRecord()
{
    // Sixteen entries running 0, 3, ..., 45; the tests rely on entry 4 holding 12, entry 5 holding
    // 15 and entry 6 holding 18 unless a test overrides them.
    QList<int> values;
    for (int i = 0; i < 16; ++i)
        values << 3 * i;
    return values;
}

QList<int> deviceRecord(sim::Device& dev)
{
    // Reads the first option-byte record from the device's working state, so it reflects what the
    // page's writes left there; callers use it only on devices that keep a record.
    return ints(dev.working().optionBytes.at(0).values);
}

OptionByteWidget* rowAt(OptionByteView& page, int i)
{
    // The row widget is attached to the list item at index i; it is looked up afresh each time
    // because rows are replaced after a write.
    return qobject_cast<OptionByteWidget*>(page.list()->itemWidget(page.list()->item(i)));
}

void withRecordSize(sim::State& s, int size)
{
    // A negative size removes every option-byte record, which is the "no record" case; any other
    // size cuts or pads the first record, e.g. 3 keeps 0, 3, 6.
    if (size < 0)
        s.optionBytes.clear();
    else
        s.optionBytes.at(0).values.resize(size_t(size));
}

} // namespace

class TestOptionByteView : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Closing the device and emptying the display source keeps the next test from inheriting
        // an open device or the displays a data row set.
        closeDevice();
        DisplayModes::setSource({});
    }

    // What the page offers by model and by the record the device gave.
    void composition_data()
    {
        QTest::addColumn<int>("pid");
        QTest::addColumn<int>("recordSize");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("tool"); // 0 none, 1 enabled, 2 disabled
        // Product 2 with a full record shows 16 rows and an enabled tool, and product 3 shows 3
        // rows and no tool. A record of three values, or none, leaves the tool present but
        // disabled, while four values, the bytes the tool writes, enable it.
        QTest::newRow("full record") << 2 << 16 << 16 << 1;
        QTest::newRow("product 3") << 3 << 16 << 3 << 0;
        QTest::newRow("short record") << 2 << 3 << 3 << 2;
        QTest::newRow("four values") << 2 << 4 << 4 << 1;
        QTest::newRow("no record") << 2 << -1 << 0 << 2;
    }

    void composition()
    {
        QFETCH(int, pid);
        QFETCH(int, recordSize);
        QFETCH(int, rows);
        QFETCH(int, tool);
        sim::Profile p;
        p.productId = uint16_t(pid);
        // The lambda adjusts the simulated state before the page is built, so the page reads the
        // shortened or removed record.
        openDevice(p, 1, [recordSize](sim::State& s) { withRecordSize(s, recordSize); });
        OptionByteView page;
        QCOMPARE(page.list()->count(), rows);
        QCOMPARE(page.displayIcon() != nullptr, tool != 0);
        if (page.displayIcon())
            QCOMPARE(page.displayIcon()->isEnabled(), tool == 1);
        // For product 3 the rows go flags, number, flags; for a full record row 4 is a number
        // showing 3 * 4 = 12 and row 5 is a flags row.
        if (pid == 3) {
            QVERIFY(rowAt(page, 0)->flagsLabel());
            QVERIFY(rowAt(page, 1)->spinBox());
            QVERIFY(rowAt(page, 2)->flagsLabel());
        } else if (rows == 16) {
            QCOMPARE(rowAt(page, 4)->spinBox()->value(), 12);
            QVERIFY(rowAt(page, 5)->flagsLabel());
        }
    }

    // The tool fills itself from the displays and writes bytes 0..3 only.
    void displayTool_data()
    {
        QTest::addColumn<QList<QSize>>("displays");
        QTest::addColumn<QList<int>>("fields");
        // Each size becomes width low byte, width high byte, height low byte, height high byte:
        // 1920 = 7 * 256 + 128 and 1080 = 4 * 256 + 56 give 128, 7, 56, 4; 2560 = 10 * 256 + 0 and
        // 1440 = 5 * 256 + 160 give 0, 10, 160, 5.
        QTest::newRow("one display") << QList<QSize> {{1920, 1080}} << QList<int> {128, 7, 56, 4};
        QTest::newRow("two displays, the last wins") << QList<QSize> {{1280, 1024}, {2560, 1440}} << QList<int> {0, 10, 160, 5};
        QTest::newRow("no display") << QList<QSize> {} << QList<int> {};
    }

    void displayTool()
    {
        QFETCH(QList<QSize>, displays);
        QFETCH(QList<int>, fields);
        sim::Device& dev = openDevice();
        DisplayModes::setSource([displays] { return displays; });
        OptionByteView page;
        QList<QString> shown;
        bool applyEnabled = true;
        // The tool opens modally inside the icon's click, so the handler must exist before the
        // click; it records the four field texts, then applies when apply is enabled and otherwise
        // just closes.
        whenModal("DisplaySetTool", [&](QWidget* w) {
            auto* tool = static_cast<DisplaySetTool*>(w);
            for (QLineEdit* field : tool->byteFields())
                shown << field->text();
            applyEnabled = tool->applyButton()->isEnabled();
            if (applyEnabled)
                tool->applyButton()->click();
            else
                tool->close();
        });
        page.displayIcon()->click();

        // Only entries 0..3 may change; every other entry must still be 3 * i after the tool's
        // write.
        QList<int> expected = storedRecord();
        if (fields.isEmpty()) {
            // 0 x 0 is never offered for writing.
            QCOMPARE(shown, (QList<QString> {QString(), QString(), QString(), QString()}));
            QVERIFY(!applyEnabled);
            QVERIFY(dev.writesOf(0xFC).empty());
        } else {
            QList<QString> texts;
            for (int f : fields)
                texts << QString::number(f);
            QCOMPARE(shown, texts);
            QCOMPARE(dev.writesOf(0xFC).size(), size_t(1));
            for (int k = 0; k < 4; ++k)
                expected[k] = fields.at(k);
        }
        QCOMPARE(deviceRecord(dev), expected);
        // Row 0 is rebuilt after the write, so its new value is waited for rather than read at
        // once.
        QTRY_COMPARE(rowAt(page, 0)->spinBox()->value(), expected.at(0));
    }

    void displayToolTyped()
    {
        // With no displays the tool starts empty, so only the typed width and height decide
        // whether apply is enabled.
        DisplayModes::setSource([] { return QList<QSize>(); });
        DisplaySetTool tool;
        tool.widthBox()->setValue(1920);
        QVERIFY(!tool.applyButton()->isEnabled());
        tool.heightBox()->setValue(1200);
        QVERIFY(tool.applyButton()->isEnabled());
        // 1200 = 4 * 256 + 176, so the third field shows the height's low byte as soon as the
        // height is typed.
        QCOMPARE(tool.byteFields().at(2)->text(), QStringLiteral("176"));
        QSignalSpy spy(&tool, &DisplaySetTool::valueChanged);
        tool.applyButton()->click();
        QCOMPARE(spy.count(), 1);
        // The signal carries all four bytes at once: 1920 gives 128, 7 and 1200 gives 176, 4.
        QCOMPARE(spy.at(0).at(0).value<QList<int>>(), (QList<int> {128, 7, 176, 4}));
    }

    // A step writes the whole record once; typing writes only when the
    // edit is finished; the rows then show the record.
    void numberRow()
    {
        sim::Device& dev = openDevice();
        OptionByteView page;
        page.show();
        QSpinBox* delay = rowAt(page, 4)->spinBox();
        // A guarded pointer reveals when the old row is deleted without touching a dangling
        // widget.
        QPointer<OptionByteWidget> oldRow = rowAt(page, 4);
        // One step moves entry 4 from 12 to 13 and must produce exactly one write of the whole
        // record.
        delay->stepBy(1);
        QCOMPARE(dev.writesOf(0xFC).size(), size_t(1));
        QList<int> expected = storedRecord();
        expected[4] = 13;
        QCOMPARE(deviceRecord(dev), expected);
        // Rebuilt after the spin box's signal returned, never under it.
        QVERIFY(oldRow);
        QTRY_VERIFY(!oldRow);
        QCOMPARE(page.list()->count(), 16);
        QCOMPARE(rowAt(page, 4)->spinBox()->value(), 13);

        delay = rowAt(page, 4)->spinBox();
        delay->setFocus();
        delay->selectAll();
        // Typing "200" alone must not write; the count stays at one until Return finishes the edit
        // and makes it two.
        QTest::keyClicks(delay, QStringLiteral("200"));
        QCOMPARE(dev.writesOf(0xFC).size(), size_t(1));
        QTest::keyClick(delay, Qt::Key_Return);
        QCOMPARE(dev.writesOf(0xFC).size(), size_t(2));
        QCOMPARE(int(dev.working().optionBytes[0].values[4]), 200);
    }

    // Rows rebuilt after a change span the list as the first ones did (no
    // horizontal scroll bar, nothing shifted right), and the list stays
    // where the user scrolled it.
    void rebuiltRowsKeepTheirPlace()
    {
        openDevice();
        OptionByteView page;
        // A small window makes the 16 rows overflow, so the vertical scroll bar has a range whose
        // position a rebuild must keep.
        page.resize(600, 360);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QListWidget* list = page.list();
        QScrollBar* scroll = list->verticalScrollBar();
        QTRY_VERIFY(scroll->maximum() > 0);
        scroll->setValue(scroll->maximum());
        const int scrolled = scroll->value();
        QPointer<OptionByteWidget> oldRow = rowAt(page, 10);
        oldRow->spinBox()->stepBy(1);
        QTRY_VERIFY(!oldRow);
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(scroll->value(), scrolled);
        // Row 10 must still be at least partly visible after the rebuild, and no row may be wider
        // than the viewport.
        QVERIFY(rowAt(page, 10)->visibleRegion().boundingRect().height() > 0);
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(list->itemWidget(list->item(i))->width() <= list->viewport()->width());
    }

    // Items 1, 2, 4, 8. Bits no item names are the device's own: the
    // dialog's answer replaces only the listed bits.
    void flagsRow_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("offered");
        QTest::addColumn<int>("written");
        QTest::addColumn<QList<int>>("shown");
        // 5 = 1 + 4 shows items 1 and 4 ticked; clicking 1, 4, 2, 8 swaps them for 2 + 8 = 10.
        // 0x13 keeps its unnamed bit 0x10, and ticking 4 gives 0x17. 0xF3 loses only 1 and 2,
        // leaving 0xF0. 0x80 has no named bit, so nothing is ticked and 0x80 is written back.
        QTest::newRow("5, choose 2 and 8 instead") << 5 << QList<int> {1, 4, 2, 8} << QList<int> {1, 4} << 10 << QList<int> {2, 8};
        QTest::newRow("0x13, tick 4") << 0x13 << QList<int> {4} << QList<int> {1, 2} << 0x17 << QList<int> {1, 2, 4};
        QTest::newRow("0xF3, untick all") << 0xF3 << QList<int> {1, 2} << QList<int> {1, 2} << 0xF0 << QList<int> {};
        QTest::newRow("0x80, nothing changed") << 0x80 << QList<int> {} << QList<int> {} << 0x80 << QList<int> {};
    }

    void flagsRow()
    {
        QFETCH(int, stored);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, offered);
        QFETCH(int, written);
        QFETCH(QList<int>, shown);
        // The lambda replaces entry 5 before the page is built, so row 5 starts from the data
        // row's value.
        sim::Device& dev = openDevice(sim::Profile(), 1, [stored](sim::State& s) { s.optionBytes[0].values[5] = uint8_t(stored); });
        OptionByteView page;
        OptionByteWidget* row = rowAt(page, 5);
        const QMap<int, QString> items = DocHelper::instance()->getParamDoc(QStringLiteral("std_opt_HID_report")).items();
        auto names = [&items](const QList<int>& codes) {
            QStringList out;
            for (int code : codes)
                out << items.value(code);
            // Names are joined with " + " in the order of the codes, so {2, 8} gives the name of
            // item 2, a plus, then the name of item 8.
            return out.join(QStringLiteral(" + "));
        };
        QCOMPARE(row->flagsLabel()->text(), names(offered));
        QList<int> checked;
        // The handler first records which ids the dialog shows ticked, then clicks the data row's
        // ids to toggle them and confirms with OK.
        whenModal("MultiSelectDialog", [&checked, clicks](QWidget* w) {
            QButtonGroup* group = static_cast<MultiSelectDialog*>(w)->group();
            for (QAbstractButton* b : group->buttons()) {
                if (b->isChecked())
                    checked << group->id(b);
            }
            for (int id : clicks)
                group->button(id)->click();
            clickOk(w);
        });
        row->flagsIcon()->click();
        QCOMPARE(checked, offered);
        QList<int> expected = storedRecord();
        expected[5] = written;
        QCOMPARE(deviceRecord(dev), expected);
        // Exactly one write is expected per dialog, even in the row where no named bit changed.
        QCOMPARE(dev.writesOf(0xFC).size(), size_t(1));
        QTRY_COMPARE(rowAt(page, 5)->flagsLabel()->text(), names(shown));
    }

    // A refused write is told, and the rows, the record and the next write
    // carry what the device holds.
    void refusedWrite()
    {
        sim::Device& dev = openDevice();
        OptionByteView page;
        // The fault makes the device refuse a write under 0xFC, and answerBox stores the message's
        // text in told; the later write to row 6 still goes through.
        dev.addFault({0xFC, sim::Fault::Refuse, 0, 1});
        QString told;
        answerBox(&told);
        // Five steps would give 17, but after the refusal row 4 shows 12 again and the manager's
        // record equals the stored one.
        rowAt(page, 4)->spinBox()->stepBy(5);
        QTRY_VERIFY(!told.isEmpty());
        QCOMPARE(rowAt(page, 4)->spinBox()->value(), 12);
        QCOMPARE(VexoDevice::instance()->optByteManager()->optionByte().values(), storedRecord());

        // The next write starts from the device's record, so only entry 6 changes, from 18 to 19.
        rowAt(page, 6)->spinBox()->stepBy(1);
        QList<int> expected = storedRecord();
        expected[6] = 19;
        QCOMPARE(deviceRecord(dev), expected);
    }
};

QTEST_MAIN(TestOptionByteView)
#include "tst_option_byte_view.moc"
