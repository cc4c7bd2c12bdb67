/*
 * Checks keys and their layout: Key and SimpleKey read from device forms, per-layer KeyFunction
 * lists, KeyPosition scaling and fitting a layout into an area, key names by usage number, and the
 * shared standard keyboard. A device gives a key's centre site and shape, and the stored point is
 * that site minus half the shape. Forms are written back with toJson() and compared as compact()
 * text.
 */
#include "helper/vexo/VexoData.h"

#include "ItemTestUtil.h"

#include <QtTest>

using namespace Vexo;

class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void keyFromDevice();
    void keyWithoutFunctions();
    void setFunc_data();
    void setFunc();
    void functionForms();
    void simpleKeys_data();
    void simpleKeys();
    void scaledPosition();
    void fitLayout_data();
    void fitLayout();
    void fitLayoutWithoutKeys();
    void keyName_data();
    void keyName();
    void standardKeyboard();
    void dumps();
};

// A key with two function layers; info gives its centre site and shape, and toJson() does not
// write info back.
static const char* const kDeviceKey = R"({"number": 3, "code": 1,
    "info": {"key_type": 2, "key_site_x": 100, "key_site_y": 50, "key_shape_x": 41, "key_shape_y": 40, "key_shape_r": 4},
    "key_data": [{"mode": 0, "values": [2, 4, 0, 0]}, {"mode": 65, "values": [1, 0, 0, 0]}]})";

void TestKeys::keyFromDevice()
{
    const Key key(J(kDeviceKey));
    QCOMPARE(key.number(), 3);
    QCOMPARE(key.keyType(), 2);
    // The point is the site minus half the shape: 100 - 41/2 = 80 and 50 - 40/2 = 30.
    QCOMPARE(key.position().point(), QPoint(80, 30));
    QCOMPARE(key.position().size(), QSize(41, 40));
    QCOMPARE(key.position().radius(), 4.0);
    QCOMPARE(key.functions().size(), 2);
    QCOMPARE(key.functions().at(1).mode(), 65);
    QCOMPARE(compact(key.toJson()),
             QStringLiteral(R"({"code":1,"key_data":[{"mode":0,"values":[2,4,0,0]},{"mode":65,"values":[1,0,0,0]}],"number":3})"));
}

void TestKeys::keyWithoutFunctions()
{
    const Key key(J(R"({"number": 1, "info": {"key_site_x": 9, "key_site_y": 9, "key_shape_x": 5, "key_shape_y": 5}})"));
    // Odd sizes: the half is truncated.
    QCOMPARE(key.position().point(), QPoint(7, 7));
    // Without key_data the form writes key_data as null, and code comes out as 1.
    QCOMPARE(compact(key.toJson()), QStringLiteral(R"({"code":1,"key_data":null,"number":1})"));
}

void TestKeys::setFunc_data()
{
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("changed");
    // setFunc replaces a layer only when 0 <= layer < size; otherwise it logs the size and index
    // and changes nothing.
    QTest::newRow("last layer") << 1 << true;
    QTest::newRow("count") << 2 << false;
    QTest::newRow("negative") << -1 << false;
}

void TestKeys::setFunc()
{
    QFETCH(int, layer);
    QFETCH(bool, changed);
    Key key(J(kDeviceKey));
    LogCapture log;
    key.setFunc(layer, KeyFunction::blank());
    QCOMPARE(key.functions().size(), 2);
    // Layer 0 stays unchanged in every row.
    QCOMPARE(key.functions().at(0).mode(), 0);
    QCOMPARE(key.functions().at(0).values(), (QList<int>{2, 4, 0, 0}));
    QCOMPARE(key.functions().at(1).mode(), changed ? 0 : 65);
    const QString expected = QStringLiteral("This function size is  2 , but you index is  %1").arg(layer);
    QCOMPARE(log.contains(expected), !changed);
}

