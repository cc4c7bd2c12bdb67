#include "helper/BackUp.h"

#include "helper/Translator.h"

#include "helper/manager/KeyManager.h"
#include "helper/manager/LightManager.h"
#include "helper/manager/OptByteManager.h"
#include "helper/manager/PaletteManager.h"
#include "helper/manager/PasswordManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/SimpleKeyManager.h"
#include "helper/manager/StringManager.h"
#include "helper/manager/TouchManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "protocol/TextConverter.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int MaxByte = 255;
constexpr int MaxWord = 65535;
// What one item write carries to the device; more would be cut there.
constexpr Json::ArrayIndex GenericValues = 57;
constexpr Json::ArrayIndex SimpleKeyValues = 4;
constexpr Json::ArrayIndex LayerValues = 4;
constexpr Json::ArrayIndex MaxLayers = 7;
// A leading 0, ten colours and the two bytes after them.
constexpr Json::ArrayIndex PaletteValues = 33;
// A device string holds 28 units, in either form.
constexpr int StringUnits = 28;
constexpr Json::ArrayIndex StringUnitValues = 56;
constexpr int NameUnits = 15;
constexpr int PasswordBytes = 57;
constexpr int ScriptNameBytes = 32;
constexpr int StepCode = 240;

// The reasons shown to the user, as translator keys.
const char* const ValuesReason = "数值超出设备可保存的范围";
const char* const TextMissingReason = "文字缺失";
const char* const TextLongReason = "文字超出设备可保存的长度";
const char* const FormReason = "所选编码无法保存这段文字";
const char* const StepsReason = "脚本步骤设备无法保存";
const char* const SlotReason = "脚本超出脚本容量";
const char* const WriteReason = "设备未接受写入";
const char* const OptionBytesReason = "与设备的选项字节不符";
const char* const ZeroReason = "文字含有空字符";
const char* const StoredReason = "设备无法照文件保存";
const char* const MissingReason = "设备没有此项";
const char* const LayersReason = "按键层数超出设备";
const char* const NumberReason = "项目编号无效";
const char* const CodeReason = "组代码无效";
// What names a part of the file that has no usable number or code: its
// place in the file, counted from 1.
const char* const ItemPlace = "文件中第%1项";
const char* const GroupPlace = "文件中第%1组";

// Why an item is not taken: the log text and the reason shown to the user.
struct Fault
{
    QString log;
    const char* reason = nullptr;
    bool isNull() const { return log.isEmpty(); }
};

Fault fault(const QString& log, const char* reason)
{
    return Fault {log, reason};
}

int idOf(const QTreeWidgetItem* item)
{
    return item->data(1, BackUp::IdRole).toInt();
}

// A missing member reads as 0 like everywhere else; a present one must be an
// integer in range.
bool intIn(const Json::Value& v, int low, int high)
{
    return v.isNull() || (v.isInt() && v.asInt() >= low && v.asInt() <= high);
}

Fault checkValues(const Json::Value& values, Json::ArrayIndex most)
{
    if (values.isNull())
        return Fault();
    if (!values.isArray())
        return fault(QStringLiteral("values are not a list"), ValuesReason);
    if (values.size() > most)
        return fault(QStringLiteral("more values than the device takes"), ValuesReason);
    for (const Json::Value& v : values) {
        if (v.isNull() || !intIn(v, 0, MaxByte))
            return fault(QStringLiteral("value out of range"), ValuesReason);
    }
    return Fault();
}

Fault checkKey(const Json::Value& item)
{
    const Json::Value& info = Vexo::member(item, "info");
    if (!info.isNull() && !info.isObject())
        return fault(QStringLiteral("info is not an object"), ValuesReason);
    // The layout sums must not overflow on a crafted place or size.
    for (const char* name : {"key_type", "key_site_x", "key_site_y", "key_shape_x", "key_shape_y", "key_shape_r"}) {
        if (!intIn(Vexo::member(info, name), 0, MaxWord))
            return fault(QStringLiteral("%1 out of range").arg(QLatin1String(name)), ValuesReason);
    }
    const Json::Value& layers = Vexo::member(item, "key_data");
    if (!layers.isNull() && !layers.isArray())
        return fault(QStringLiteral("key_data is not a list"), ValuesReason);
    if (layers.size() > MaxLayers)
        return fault(QStringLiteral("too many layers"), ValuesReason);
    for (const Json::Value& layer : layers) {
        if (!layer.isObject() || !intIn(Vexo::member(layer, "mode"), -1, MaxByte))
            return fault(QStringLiteral("layer out of range"), ValuesReason);
        const Json::Value& values = Vexo::member(layer, "values");
        const Fault f = checkValues(values, LayerValues);
        if (!f.isNull())
            return f;
        // -1 leaves the device's function: values with it would be lost.
        if (Vexo::member(layer, "mode").asInt() == -1 && !values.empty())
            return fault(QStringLiteral("values without a function"), StoredReason);
    }
    return Fault();
}

