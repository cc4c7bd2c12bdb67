#pragma once

// Base of the device items and the JSON helpers they share. Include
// "helper/vexo/VexoData.h" rather than this header.

#include <QDebug>
#include <QList>
#include <QObject>
#include <QString>

#include <json/json.h>

#include <string>

namespace Vexo {

// Parses text into out; logs and returns false when it does not parse.
// Never throws (jsoncpp's own exceptions are caught).
bool asJsonCpp(const std::string& text, Json::Value& out);

// Typed reads that never throw. jsoncpp throws on a conversion between
// unrelated kinds (a string read as an integer, a key looked up in an
// array), and device replies and user files can hold anything: a value of
// the wrong kind reads as the default and leaves a log line.

// The member key of obj, or a null value when obj is no object or lacks it.
const Json::Value& member(const Json::Value& obj, const char* key);
// v as an int: null gives def silently; integers, booleans and reals in
// range convert; anything else gives def, sets *ok false and logs.
int toInt(const Json::Value& v, int def = 0, bool* ok = nullptr);
int readInt(const Json::Value& obj, const char* key, int def = 0);
// A string member; null or missing gives def, another kind gives def and logs.
QString toQString(const Json::Value& v, const QString& def = QString(), bool* ok = nullptr);
QString readString(const Json::Value& obj, const char* key, const QString& def = QString());
// Every element of an array as an int; an element of the wrong kind reads
// as 0 so the later values keep their positions. A missing or non-array
// value gives an empty list (the latter with a log line).
QList<int> toIntList(const Json::Value& v, bool* ok = nullptr);
QList<int> readIntList(const Json::Value& obj, const char* key);
// A JSON array of the ints (an empty array for an empty list).
Json::Value intArray(const QList<int>& values);

class VexoData : public QObject
{
    Q_OBJECT
public:
    explicit VexoData(int number = -1);
    VexoData(const VexoData& other);
    VexoData& operator=(const VexoData& other);
    ~VexoData() override = default;

    bool operator==(const VexoData& other) const { return m_number == other.m_number; }
    bool operator!=(const VexoData& other) const { return !(*this == other); }

    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }

    virtual void fromJson(const Json::Value& json);
    virtual Json::Value toJson() const;

protected:
    int m_number = -1;
};

// Assigns item to every element with item's number.
template <typename T>
void findAndChange(QList<T>& list, const T& item)
{
    bool found = false;
    for (T& element : list) {
        if (element.number() == item.number()) {
            element = item;
            found = true;
        }
    }
    if (!found)
        qInfo() << "Not found data: " << item;
}

template <typename T>
bool findById(const QList<T>& list, int id)
{
    bool found = false;
    for (const T& element : list) {
        if (element.number() == id)
            found = true;
    }
    if (!found)
        qInfo() << "Not found id: " << id;
    return found;
}

// Position of the first element with that number, or -1. Numbers may have
// gaps or start anywhere, so a number is never a position.
template <typename T>
int indexOfNumber(const QList<T>& list, int number)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).number() == number)
            return i;
    }
    return -1;
}

} // namespace Vexo