void TestKeys::functionForms()
{
    // A default function has mode -1, and an empty values list is left out of the form.
    QCOMPARE(KeyFunction().mode(), -1);
    QCOMPARE(KeyFunction::blank().values(), (QList<int>{0, 0}));
    QCOMPARE(compact(KeyFunction(7, {}).toJson()), QStringLiteral(R"({"mode":7})"));
    QCOMPARE(compact(KeyFunction(0, {2, 4}).toJson()), QStringLiteral(R"({"mode":0,"values":[2,4]})"));
    QCOMPARE(KeyFunction(J(R"({"mode": 3, "values": [1, 2]})")).values(), (QList<int>{1, 2}));
}

void TestKeys::simpleKeys_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("written");
    // SimpleKey is placed by its number alone, at x = 8 + 83 * number and y = 8, so 3 gives 257;
    // its size and radius are fixed.
    QTest::newRow("number 3") << QByteArray(R"({"number": 3, "code": 5, "values": [1, 2]})") << QPoint(257, 8)
                              << R"({"code":5,"number":3,"values":[1,2]})";
    QTest::newRow("number 0") << QByteArray(R"({"number": 0, "code": 0, "values": [0, 4]})") << QPoint(8, 8)
                              << R"({"code":0,"number":0,"values":[0,4]})";
    // Missing values are written back as null.
    QTest::newRow("no values") << QByteArray(R"({"number": 1, "code": 2})") << QPoint(91, 8)
                               << R"({"code":2,"number":1,"values":null})";
}

void TestKeys::simpleKeys()
{
    QFETCH(QByteArray, form);
    QFETCH(QPoint, point);
    QFETCH(QString, written);
    const SimpleKey key(J(form.toStdString()));
    QCOMPARE(key.position().point(), point);
    QCOMPARE(key.position().size(), QSize(75, 75));
    QCOMPARE(key.position().radius(), 4.0);
    QCOMPARE(compact(key.toJson()), written);
}

void TestKeys::scaledPosition()
{
    const KeyPosition position(QPoint(10, 3), QSize(15, 5), 4);
    const KeyPosition half(position, 0.5);
    QCOMPARE(half.point(), QPoint(5, 2)); // 1.5 rounds away from zero
    // 15 * 0.5 = 7.5 and 5 * 0.5 = 2.5 round up to 8 and 3; the radius is scaled without rounding.
    QCOMPARE(half.size(), QSize(8, 3));
    QCOMPARE(half.radius(), 2.0);
    KeyPosition third = position;
    third.scale(1.0 / 3);
    QCOMPARE(third.point(), QPoint(3, 1));
    // 10 / 3 and 3 / 3 round to 3 and 1, while the radius 4 / 3 stays unrounded.
    QCOMPARE(third.radius(), 4.0 / 3);
    // fromCentre subtracts half the size: 950 - 900 = 50.
    QCOMPARE(KeyPosition::fromCentre(QPoint(950, 950), QSize(1800, 1800), 100).point(), QPoint(50, 50));
}

void TestKeys::fitLayout_data()
{
    QTest::addColumn<QList<QRect>>("keys");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("widthBound");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("size");
    // The scale is the smaller of area over extent: min(1000/120, 500/70) = 500/70, so height
    // binds and the width 120 * 500/70 = 857.1 is truncated to 857.
    QTest::newRow("one key, height bound") << QList<QRect>{QRect(10, 10, 100, 50)} << QSize(1000, 500) << false
                                           << 10.0 << 120.0 << 70.0 << 500.0 / 70 << QSize(857, 500);
    // 150 x 100 is narrower than 800 x 420.
    QTest::newRow("ratio 1.5") << QList<QRect>{QRect(0, 0, 50, 50), QRect(100, 50, 50, 50)} << QSize(800, 420)
                               << false << 0.0 << 150.0 << 100.0 << 4.2 << QSize(630, 420);
    // 1000/300 is below 500/50, so width binds and the height 50 * 10/3 = 166.7 is truncated to
    // 166.
    QTest::newRow("width bound") << QList<QRect>{QRect(0, 0, 300, 50)} << QSize(1000, 500) << true << 0.0
                                 << 300.0 << 50.0 << 1000.0 / 300 << QSize(1000, 166);
    // When both ratios are equal, the fit counts as width bound.
    QTest::newRow("equal ratio") << QList<QRect>{QRect(0, 0, 200, 100)} << QSize(1000, 500) << true << 0.0
                                 << 200.0 << 100.0 << 5.0 << QSize(1000, 500);
}

