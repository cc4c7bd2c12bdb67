#pragma once

// Scripts and script steps. Include "helper/vexo/VexoData.h" rather than this header.

#include "helper/vexo/VexoItem.h"

namespace Vexo {

// One script step: an opcode and its parameter values.
class ScriptStep : public VexoData
{
    Q_OBJECT
public:
    // Bounds of a step that may reach the device's step cache.
    static constexpr int MaxNumber = 6143;
    static constexpr int MaxCode = 255;
    static constexpr int MaxValues = 5;

    ScriptStep();
    ScriptStep(int number, int code, const QList<int>& values);
    explicit ScriptStep(const Json::Value& json);
    ScriptStep(const ScriptStep& other);
    ScriptStep& operator=(const ScriptStep& other);

    // Number -1, code 0, no values.
    static ScriptStep endStep();

    int code() const { return m_code; }
    QList<int> values() const { return m_values; }
    void set(int code, const QList<int>& values);
    // Takes code and values; the number stays.
    void assign(const ScriptStep& other);
    // The code with the values [0, 0, 0, 0].
    void setCode(int code);

    // Same code and every pattern value other than -1 equal to the step's
    // value at that place. A pattern value beyond the step's values must be
    // -1 to match: the step has nothing there to compare.
    bool matches(const ScriptStep& pattern) const;

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

    static void renumber(QList<ScriptStep>& list);
    static void setCodeInRange(QList<ScriptStep>& list, int from, int to, int code);
    // Press, delay, release, delay.
    static void appendKeyTap(QList<ScriptStep>& list, int key, int delay);
    // Compact JSON array of {"code", "number", "values"} objects.
    static QString listToJson(const QList<ScriptStep>& list);
    // The steps of a JSON array. Steps outside the device's bounds (number
    // 0..6143, code 0..255, at most 5 integer values) or of the wrong kinds
    // are left out with a log line; anything but an array gives no steps.
    static QList<ScriptStep> listFromJson(const std::string& text);
    // The same for an array already parsed; anything else gives no steps.
    static QList<ScriptStep> listFromJson(const Json::Value& array);

private:
    int m_code = 1;
    QList<int> m_values;
};

// One script slot with its steps.
class Script : public VexoData
{
    Q_OBJECT
public:
    explicit Script(int number = -1);
    Script(int number, const QString& name);
    explicit Script(const Json::Value& json);
    Script(const Script& other);
    Script& operator=(const Script& other);

    bool isSelect() const { return m_select; }
    QString name() const { return m_name; }
    const QList<ScriptStep>& steps() const { return m_steps; }
    // Direct access for the owner; edits through it announce nothing.
    QList<ScriptStep>& steps() { return m_steps; }

    // Each of these emits valueChanged() once, after the change.
    void addStep(const ScriptStep& step);
    void removeStep(int index);
    void removeSteps(int from, int to);
    void insertStep(int index);
    void insertSteps(int index, const QList<ScriptStep>& list);
    void clearSteps();
    void setSteps(const QList<ScriptStep>& list);
    void changeStep(const ScriptStep& step);
    void setName(const QString& name);

    // These announce nothing: the owner does.
    // Removes matching steps and pads the tail with end steps, so the
    // length stays.
    void removeMatching(const ScriptStep& pattern);
    void replaceMatching(const ScriptStep& pattern, const ScriptStep& replacement);
    void renumber();

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

signals:
    void valueChanged();

private:
    bool m_select = false;
    QString m_name;
    QList<ScriptStep> m_steps;
};

QDebug operator<<(QDebug debug, const ScriptStep& item);
QDebug operator<<(QDebug debug, const Script& item);

} // namespace Vexo
