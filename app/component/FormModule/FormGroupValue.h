#pragma once

#include <QList>
#include <QMetaType>

// The value of a parameter form: a command's mode and one value per
// parameter slot; -1 in a slot stands for a switched-off row.
class FormGroupValue
{
public:
    FormGroupValue() = default;
    FormGroupValue(int cmd, int mode, const QList<int>& values)
        : m_cmd(cmd), m_mode(mode), m_values(values) {}

    int cmd() const { return m_cmd; }
    int mode() const { return m_mode; }
    const QList<int>& values() const { return m_values; }
    void setMode(int mode) { m_mode = mode; }
    void setValues(const QList<int>& values) { m_values = values; }

    bool operator==(const FormGroupValue& other) const
    {
        return m_cmd == other.m_cmd && m_mode == other.m_mode && m_values == other.m_values;
    }
    bool operator!=(const FormGroupValue& other) const { return !(*this == other); }

private:
    int m_cmd = -1;
    int m_mode = -1;
    QList<int> m_values;
};

Q_DECLARE_METATYPE(FormGroupValue)
