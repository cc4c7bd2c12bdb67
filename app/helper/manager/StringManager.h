#pragma once

#include "helper/manager/Manager.h"

// The device strings; the request kind follows the process-wide string
// encoding mode at the time of each request.
class StringManager : public Manager
{
    Q_OBJECT
public:
    explicit StringManager(QObject* parent = nullptr);

    bool init();
    void setItem(const Vexo::String& item);
    void setList(const QList<Vexo::String>& items);
    QList<Vexo::String>& list() { return m_list; }

    // 0 GBK, 1 16-bit; reads the strings again in the new form.
    bool setEncoding(int mode);

private:
    int currentApiType() const;

    int apiType;
    int apiType2;
    QList<Vexo::String> m_list;
};
