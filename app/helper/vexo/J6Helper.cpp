/*
 * Keeps one process-wide set of fifty device contexts: context 0 enumerates devices, the rest hold
 * sessions, and m_session marks the current one. connect picks the first closed context from 1 up,
 * opens it and makes it current, closing the one current before; send, call, save and the script
 * queries then work on that current context. send picks the protocol handler by the request's
 * "cmd_code", and call fills the request from an ApiRequest, stamps the current session and checks
 * the reply's status through parseReply. A post routine closes the sessions when the application
 * object ends.
 */
#include "helper/vexo/J6Helper.h"

#include <QCoreApplication>
#include <QDebug>

namespace Vexo {

J6Helper *J6Helper::instance()
{
    // Built on first call, so the constructor initialises the HID library once for the process.
    static J6Helper helper;
    return &helper;
}

namespace {

// Sessions close while the application object ends, when the HID library is
// certainly still there; at static destruction it may not be.
void closeAllSessions()
{
    J6Helper *helper = J6Helper::instance();
    for (int i = 0; i < J6Helper::ContextCount; ++i)
        J6Protocols::close(helper->context(i));
}

} // namespace

J6Helper::J6Helper()
    : m_contexts(new J6DeviceContext[ContextCount])
{
    // The post routine is registered in the constructor, so it is added once with the single
    // instance.
    hid_init();
    qAddPostRoutine(closeAllSessions);
}

J6Helper::~J6Helper()
{
    // Without an application object the sessions may still be open here; the
    // handles are left to the system rather than closed in a library that may
    // already be gone.
    for (int i = 0; i < ContextCount; ++i)
        m_contexts[static_cast<std::size_t>(i)].device = nullptr;
}

J6DeviceContext &J6Helper::context(int index)
{
    // An out-of-range index falls back to the enumeration context, e.g. context(50) or context(-1)
    // returns context 0.
    if (index < 0 || index >= ContextCount)
        index = 0;
    return m_contexts[static_cast<std::size_t>(index)];
}

J6DeviceContext &J6Helper::current()
{
    return context(m_session);
}

bool J6Helper::search(QList<DeviceMeta> &list, unsigned short vendorId, unsigned short productId)
{
    const std::string text = J6Protocols::search(context(0), vendorId, productId);
    // Starts at 1 to skip the enumeration context that just searched.
    for (int i = 1; i < ContextCount; ++i) {
        J6DeviceContext &ctx = context(i);
        if (ctx.isOpen())
            J6Protocols::ping(ctx); // an unplugged device frees its session
    }
    Json::Value reply;
    if (!parseReply(text, reply).first)
        return false;
    for (const Json::Value &entry : J6Protocols::dataOf(reply))
        list.append(DeviceMeta(entry));
    // Walks backwards so removeAt does not shift entries still to be checked; entries already in
    // list before the call are filtered too.
    for (int i = list.size() - 1; i >= 0; --i)
        if (list.at(i).mode() != QLatin1String("app"))
            list.removeAt(i);
    if (list.isEmpty()) {
        qInfo() << "No supported devices";
        return false;
    }
    return true;
}

bool J6Helper::connect(const QString &path)
{
    int index = 1;
    // First closed context from 1; with all 49 open, index reaches ContextCount and the connect
    // fails.
    while (index < ContextCount && context(index).isOpen())
        ++index;
    if (index == ContextCount) {
        qInfo() << "connect failure, every session is in use";
        return false;
    }
    const std::string text = J6Protocols::open(context(index), path.toUtf8().toStdString(), index);
    if (text.empty()) {
        qInfo() << "connect failure, return empty content by J6Protocols";
        return false;
    }
    Json::Value reply;
    if (!parseReply(text, reply).first)
        return false;
    const int previous = m_session;
    const int session = J6Protocols::intOf(J6Protocols::member(reply, "session"), index);
    // The device may name its own session; a value outside 1..49 falls back to the opened index,
    // which keeps m_session a valid context index for the unchecked lookups below.
    m_session = session > 0 && session < ContextCount ? session : index;
    // Only the current session is ever used: one left open at every device
    // switch or unlock attempt would use the sessions up.
    if (previous > 0 && previous != m_session && context(previous).isOpen())
        J6Protocols::close(context(previous));
    return true;
}

void J6Helper::send(std::string &reply, const Json::Value &request)
{
    reply.clear();
    J6DeviceContext &ctx = current();
    // A request with no usable "cmd_code" gets -1, which no case matches, so reply stays empty.
    const int code = J6Protocols::intOf(J6Protocols::member(request, "cmd_code"), -1);
    std::string cmd;
    J6Protocols::textOf(J6Protocols::member(request, "cmd"), cmd);
    switch (code) {
    case 6:
        reply = J6Protocols::buttons(ctx, request);
        return;
    case 8:
        reply = J6Protocols::devName(ctx, request);
        return;
    case 10:
    case 16:
    case 17:
    case 252:
        reply = J6Protocols::apiCode(ctx, request);
        return;
    case 11:
        reply = J6Protocols::okPwd(ctx, request);
        return;
    case 12:
        // Code 12 serves both string kinds; StringUnicode's name is "api_code", so it goes to the
        // api-code handler.
        reply = cmd == "api_code" ? J6Protocols::apiCode(ctx, request) : J6Protocols::stringGbk(ctx, request);
        return;
    case 22:
        reply = J6Protocols::keyInfo(ctx, request);
        return;
    case 240:
        reply = J6Protocols::script(ctx, request);
        return;
    case 241:
        reply = J6Protocols::scriptSw(ctx, request);
        return;
    case 248:
        reply = J6Protocols::kbLock(ctx, request);
        return;
    case 249:
        reply = J6Protocols::kbUnlock(ctx, request);
        return;
    default:
        break;
    }
    std::string method;
    J6Protocols::textOf(J6Protocols::member(request, "method"), method);
    qDebug() << "Not support function!";
    qDebug().noquote() << "code: " << code << "cmd: " << QString::fromStdString(cmd)
                       << "method:" << QString::fromStdString(method);
}

bool J6Helper::call(Json::Value &request, Json::Value &reply, const ApiRequest &api)
{
    api.fill(request);
    // Set after fill so the session always comes from this helper, whatever the caller put in
    // request.
    request["session"] = m_session;
    std::string text;
    send(text, request);
    return parseReply(text, reply).first;
}

bool J6Helper::call(Json::Value &reply, const ApiRequest &api)
{
    Json::Value request(Json::objectValue);
    return call(request, reply, api);
}

QPair<bool, QString> J6Helper::parseReply(const std::string &text, Json::Value &reply) const
{
    // Cleared first so a text that does not parse leaves no earlier reply behind.
    reply = Json::Value();
    const bool parsed = asJsonCpp(text, reply);
    const Json::Value &status = J6Protocols::member(reply, "status");
    // A missing or non-integer status counts as failure, as does an unparsable text; the message
    // is read only then.
    const bool ok = parsed && status.isInt() && status.asInt() == 0;
    QString message;
    if (!ok) {
        std::string m;
        if (J6Protocols::textOf(J6Protocols::member(reply, "message"), m))
            message = QString::fromStdString(m);
    }
    return qMakePair(ok, message);
}

bool J6Helper::save()
{
    Json::Value reply;
    return parseReply(J6Protocols::save(current()), reply).first;
}

void J6Helper::close()
{
    J6Protocols::close(current());
}

int J6Helper::scriptCapacity() const
{
    // Indexed directly: connect keeps m_session within 0..ContextCount-1.
    return m_contexts[static_cast<std::size_t>(m_session)].scriptCapacity();
}

int J6Helper::scriptBytesTaken() const
{
    return m_contexts[static_cast<std::size_t>(m_session)].imageTaken;
}

int J6Helper::stepLength(int opcode) const
{
    return m_contexts[static_cast<std::size_t>(m_session)].stepLength(opcode);
}

QList<int> J6Helper::scriptPageBreaks(const QList<ScriptStep> &steps, int capacity)
{
    Json::Value array(Json::arrayValue);
    for (const ScriptStep &step : steps)
        array.append(step.toJson());
    // The leading 0 marks where the first page starts; the protocol supplies only where each page
    // ends.
    QList<int> breaks{0};
    for (int index : J6Protocols::scriptPageBreaks(current(), array, capacity))
        breaks.append(index);
    return breaks;
}

bool J6Helper::setItem(const ApiRequest &request, const VexoData &item)
{
    if (!request.isWrite())
        throw "use query with wirte method on setItem";
    // One item goes in a one-element "data" array, the same shape setList sends for a list.
    Json::Value data(Json::arrayValue);
    data.append(item.toJson());
    Json::Value query(Json::objectValue);
    query["data"] = data;
    Json::Value reply;
    return call(query, reply, request);
}

} // namespace Vexo
