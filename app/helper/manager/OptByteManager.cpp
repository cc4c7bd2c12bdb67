/*
 * Keeps the option-byte record read from the device and writes its whole value list at once; the
 * single-value setter builds a full list and goes through the same path.
 */
#include "helper/manager/OptByteManager.h"

OptByteManager::OptByteManager(QObject* parent)
    : Manager(parent)
    , apiType(int(ApiType::OptionByte))
{
}

bool OptByteManager::init()
{
    return helper->init(ApiRequest::read(apiType), m_list);
}

const Vexo::OptionByte& OptByteManager::optionByte() const
{
    // Returned while nothing was read, so callers always get a reference; it is built from a null
    // Json value.
    static const Vexo::OptionByte none {Json::Value()};
    return m_list.isEmpty() ? none : m_list.first();
}

void OptByteManager::setValue(const QList<int>& values)
{
    if (m_list.isEmpty()) {
        qInfo() << "No option bytes were read from the device.";
        return;
    }
    Vexo::OptionByte& record = m_list.first();
    // A partial list is refused because the record is written as a whole: three stored values need
    // exactly three new ones.
    if (values.size() != record.values().size()) {
        qDebug() << "Please enter the all value.";
        return;
    }
    // Memory first, but a refused write goes back to what the device
    // holds: otherwise the refused value is shown and sent again with the
    // next change.
    const QList<int> previous = record.values();
    record.setValues(values);
    const Vexo::OptionByte written = record;
    const bool ok = helper->setItem(ApiRequest::write(apiType), written);
    if (ok)
        Vexo::findAndChange(m_list, written);
    else if (!m_list.isEmpty())
        m_list.first().setValues(previous);
    emit valueChanged(ok);
}

void OptByteManager::setValue(int index, int value)
{
    if (m_list.isEmpty()) {
        qInfo() << "No option bytes were read from the device.";
        return;
    }
    QList<int> values = m_list.first().values();
    if (index < 0 || index >= values.size()) {
        qInfo() << "Option byte index out of range:" << index;
        return;
    }
    values[index] = value;
    setValue(values);
}
