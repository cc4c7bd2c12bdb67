/*
 * Loads the command and parameter descriptors from embedded JSON and turns device values into
 * display text. init() loads the main descriptor of a product into m_main, with commands keyed by
 * command code and each holding its modes keyed by mode code. It also loads one ParamDoc for each
 * key of Vexo::optionKinds() into m_params. Names and titles are translated at load time, so they
 * stay in the language that was active then. The lookups read these maps, and getKeyText()
 * combines them with the slot kinds from Vexo::optionKinds() to label a key function.
 */
#include "helper/doc/DocHelper.h"

#include "helper/Translator.h"
#include "helper/utils/Utils.h"
#include "helper/vexo/VexoData.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

bool instanceGone = false;

const QString optionsPath = QStringLiteral(":/assets/options/%1.json");
// The command code whose modes getKeyText() reads.
const int keyCommand = 6;

QString translated(const QString& text)
{
    return Translator::translate(text);
}

// The whole file as text, without a leading byte-order mark; empty when the
// file cannot be opened (whether it could is told through ok).
QString readText(const QString& path, bool& ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    if (!ok)
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Malformed JSON or a top-level array yields an empty object, so every field read from it falls
// back to empty text or 0.
QJsonObject parseObject(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

ModeDoc parseMode(const QJsonObject& obj)
{
    QStringList values;
    // Non-string entries are skipped, so later files move up one slot.
    for (const QJsonValue& v : obj.value(QStringLiteral("values")).toArray())
        if (v.isString())
            values << v.toString();
    return ModeDoc(translated(obj.value(QStringLiteral("name")).toString()),
                   obj.value(QStringLiteral("code")).toInt(),
                   obj.value(QStringLiteral("note")).toString(), values);
}

CmdDoc parseCmd(const QJsonObject& obj)
{
    CmdDoc cmd;
    cmd.setTitle(translated(obj.value(QStringLiteral("title")).toString()));
    cmd.setCode(obj.value(QStringLiteral("cmd_code")).toInt());
    // Modes are keyed by code: a later mode with the same code replaces the earlier one.
    for (const QJsonValue& m : obj.value(QStringLiteral("mode")).toArray())
        cmd.setMode(parseMode(m.toObject()));
    return cmd;
}

ParamDoc parseParam(const QJsonObject& obj)
{
    ParamDoc doc;
    doc.setTitle(translated(obj.value(QStringLiteral("title")).toString()));
    // toInt gives 0 for a missing key, a text (the text descriptors' empty
    // default) or anything else that is not a number.
    doc.setDefVal(obj.value(QStringLiteral("defVal")).toInt());
    doc.setMin(obj.value(QStringLiteral("min")).toInt());
    doc.setMax(obj.value(QStringLiteral("max")).toInt());
    for (const QJsonValue& item : obj.value(QStringLiteral("data")).toArray()) {
        const QJsonObject o = item.toObject();
        // When a code appears twice, the later name is kept.
        doc.setItem(o.value(QStringLiteral("code")).toInt(), translated(o.value(QStringLiteral("name")).toString()));
    }
    return doc;
}

} // namespace

void CmdDoc::setModeName(int code, const QString& name)
{
    auto it = m_modes.find(code);
    if (it != m_modes.end())
        it->setName(name);
}

void MainDoc::clear()
{
    m_title.clear();
    m_cmds.clear();
}

DocHelper::DocHelper() = default;

DocHelper::~DocHelper()
{
    instanceGone = true;
}

DocHelper* DocHelper::instance()
{
    static DocHelper helper;
    return instanceGone ? nullptr : &helper;
}

void DocHelper::init(int pid)
{
    addMainDoc(pid);
    // The product descriptor comes first, then the parameter descriptors; addParamDoc() skips
    // those already loaded.
    for (auto it = Vexo::optionKinds().cbegin(); it != Vexo::optionKinds().cend(); ++it)
        addParamDoc(it.key());
}

void DocHelper::addMainDoc(int pid)
{
    if (pid == m_pid)
        return;
    // Recorded before reading, so a product whose file fails to open or parse still counts as
    // loaded and is not retried.
    m_pid = pid;
    // Product 3 reads main_vid_3.json; every other product reads main.json.
    const QString path = optionsPath.arg(pid == 3 ? QStringLiteral("main_vid_3") : QStringLiteral("main"));

    bool opened = false;
    const QString text = readText(path, opened);
    if (!opened)
        qDebug() << "Main doc file open failed.";
    if (text.isEmpty())
        qDebug() << "Main doc is empty.";
    const QJsonObject top = parseObject(text);

    if (!m_main.isEmpty())
        m_main.clear();
    // Marked non-empty even when the file gave nothing, which leaves a descriptor with no title
    // and no commands.
    m_main.setEmpty(false);
    m_main.setTitle(translated(top.value(QStringLiteral("title")).toString()));
    for (const QJsonValue& c : top.value(QStringLiteral("data")).toArray())
        m_main.setCmd(parseCmd(c.toObject()));
}

void DocHelper::addParamDoc(const QString& name)
{
    if (m_params.contains(name))
        return;
    const QString path = optionsPath.arg(name);

    bool opened = false;
    const QString text = readText(path, opened);
    if (!opened)
        qDebug().noquote() << QStringLiteral("file open failed with ['%1']").arg(path);
    if (text.isEmpty())
        qDebug().noquote() << QStringLiteral("file is empty with ['%1']").arg(path);
    // Stored even when the read failed, as a record with an empty title, range 0 and no items,
    // which addParamDoc() then keeps for the whole run.
    m_params.insert(name, parseParam(parseObject(text)));
}

CmdDoc& DocHelper::getCmdDoc(int code)
{
    auto it = m_main.cmds().find(code);
    if (it == m_main.cmds().end())
        throw QStringLiteral("Not found cmd: %1").arg(code);
    return *it;
}

void DocHelper::setCmdDoc(const CmdDoc& cmd)
{
    m_main.setCmd(cmd);
}

QString DocHelper::getModeName(int cmd, int mode) const
{
    const auto c = m_main.cmds().constFind(cmd);
    if (c == m_main.cmds().constEnd())
        return QString();
    const auto m = c->modes().constFind(mode);
    return m == c->modes().constEnd() ? QString() : m->name();
}

ParamDoc& DocHelper::getParamDoc(const QString& name)
{
    // operator[] stores an empty record under an unknown name.
    return m_params[name];
}

QString DocHelper::getParamTitle(const QString& name) const
{
    const auto it = m_params.constFind(name);
    return it == m_params.constEnd() ? QString() : it->title();
}

QString DocHelper::getItemName(const QString& name, int code) const
{
    const auto it = m_params.constFind(name);
    if (it == m_params.constEnd())
        return QString();
    // An unknown code gives an empty name.
    return it->items().value(code);
}

QString DocHelper::flagNames(const QMap<int, QString>& items, int value)
{
    QStringList names;
    // For example, items {1: A, 2: B, 4: C} and value 5 give "A + C"; an item with code 0 never
    // shows.
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        if (it.key() & value)
            names << it.value();
    return names.join(QStringLiteral(" + "));
}

QString DocHelper::getFlagsText(const QString& name, int value) const
{
    const auto it = m_params.constFind(name);
    return it == m_params.constEnd() ? QString() : flagNames(it->items(), value);
}

QString DocHelper::getKeyText(int mode, const QList<int>& values) const
{
    const auto cmd = m_main.cmds().constFind(keyCommand);
    if (cmd == m_main.cmds().constEnd())
        return QString();
    const auto m = cmd->modes().constFind(mode);
    if (m == cmd->modes().constEnd())
        return QString();

    if (mode == 0) {
        // A function read short of values shows what it has.
        QStringList parts;
        // values[0] is read as flags of the modifier_keys descriptor (0 when absent) and values[1]
        // as a key code; a part that comes out empty is removed before joining.
        parts << getFlagsText(QStringLiteral("modifier_keys"), values.value(0))
              << (values.size() > 1 ? Vexo::Key::keyName(values.at(1)) : QString());
        parts.removeAll(QString());
        return parts.join(QStringLiteral(" + "));
    }

    QString text = m->name();
    const bool detail = QSettings().value(Settings::ShowKeyDetail, Settings::ShowKeyDetailDefault).toBool();
    if (!detail)
        return text;

    const QStringList& files = m->values();
    // Descriptor files and values are paired by position, stopping at the shorter list; two files
    // and three values give at most two lines.
    for (int i = 0; i < files.size() && i < values.size(); ++i) {
        const QString name = Utils::fileBaseName(files.at(i));
        const int v = values.at(i);
        QString line;
        // The name returned by Utils::fileBaseName keys both the kind table and the descriptor
        // lookups; a name missing from the table gives kind 0, which adds no line.
        switch (Vexo::optionKinds().value(name, 0)) {
        case 1:
            line = getParamTitle(name) + QStringLiteral(": ") + getItemName(name, v);
            break;
        case 2:
            line = Translator::translate(QStringLiteral("参数")) + QStringLiteral(": ") + QString::number(v);
            break;
        case 4:
            line = Vexo::Key::keyName(v);
            break;
        case 5:
            line = getItemName(name, v);
            break;
        case 6:
            line = getFlagsText(name, v);
            break;
        default:
            break;
        }
        if (!line.isEmpty())
            text += QStringLiteral("\r\n") + line;
    }
    return text;
}
