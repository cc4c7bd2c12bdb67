#pragma once

#include "helper/vexo/ApiRequest.h"
#include "helper/vexo/VexoData.h"
#include "protocol/J6Protocols.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <json/json.h>

#include <memory>
#include <string>

namespace Vexo {

// Owns the device sessions and routes every device request by its command
// code to the protocol handler. One per process (instance()).
class J6Helper : public QObject
{
    Q_OBJECT
public:
    static constexpr int ContextCount = 50; // 0 enumerates, 1 .. 49 are sessions

    static J6Helper *instance();
    ~J6Helper() override;

    // Appends the devices in application mode found for the ids (0 = any).
    bool search(QList<DeviceMeta> &list, unsigned short vendorId, unsigned short productId = 0);
    // Opens a session on the device at path and makes it current; the
    // session current before is closed.
    bool connect(const QString &path);
    // Runs one request on the current session; reply is empty when no
    // handler serves the request's "cmd_code".
    void send(std::string &reply, const Json::Value &request);
    bool call(Json::Value &request, Json::Value &reply, const ApiRequest &api);
    bool call(Json::Value &reply, const ApiRequest &api);
    // ok when reply parses and its "status" is 0; the message of a failure.
    QPair<bool, QString> parseReply(const std::string &text, Json::Value &reply) const;

    // Reads every item of one kind into list (emptied first); a failed read
    // leaves list as it was. Throws on a request that is not a read.
    template <typename T>
    bool init(const ApiRequest &request, QList<T> &list);
    // Writes one item, or every item of a list in order. Throw on a request
    // that is not a write. accepted, when given, receives the numbers of the
    // items the device took, which a failed list write may already have.
    bool setItem(const ApiRequest &request, const VexoData &item);
    template <typename T>
    bool setList(const ApiRequest &request, const QList<T> &list, QList<int> *accepted = nullptr);

    bool save();
    void close();
    int scriptCapacity() const;
    // Bytes of the last step write the device took, whether it failed or not.
    int scriptBytesTaken() const;
    int stepLength(int opcode) const;
    // 0, then the step index at which each page of the steps ends; pages of
    // capacity bytes when one is given, else of the session's.
    QList<int> scriptPageBreaks(const QList<ScriptStep> &steps, int capacity = -1);

    int session() const { return m_session; }
    J6DeviceContext &context(int index);

private:
    J6Helper();
    J6DeviceContext &current();

    int m_session = 0;
    std::unique_ptr<J6DeviceContext[]> m_contexts;
};

template <typename T>
bool J6Helper::init(const ApiRequest &request, QList<T> &list)
{
    if (!request.isRead())
        throw "use query with read method on init";
    Json::Value reply;
    if (!call(reply, request))
        return false;
    list.clear();
    const Json::Value &data = member(reply, "data");
    if (data.isArray()) {
        for (const Json::Value &item : data)
            list.append(T(item));
    }
    return true;
}

template <typename T>
bool J6Helper::setList(const ApiRequest &request, const QList<T> &list, QList<int> *accepted)
{
    if (!request.isWrite())
        throw "use query with wirte method on setList";
    Json::Value data(Json::arrayValue);
    for (const T &item : list)
        data.append(item.toJson());
    Json::Value query(Json::objectValue);
    query["data"] = data;
    Json::Value reply;
    const bool ok = call(query, reply, request);
    if (accepted) {
        accepted->clear();
        const Json::Value &echoes = member(reply, "data");
        if (echoes.isArray()) {
            for (const Json::Value &echo : echoes)
                accepted->append(J6Protocols::intOf(member(echo, "number"), -1));
        }
    }
    return ok;
}

} // namespace Vexo
