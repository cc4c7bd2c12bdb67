#include "helper/LocalScript/LocalScript.h"

#include <QDebug>

LocalScript::LocalScript(int number)
    : Vexo::Script(number)
{
}

LocalScript::LocalScript(const LocalScript& other)
    : Vexo::Script(other)
    , m_note(other.m_note)
{
}

LocalScript& LocalScript::operator=(const LocalScript& other)
{
    Vexo::Script::operator=(other);
    m_note = other.m_note;
    return *this;
}

LocalScript::~LocalScript() = default;

void LocalScript::setNote(const QString& note)
{
    m_note = note;
    emit valueChanged();
}

void LocalScript::fromJson(const Json::Value& json)
{
    setName(Vexo::readString(json, "title"));
    m_note = Vexo::readString(json, "note");
    QList<Vexo::ScriptStep> steps;
    const Json::Value& data = Vexo::member(json, "data");
    if (data.isArray()) {
        steps.reserve(int(data.size()));
        for (Json::ArrayIndex i = 0; i < data.size(); ++i) {
            // Read as a step reads itself, without making one: a large
            // collection has a million steps.
            const Json::Value& entry = data[i];
            const int code = Vexo::readInt(entry, "code");
            const QList<int> values = Vexo::readIntList(entry, "values");
            // A step the device could not hold would reach it through a
            // fragment or the recorder: leave it out here.
            if (!entry.isObject() || code < 0 || code > Vexo::ScriptStep::MaxCode
                || values.size() > Vexo::ScriptStep::MaxValues) {
                qWarning() << "Step" << i << "of script" << name() << "refused";
                continue;
            }
            // Numbered by position: the file's numbers may repeat or leave gaps.
            steps.append(Vexo::ScriptStep(steps.size(), code, values));
        }
    }
    setSteps(steps);
}

Json::Value LocalScript::toJson() const
{
    Json::Value json(Json::objectValue);
    const QList<Vexo::ScriptStep>& list = steps();
    if (list.isEmpty()) {
        json["data"] = Json::Value(Json::nullValue);
    } else {
        Json::Value data(Json::arrayValue);
        for (const Vexo::ScriptStep& step : list)
            data.append(step.toJson());
        json["data"] = data;
    }
    json["note"] = m_note.toStdString();
    json["title"] = name().toStdString();
    return json;
}