// The text of a text item ("values": [text]); false when it has none.
bool itemText(const Json::Value& item, QString& text)
{
    const Json::Value& values = Vexo::member(item, "values");
    if (!values.isArray() || values.empty() || !values[0].isString())
        return false;
    text = QString::fromStdString(values[0].asString());
    return true;
}

bool fitsStringForm(const QString& text, int mode)
{
    if (text.size() > StringUnits)
        return false;
    if (mode != 0)
        return true;
    bool ok = true;
    utf8ToLocal(text.toStdString(), &ok);
    return ok;
}

// A text the item lacks, or one longer than the device keeps, would reach
// the device blank or cut.
Fault checkText(int code, const Json::Value& item)
{
    QString text;
    if (!itemText(item, text))
        return fault(QStringLiteral("no text"), TextMissingReason);
    // The device ends a text at its first zero.
    if (text.contains(QChar(0)))
        return fault(QStringLiteral("text holds a zero character"), ZeroReason);
    bool fits = true;
    switch (code) {
    case 8:
        fits = text.size() <= NameUnits;
        break;
    case 11:
        fits = text.toUtf8().size() <= PasswordBytes;
        break;
    case 12:
        // Measured at restore: a string the device already holds as it
        // stands is not written again, whatever it reads as.
        break;
    case 241:
        fits = text.toUtf8().size() <= ScriptNameBytes;
        break;
    default:
        break;
    }
    return fits ? Fault() : fault(QStringLiteral("text too long"), TextLongReason);
}

// Item numbers are one byte on the wire: 256 would write item 0. One left
// out would read as 0 and stand for item 0. Every item the program writes
// has one, except the device name, which needs none.
bool hasUsableNumber(const Json::Value& item)
{
    const Json::Value& number = Vexo::member(item, "number");
    return number.isInt() && number.asInt() >= 0 && number.asInt() <= MaxByte;
}

// Why an item of a backup entry with a usable number cannot be taken, or a
// null fault.
Fault checkItem(int code, const Json::Value& item, int stringMode)
{
    // Only the name comes here without a number: one that is no object has
    // no text.
    if (!item.isObject())
        return fault(QStringLiteral("not an object"), TextMissingReason);
    switch (code) {
    case 22:
        return checkKey(item);
    case 8:
    case 11:
    case 241:
        return checkText(code, item);
    case 12:
        if (stringMode == 0)
            return checkText(code, item);
        break;
    default:
        break;
    }
    // Only a key's layer takes -1 (no function there); anywhere else it
    // would be stored as 255.
    if (!intIn(Vexo::member(item, "code"), 0, MaxByte))
        return fault(QStringLiteral("code out of range"), ValuesReason);
    Json::ArrayIndex most = GenericValues;
    if (code == 6)
        most = SimpleKeyValues;
    else if (code == 17)
        most = PaletteValues;
    else if (code == 12)
        most = StringUnitValues;
    const Json::Value& values = Vexo::member(item, "values");
    const Fault f = checkValues(values, most);
    if (!f.isNull())
        return f;
    // A 16-bit string is read in units of two values.
    if (code == 12 && values.size() % 2 != 0)
        return fault(QStringLiteral("half a unit"), StoredReason);
    // A touch key's value is its second value; without it, 0 would be written.
    if (code == 10 && values.size() < 2)
        return fault(QStringLiteral("no touch value"), StoredReason);
    return Fault();
}

bool sameValue(const Json::Value& held, const Json::Value& sent)
{
    if (held.isString() || sent.isString())
        return held.isString() && sent.isString() && held.asString() == sent.asString();
    return held.isInt() && sent.isInt() && held.asInt() == sent.asInt();
}

