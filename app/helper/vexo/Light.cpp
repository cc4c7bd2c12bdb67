/*
 * Light and Palette each pair a code with per-item data on top of the numbered VexoData base, and
 * convert to and from JSON objects with "number", "code" and "values" keys. Light keeps its values
 * as a plain int list. Palette reads its values as a leading 0, then RGB triples, then trailing
 * bytes, and rebuilds that fixed layout when written. Each fromJson calls the base first, so the
 * number is read before the subclass fields. The QDebug operators print the number, code and data
 * of one item.
 */
#include "helper/vexo/Light.h"

namespace Vexo {

// Light

Light::Light()
    : VexoData(0)
{
    // Thirty-two zeros here, unlike the list-taking constructor, which keeps whatever length it is
    // given.
    for (int i = 0; i < 32; ++i)
        m_values.append(0);
}

Light::Light(int number, int code, const QList<int>& values)
    : VexoData(number)
    , m_code(code)
    , m_values(values)
{
}

Light::Light(const Json::Value& json)
    : VexoData(-1)
{
    // The base starts at -1, and fromJson then replaces it with whatever readInt gives for
    // "number".
    fromJson(json);
}

Light::Light(const Light& other)
    : VexoData(other)
    , m_code(other.m_code)
    , m_values(other.m_values)
{
}

Light& Light::operator=(const Light& other)
{
    VexoData::operator=(other);
    m_code = other.m_code;
    m_values = other.m_values;
    return *this;
}

void Light::fromJson(const Json::Value& json)
{
    VexoData::fromJson(json);
    m_code = readInt(json, "code");
    m_values = readIntList(json, "values");
}

Json::Value Light::toJson() const
{
    Json::Value json = VexoData::toJson();
    json["code"] = m_code;
    // An empty list writes no "values" key. Reading such an object back still gives an empty list,
    // because the missing key reads as null and toIntList returns nothing for null.
    if (!m_values.isEmpty())
        json["values"] = intArray(m_values);
    return json;
}

// Palette

Palette::Palette(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

Palette::Palette(const Palette& other)
    : VexoData(other)
    , m_code(other.m_code)
    , m_colors(other.m_colors)
{
}

Palette& Palette::operator=(const Palette& other)
{
    VexoData::operator=(other);
    m_code = other.m_code;
    m_colors = other.m_colors;
    return *this;
}

void Palette::setColor(int index, const QColor& color)
{
    if (index >= 0 && index < m_colors.size())
        m_colors[index] = color;
}

void Palette::fromJson(const Json::Value& json)
{
    VexoData::fromJson(json);
    m_code = readInt(json, "code");
    const QList<int> values = readIntList(json, "values");
    m_colors.clear();
    // Complete triples after the leading 0; what trails them is not a colour.
    for (int k = 1; k < values.size() - 2; k += 3) {
        // Each component is clamped, so 300 becomes 255 and -5 becomes 0.
        m_colors.append(QColor(qBound(0, values.at(k), 255), qBound(0, values.at(k + 1), 255),
                               qBound(0, values.at(k + 2), 255)));
    }
}

Json::Value Palette::toJson() const
{
    Json::Value json = VexoData::toJson();
    json["code"] = m_code;
    Json::Value values(Json::arrayValue);
    values[0] = 0;
    // Colour i lands at indexes 1+3i to 3+3i, the reverse of the walk in fromJson.
    Json::ArrayIndex index = 1;
    for (const QColor& color : m_colors) {
        values[index++] = color.red();
        values[index++] = color.green();
        values[index++] = color.blue();
    }
    // The record's two trailing bytes sit at fixed places.
    values[31] = 0;
    values[32] = 0;
    json["values"] = values;
    return json;
}

// Debug dumps

QDebug operator<<(QDebug debug, const Light& item)
{
    // The saver restores the stream's spacing and quoting settings when the operator returns, so
    // the space() call here does not carry over to the caller's stream.
    QDebugStateSaver saver(debug);
    debug.space() << "Light {" << "id:" << item.number() << ","
                  << "code: " << item.code() << ","
                  << "values: " << item.values() << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const Palette& item)
{
    QDebugStateSaver saver(debug);
    debug.space() << "Palette {" << "id:" << item.number() << ","
                  << "code: " << item.code() << ","
                  << "colors: " << item.colors() << "\n}";
    return debug;
}

} // namespace Vexo
