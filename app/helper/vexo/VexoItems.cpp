/*
 * Implements the simple device items, each turning its fields into a JSON object of "number",
 * "code" and "values" and back, reading through the non-throwing readers so a value of the wrong
 * kind falls to a default. The text items share one form built by textForm and read by firstText.
 * String items follow a process-wide encoding mode that fromJson and toJson consult at every call,
 * so the mode must be set before strings are read or written. The debug operators dump each item
 * for the log, with password text masked.
 */
#include "helper/vexo/VexoItems.h"

#include "protocol/TextConverter.h"

namespace Vexo {

namespace {

// Shared by every String. Any value other than 0 or 1 makes String::fromJson leave the text as it
// was and String::toJson write only the base fields.
int g_stringEncodingMode = 0;

// {"number", "code": 0, "values": [text]}: the one-text form.
Json::Value textForm(const VexoData& item, const QString& text)
{
    // The qualified call skips virtual dispatch. A plain toJson() would reach Text::toJson,
    // Password::toJson or String::toJson, which call textForm again and would recurse without end.
    Json::Value json = item.VexoData::toJson();
    json["code"] = 0;
    Json::Value values(Json::arrayValue);
    values.append(Json::Value(text.toStdString()));
    json["values"] = values;
    return json;
}

// A null json gives an empty text silently. Any other shape without a non-empty "values" array
// logs a warning. A first element that is not a string reads as empty, with toQString's log line.
QString firstText(const Json::Value& json)
{
    const Json::Value& values = member(json, "values");
    if (!values.isArray() || values.empty()) {
        if (!json.isNull())
            qWarning() << "JSON item has no text in \"values\"";
        return QString();
    }
    return toQString(values[0]);
}

} // namespace

// DeviceMeta

DeviceMeta::DeviceMeta()
    : VexoData(-1)
{
}

DeviceMeta::DeviceMeta(const Json::Value& json)
    : VexoData(-1)
{
    // Inside DeviceMeta's own constructor this runs DeviceMeta::fromJson, and the number stays -1.
    fromJson(json);
}

DeviceMeta::DeviceMeta(const DeviceMeta& other)
    : VexoData(other)
    , m_pid(other.m_pid)
    , m_name(other.m_name)
    , m_path(other.m_path)
    , m_mode(other.m_mode)
    , m_supports(other.m_supports)
{
}

// Member-wise like the copy constructor; a field added to DeviceMeta must be added in both places.
DeviceMeta& DeviceMeta::operator=(const DeviceMeta& other)
{
    VexoData::operator=(other);
    m_pid = other.m_pid;
    m_name = other.m_name;
    m_path = other.m_path;
    m_mode = other.m_mode;
    m_supports = other.m_supports;
    return *this;
}

// readInt defaults to 0, so an entry without "product_id" gets pid 0, and isNull is true only for
// a pid of -1, as a default-constructed DeviceMeta has.
void DeviceMeta::fromJson(const Json::Value& json)
{
    // The number is not part of a device entry.
    m_pid = readInt(json, "product_id");
    m_name = readString(json, "product_string");
    m_path = readString(json, "path");
    m_mode = readString(json, "mode");
    m_supports = orderSupports(readIntList(json, "support_list"));
}

Json::Value DeviceMeta::toJson() const
{
    // Only the base fields go out; none of the device fields are written back.
    return VexoData::toJson();
}

// Codes 6 and 22 are pushed to the front, and 6 is kept only when 22 is absent. For [1, 6, 22, 3,
// 22]: 1 gives [1], 6 is dropped, 22 gives [22, 1], 3 gives [22, 1, 3], and the second 22 is
// skipped. For [1, 6, 3] the result is [6, 1, 3].
QList<int> DeviceMeta::orderSupports(const QList<int>& codes)
{
    QList<int> result;
    const bool hasKeyMap = codes.contains(22);
    for (int code : codes) {
        if (result.contains(code))
            continue;
        if (code == 6) {
            if (!hasKeyMap)
                result.prepend(6);
        } else if (code == 22) {
            result.prepend(22);
        } else {
            result.append(code);
        }
    }
    return result;
}

// Text

Text::Text()
    : VexoData(-1)
{
}

Text::Text(const QString& text)
    : VexoData(-1)
    , m_text(text)
{
}

Text::Text(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

Text::Text(const Text& other)
    : VexoData(other)
    , m_text(other.m_text)
{
}

Text& Text::operator=(const Text& other)
{
    VexoData::operator=(other);
    m_text = other.m_text;
    return *this;
}

void Text::fromJson(const Json::Value& json)
{
    // The base fromJson is not called, so the number keeps its value, -1 from every constructor.
    m_text = firstText(json);
}

Json::Value Text::toJson() const
{
    return textForm(*this, m_text);
}

// Password

Password::Password(int number, const QString& text)
    : VexoData(number)
    , m_text(text)
{
}

Password::Password(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

Password::Password(const Password& other)
    : VexoData(other)
    , m_text(other.m_text)
{
}

Password& Password::operator=(const Password& other)
{
    VexoData::operator=(other);
    m_text = other.m_text;
    return *this;
}

void Password::fromJson(const Json::Value& json)
{
    // The base read runs first so the number is set along with the text.
    VexoData::fromJson(json);
    m_text = firstText(json);
}

Json::Value Password::toJson() const
{
    return textForm(*this, m_text);
}

// String

String::String(int number, const QString& text)
    : VexoData(number)
    , m_text(text)
{
}

String::String(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

String::String(const String& other)
    : VexoData(other)
    , m_text(other.m_text)
{
}

String& String::operator=(const String& other)
{
    VexoData::operator=(other);
    m_text = other.m_text;
    return *this;
}

int String::encodingMode()
{
    return g_stringEncodingMode;
}

void String::setEncodingMode(int mode)
{
    g_stringEncodingMode = mode;
}

bool String::setEncoding(const QString& name)
{
    // The comparison is exact and case-sensitive, so "gbk" selects mode 1.
    const bool gbk = (name == QLatin1String("GBK"));
    g_stringEncodingMode = gbk ? 0 : 1;
    return gbk;
}

bool String::fits(const QString& text)
{
    // One unit per character in either form; GBK has no character outside
    // the 16-bit range, so a GBK text counts its characters the same way.
    constexpr int units = 28;
    // size() counts 16-bit units, so a character outside the 16-bit range takes two of the 28. The
    // 28 units match the 56 values toUnitValues pads to.
    if (text.size() > units)
        return false;
    bool ok = true;
    if (g_stringEncodingMode == 0)
        utf8ToLocal(text.toStdString(), &ok);
    return ok;
}

QList<int> String::toUnitValues(const QString& text)
{
    QList<int> values;
    for (const QChar unit : text) {
        // The low byte comes first. For "A" (0x0041) this gives 0x41 then 0.
        values.append(unit.unicode() & 0xFF);
        values.append(unit.unicode() >> 8);
    }
    // Padding only lengthens the list. A text of 30 units gives 60 values, and nothing is cut.
    while (values.size() < 56)
        values.append(0);
    return values;
}

QString String::fromUnitValues(const QList<int>& values)
{
    QString text;
    // Each value is masked to 8 bits, and an odd last value is ignored. [0x41, 0, 0x42, 0, 0, 0]
    // gives "AB" plus one zero unit, and that unit is dropped below.
    for (int i = 0; i + 1 < values.size(); i += 2)
        text.append(QChar(static_cast<ushort>((values[i] & 0xFF) | ((values[i + 1] & 0xFF) << 8))));
    int end = text.size();
    // Only trailing zero units go; a zero unit before a non-zero one stays in the text.
    while (end > 0 && text.at(end - 1).unicode() == 0)
        --end;
    text.truncate(end);
    return text;
}

// The mode is read now, not when the item was made, so one JSON value can give different texts
// under different modes.
void String::fromJson(const Json::Value& json)
{
    VexoData::fromJson(json);
    if (g_stringEncodingMode == 0)
        m_text = firstText(json);
    else if (g_stringEncodingMode == 1)
        m_text = fromUnitValues(readIntList(json, "values"));
}

Json::Value String::toJson() const
{
    if (g_stringEncodingMode == 0)
        return textForm(*this, m_text);
    Json::Value json = VexoData::toJson();
    if (g_stringEncodingMode == 1) {
        json["code"] = 0;
        json["values"] = intArray(toUnitValues(m_text));
    }
    return json;
}

// Touch

Touch::Touch(int number, int value)
    : VexoData(number)
    , m_value(value)
{
}

Touch::Touch(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

Touch::Touch(const Touch& other)
    : VexoData(other)
    , m_value(other.m_value)
{
}

Touch& Touch::operator=(const Touch& other)
{
    VexoData::operator=(other);
    m_value = other.m_value;
    return *this;
}

void Touch::fromJson(const Json::Value& json)
{
    VexoData::fromJson(json);
    const QList<int> values = readIntList(json, "values");
    // Only the second value is kept; with fewer than two values the sensitivity reads as 0.
    m_value = values.size() > 1 ? values.at(1) : 0;
}

Json::Value Touch::toJson() const
{
    Json::Value json = VexoData::toJson();
    json["code"] = 0;
    // The value is always sent in the middle of three; values[0] and values[2] from a read are not
    // kept and go out as 0.
    json["values"] = intArray({0, m_value, 0});
    return json;
}

// OptionByte

OptionByte::OptionByte(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

OptionByte::OptionByte(const OptionByte& other)
    : VexoData(other)
    , m_values(other.m_values)
{
}

OptionByte& OptionByte::operator=(const OptionByte& other)
{
    VexoData::operator=(other);
    m_values = other.m_values;
    return *this;
}

void OptionByte::fromJson(const Json::Value& json)
{
    VexoData::fromJson(json);
    m_values = readIntList(json, "values");
}

Json::Value OptionByte::toJson() const
{
    Json::Value json = VexoData::toJson();
    // An empty list leaves "values" out entirely, and no "code" is written in either case.
    if (!m_values.isEmpty())
        json["values"] = intArray(m_values);
    return json;
}

// Debug dumps

QDebug operator<<(QDebug debug, const DeviceMeta& item)
{
    // The saver restores the stream's spacing and quoting settings when the function returns,
    // whatever space() changed.
    QDebugStateSaver saver(debug);
    debug.space() << "DeviceMeta {" << "pid:" << item.pid() << ","
                  << "path: " << item.path() << ","
                  << "mode: " << item.mode() << ","
                  << "name: " << item.name() << ","
                  << "supports: " << item.supports() << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const Text& item)
{
    QDebugStateSaver saver(debug);
    // A Text is dumped under the label DeviceName.
    debug.space() << "DeviceName {" << "name: " << item.text() << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const Password& item)
{
    // The dump reaches the log: never the password itself.
    QDebugStateSaver saver(debug);
    debug.space() << "Password {" << "id:" << item.number() << ","
                  << "text: " << (item.text().isEmpty() ? QString() : QStringLiteral("******"))
                  << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const String& item)
{
    QDebugStateSaver saver(debug);
    debug.space() << "String {" << "id:" << item.number() << ","
                  << "text: " << item.text() << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const Touch& item)
{
    QDebugStateSaver saver(debug);
    debug.space() << "Touch {" << "id:" << item.number() << ","
                  << "value:" << item.value() << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const OptionByte& item)
{
    QDebugStateSaver saver(debug);
    debug.space() << "OptionByte {" << "id:" << item.number() << ","
                  << "values: " << item.values() << "\n}";
    return debug;
}

} // namespace Vexo
