/*
 * Checks the small widgets of the kit: Button's type property and how style sheets follow it, Icon
 * and its variants with their tool tips, ColorWell's painting and FlowLayout's geometry.
 * Data-driven slots take their rows from the matching _data slot through QFETCH. The FlowLayout
 * cases build fixed-size children, then compare the positions that setGeometry gives them with the
 * height reported by heightForWidth.
 */
#include <QtTest>
#include <QPushButton>

#include "component/Button.h"
#include "component/ColorWell.h"
#include "component/FlowLayout.h"
#include "component/Icon.h"
#include "component/ToolTip.h"

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    // Codes 0 to 4 map to names. Codes outside that range, such as 7 or -1, must leave no property
    // at all, so property() returns an invalid QVariant.
    void buttonType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("property");
        QTest::newRow("basic") << 0 << QVariant("basic");
        QTest::newRow("primary") << 1 << QVariant("primary");
        QTest::newRow("accent") << 2 << QVariant("accent");
        QTest::newRow("warn") << 3 << QVariant("warn");
        QTest::newRow("color") << 4 << QVariant("color");
        QTest::newRow("7 removes it") << 7 << QVariant();
        QTest::newRow("-1 removes it") << -1 << QVariant();
    }

    void buttonType()
    {
        QFETCH(int, type);
        QFETCH(QVariant, property);
        // Starts from type 2, so every row, including the removing ones, moves away from a
        // property that is already set.
        Button b("x", 2);
        b.setType(type);
        QCOMPARE(b.property("type"), property);
        // For the removing rows, the dynamic property must be absent, not merely empty.
        QVERIFY(!b.dynamicPropertyNames().contains("type") || property.isValid());
    }

    void buttonDefaultsToPrimary()
    {
        Button b;
        QCOMPARE(b.property("type").toString(), QString("primary"));
        QVERIFY(b.text().isEmpty());
        QCOMPARE(b.cursor().shape(), Qt::PointingHandCursor);
    }

    // The style sheet keys on the property, so a change must restyle the
    // button at once.
    void buttonRestyledWhenTypeChanges()
    {
        QWidget host;
        // Only the background differs between the rules: blue for any button, red once its type is
        // warn.
        host.setStyleSheet("QPushButton { border: none; background: #0000ff; }"
                           "QPushButton[type=\"warn\"] { background: #ff0000; }");
        auto* b = new Button(QString(), 1, &host);
        b->resize(80, 30);
        host.resize(100, 50);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Pixel (5,5) lies inside the 80×30 button, and the rule removes the border, so it shows
        // the plain background.
        auto colourAt = [b] { return b->grab().toImage().pixelColor(5, 5); };
        QCOMPARE(colourAt(), QColor(0, 0, 255));
        // Type 3 is warn. The colour must change without any explicit repolish, and setting 7
        // removes the property, which brings blue back.
        b->setType(3);
        QCOMPARE(colourAt(), QColor(255, 0, 0));
        b->setType(7);
        QCOMPARE(colourAt(), QColor(0, 0, 255));
    }

    void iconBasics()
    {
        Icon icon(0xF002);
        QCOMPARE(icon.focusPolicy(), Qt::NoFocus);
        QCOMPARE(icon.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!icon.icon().isNull());
        QVERIFY(!icon.icon().pixmap(16, 16).isNull());
        // An icon made without tip text has no tool tip widget.
        QCOMPARE(icon.toolTipWidget(), nullptr);
    }

    // A tip may close itself (it deletes on close); its icon must then not
    // free it again.
    void tipFreedOnce()
    {
        auto* icon = new Icon(0xF002, "search");
        QPointer<ToolTip> tip = icon->toolTipWidget();
        QVERIFY(tip);
        QCOMPARE(tip->target(), icon);
        QCOMPARE(tip->text(), QString("search"));
        tip->show();
        tip->close();
        // Runs the pending deferred deletions, so a tip that deletes itself on close is gone by
        // the next line and the QPointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(tip.isNull());
        delete icon;

        auto* other = new Icon(0xF002, "again");
        QPointer<ToolTip> otherTip = other->toolTipWidget();
        // A tip that never closed goes away together with its icon.
        delete other;
        QVERIFY(otherTip.isNull());
    }

    void activeIconDrawsInAccent()
    {
        ActiveIcon active(0xF0C8, "tip");
        Icon plain(0xF0C8);
        const QImage a = active.icon().pixmap(32, 32).toImage();
        const QImage p = plain.icon().pixmap(32, 32).toImage();
        // Both icons draw the same glyph, so any difference in the images comes from the accent
        // colour.
        QVERIFY(a != p);
    }

    void textIconShowsGlyph()
    {
        TextIcon t(0xF05A);
        QCOMPARE(t.text(), QString(QChar(0xF05A)));
        QCOMPARE(t.font().pixelSize(), 16);
    }

    void colorWellPaintsSwatchWithRim()
    {
        ColorWell well;
        QCOMPARE(well.sizeHint(), QSize(16, 16));
        QCOMPARE(well.size(), QSize(16, 16));
        well.setColor(QColor(10, 200, 30));
        const QImage img = well.grab().toImage();
        // The centre is the chosen colour, while (8,0) on the top edge belongs to the rim.
        QCOMPARE(img.pixelColor(8, 8), QColor(10, 200, 30));
        QVERIFY(img.pixelColor(8, 0) != QColor(10, 200, 30));
    }

    void flowLayoutEmpty()
    {
        FlowLayout flow(5, 2, 3);
        QCOMPARE(flow.count(), 0);
        // The arguments are margin, horizontal spacing and vertical spacing, as the wrap rows use
        // them. An empty layout is therefore just the 5 px margin on each side, 10×10.
        QCOMPARE(flow.minimumSize(), QSize(10, 10));
        QCOMPARE(flow.sizeHint(), flow.minimumSize());
        QCOMPARE(flow.heightForWidth(100), 10);
        QCOMPARE(flow.itemAt(0), nullptr);
        // Out-of-range indices, negative ones included, give nullptr.
        QCOMPARE(flow.takeAt(-1), nullptr);
        QCOMPARE(flow.expandingDirections(), Qt::Orientations());
    }

    void flowLayoutWraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");
        // Items 40×20 with margin 0, spacing 10 across and 5 down.
        QTest::newRow("one line") << 200 << QList<QPoint>{{0, 0}, {50, 0}, {100, 0}} << 20;
        // At width 100, the third item would span 100 to 140, so it wraps to y 20 + 5 = 25. The
        // height becomes 25 + 20 = 45.
        QTest::newRow("wraps the third") << 100 << QList<QPoint>{{0, 0}, {50, 0}, {0, 25}} << 45;
        QTest::newRow("one per line") << 45 << QList<QPoint>{{0, 0}, {0, 25}, {0, 50}} << 70;
        // An item wider than the whole area still gets a line of its own at x 0 instead of being
        // skipped.
        QTest::newRow("wider than the area") << 10 << QList<QPoint>{{0, 0}, {0, 25}, {0, 50}} << 70;
    }

    void flowLayoutWraps()
    {
        QFETCH(int, width);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, height);

        QWidget host;
        auto* flow = new FlowLayout(0, 10, 5);
        QList<QWidget*> items;
        for (int i = 0; i < 3; ++i) {
            auto* w = new QWidget(&host);
            w->setFixedSize(40, 20);
            flow->addWidget(w);
            items << w;
        }
        // The height that heightForWidth reports must match the rows that setGeometry then lays
        // out.
        QCOMPARE(flow->heightForWidth(width), height);
        flow->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(items[i]->pos(), positions[i]);
            QCOMPARE(items[i]->size(), QSize(40, 20)); // never stretched
        }
        // The positions above come only from the explicit setGeometry. Handing the layout to host
        // at the end gives it an owner that deletes it.
        host.setLayout(flow);
    }

    void flowLayoutTakeAtDoesNotDelete()
    {
        FlowLayout flow(0, 0, 0);
        QWidget w;
        flow.addWidget(&w);
        // takeAt hands the item to the caller. Deleting a QWidgetItem leaves its widget alone, so
        // the stack widget w is not freed twice.
        QLayoutItem* item = flow.takeAt(0);
        QVERIFY(item);
        QCOMPARE(flow.count(), 0);
        QCOMPARE(item->widget(), &w);
        delete item;
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
