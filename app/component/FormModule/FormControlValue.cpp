/*
 * Builds a parameter row's value from a descriptor file name, and keeps the row's slots inside the
 * form's shared value list, where they are read and written relative to the row's start index.
 */
#include "component/FormModule/FormControlValue.h"

#include "helper/doc/DocHelper.h"
#include "helper/vexo/StaticTables.h"

FormControlValue::FormControlValue(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is cut, so "a.b.json" gives "a.b", and a name with no dot is used
    // whole.
    m_name = dot < 0 ? fileName : fileName.left(dot);
    m_title = DocHelper::instance()->getParamTitle(m_name);
    m_kind = Vexo::optionKinds().value(m_name, 0);
}

void FormControlValue::setValues(const QList<int>& values, int index)
{
    m_values = values;
    m_index = index;
}

void FormControlValue::setValue(int offset, int value)
{
    const int at = m_index + offset;
    // A write outside the list is dropped, so the list never changes size.
    if (at >= 0 && at < m_values.size())
        m_values[at] = value;
}

int FormControlValue::slotCount(int kind)
{
    return kind == Vexo::OptionColor ? 3 : 1;
}

bool FormControlValue::isValid() const
{
    return m_index >= 0 && m_index + slotCount() <= m_values.size();
}
