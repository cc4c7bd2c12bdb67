/*
 * Holds the key map's data types and their JSON form: a KeyFunction is a mode with values, a
 * KeyPosition a top-left corner, size and radius, a Key joins a position with one function per
 * layer, and a SimpleKey has one function and a place fixed by its number. Positions arrive from
 * the device as centres and are turned into corners by fromCentre; fitLayout then measures a list
 * of them and scales it into a drawing area. The standard keyboard is built once from the layout
 * table, and keyName looks up labels in the same tables.
 */
#include "helper/vexo/Key.h"

#include "helper/vexo/StaticTables.h"

#include <algorithm>
#include <cmath>

namespace Vexo {

// KeyFunction

KeyFunction::KeyFunction()
    : VexoData(-1)
{
}

KeyFunction::KeyFunction(int mode, const QList<int>& values)
    : VexoData(-1)
    , m_mode(mode)
    , m_values(values)
{
}

KeyFunction::KeyFunction(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

// Copies only mode and values; the copy keeps number -1, like every KeyFunction built here.
KeyFunction::KeyFunction(const KeyFunction& other)
    : VexoData(-1)
    , m_mode(other.m_mode)
    , m_values(other.m_values)
{
}

// Leaves the base part as it is, so the number stays as constructed.
KeyFunction& KeyFunction::operator=(const KeyFunction& other)
{
    m_mode = other.m_mode;
    m_values = other.m_values;
    return *this;
}

KeyFunction KeyFunction::blank()
{
    return KeyFunction(0, {0, 0});
}

void KeyFunction::fromJson(const Json::Value& json)
{
    m_mode = readInt(json, "mode");
    m_values = readIntList(json, "values");
}

Json::Value KeyFunction::toJson() const
{
    Json::Value json(Json::objectValue);
    json["mode"] = m_mode;
    // An empty values list is left out of the JSON rather than written as an empty array.
    if (!m_values.isEmpty())
        json["values"] = intArray(m_values);
    return json;
}

// KeyPosition

KeyPosition::KeyPosition()
    : VexoData(-1)
{
}

KeyPosition::KeyPosition(const QPoint& topLeft, const QSize& size, double radius)
    : VexoData(-1)
    , m_point(topLeft)
    , m_size(size)
    , m_radius(radius)
{
}

// Copies first, then scales: QPoint and QSize round each product, e.g. (10, 5) times 1.5 gives
// (15, 8), while the radius stays a double.
KeyPosition::KeyPosition(const KeyPosition& other, double factor)
    : KeyPosition(other)
{
    scale(factor);
}

KeyPosition::KeyPosition(const KeyPosition& other)
    : VexoData(-1)
    , m_point(other.m_point)
    , m_size(other.m_size)
    , m_radius(other.m_radius)
{
}

KeyPosition& KeyPosition::operator=(const KeyPosition& other)
{
    m_point = other.m_point;
    m_size = other.m_size;
    m_radius = other.m_radius;
    return *this;
}

KeyPosition KeyPosition::fromCentre(const QPoint& centre, const QSize& size, double radius)
{
    // Integer halves round down: centre (100, 50) with size 75 x 41 gives the corner (63, 30).
    return KeyPosition(QPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size, radius);
}

void KeyPosition::scale(double factor)
{
    m_point = m_point * factor;
    m_size = m_size * factor;
    m_radius = m_radius * factor;
}

void KeyPosition::fromJson(const Json::Value& info)
{
    // The device fields give centre and size; the radius is read as an integer.
    const QSize size(readInt(info, "key_shape_x"), readInt(info, "key_shape_y"));
    const QPoint centre(readInt(info, "key_site_x"), readInt(info, "key_site_y"));
    *this = fromCentre(centre, size, readInt(info, "key_shape_r"));
}

double KeyPosition::minLeft(const KeyPositions& list)
{
    if (list.isEmpty())
        return 0;
    // Seeded from the first key so no sentinel value is needed; the loop revisits it harmlessly.
    double result = list.first().point().x();
    for (const KeyPosition& p : list)
        result = std::min<double>(result, p.point().x());
    return result;
}

double KeyPosition::maxRight(const KeyPositions& list)
{
    if (list.isEmpty())
        return 0;
    double result = list.first().point().x() + list.first().size().width();
    for (const KeyPosition& p : list)
        result = std::max<double>(result, p.point().x() + p.size().width());
    return result;
}

double KeyPosition::maxBottom(const KeyPositions& list)
{
    if (list.isEmpty())
        return 0;
    double result = list.first().point().y() + list.first().size().height();
    for (const KeyPosition& p : list)
        result = std::max<double>(result, p.point().y() + p.size().height());
    return result;
}

LayoutFit KeyPosition::fitLayout(const KeyPositions& list, int areaWidth, int areaHeight)
{
    LayoutFit fit;
    if (list.isEmpty())
        return fit;
    fit.left = minLeft(list);
    // The left margin is added after the rightmost edge too, so keys from x 10 to 110 give left 10
    // and width 120; the bottom gets the same margin.
    fit.width = maxRight(list) + fit.left;
    fit.height = maxBottom(list) + fit.left;
    // Keys of no extent leave nothing to scale.
    if (!(fit.width > 0) || !(fit.height > 0) || areaWidth <= 0 || areaHeight <= 0)
        return fit;
    // Picks the side that limits the fit: a 200 x 100 layout in a 400 x 300 area has ratio 2
    // against 1.33, so it is width-bound, scale 2, size 400 x 200.
    fit.widthBound = fit.width / fit.height >= double(areaWidth) / double(areaHeight);
    if (fit.widthBound) {
        fit.scale = areaWidth / fit.width;
        fit.size = QSize(areaWidth, static_cast<int>(fit.height * fit.scale));
    } else {
        fit.scale = areaHeight / fit.height;
        fit.size = QSize(static_cast<int>(fit.width * fit.scale), areaHeight);
    }
    return fit;
}

// Key

Key::Key()
    : VexoData(-1)
{
}

Key::Key(int number, int keyType, const KeyPosition& position, const QList<KeyFunction>& functions)
    : VexoData(number)
    , m_keyType(keyType)
    , m_position(position)
    , m_functions(functions)
{
}

Key::Key(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

Key::Key(const Key& other)
    : VexoData(other)
    , m_keyType(other.m_keyType)
    , m_position(other.m_position)
    , m_functions(other.m_functions)
{
}

Key& Key::operator=(const Key& other)
{
    VexoData::operator=(other);
    m_keyType = other.m_keyType;
    m_position = other.m_position;
    m_functions = other.m_functions;
    return *this;
}

void Key::setFunc(int layer, const KeyFunction& function)
{
    // The list is not grown: a layer beyond the current count is logged and ignored.
    if (layer < 0 || layer >= m_functions.size()) {
        qInfo() << "This function size is " << m_functions.size() << ", but you index is " << layer;
        return;
    }
    m_functions[layer] = function;
}

void Key::setFunctions(const QList<KeyFunction>& functions)
{
    m_functions = functions;
}

void Key::fromJson(const Json::Value& json)
{
    VexoData::fromJson(json);
    // Type and position come from the nested "info" object, functions from "key_data".
    const Json::Value& info = member(json, "info");
    m_keyType = readInt(info, "key_type");
    m_position.fromJson(info);
    m_functions.clear();
    const Json::Value& data = member(json, "key_data");
    // A non-array "key_data" is reported and leaves the key with no functions; a missing one is
    // silent.
    if (!data.isNull() && !data.isArray())
        qWarning() << "Key" << m_number << "has no list in \"key_data\"";
    for (Json::ArrayIndex i = 0; data.isArray() && i < data.size(); ++i)
        m_functions.append(KeyFunction(data[i]));
}

Json::Value Key::toJson() const
{
    Json::Value json = VexoData::toJson();
    json["code"] = 1;
    // Starts as null; JsonCpp's append turns it into an array, so a key with no functions writes
    // null for "key_data". The position is not written.
    Json::Value data;
    for (const KeyFunction& function : m_functions)
        data.append(function.toJson());
    json["key_data"] = data;
    return json;
}

QString Key::keyName(int hidUsage)
{
    for (const KeyLayoutEntry& row : keyboardLayout()) {
        if (row.hidUsage == hidUsage) {
            // A row with the usage but no label ends the first search and falls through to the
            // extra names.
            if (!row.label.isEmpty())
                return row.label;
            break;
        }
    }
    for (const KeyNameEntry& row : extraKeyNames()) {
        if (row.hidUsage == hidUsage)
            return row.name;
    }
    return QString();
}

const QList<Key>& Key::standardKeyboard()
{
    // Built once on first call; each layout row gives a key numbered by its HID usage, type 0 and
    // no functions, placed from its centre.
    static const QList<Key> keys = [] {
        QList<Key> list;
        for (const KeyLayoutEntry& row : keyboardLayout()) {
            const KeyPosition position = KeyPosition::fromCentre(
                QPoint(int(row.x), int(row.y)), QSize(int(row.w), int(row.h)), row.r);
            list.append(Key(row.hidUsage, 0, position, {}));
        }
        return list;
    }();
    return keys;
}

// SimpleKey

SimpleKey::SimpleKey()
    : VexoData(-1)
{
}

SimpleKey::SimpleKey(int number, const KeyPosition& position, const KeyFunction& function)
    : VexoData(number)
    , m_position(position)
    , m_function(function)
{
}

SimpleKey::SimpleKey(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

SimpleKey::SimpleKey(const SimpleKey& other)
    : VexoData(other)
    , m_position(other.m_position)
    , m_function(other.m_function)
{
}

SimpleKey& SimpleKey::operator=(const SimpleKey& other)
{
    VexoData::operator=(other);
    m_function = other.m_function;
    m_position = other.m_position;
    return *this;
}

KeyPosition SimpleKey::positionFor(int number)
{
    // Slots are 83 apart, the 75-wide key plus an 8 gap matching the 8 margin: number 2 sits at x
    // 174.
    return KeyPosition(QPoint(83 * number + 8, 8), QSize(75, 75), 4);
}

void SimpleKey::fromJson(const Json::Value& json)
{
    VexoData::fromJson(json);
    // The place is derived from the number, never read from JSON, and the mode comes from "code".
    m_position = positionFor(m_number);
    m_function = KeyFunction(readInt(json, "code"), readIntList(json, "values"));
}

Json::Value SimpleKey::toJson() const
{
    Json::Value json = VexoData::toJson();
    json["code"] = m_function.mode();
    // Unlike KeyFunction::toJson, empty values are written as an explicit null.
    json["values"] = m_function.values().isEmpty() ? Json::Value() : intArray(m_function.values());
    return json;
}

// Debug dumps

QDebug operator<<(QDebug debug, const KeyFunction& item)
{
    // The saver restores the stream's spacing and quoting when the operator returns.
    QDebugStateSaver saver(debug);
    debug.space() << "KeyFunction {" << "mode:" << item.mode() << ","
                  << "values: " << item.values() << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const KeyPosition& item)
{
    QDebugStateSaver saver(debug);
    debug.space() << "KeyPosition {" << "point:" << item.point() << ","
                  << "size: " << item.size() << ","
                  << "raduis: " << item.radius() << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const Key& item)
{
    QDebugStateSaver saver(debug);
    debug.space() << "Key {" << "position:" << item.position() << ","
                  << "functions: " << item.functions() << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const SimpleKey& item)
{
    QDebugStateSaver saver(debug);
    debug.space() << "SimpleKey {" << "id: " << item.number() << ","
                  << "position:" << item.position() << ","
                  << "function: " << item.function() << "\n}";
    return debug;
}

} // namespace Vexo