void TestKeys::fitLayout()
{
    QFETCH(QList<QRect>, keys);
    QFETCH(QSize, area);
    KeyPositions positions;
    for (const QRect& r : keys)
        positions << KeyPosition(r.topLeft(), r.size(), 0);
    const LayoutFit fit = KeyPosition::fitLayout(positions, area.width(), area.height());
    QTEST(fit.widthBound, "widthBound");
    QTEST(fit.left, "left");
    QTEST(fit.width, "width");
    QTEST(fit.height, "height");
    QTEST(fit.scale, "scale");
    QTEST(fit.size, "size");
}

void TestKeys::fitLayoutWithoutKeys()
{
    // With no keys every extent is 0, yet the scale must stay finite.
    const LayoutFit empty = KeyPosition::fitLayout({}, 1000, 500);
    QCOMPARE(empty.size, QSize(0, 0));
    QCOMPARE(empty.width, 0.0);
    QVERIFY(std::isfinite(empty.scale));
    QCOMPARE(KeyPosition::minLeft({}), 0.0);
    QCOMPARE(KeyPosition::maxRight({}), 0.0);
    QCOMPARE(KeyPosition::maxBottom({}), 0.0);

    // A key of no extent at the origin: no division by zero either.
    const LayoutFit flat = KeyPosition::fitLayout({KeyPosition(QPoint(0, 0), QSize(0, 0), 0)}, 800, 420);
    QCOMPARE(flat.size, QSize(0, 0));
    QVERIFY(std::isfinite(flat.scale));
}

void TestKeys::keyName_data()
{
    QTest::addColumn<int>("usage");
    QTest::addColumn<QString>("name");
    QTest::newRow("4") << 4 << "Aa";
    QTest::newRow("224") << 224 << "LeftControl";
    // A usage without a name, or one outside the table, gives an empty string.
    QTest::newRow("218") << 218 << "";
    QTest::newRow("101 layout") << 101 << "MENU";
    // 101 and 118 are separate entries whose names differ only in case.
    QTest::newRow("118 extra") << 118 << "Menu";
    QTest::newRow("100 backslash") << 100 << "Non-US\\and|";
    QTest::newRow("49 backslash") << 49 << "\\|";
    QTest::newRow("82 arrow") << 82 << QString::fromUtf8("↑");
    QTest::newRow("216 second Clear") << 216 << "Clear";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("300") << 300 << "";
}

void TestKeys::keyName()
{
    QFETCH(int, usage);
    QFETCH(QString, name);
    QCOMPARE(Key::keyName(usage), name);
}

void TestKeys::standardKeyboard()
{
    const QList<Key>& first = Key::standardKeyboard();
    const QList<Key>& second = Key::standardKeyboard();
    // The keyboard is built once, and every call returns the same list.
    QCOMPARE(&first, &second);
    QCOMPARE(first.size(), 96);
    QCOMPARE(first.first().number(), 41);
    QCOMPARE(first.first().position().point(), QPoint(50, 50));
    QCOMPARE(first.first().position().radius(), 100.0);
    QCOMPARE(first.last().number(), 88);
    QCOMPARE(first.last().position().point(), QPoint(41007, 8625));
    QCOMPARE(first.last().position().size(), QSize(1800, 3700));
    for (const Key& key : first) {
        // No standard key has a key type or any functions.
        QCOMPARE(key.keyType(), 0);
        QVERIFY(key.functions().isEmpty());
    }
    QCOMPARE(first.at(first.size() - 2).number(), 99);
}

void TestKeys::dumps()
{
    QString out;
    // The dump shows positionFor(1) at (91, 8), the same place a SimpleKey numbered 1 gets.
    QDebug(&out) << SimpleKey(1, SimpleKey::positionFor(1), KeyFunction(0, {2}));
    QCOMPARE(out, QStringLiteral(" SimpleKey { id:  1 , position:  KeyPosition { point: QPoint(91,8) , size:  QSize(75, 75) , "
                                 "raduis:  4 \n} , function:   KeyFunction { mode: 0 , values:  (2) \n} \n} "));
}

QTEST_GUILESS_MAIN(TestKeys)
#include "test_keys.moc"