// The device gets an item in the form the program writes it: whatever the
// file holds that this form changes, drops or leaves as a gap (sent as 0,
// a black colour in a palette) would not be stored as the file has it.
Fault checkStored(const Json::Value& item, const Json::Value& written)
{
    // A code left out is sent as 0, on either side.
    const auto codeOf = [](const Json::Value& json) {
        const Json::Value& code = Vexo::member(json, "code");
        return code.isNull() ? Json::Value(0) : code;
    };
    if (!sameValue(codeOf(item), codeOf(written)))
        return fault(QStringLiteral("code not stored"), StoredReason);
    const Json::Value& held = Vexo::member(item, "values");
    const Json::Value& sent = Vexo::member(written, "values");
    const Json::ArrayIndex heldCount = held.isArray() ? held.size() : 0;
    const Json::ArrayIndex sentCount = sent.isArray() ? sent.size() : 0;
    for (Json::ArrayIndex i = 0; i < std::max(heldCount, sentCount); ++i) {
        if (i >= sentCount || sent[i].isNull() || (i < heldCount && !sameValue(held[i], sent[i])))
            return fault(QStringLiteral("value %1 not stored as held").arg(i), StoredReason);
    }
    return Fault();
}

template <typename T>
QList<T> filterById(const QList<T>& list, const QTreeWidgetItem* group)
{
    const QList<int> ids = BackUp::checkedIds(group);
    QList<T> result;
    for (const T& item : list) {
        if (ids.contains(item.number()))
            result.append(item);
    }
    return result;
}

template <typename T>
void appendJson(Json::Value& data, const QList<T>& items)
{
    for (const T& item : items)
        data.append(item.toJson());
}

// The device's key with the loaded functions laid over it; an empty loaded
// function (mode -1, a layer left out of the backup) keeps the device's.
Vexo::Key overlay(const Vexo::Key& own, const Vexo::Key& loaded)
{
    Vexo::Key result = own;
    const QList<Vexo::KeyFunction> functions = loaded.functions();
    for (int i = 0; i < own.functions().size() && i < functions.size(); ++i) {
        if (functions.at(i).mode() != -1)
            result.setFunc(i, functions.at(i));
    }
    return result;
}

// A function the loaded key brings for a layer: -1 is none.
bool brings(const Vexo::Key& key, int layer)
{
    return layer >= 0 && layer < key.functions().size() && key.functions().at(layer).mode() != -1;
}

const Vexo::Key* findKey(const QList<Vexo::Key>& keys, int number)
{
    for (const Vexo::Key& key : keys) {
        if (key.number() == number)
            return &key;
    }
    return nullptr;
}

} // namespace

bool BackUp::keyMode()
{
    return Utils::settingValue(Settings::BackupKeyboard) == QLatin1String("Key");
}

BackUp* BackUp::instance()
{
    static BackUp backUp;
    return &backUp;
}

BackUp::BackUp()
    : device(VexoDevice::instance())
{
}

QString BackUp::groupName(int code)
{
    static const QHash<int, const char*> names = {
        {6, "按键"},   {7, "灯光"},   {8, "设备信息"}, {10, "触摸"},     {11, "密码"},
        {12, "字符串"}, {16, "灯光"},  {17, "调色板"},  {21, "延迟"},     {22, "按键"},
        {240, "脚本"}, {241, "脚本"}, {242, "自动脚本"}, {252, "选项字节"}, {254, "按键"},
    };
    const char* name = names.value(code);
    return name ? Translator::translate(QString::fromUtf8(name)) : QString();
}

QString BackUp::reportName(int code)
{
    return code == 6 ? Translator::translate(QStringLiteral("简单按键")) : groupName(code);
}

QList<int> BackUp::checkedIds(const QTreeWidgetItem* group)
{
    QList<int> ids;
    if (!group)
        return ids;
    for (int i = 0; i < group->childCount(); ++i) {
        const QTreeWidgetItem* child = group->child(i);
        if (child->checkState(1) == Qt::Checked)
            ids << idOf(child);
    }
    return ids;
}

QList<Vexo::Key> BackUp::filterKeys(const QList<Vexo::Key>& list, const QTreeWidgetItem* group)
{
    return filterById(list, group);
}

QList<Vexo::Light> BackUp::filterLights(const QList<Vexo::Light>& list, const QTreeWidgetItem* group)
{
    return filterById(list, group);
}

QList<Vexo::Palette> BackUp::filterPalettes(const QList<Vexo::Palette>& list, const QTreeWidgetItem* group)
{
    return filterById(list, group);
}

QList<Vexo::Password> BackUp::filterPasswords(const QList<Vexo::Password>& list, const QTreeWidgetItem* group)
{
    return filterById(list, group);
}

QList<Vexo::SimpleKey> BackUp::filterSimpleKeys(const QList<Vexo::SimpleKey>& list, const QTreeWidgetItem* group)
{
    return filterById(list, group);
}

QList<Vexo::String> BackUp::filterStrings(const QList<Vexo::String>& list, const QTreeWidgetItem* group)
{
    return filterById(list, group);
}

QList<Vexo::Touch> BackUp::filterTouches(const QList<Vexo::Touch>& list, const QTreeWidgetItem* group)
{
    return filterById(list, group);
}

