/*
 * ScriptStep holds one opcode with its integer parameters, plus static helpers that edit, export
 * and import whole step lists. Script owns an ordered list of such steps together with a name and
 * a select flag. A step's number equals its list index once renumber() has run, and several Script
 * edits renumber so that holds again afterwards. Steps come in through listFromJson, which
 * validates each array element before building a step, and go out through listToJson. Script's own
 * JSON form carries only its number, select flag and name; its editing methods emit
 * valueChanged(), while the pattern methods leave that to the caller.
 */
#include "helper/vexo/Script.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vexo {

// ScriptStep

ScriptStep::ScriptStep()
    : VexoData(0)
{
}

ScriptStep::ScriptStep(int number, int code, const QList<int>& values)
    : VexoData(number)
    , m_code(code)
    , m_values(values)
{
}

ScriptStep::ScriptStep(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

ScriptStep::ScriptStep(const ScriptStep& other)
    : VexoData(other)
    , m_code(other.m_code)
    , m_values(other.m_values)
{
}

ScriptStep& ScriptStep::operator=(const ScriptStep& other)
{
    VexoData::operator=(other);
    m_code = other.m_code;
    m_values = other.m_values;
    return *this;
}

ScriptStep ScriptStep::endStep()
{
    return ScriptStep(-1, 0, {});
}

void ScriptStep::set(int code, const QList<int>& values)
{
    m_code = code;
    m_values = values;
}

void ScriptStep::assign(const ScriptStep& other)
{
    m_code = other.m_code;
    m_values = other.m_values;
}

void ScriptStep::setCode(int code)
{
    m_code = code;
    // Earlier values are discarded: the step always ends up with exactly four zero values.
    m_values = {0, 0, 0, 0};
}

bool ScriptStep::matches(const ScriptStep& pattern) const
{
    if (m_code != pattern.m_code)
        return false;
    // Example: a pattern with code 6 and values {-1, 3} matches a code-6 step {9, 3}. It does not
    // match {9}, because index 1 wants 3 and the step has nothing there. Step values past the
    // pattern's length are never checked.
    for (int i = 0; i < pattern.m_values.size(); ++i) {
        const int wanted = pattern.m_values.at(i);
        if (wanted == -1)
            continue;
        if (i >= m_values.size() || m_values.at(i) != wanted)
            return false;
    }
    return true;
}

void ScriptStep::fromJson(const Json::Value& json)
{
    VexoData::fromJson(json);
    m_code = readInt(json, "code");
    m_values = readIntList(json, "values");
}

Json::Value ScriptStep::toJson() const
{
    Json::Value json = VexoData::toJson();
    json["code"] = m_code;
    // An empty list is written as JSON null rather than an empty array; readIntList turns that
    // null back into an empty list.
    json["values"] = m_values.isEmpty() ? Json::Value() : intArray(m_values);
    return json;
}

void ScriptStep::renumber(QList<ScriptStep>& list)
{
    // Numbers become the list indexes 0, 1, 2 and so on, overwriting whatever they held before, -1
    // included.
    for (int i = 0; i < list.size(); ++i)
        list[i].setNumber(i);
}

void ScriptStep::setCodeInRange(QList<ScriptStep>& list, int from, int to, int code)
{
    for (ScriptStep& step : list) {
        // Steps are selected by their number, inclusive at both ends, not by list position: from 3
        // to 5 touches the steps numbered 3, 4 and 5 wherever they sit.
        if (step.number() >= from && step.number() <= to)
            step.setCode(code);
    }
}

void ScriptStep::appendKeyTap(QList<ScriptStep>& list, int key, int delay)
{
    // These steps carry number -1 until a renumber gives them their places.
    list.append(ScriptStep(-1, 17, {key}));
    list.append(ScriptStep(-1, 6, {delay}));
    list.append(ScriptStep(-1, 25, {key}));
    list.append(ScriptStep(-1, 6, {delay}));
}

QString ScriptStep::listToJson(const QList<ScriptStep>& list)
{
    QJsonArray array;
    for (const ScriptStep& step : list) {
        QJsonArray values;
        for (int value : step.m_values)
            values.append(value);
        QJsonObject object;
        object.insert(QStringLiteral("code"), step.m_code);
        object.insert(QStringLiteral("number"), step.number());
        object.insert(QStringLiteral("values"), values);
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

namespace {

// Why an imported step cannot be taken, or an empty text when it can.
QString checkImportedStep(const Json::Value& element)
{
    if (!element.isObject())
        return QStringLiteral("not an object");
    // A missing key reads as 0, as everywhere else; a present one must be an integer.
    const Json::Value& number = member(element, "number");
    const Json::Value& code = member(element, "code");
    const Json::Value& values = member(element, "values");
    // The type test comes first, so asInt only runs on a null or integer value. On null, jsoncpp's
    // asInt gives 0, which passes the range check.
    if (!(number.isNull() || number.isInt()) || number.asInt() < 0 || number.asInt() > ScriptStep::MaxNumber)
        return QStringLiteral("number out of range");
    if (!(code.isNull() || code.isInt()) || code.asInt() < 0 || code.asInt() > ScriptStep::MaxCode)
        return QStringLiteral("code out of range");
    if (!values.isNull() && !values.isArray())
        return QStringLiteral("values are not a list");
    // A null "values" member has size 0, so a missing list passes both this test and the loop
    // below.
    if (values.size() > static_cast<Json::ArrayIndex>(ScriptStep::MaxValues))
        return QStringLiteral("too many values");
    for (Json::ArrayIndex i = 0; i < values.size(); ++i) {
        if (!values[i].isInt())
            return QStringLiteral("value is not an integer");
    }
    return QString();
}

} // namespace

QList<ScriptStep> ScriptStep::listFromJson(const std::string& text)
{
    Json::Value root;
    // Text that does not parse gives an empty list; asJsonCpp has already logged why.
    if (!asJsonCpp(text, root))
        return {};
    return listFromJson(root);
}

QList<ScriptStep> ScriptStep::listFromJson(const Json::Value& root)
{
    QList<ScriptStep> list;
    if (!root.isArray()) {
        qInfo() << "Step list is not a JSON array.";
        return list;
    }
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        const QString fault = checkImportedStep(root[i]);
        if (!fault.isEmpty()) {
            qWarning() << "Step" << i << "of the list refused:" << fault;
            // A refused element is skipped, not replaced, so the result can be shorter than the
            // array, and later steps keep the numbers written in the JSON.
            continue;
        }
        list.append(ScriptStep(root[i]));
    }
    return list;
}

// Script

Script::Script(int number)
    : VexoData(number)
{
}

Script::Script(int number, const QString& name)
    : VexoData(number)
    , m_name(name)
{
}

Script::Script(const Json::Value& json)
    : VexoData(-1)
{
    fromJson(json);
}

Script::Script(const Script& other)
    : VexoData(other)
    , m_select(other.m_select)
    , m_name(other.m_name)
    , m_steps(other.m_steps)
{
}

Script& Script::operator=(const Script& other)
{
    VexoData::operator=(other);
    m_select = other.m_select;
    m_name = other.m_name;
    m_steps = other.m_steps;
    return *this;
}

void Script::addStep(const ScriptStep& step)
{
    // The new number follows the last step's number, not the list size; the two can differ after
    // edits that do not renumber. Only code and values are taken from the argument.
    const int number = m_steps.isEmpty() ? 0 : m_steps.last().number() + 1;
    m_steps.append(ScriptStep(number, step.code(), step.values()));
    emit valueChanged();
}

void Script::removeStep(int index)
{
    // An out-of-range index changes nothing, yet valueChanged() still fires below.
    if (index >= 0 && index < m_steps.size()) {
        m_steps.removeAt(index);
        renumber();
    }
    emit valueChanged();
}

void Script::removeSteps(int from, int to)
{
    // The range is half-open: from 2 to 4 erases indexes 2 and 3, and from equal to to erases
    // nothing.
    if (from >= 0 && from <= to && to <= m_steps.size()) {
        m_steps.erase(m_steps.begin() + from, m_steps.begin() + to);
        renumber();
    }
    emit valueChanged();
}

void Script::insertStep(int index)
{
    if (index >= 0 && index <= m_steps.size()) {
        // A default step has number 0, code 1 and no values; renumber then gives it its index.
        m_steps.insert(index, ScriptStep());
        renumber();
    }
    emit valueChanged();
}

void Script::insertSteps(int index, const QList<ScriptStep>& list)
{
    if (index >= 0 && index <= m_steps.size()) {
        // Inserting at index + i keeps the given list's order, so {a, b} inserted at 1 into {x, y}
        // gives {x, a, b, y}.
        for (int i = 0; i < list.size(); ++i)
            m_steps.insert(index + i, list.at(i));
        renumber();
    }
    emit valueChanged();
}

void Script::clearSteps()
{
    m_steps.clear();
    emit valueChanged();
}

void Script::setSteps(const QList<ScriptStep>& list)
{
    // The list is taken as it is, with no renumbering.
    m_steps = list;
    emit valueChanged();
}

void Script::changeStep(const ScriptStep& step)
{
    findAndChange(m_steps, step);
    emit valueChanged();
}

void Script::setName(const QString& name)
{
    m_name = name;
    emit valueChanged();
}

void Script::removeMatching(const ScriptStep& pattern)
{
    const int count = m_steps.size();
    QList<ScriptStep> kept;
    for (const ScriptStep& step : qAsConst(m_steps)) {
        if (!step.matches(pattern))
            kept.append(step);
    }
    // Example: five steps of which two match leave three kept, and two end steps then restore the
    // length of five.
    while (kept.size() < count)
        kept.append(ScriptStep::endStep());
    m_steps = kept;
    // Renumbering also overwrites the end steps' -1, so in that example they become steps 3 and 4.
    renumber();
}

void Script::replaceMatching(const ScriptStep& pattern, const ScriptStep& replacement)
{
    // The replacement supplies only code and values; each matched step keeps its number.
    for (ScriptStep& step : m_steps) {
        if (step.matches(pattern))
            step.assign(replacement);
    }
}

void Script::renumber()
{
    ScriptStep::renumber(m_steps);
}

void Script::fromJson(const Json::Value& json)
{
    VexoData::fromJson(json);
    const Json::Value& values = member(json, "values");
    // The name is the first element of "values"; a missing, empty or non-array "values" gives an
    // empty name. Steps are neither read here nor written by toJson.
    m_name = (values.isArray() && !values.empty()) ? toQString(values[0]) : QString();
    // Only code 1 means selected; any other code, 0 or 2 alike, reads as not selected.
    m_select = readInt(json, "code") == 1;
}

Json::Value Script::toJson() const
{
    Json::Value json = VexoData::toJson();
    json["code"] = m_select ? 1 : 0;
    Json::Value values(Json::arrayValue);
    values.append(Json::Value(m_name.toStdString()));
    json["values"] = values;
    return json;
}

// Debug dumps

QDebug operator<<(QDebug debug, const ScriptStep& item)
{
    QDebugStateSaver saver(debug);
    debug.space() << "ScriptStep {" << "id:" << item.number() << ","
                  << "code: " << item.code() << ","
                  << "values: " << item.values() << "\n}";
    return debug;
}

QDebug operator<<(QDebug debug, const Script& item)
{
    QDebugStateSaver saver(debug);
    debug.space() << "Script {" << "id:" << item.number() << ","
                  << "isSelect: " << item.isSelect() << ","
                  << "name: " << item.name() << "\n}";
    return debug;
}

} // namespace Vexo
