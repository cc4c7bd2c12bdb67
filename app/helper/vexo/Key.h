#pragma once

// Keys of the key map, their places and functions, and simple keys.
// Include "helper/vexo/VexoData.h" rather than this header.

#include "helper/vexo/VexoItem.h"

#include <QPoint>
#include <QSize>

namespace Vexo {

// What a key does on one layer.
class KeyFunction : public VexoData
{
    Q_OBJECT
public:
    KeyFunction();
    KeyFunction(int mode, const QList<int>& values);
    explicit KeyFunction(const Json::Value& json);
    KeyFunction(const KeyFunction& other);
    KeyFunction& operator=(const KeyFunction& other);

    // Mode 0 with the values [0, 0].
    static KeyFunction blank();

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    QList<int> values() const { return m_values; }
    void setValues(const QList<int>& values) { m_values = values; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

private:
    int m_mode = -1;
    QList<int> m_values;
};

// The result of fitting a key layout into a drawing area.
struct LayoutFit
{
    bool widthBound = true;
    double left = 0;
    double width = 0;
    double height = 0;
    double scale = 1;
    QSize size = QSize(0, 0);
};

class KeyPosition;
using KeyPositions = QList<KeyPosition>;

// A key's place: top-left corner, size and corner radius.
class KeyPosition : public VexoData
{
    Q_OBJECT
public:
    KeyPosition();
    KeyPosition(const QPoint& topLeft, const QSize& size, double radius);
    // A copy with point and size scaled (rounded) and the radius scaled exactly.
    KeyPosition(const KeyPosition& other, double factor);
    KeyPosition(const KeyPosition& other);
    KeyPosition& operator=(const KeyPosition& other);

    // The device gives centres; the top-left corner is the centre less half
    // the size (integer halves).
    static KeyPosition fromCentre(const QPoint& centre, const QSize& size, double radius);

    QPoint point() const { return m_point; }
    QSize size() const { return m_size; }
    double radius() const { return m_radius; }
    void scale(double factor);

    // Reads a key's "info" object.
    void fromJson(const Json::Value& info) override;

    // An empty list gives 0.
    static double minLeft(const KeyPositions& list);
    static double maxRight(const KeyPositions& list);
    static double maxBottom(const KeyPositions& list);
    // An empty or flat layout gives an empty drawing (scale 1, size 0 x 0).
    static LayoutFit fitLayout(const KeyPositions& list, int areaWidth, int areaHeight);

private:
    QPoint m_point;
    QSize m_size;
    double m_radius = 0;
};

// One key of the key map.
class Key : public VexoData
{
    Q_OBJECT
public:
    Key();
    Key(int number, int keyType, const KeyPosition& position, const QList<KeyFunction>& functions);
    explicit Key(const Json::Value& json);
    Key(const Key& other);
    Key& operator=(const Key& other);

    // 0 plain key; 1 and 2 the two turn directions of a knob.
    int keyType() const { return m_keyType; }
    KeyPosition position() const { return m_position; }
    QList<KeyFunction> functions() const { return m_functions; }
    // Replaces one layer's function; a layer out of range changes nothing.
    void setFunc(int layer, const KeyFunction& function);
    void setFunctions(const QList<KeyFunction>& functions);

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

    // The drawing's label of a HID usage, else its extra name, else empty.
    static QString keyName(int hidUsage);
    // The standard keyboard, numbered by HID usage; built on first use.
    static const QList<Key>& standardKeyboard();

private:
    int m_keyType = 0;
    KeyPosition m_position;
    QList<KeyFunction> m_functions;
};

// One simple key: one function, placed in a row by its number.
class SimpleKey : public VexoData
{
    Q_OBJECT
public:
    SimpleKey();
    SimpleKey(int number, const KeyPosition& position, const KeyFunction& function);
    explicit SimpleKey(const Json::Value& json);
    SimpleKey(const SimpleKey& other);
    SimpleKey& operator=(const SimpleKey& other);

    static KeyPosition positionFor(int number);

    KeyPosition position() const { return m_position; }
    KeyFunction function() const { return m_function; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

private:
    KeyPosition m_position;
    KeyFunction m_function;
};

QDebug operator<<(QDebug debug, const KeyFunction& item);
QDebug operator<<(QDebug debug, const KeyPosition& item);
QDebug operator<<(QDebug debug, const Key& item);
QDebug operator<<(QDebug debug, const SimpleKey& item);

} // namespace Vexo
