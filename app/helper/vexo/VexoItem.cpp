/*
 * Shared JSON helpers built on jsoncpp, plus the VexoData base that the device items derive from.
 * asJsonCpp parses text and logs any failure. member, toInt, toQString and toIntList read values
 * leniently, falling back to a default and logging when a value has the wrong type; the read
 * functions combine the member lookup with those conversions. VexoData holds only the item number,
 * which its fromJson and toJson read and write under "number" for subclasses to extend.
 */
#include "helper/vexo/VexoItem.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>

namespace Vexo {

bool asJsonCpp(const std::string& text, Json::Value& out)
{
    // Every device reply comes through here: the settings are built once.
    static const Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const std::exception& e) {
        // Deep nesting makes the reader throw instead of failing.
        ok = false;
        errors += e.what();
    }
    // Any error text counts as a failure, even when parse returned true.
    if (!ok || !errors.empty()) {
        // A whole collection file quoted in one message took several times
        // its size in memory: quote its start and say how long it is.
        constexpr std::size_t QuoteLimit = 1024;
        QDebug line = qDebug();
        line << "parser err.\n" << QString::fromStdString(errors) << "Source Data: \n";
        if (text.size() <= QuoteLimit) {
            line << QString::fromStdString(text);
        } else {
            std::size_t cut = QuoteLimit;
            // Never end the quote inside a UTF-8 sequence: step back over
            // at most three continuation bytes to a character's start.
            for (int back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back)
                --cut;
            line << QString::fromUtf8(text.data(), static_cast<int>(cut));
            line.noquote() << QStringLiteral("... (first %1 of %2 bytes)").arg(cut).arg(text.size());
        }
        return false;
    }
    return true;
}

const Json::Value& member(const Json::Value& obj, const char* key)
{
    // The shared null is returned for non-objects and missing keys, so callers always get a
    // reference. A found member's reference lives only as long as obj.
    static const Json::Value null;
    if (!obj.isObject())
        return null;
    const Json::Value* found = obj.find(key, key + std::strlen(key));
    return found ? *found : null;
}

int toInt(const Json::Value& v, int def, bool* ok)
{
    if (ok)
        *ok = true;
    switch (v.type()) {
    case Json::nullValue:
        // Null is not an error: ok stays true and the default comes back.
        return def;
    case Json::intValue:
    case Json::uintValue:
        // A uint value above INT_MAX fails isInt and falls through to the failure path.
        if (v.isInt())
            return v.asInt();
        break;
    case Json::booleanValue:
        return v.asBool() ? 1 : 0;
    case Json::realValue: {
        const double d = v.asDouble();
        if (std::isfinite(d) && d >= std::numeric_limits<int>::min()
            && d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
        break;
    }
    default:
        break;
    }
    if (ok)
        *ok = false;
    qWarning() << "JSON value is not an integer:" << QString::fromStdString(v.toStyledString()).trimmed();
    return def;
}

int readInt(const Json::Value& obj, const char* key, int def)
{
    bool ok = true;
    const int value = toInt(member(obj, key), def, &ok);
    // toInt has already logged the value; this line adds which key fell back to the default.
    if (!ok)
        qWarning() << "JSON key" << key << "read as" << def;
    return value;
}

QString toQString(const Json::Value& v, const QString& def, bool* ok)
{
    if (ok)
        *ok = true;
    if (v.isString())
        return QString::fromStdString(v.asString());
    // Null yields the default silently; only other non-string types log and clear ok.
    if (!v.isNull()) {
        if (ok)
            *ok = false;
        qWarning() << "JSON value is not a text:" << QString::fromStdString(v.toStyledString()).trimmed();
    }
    return def;
}

QString readString(const Json::Value& obj, const char* key, const QString& def)
{
    return toQString(member(obj, key), def);
}

QList<int> toIntList(const Json::Value& v, bool* ok)
{
    if (ok)
        *ok = true;
    QList<int> result;
    if (v.isNull())
        return result;
    if (!v.isArray()) {
        if (ok)
            *ok = false;
        qWarning() << "JSON value is not a list:" << QString::fromStdString(v.toStyledString()).trimmed();
        return result;
    }
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
        bool elementOk = true;
        // An element that fails keeps its place as 0, so [1, "x", 3] gives [1, 0, 3] with ok
        // false.
        result.append(toInt(v[i], 0, &elementOk));
        if (!elementOk && ok)
            *ok = false;
    }
    return result;
}

QList<int> readIntList(const Json::Value& obj, const char* key)
{
    return toIntList(member(obj, key));
}

Json::Value intArray(const QList<int>& values)
{
    Json::Value array(Json::arrayValue);
    for (int value : values)
        array.append(Json::Value(value));
    return array;
}

VexoData::VexoData(int number)
    : QObject(nullptr)
    , m_number(number)
{
}

// QObject cannot be copied, so each copy is a new parentless object that shares only the number.
VexoData::VexoData(const VexoData& other)
    : QObject(nullptr)
    , m_number(other.m_number)
{
}

VexoData& VexoData::operator=(const VexoData& other)
{
    // Only the number is assigned; the QObject part keeps its own parent and connections.
    m_number = other.m_number;
    return *this;
}

void VexoData::fromJson(const Json::Value& json)
{
    m_number = readInt(json, "number");
}

Json::Value VexoData::toJson() const
{
    Json::Value json(Json::objectValue);
    json["number"] = m_number;
    return json;
}

} // namespace Vexo
