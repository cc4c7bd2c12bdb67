#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One parameter row of a form: which descriptor it edits and where its
// values sit in the form's value list. Passed by value through signals.
class FormControlValue
{
public:
    FormControlValue() = default;
    // From a descriptor file name such as "general_keys.json".
    explicit FormControlValue(const QString& fileName);

    bool enabled() const { return m_enabled; }
    int index() const { return m_index; }
    QString title() const { return m_title; }
    QString name() const { return m_name; }
    int kind() const { return m_kind; }
    const QList<int>& values() const { return m_values; }

    void setValues(const QList<int>& values, int index);
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Values of this row's own slots; a slot beyond the list reads 0.
    int value(int offset = 0) const { return m_values.value(m_index + offset); }
    void setValue(int offset, int value);

    // Slots the row's value takes: three for a colour, one for the rest.
    static int slotCount(int kind);
    int slotCount() const { return slotCount(m_kind); }
    // The list holds every slot of the row.
    bool isValid() const;

private:
    bool m_enabled = true;
    int m_index = 0;
    QString m_title;
    QString m_name;
    int m_kind = 0;
    QList<int> m_values;
};

Q_DECLARE_METATYPE(FormControlValue)
