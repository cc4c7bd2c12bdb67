#pragma once

// Lights and colour palettes. Include "helper/vexo/VexoData.h" rather than this header.

#include "helper/vexo/VexoItem.h"

#include <QColor>

namespace Vexo {

// One light with its effect and the effect's parameter values.
class Light : public VexoData
{
    Q_OBJECT
public:
    // Number 0, code 0 and 32 zero values.
    Light();
    Light(int number, int code, const QList<int>& values);
    explicit Light(const Json::Value& json);
    Light(const Light& other);
    Light& operator=(const Light& other);

    int code() const { return m_code; }
    void setCode(int code) { m_code = code; }
    QList<int> values() const { return m_values; }
    void setValues(const QList<int>& values) { m_values = values; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

private:
    int m_code = 0;
    QList<int> m_values;
};

// One colour palette. Its values hold a leading 0, the colours as RGB
// triples and two zeros at indexes 31 and 32.
class Palette : public VexoData
{
    Q_OBJECT
public:
    explicit Palette(const Json::Value& json);
    Palette(const Palette& other);
    Palette& operator=(const Palette& other);

    int code() const { return m_code; }
    QList<QColor> colors() const { return m_colors; }
    // An index outside the list changes nothing.
    void setColor(int index, const QColor& color);
    void setColors(const QList<QColor>& colors) { m_colors = colors; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

private:
    int m_code = 0;
    QList<QColor> m_colors;
};

QDebug operator<<(QDebug debug, const Light& item);
QDebug operator<<(QDebug debug, const Palette& item);

} // namespace Vexo
