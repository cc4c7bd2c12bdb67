/*
 * Chooses the request kind for strings from the process-wide encoding mode on every call, so reads
 * and writes follow a change of mode at once.
 */
#include "helper/manager/StringManager.h"

StringManager::StringManager(QObject* parent)
    : Manager(parent)
    , apiType(int(ApiType::StringGbk))
    , apiType2(int(ApiType::StringUnicode))
{
}

int StringManager::currentApiType() const
{
    switch (Vexo::String::encodingMode()) {
    case 0:
        return apiType;
    case 1:
        return apiType2;
    default:
        // Any mode but 0 or 1 throws this plain string, from init, setEncoding and the writes
        // alike.
        throw "Not Support Method or Encode";
    }
}

bool StringManager::init()
{
    // Strings read in the other form would be shown wrongly: drop them first.
    m_list.clear();
    return helper->init(ApiRequest::read(currentApiType()), m_list);
}

void StringManager::setItem(const Vexo::String& item)
{
    emit valueChanged(writeItem(currentApiType(), m_list, item));
}

void StringManager::setList(const QList<Vexo::String>& items)
{
    emit valueChanged(writeList(currentApiType(), m_list, items));
}

bool StringManager::setEncoding(int mode)
{
    // The mode is set before the read, so it stays changed even when the new read fails, and the
    // list is then left empty.
    Vexo::String::setEncodingMode(mode);
    return init();
}