// Backing up

BackUp::Outcome BackUp::backupToFile(QTreeWidget* tree)
{
    m_skippedScripts.clear();
    Json::Value root(Json::objectValue);
    root["mode"] = device->meta().mode().toStdString();
    root["pid"] = device->meta().pid();
    root["version"] = BackupVersion.toStdString();
    Json::Value datas(Json::arrayValue);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree->topLevelItem(i);
        if (group->checkState(1) == Qt::Unchecked)
            continue;
        const int code = idOf(group);
        Json::Value entry(Json::objectValue);
        entry["code"] = code;
        // The strings are kept in the form they were read in, the string
        // page's; restoring in another form would change their bytes.
        if (code == 12)
            entry["encode"] = Vexo::String::encodingMode() == 0 ? "GBK" : "Unicode";
        entry["data"] = backupData(code, group);
        datas.append(entry);
    }
    root["datas"] = datas;

    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, root);

    QString path = Utils::getSaveFileName(nullptr, QStringLiteral("Save File"), dataDirPath(), QStringLiteral("Json (*.json)"));
    if (path.isEmpty()) {
        qDebug() << "open json file failed!";
        return Outcome::Cancelled;
    }
    path = Utils::withJsonSuffix(path);
    // The file holds the one-key passwords in clear.
    if (!Utils::writeTextFile(path, QString::fromStdString(text), true)) {
        qInfo() << "Writing the backup file failed:" << path;
        return Outcome::Failed;
    }
    return Outcome::Written;
}

Json::Value BackUp::backupData(int code, const QTreeWidgetItem* group)
{
    Json::Value data; // null until an item is appended
    switch (code) {
    case 6:
        appendJson(data, filterSimpleKeys(device->simpleKeyManager()->list(), group));
        break;
    case 8:
        data.append(device->name().toJson());
        break;
    case 10:
        appendJson(data, filterTouches(device->touchManager()->list(), group));
        break;
    case 11:
        appendJson(data, filterPasswords(device->passwordManager()->list(), group));
        break;
    case 12:
        appendJson(data, filterStrings(device->stringManager()->list(), group));
        break;
    case 16:
        appendJson(data, filterLights(device->lightManager()->list(), group));
        break;
    case 17:
        appendJson(data, filterPalettes(device->paletteManager()->list(), group));
        break;
    case 22:
        if (keyMode()) {
            appendJson(data, filterKeys(device->keyManager()->list(), group));
        } else {
            const QList<int> layers = checkedIds(group);
            for (Vexo::Key key : device->keyManager()->list()) {
                for (int layer = 0; layer < key.functions().size(); ++layer) {
                    if (!layers.contains(layer))
                        key.setFunc(layer, Vexo::KeyFunction());
                }
                data.append(key.toJson());
            }
        }
        break;
    case 241:
        return backupScripts(group);
    case 252:
        if (!device->optByteManager()->list().isEmpty())
            data.append(device->optByteManager()->optionByte().toJson());
        break;
    default:
        break;
    }
    return data;
}

Json::Value BackUp::backupScripts(const QTreeWidgetItem* group)
{
    ScriptManager* scripts = device->scriptManager();
    const int back = scripts->currentId();
    Json::Value data;
    for (int id : checkedIds(group)) {
        // An unread script would be saved empty, and restoring it would
        // wipe the slot.
        if (!scripts->toggle(id) || scripts->currentId() != id) {
            qInfo() << "Script" << id << "could not be read; left out of the backup.";
            m_skippedScripts << id;
            continue;
        }
        Json::Value item = scripts->current().toJson();
        Json::Value steps;
        for (const Vexo::ScriptStep& step : scripts->steps()) {
            if (step.code() == 0)
                break;
            steps.append(step.toJson());
        }
        Json::Value stepEntry(Json::objectValue);
        stepEntry["code"] = StepCode;
        stepEntry["data"] = steps;
        item["step"] = stepEntry;
        data.append(item);
    }
    scripts->toggle(back);
    return data;
}

// Reading

bool BackUp::fromString(std::string& text, bool* cancelled)
{
    clear();
    m_readFault.clear();
    const QString path = Utils::getOpenFileName(nullptr, QStringLiteral("Open File"), dataDirPath(), QStringLiteral("Json (*.json)"));
    if (cancelled)
        *cancelled = path.isEmpty();
    if (path.isEmpty()) {
        qDebug() << "Path is empty!";
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "open json file failed!";
        return false;
    }
    // Parsing a huge file would hold the window and memory for nothing.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes) {
        qInfo() << "The file is larger than any backup; not read:" << path;
        m_readFault = Translator::translate("文件过大，无法读取");
        return false;
    }
    text.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

