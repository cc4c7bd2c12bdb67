#pragma once

#include <QList>
#include <QObject>

#include "helper/vexo/ApiRequest.h"
#include "helper/vexo/J6Helper.h"
#include "helper/vexo/VexoData.h"

// Base of the per-kind managers. Each manager holds the in-memory copy of
// one kind of device data and is the only way to change it on the device;
// the outcome of every write travels in valueChanged.
class Manager : public QObject
{
    Q_OBJECT
public:
    explicit Manager(QObject* parent = nullptr);

signals:
    void valueChanged(bool state);
    // A list write failed part-way: the items the device took before it
    // stopped are changed there all the same, and wait to be saved.
    void partlyWritten();

protected:
    // The device is written first; the list follows only what it accepted.
    template <typename T>
    bool writeItem(int apiType, QList<T>& list, const T& item)
    {
        const bool ok = helper->setItem(ApiRequest::write(apiType), item);
        if (ok)
            Vexo::findAndChange(list, item);
        return ok;
    }

    template <typename T>
    bool writeList(int apiType, QList<T>& list, const QList<T>& items)
    {
        QList<int> accepted;
        const bool ok = helper->setList(ApiRequest::write(apiType), items, &accepted);
        if (ok)
            list = items;
        else
            takeAccepted(list, items, accepted);
        return ok;
    }

    // After a failed list write: the items the device took replace theirs.
    template <typename T>
    void takeAccepted(QList<T>& list, const QList<T>& items, const QList<int>& accepted)
    {
        if (accepted.isEmpty())
            return;
        for (const T& item : items) {
            if (!accepted.contains(item.number()))
                continue;
            for (T& own : list) {
                if (own.number() == item.number()) {
                    own = item;
                    break;
                }
            }
        }
        emit partlyWritten();
    }

    Vexo::J6Helper* helper;
};
