#pragma once

#include "helper/manager/Manager.h"

// The option-byte record: one list of values, written as a whole.
class OptByteManager : public Manager
{
    Q_OBJECT
public:
    explicit OptByteManager(QObject* parent = nullptr);

    bool init();
    QList<Vexo::OptionByte>& list() { return m_list; }
    // The record the device gave; an empty record before a successful read.
    const Vexo::OptionByte& optionByte() const;

    void setValue(const QList<int>& values);
    void setValue(int index, int value);

private:
    int apiType;
    QList<Vexo::OptionByte> m_list;
};