bool BackUp::init(const std::string& text)
{
    Json::Value root;
    if (!Vexo::asJsonCpp(text, root))
        return false;
    if (root.isArray()) {
        qInfo() << "Incompatible type: Array";
        return false;
    }
    const Json::Value& datas = Vexo::member(root, "datas");
    if (!datas.isArray()) {
        qInfo() << "Not a backup file: no \"datas\" list.";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < datas.size(); ++i) {
        const Json::Value& entry = datas[i];
        const Json::Value& code = Vexo::member(entry, "code");
        if (!code.isInt()) {
            qInfo() << "Backup entry" << i << "has no command code; refused.";
            m_refusals.append(Refusal {NoGroup, -1, CodeReason, int(i)});
            continue;
        }
        // Both copies would be listed and written; the first one counts.
        if (m_codes.contains(code.asInt())) {
            qInfo() << "Backup entry" << i << "repeats code" << code.asInt() << "; skipped.";
            continue;
        }
        const Json::Value& data = Vexo::member(entry, "data");
        if (!data.isNull() && !data.isArray()) {
            qInfo() << "Backup entry" << i << "has no item list; skipped.";
            continue;
        }
        m_codes.append(code.asInt());
        readEntry(code.asInt(), entry);
    }
    return !m_codes.isEmpty();
}

template <typename T>
void BackUp::appendItems(QList<T>& list, int code, const Json::Value& data)
{
    QSet<int> numbers;
    for (const T& item : list)
        numbers.insert(item.number());
    for (Json::ArrayIndex i = 0; i < data.size(); ++i) {
        const Json::Value& element = data[i];
        // Without a number the item cannot be told by one: its place names it.
        if (code != 8 && !hasUsableNumber(element)) {
            qInfo() << "Backup item" << i << "of code" << code << "refused: no usable number.";
            m_refusals.append(Refusal {code, -1, NumberReason, int(i)});
            continue;
        }
        Fault fault = checkItem(code, element, m_stringMode);
        // A key is written layer by layer, vetted by checkKey; its place
        // and code never go to the device.
        if (fault.isNull() && code != 22)
            fault = checkStored(element, T(element).toJson());
        // The first item of a number is the one restored.
        const int id = code == 8 ? -1 : Vexo::member(element, "number").asInt();
        if (numbers.contains(id)) {
            qDebug() << "Backup item" << i << "of code" << code << "repeats number" << id << "; skipped.";
            continue;
        }
        numbers.insert(id);
        if (!fault.isNull()) {
            qInfo() << "Backup item" << i << "of code" << code << "refused:" << fault.log;
            refuse(code, id, fault.reason);
            continue;
        }
        list.append(T(element));
    }
}

void BackUp::refuse(int code, int number, const char* reason)
{
    m_refusals.append(Refusal {code, number, reason, -1});
}

void BackUp::note(const Refusal& refusal)
{
    if (refusal.place < 0)
        note(refusal.code, refusal.number, refusal.reason);
    else
        note(refusal.code, Translator::translate(refusal.code == NoGroup ? GroupPlace : ItemPlace).arg(refusal.place + 1),
             refusal.reason);
}

void BackUp::note(int code, int number, const char* reason)
{
    m_notes.append(Note {code, std::max(number, -1), QString(), reason});
}

void BackUp::note(int code, const QString& item, const char* reason)
{
    m_notes.append(Note {code, -1, item, reason});
}

QStringList BackUp::reportLines(const QList<Note>& notes)
{
    struct Line
    {
        int code;
        QByteArray reason;
        bool whole;
        QList<int> numbers;
        QStringList labels;
    };
    QList<Line> lines;
    for (const Note& note : notes) {
        const QByteArray reason(note.reason ? note.reason : "");
        const bool whole = note.number < 0 && note.item.isEmpty();
        auto line = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.code == note.code && l.reason == reason && l.whole == whole;
        });
        if (line == lines.end())
            line = lines.insert(lines.end(), Line {note.code, reason, whole, {}, {}});
        if (note.number >= 0)
            line->numbers << note.number;
        else if (!whole && !line->labels.contains(note.item))
            line->labels << note.item;
    }
    QStringList report;
    for (Line& line : lines) {
        std::sort(line.numbers.begin(), line.numbers.end());
        line.numbers.erase(std::unique(line.numbers.begin(), line.numbers.end()), line.numbers.end());
        // Runs of numbers as first–last, shown from 1 like the tree's.
        QStringList runs;
        for (int i = 0; i < line.numbers.size();) {
            int end = i;
            while (end + 1 < line.numbers.size() && line.numbers.at(end + 1) == line.numbers.at(end) + 1)
                ++end;
            QString run = QString::number(line.numbers.at(i) + 1);
            if (end > i)
                run += QChar(0x2013) + QString::number(line.numbers.at(end) + 1);
            runs << run;
            i = end + 1;
        }
        QStringList items = line.labels;
        if (!runs.isEmpty())
            items.prepend(QStringLiteral("No.") + runs.join(QStringLiteral(", ")));
        QString text = reportName(line.code);
        if (text.isEmpty() && line.code != NoGroup)
            text = QString::number(line.code);
        if (!items.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + items.join(QStringLiteral(", "));
        report << QStringLiteral("%1: %2").arg(text, Translator::translate(QString::fromUtf8(line.reason)));
    }
    return report;
}

