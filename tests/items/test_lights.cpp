/*
 * Checks Light records and Palette colour records against their JSON forms. A palette form holds
 * one leading value, then red, green and blue triples from index 1, with indices 31 and 32 written
 * as zero. Reading and writing are checked for short, full and long colour lists, and setColor is
 * checked for its index range.
 */
#include "helper/vexo/VexoData.h"

#include "ItemTestUtil.h"

#include <QtTest>

using namespace Vexo;

// Gives each of ten colours distinct channels, so the position of every value can be checked.
static QList<QColor> tenColors()
{
    QList<QColor> colors;
    for (int i = 0; i < 10; ++i)
        colors << QColor(i, 100 + i, 200 + i);
    return colors;
}

// Starts from an empty palette form with number 2 and code 10, then replaces its colours.
static Palette paletteOf(const QList<QColor>& colors)
{
    Palette palette(J(R"({"number": 2, "code": 10, "values": []})"));
    palette.setColors(colors);
    return palette;
}

class TestLights : public QObject
{
    Q_OBJECT

private slots:
    void lightForms();
    void defaultLight();
    void paletteWritesFixedRecord();
    void paletteShortAndLong();
    void paletteRead_data();
    void paletteRead();
    void paletteRoundTrip();
    void setColor();
    void dumps();
};

void TestLights::lightForms()
{
    const char* form = R"({"number": 2, "code": 5, "values": [1, 2, 3]})";
    const Light light(J(form));
    QCOMPARE(light.number(), 2);
    QCOMPARE(light.code(), 5);
    QCOMPARE(light.values(), (QList<int>{1, 2, 3}));
    QCOMPARE(compact(light.toJson()), compact(J(form)));
    // Empty values are left out of the form.
    QCOMPARE(compact(Light(4, 7, {}).toJson()), QStringLiteral(R"({"code":7,"number":4})"));
}

void TestLights::defaultLight()
{
    const Light light;
    QCOMPARE(light.number(), 0);
    QCOMPARE(light.code(), 0);
    // A default light holds 32 zero values.
    QCOMPARE(light.values(), QVector<int>(32, 0).toList());
}

void TestLights::paletteWritesFixedRecord()
{
    const Json::Value json = paletteOf(tenColors()).toJson();
    QCOMPARE(json["number"].asInt(), 2);
    QCOMPARE(json["code"].asInt(), 10);
    const Json::Value& values = json["values"];
    QCOMPARE(int(values.size()), 33);
    // Ten colours fill indices 1 to 30 after the zero at 0; 31 and 32 are zeros, giving 33 values,
    // every one an int.
    QCOMPARE(values[0].asInt(), 0);
    QCOMPARE(values[31].asInt(), 0);
    QCOMPARE(values[32].asInt(), 0);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(values[1 + 3 * i].asInt(), i);
        QCOMPARE(values[2 + 3 * i].asInt(), 100 + i);
        QCOMPARE(values[3 + 3 * i].asInt(), 200 + i);
    }
    for (Json::ArrayIndex i = 0; i < values.size(); ++i)
        QVERIFY(values[i].isInt());
}

void TestLights::paletteShortAndLong()
{
    // Two colours: the gap up to index 31 is null.
    const Json::Value shortValues = paletteOf({QColor(1, 2, 3), QColor(4, 5, 6)}).toJson()["values"];
    QCOMPARE(int(shortValues.size()), 33);
    QCOMPARE(shortValues[6].asInt(), 6);
    QVERIFY(shortValues[7].isNull());
    QVERIFY(shortValues[30].isNull());
    QCOMPARE(shortValues[31].asInt(), 0);

    // Eleven colours: the fixed zeros overwrite the eleventh's red and green.
    QList<QColor> eleven = tenColors();
    eleven << QColor(50, 60, 70);
    const Json::Value longValues = paletteOf(eleven).toJson()["values"];
    // The eleventh colour lands at 31 to 33, so the array grows to 34 and only its blue, 70,
    // remains.
    QCOMPARE(int(longValues.size()), 34);
    QCOMPARE(longValues[31].asInt(), 0);
    QCOMPARE(longValues[32].asInt(), 0);
    QCOMPARE(longValues[33].asInt(), 70);
}

void TestLights::paletteRead_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<int>("count");
    QTest::addColumn<QColor>("first");
    // Colours are read as whole triples after values[0], and a partial triple is dropped, so [0,
    // 1, 2, 3, 4, 5] yields one colour.
    QTest::newRow("three values") << QByteArray("[0, 1, 2]") << 0 << QColor();
    QTest::newRow("four values") << QByteArray("[0, 1, 2, 3]") << 1 << QColor(1, 2, 3);
    QTest::newRow("incomplete triple") << QByteArray("[0, 1, 2, 3, 4, 5]") << 1 << QColor(1, 2, 3);
    QTest::newRow("none") << QByteArray("[]") << 0 << QColor();
    QTest::newRow("missing") << QByteArray("null") << 0 << QColor();
}

void TestLights::paletteRead()
{
    QFETCH(QByteArray, values);
    QFETCH(int, count);
    QFETCH(QColor, first);
    const Palette palette(J(R"({"number": 0, "code": 10, "values": )" + values.toStdString() + "}"));
    QCOMPARE(palette.colors().size(), count);
    if (count)
        QCOMPARE(palette.colors().first(), first);
}

void TestLights::paletteRoundTrip()
{
    Json::Value form = J(R"({"number": 1, "code": 10})");
    form["values"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 33; ++i)
        form["values"].append(i == 1 ? 255 : 0);
    const Palette palette(form);
    QCOMPARE(palette.colors().size(), 10);
    QCOMPARE(palette.colors().first(), QColor(Qt::red));
    QCOMPARE(compact(palette.toJson()), compact(form));
}

void TestLights::setColor()
{
    Palette palette = paletteOf(tenColors());
    // Indices outside 0 to 9 are ignored.
    palette.setColor(10, Qt::white);
    palette.setColor(-1, Qt::white);
    QCOMPARE(palette.colors(), tenColors());
    palette.setColor(9, Qt::white);
    QCOMPARE(palette.colors().last(), QColor(Qt::white));
    QCOMPARE(palette.colors().at(8), tenColors().at(8));
}

void TestLights::dumps()
{
    QString out;
    QDebug(&out) << Light(1, 3, {4, 5}) << paletteOf({QColor(255, 0, 0)});
    QCOMPARE(out, QStringLiteral(" Light { id: 1 , code:  3 , values:  (4, 5) \n}  "
                                 "Palette { id: 2 , code:  10 , colors:  (QColor(ARGB 1, 1, 0, 0)) \n} "));
}

QTEST_GUILESS_MAIN(TestLights)
#include "test_lights.moc"