void BackUp::readEntry(int code, const Json::Value& entry)
{
    const Json::Value& data = Vexo::member(entry, "data");
    switch (code) {
    case 6:
        appendItems(m_simpleKeys, code, data);
        break;
    case 8: {
        // Only the first item names the device.
        Json::Value first(Json::arrayValue);
        if (!data.empty())
            first.append(data[0]);
        QList<Vexo::Text> names;
        appendItems(names, code, first);
        if (!names.isEmpty()) {
            m_name = names.first();
            m_hasName = true;
        } else {
            qInfo() << "Backup holds no device name.";
        }
        break;
    }
    case 10:
        appendItems(m_touches, code, data);
        break;
    case 11:
        appendItems(m_passwords, code, data);
        break;
    case 12: {
        const int mode = Vexo::String::encodingMode();
        Vexo::String::setEncoding(Vexo::readString(entry, "encode"));
        m_stringMode = Vexo::String::encodingMode();
        appendItems(m_strings, code, data);
        Vexo::String::setEncodingMode(mode);
        break;
    }
    case 16:
        appendItems(m_lights, code, data);
        break;
    case 17:
        appendItems(m_palettes, code, data);
        break;
    case 22:
        appendItems(m_keys, code, data);
        break;
    case 241:
        readScripts(data);
        break;
    case 252:
        appendItems(m_optionBytes, code, data);
        break;
    default:
        qDebug() << "Not Support Operation!" << code;
        break;
    }
}

void BackUp::readScripts(const Json::Value& data)
{
    QList<Vexo::Script> scripts;
    appendItems(scripts, 241, data);
    QSet<int> taken;
    for (const Vexo::Script& script : scripts)
        taken.insert(script.number());
    for (Json::ArrayIndex i = 0; i < data.size(); ++i) {
        const Json::Value& element = data[i];
        if (!hasUsableNumber(element) || !taken.contains(Vexo::member(element, "number").asInt()))
            continue;
        Vexo::Script script(element);
        taken.remove(script.number());
        const Json::Value& steps = Vexo::member(Vexo::member(element, "step"), "data");
        QList<Vexo::ScriptStep> list;
        // A script is taken whole or not at all, as a step list import is:
        // dropping or cutting a step would run something else.
        bool sound = steps.isNull() || (steps.isArray() && steps.size() <= Vexo::ScriptStep::MaxNumber + 1);
        if (sound && !steps.isNull()) {
            Json::StreamWriterBuilder builder;
            builder["indentation"] = "";
            sound = device->scriptManager()->parseStepList(Json::writeString(builder, steps), list);
        }
        if (!sound) {
            qInfo() << "Backup script" << script.number() << "holds steps the device cannot store; refused.";
            refuse(241, script.number(), StepsReason);
            continue;
        }
        script.setSteps(list);
        m_scripts.append(script);
    }
}

void BackUp::clear()
{
    m_codes.clear();
    m_name.setText(QString());
    m_hasName = false;
    m_stringMode = 1;
    m_strings.clear();
    m_passwords.clear();
    m_keys.clear();
    m_simpleKeys.clear();
    m_scripts.clear();
    m_optionBytes.clear();
    m_touches.clear();
    m_lights.clear();
    m_palettes.clear();
    m_refusals.clear();
    m_notes.clear();
}

// Restoring

bool BackUp::restore(QTreeWidget* tree)
{
    m_notes.clear();
    if (m_codes.isEmpty()) {
        qInfo() << "No backup loaded; nothing restored.";
        return false;
    }
    bool ok = true;
    bool changed = false;
    bool groupFailed = false;
    // The managers report their writes through their signals only.
    QList<QMetaObject::Connection> connections;
    const QList<Manager*> managers {device->keyManager(), device->lightManager(), device->optByteManager(),
                                    device->paletteManager(), device->passwordManager(), device->scriptManager(),
                                    device->simpleKeyManager(), device->stringManager(), device->touchManager()};
    for (Manager* manager : managers) {
        connections << connect(manager, &Manager::valueChanged, this, [&changed, &groupFailed](bool state) {
            if (state)
                changed = true;
            else
                groupFailed = true;
        });
        connections << connect(manager, &Manager::partlyWritten, this, [&changed] { changed = true; });
    }
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree->topLevelItem(i);
        if (group->checkState(1) == Qt::Unchecked)
            continue;
        const int code = idOf(group);
        // What the file held but could not be taken is part of the answer.
        for (const Refusal& refusal : qAsConst(m_refusals)) {
            if (refusal.code == code) {
                note(refusal);
                ok = false;
            }
        }
        groupFailed = false;
        bool done = true;
        if (code == 8) {
            if (!device->isSupport(code)) {
                qInfo() << "The device has no name to restore.";
                if (m_hasName) {
                    note(code, -1, MissingReason);
                    done = false;
                }
            } else if (!m_hasName) {
                // Never write an empty name in place of the device's.
                qInfo() << "No device name loaded; the name stays.";
            } else if (device->setName(m_name)) {
                changed = true;
            } else {
                groupFailed = true;
            }
        } else if (code == 241) {
            bool written = false;
            done = restoreScripts(group, written);
            changed = changed || written;
        } else {
            done = restoreGroup(code, group);
        }
        if (groupFailed) {
            note(code, -1, WriteReason);
            done = false;
        }
        ok = done && ok;
    }
    for (const QMetaObject::Connection& connection : connections)
        disconnect(connection);
    // Entries of no group were not restored whatever was ticked.
    for (const Refusal& refusal : qAsConst(m_refusals)) {
        if (refusal.code == NoGroup) {
            note(refusal);
            ok = false;
        }
    }
    // The name write reports everything saved: the restored rest is not.
    if (changed)
        device->onValueChanged(true);
    return ok;
}

// A backup may come from another device: items it lacks are left out, and
// named.
template <typename T>
QList<T> BackUp::presentOn(int code, const QList<T>& items, const QList<T>& own, bool& ok)
{
    QList<int> numbers;
    for (const T& item : own)
        numbers << item.number();
    QList<T> result;
    for (const T& item : items) {
        if (numbers.contains(item.number())) {
            result.append(item);
            continue;
        }
        qInfo() << "Skipping item" << item.number() << "of code" << code << ": the device has no such item.";
        note(code, item.number(), MissingReason);
        ok = false;
    }
    return result;
}

// The manager reports the write's outcome through valueChanged.
template <typename M, typename T>
bool BackUp::writePresent(int code, M* manager, const QList<T>& chosen)
{
    bool ok = true;
    const QList<T> items = presentOn(code, chosen, manager->list(), ok);
    if (!items.isEmpty())
        manager->setList(items);
    return ok;
}

bool BackUp::restoreGroup(int code, const QTreeWidgetItem* group)
{
    switch (code) {
    case 6:
        return writePresent(code, device->simpleKeyManager(), filterSimpleKeys(m_simpleKeys, group));
    case 10:
        return writePresent(code, device->touchManager(), filterTouches(m_touches, group));
    case 11:
        return writePresent(code, device->passwordManager(), filterPasswords(m_passwords, group));
    case 12:
        return restoreStrings(group);
    case 16:
        return writePresent(code, device->lightManager(), filterLights(m_lights, group));
    case 17:
        return writePresent(code, device->paletteManager(), filterPalettes(m_palettes, group));
    case 22:
        return restoreKeys(group);
    case 252:
        return restoreOptionBytes();
    default:
        return true;
    }
}

bool BackUp::restoreKeys(const QTreeWidgetItem* group)
{
    KeyManager* manager = device->keyManager();
    const QList<Vexo::Key> own = manager->list();
    const bool byKey = keyMode();
    bool ok = true;
    // By layers the items are the layers; by keys, every layer of a key.
    QList<int> layers;
    if (!byKey) {
        for (int layer : checkedIds(group)) {
            if (layer >= 0 && layer < manager->layerCount()) {
                layers << layer;
                continue;
            }
            qInfo() << "Skipping layer" << layer << ": the device has no such layer.";
            note(22, QStringLiteral("Fn %1").arg(layer + 1), MissingReason);
            ok = false;
        }
    }
    QList<Vexo::Key> keys;
    for (const Vexo::Key& key : byKey ? filterKeys(m_keys, group) : m_keys) {
        QList<int> taken = layers;
        if (byKey) {
            taken.clear();
            for (int i = 0; i < key.functions().size(); ++i)
                taken << i;
        }
        const bool bringsAny = std::any_of(taken.begin(), taken.end(), [&key](int layer) { return brings(key, layer); });
        const Vexo::Key* mine = findKey(own, key.number());
        if (!mine) {
            if (byKey || bringsAny) {
                qInfo() << "Skipping key" << key.number() << ": the device has no such item.";
                note(22, key.number(), MissingReason);
                ok = false;
            }
            continue;
        }
        const int count = mine->functions().size();
        if (std::any_of(taken.begin(), taken.end(), [&key, count](int layer) { return layer >= count && brings(key, layer); })) {
            qInfo() << "Key" << key.number() << "brings layers the device does not have; not restored.";
            note(22, key.number(), LayersReason);
            ok = false;
            continue;
        }
        keys << overlay(*mine, key);
    }
    if (keys.isEmpty() || (!byKey && layers.isEmpty()))
        return ok;
    if (byKey)
        manager->setList(keys);
    else
        manager->setLayers(layers, keys);
    return ok;
}

bool BackUp::restoreStrings(const QTreeWidgetItem* group)
{
    StringManager* manager = device->stringManager();
    bool ok = true;
    const QList<Vexo::String> present = presentOn(12, filterStrings(m_strings, group), manager->list(), ok);
    QList<Vexo::String> items;
    for (const Vexo::String& item : present) {
        // Read in the form the file keeps, a string the device stores in the
        // other form shows only part of its bytes; writing the same text
        // again would lose the rest.
        bool same = false;
        if (m_stringMode == Vexo::String::encodingMode()) {
            for (const Vexo::String& own : manager->list()) {
                if (own.number() == item.number()) {
                    same = own.text() == item.text();
                    break;
                }
            }
        }
        if (same)
            continue;
        if (!fitsStringForm(item.text(), m_stringMode)) {
            qInfo() << "String" << item.number() << "does not fit its stored form; not restored.";
            note(12, item.number(), item.text().size() > StringUnits ? TextLongReason : FormReason);
            ok = false;
            continue;
        }
        items << item;
    }
    if (items.isEmpty())
        return ok;
    // Written in the form the file holds, whatever the string page shows.
    const int mode = Vexo::String::encodingMode();
    Vexo::String::setEncodingMode(m_stringMode);
    manager->setList(items);
    Vexo::String::setEncodingMode(mode);
    return ok;
}

bool BackUp::restoreScripts(const QTreeWidgetItem* group, bool& written)
{
    ScriptManager* manager = device->scriptManager();
    bool ok = true;
    QList<Vexo::Script> items;
    for (const Vexo::Script& script : presentOn(241, filterById(m_scripts, group), manager->scripts(), ok)) {
        // Measured with the end step every written script gets.
        QList<Vexo::ScriptStep> measured = script.steps();
        measured.append(Vexo::ScriptStep::endStep());
        if (manager->pageCount(measured) > 1) {
            qInfo() << "Script" << script.number() << "does not fit its slot; not restored.";
            note(241, script.number(), SlotReason);
            ok = false;
            continue;
        }
        items << script;
    }
    if (items.isEmpty())
        return ok;
    const bool stored = manager->setList(items);
    // Only what the device took waits to be saved.
    written = manager->tookAny();
    if (!stored) {
        note(241, -1, WriteReason);
        ok = false;
    }
    return ok;
}

bool BackUp::restoreOptionBytes()
{
    if (m_optionBytes.isEmpty()) {
        qInfo() << "No option bytes loaded.";
        return true;
    }
    OptByteManager* manager = device->optByteManager();
    if (manager->list().isEmpty()) {
        qInfo() << "The device has no option bytes; not restored.";
        note(252, -1, OptionBytesReason);
        return false;
    }
    // The device keeps one record: one of another number has no place there.
    bool ok = true;
    const int number = manager->optionByte().number();
    const int size = manager->optionByte().values().size();
    for (const Vexo::OptionByte& record : qAsConst(m_optionBytes)) {
        if (record.number() != number) {
            qInfo() << "Skipping option-byte record" << record.number() << ": the device has no such item.";
            note(252, record.number(), MissingReason);
            ok = false;
        } else if (record.values().size() != size) {
            qInfo() << "The loaded option bytes do not match the device's; not restored.";
            note(252, -1, OptionBytesReason);
            ok = false;
        } else {
            manager->setValue(record.values());
        }
    }
    return ok;
}
