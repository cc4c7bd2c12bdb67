/*
 * Unit tests for ScriptStep and Script. They cover default and JSON forms of single steps and
 * scripts, the step-editing calls of Script and how often they emit valueChanged, pattern matching
 * and replacement, the range and key-tap helpers, and list import/export with its refusal rules.
 * Most checks compare the compact string built by describe, so a whole step list is asserted in
 * one QCOMPARE. scriptOf builds fixtures whose steps carry their own code as sole value, which
 * makes moved or dropped steps visible in that string.
 */
#include "helper/vexo/VexoData.h"

#include "ItemTestUtil.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Vexo;

using Steps = QList<ScriptStep>;

// "code:values" per step, e.g. "17:4,0 6:35", with the numbers checked
// against the positions when renumbered is set.
static QString describe(const Steps& steps, bool renumbered = true)
{
    // Worked example: code 17 with values {4} and number 5 at index 0 gives "17:4#5", while number
    // 0 at index 0 gives just "17:4". An empty values list leaves nothing after the colon, as in
    // "1:".
    QStringList parts;
    for (int i = 0; i < steps.size(); ++i) {
        QStringList values;
        for (int v : steps.at(i).values())
            values << QString::number(v);
        QString part = QString::number(steps.at(i).code()) + QLatin1Char(':') + values.join(QLatin1Char(','));
        // The suffix appears only when the number differs from the index. An expected string with
        // no # therefore asserts that every number equals its position.
        if (renumbered && steps.at(i).number() != i)
            part += QStringLiteral("#") + QString::number(steps.at(i).number());
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

static Script scriptOf(const QList<int>& codes)
{
    // Every step first gets number 0, and renumber then sets each one to its position. For
    // example, {10, 11} yields "10:10 11:11" with numbers 0 and 1.
    Script script(3, QStringLiteral("s"));
    for (int code : codes)
        script.steps().append(ScriptStep(0, code, {code}));
    script.renumber();
    return script;
}

class TestScripts : public QObject
{
    Q_OBJECT

private slots:
    void stepDefaults();
    void stepForms();
    void scriptForms_data();
    void scriptForms();

    void addStepNumbers();
    void editsEmitOnce_data();
    void editsEmitOnce();
    void removeMatchingKeepsLength();
    void replaceMatchingKeepsNumbers();

    void matches_data();
    void matches();
    void setCodeInRange();
    void appendKeyTap();

    void listToJson();
    void listFromJson_data();
    void listFromJson();
    void listFromJsonRefusesBadSteps_data();
    void listFromJsonRefusesBadSteps();
    void listRoundTrip();

    void dumps();
};

void TestScripts::stepDefaults()
{
    const ScriptStep step;
    QCOMPARE(step.number(), 0);
    QCOMPARE(step.code(), 1);
    QVERIFY(step.values().isEmpty());
    const ScriptStep end = ScriptStep::endStep();
    QCOMPARE(end.number(), -1);
    QCOMPARE(end.code(), 0);
    QVERIFY(end.values().isEmpty());

    // assign takes code and values from the other step but keeps its own number, 5 here rather
    // than 9.
    ScriptStep changed(5, 17, {4, 0});
    changed.assign(ScriptStep(9, 6, {35}));
    QCOMPARE(changed.number(), 5);
    QCOMPARE(changed.code(), 6);
    // Setting code 255 replaces the values with four zeros, discarding the {35} that assign
    // brought in.
    changed.setCode(255);
    QCOMPARE(changed.values(), (QList<int>{0, 0, 0, 0}));
}

void TestScripts::stepForms()
{
    // toJson writes keys in alphabetical order. An empty values list becomes null here, whereas
    // listToJson writes [] for the same step.
    QCOMPARE(compact(ScriptStep(2, 6, {35}).toJson()), QStringLiteral(R"({"code":6,"number":2,"values":[35]})"));
    QCOMPARE(compact(ScriptStep(2, 0, {}).toJson()), QStringLiteral(R"({"code":0,"number":2,"values":null})"));
    const ScriptStep read(J(R"({"number": 4, "code": 17, "values": [4, 0, 0, 0]})"));
    QCOMPARE(read.number(), 4);
    QCOMPARE(read.code(), 17);
    QCOMPARE(read.values(), (QList<int>{4, 0, 0, 0}));
}

void TestScripts::scriptForms_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("name");
    // A script's form stores its selection as code 1 and its name as the first value. Any other
    // code, 0 or 2, reads as not selected.
    QTest::newRow("selected") << QByteArray(R"({"number": 1, "code": 1, "values": ["Macro"]})") << true << "Macro";
    QTest::newRow("not selected") << QByteArray(R"({"number": 1, "code": 0, "values": ["a"]})") << false << "a";
    QTest::newRow("code 2") << QByteArray(R"({"number": 1, "code": 2, "values": ["a"]})") << false << "a";
    // Without values the name reads as empty, yet the written form still carries that empty name
    // in its values.
    QTest::newRow("no name") << QByteArray(R"({"number": 1, "code": 1})") << true << "";
}

void TestScripts::scriptForms()
{
    QFETCH(QByteArray, form);
    QFETCH(bool, selected);
    QFETCH(QString, name);
    const Script script(J(form.toStdString()));
    QCOMPARE(script.number(), 1);
    QCOMPARE(script.isSelect(), selected);
    QCOMPARE(script.name(), name);
    Json::Value expected = J(R"({"number": 1, "values": []})");
    // The written form only ever uses code 0 or 1, so the code-2 row comes back as 0.
    expected["code"] = selected ? 1 : 0;
    expected["values"].append(name.toStdString());
    QCOMPARE(compact(script.toJson()), compact(expected));
}

void TestScripts::addStepNumbers()
{
    Script script(0);
    // addStep ignores the incoming number 40. The first step gets 0, and each later one gets the
    // last step's number plus one, so 7 becomes 8 below.
    script.addStep(ScriptStep(40, 17, {4}));
    QCOMPARE(script.steps().at(0).number(), 0);
    script.steps()[0].setNumber(7);
    script.addStep(ScriptStep(40, 6, {35}));
    QCOMPARE(script.steps().at(1).number(), 8);
    QCOMPARE(script.steps().at(1).code(), 6);
    QCOMPARE(script.steps().at(1).values(), QList<int>{35});
}

void TestScripts::editsEmitOnce_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("expected");
    // Five steps with codes 10..14 and the code as their one value.
    QTest::newRow("removeStep 1") << "removeStep 1" << "10:10 12:12 13:13 14:14";
    // Out-of-range arguments leave the steps untouched, but per the check at the end they still
    // emit exactly once.
    QTest::newRow("removeStep count") << "removeStep 5" << "10:10 11:11 12:12 13:13 14:14";
    QTest::newRow("removeStep -1") << "removeStep -1" << "10:10 11:11 12:12 13:13 14:14";
    // The end is excluded, so 1 3 drops indices 1 and 2. An end past the count, or an end below
    // the start, removes nothing.
    QTest::newRow("removeSteps 1 3") << "removeSteps 1 3" << "10:10 13:13 14:14";
    QTest::newRow("removeSteps all") << "removeSteps 0 5" << "";
    QTest::newRow("removeSteps beyond") << "removeSteps 2 6" << "10:10 11:11 12:12 13:13 14:14";
    QTest::newRow("removeSteps reversed") << "removeSteps 3 1" << "10:10 11:11 12:12 13:13 14:14";
    // insertStep at the count appends a default step, shown as "1:" for code 1 without values. One
    // past the count inserts nothing.
    QTest::newRow("insertStep count") << "insertStep 5" << "10:10 11:11 12:12 13:13 14:14 1:";
    QTest::newRow("insertStep 0") << "insertStep 0" << "1: 10:10 11:11 12:12 13:13 14:14";
    QTest::newRow("insertStep beyond") << "insertStep 6" << "10:10 11:11 12:12 13:13 14:14";
    // Both steps go in before index 2. The absence of # suffixes shows that all steps, the
    // inserted ones included, were renumbered to their positions.
    QTest::newRow("insertSteps 2") << "insertSteps 2" << "10:10 11:11 17:4 6:35 12:12 13:13 14:14";
    QTest::newRow("insertSteps beyond") << "insertSteps 9" << "10:10 11:11 12:12 13:13 14:14";
    QTest::newRow("clearSteps") << "clearSteps" << "";
    QTest::newRow("setSteps") << "setSteps" << "17:4 6:35";
    // changeStep locates the step by its number, 3, and replaces its code and values. A number
    // that no step has changes nothing.
    QTest::newRow("changeStep 3") << "changeStep 3" << "10:10 11:11 12:12 99:1 14:14";
    QTest::newRow("changeStep missing") << "changeStep 8" << "10:10 11:11 12:12 13:13 14:14";
    // Renaming touches no step but still counts as one change.
    QTest::newRow("setName") << "setName" << "10:10 11:11 12:12 13:13 14:14";
}

void TestScripts::editsEmitOnce()
{
    QFETCH(QString, edit);
    QFETCH(QString, expected);
    Script script = scriptOf({10, 11, 12, 13, 14});
    QSignalSpy spy(&script, &Script::valueChanged);
    // Missing words give 0 through value() and toInt, so single-word edits run with a and b of 0.
    const QStringList words = edit.split(QLatin1Char(' '));
    const int a = words.value(1).toInt();
    const int b = words.value(2).toInt();
    const Steps two{ScriptStep(0, 17, {4}), ScriptStep(1, 6, {35})};
    const QString op = words.first();
    if (op == "removeStep")
        script.removeStep(a);
    else if (op == "removeSteps")
        script.removeSteps(a, b);
    else if (op == "insertStep")
        script.insertStep(a);
    else if (op == "insertSteps")
        script.insertSteps(a, two);
    else if (op == "clearSteps")
        script.clearSteps();
    else if (op == "setSteps")
        script.setSteps(two);
    else if (op == "changeStep")
        script.changeStep(ScriptStep(a, 99, {1}));
    else if (op == "setName")
        script.setName(QStringLiteral("renamed"));
    QCOMPARE(describe(script.steps()), expected);
    // One signal per call, whether or not the steps changed.
    QCOMPARE(spy.count(), 1);
}

void TestScripts::removeMatchingKeepsLength()
{
    Script script = scriptOf({17, 6, 25, 6});
    QSignalSpy spy(&script, &Script::valueChanged);
    // removeMatching drops both code-6 steps but appends one empty code-0 step per removal, so the
    // length stays four. It emits no valueChanged.
    script.removeMatching(ScriptStep(0, 6, {}));
    QCOMPARE(describe(script.steps()), QStringLiteral("17:17 25:25 0: 0:"));
    QCOMPARE(spy.count(), 0);

    Script none = scriptOf({17, 25});
    // With no match the list is left exactly as it was.
    none.removeMatching(ScriptStep(0, 6, {}));
    QCOMPARE(describe(none.steps()), QStringLiteral("17:17 25:25"));
}

void TestScripts::replaceMatchingKeepsNumbers()
{
    Script script = scriptOf({17, 6, 25, 6});
    QSignalSpy spy(&script, &Script::valueChanged);
    // Each step with code 6 and value 6 takes the replacement's code and values. Its number stays
    // its position rather than the replacement's 9, and no signal is emitted.
    script.replaceMatching(ScriptStep(0, 6, {6}), ScriptStep(9, 255, {1, 2}));
    QCOMPARE(describe(script.steps()), QStringLiteral("17:17 255:1,2 25:25 255:1,2"));
    QCOMPARE(spy.count(), 0);
}

void TestScripts::matches_data()
{
    QTest::addColumn<int>("stepCode");
    QTest::addColumn<QList<int>>("stepValues");
    QTest::addColumn<int>("patternCode");
    QTest::addColumn<QList<int>>("patternValues");
    QTest::addColumn<bool>("expected");
    // A pattern value of -1 matches any step value. The step and pattern numbers play no part in
    // matching.
    QTest::newRow("wildcard") << 17 << QList<int>{4, 0} << 17 << QList<int>{-1, 0} << true;
    QTest::newRow("value differs") << 17 << QList<int>{4, 1} << 17 << QList<int>{-1, 0} << false;
    // A pattern without values matches any step of the same code.
    QTest::newRow("no pattern values") << 17 << QList<int>{4, 1} << 17 << QList<int>{} << true;
    QTest::newRow("other code") << 17 << QList<int>{4, 0} << 25 << QList<int>{} << false;
    // Step values beyond the pattern's length are ignored. A pattern value beyond the step's
    // length matches only if it is -1.
    QTest::newRow("step longer") << 6 << QList<int>{35, 9, 9} << 6 << QList<int>{35} << true;
    QTest::newRow("pattern longer, wildcard") << 6 << QList<int>{35} << 6 << QList<int>{35, -1} << true;
    QTest::newRow("pattern longer, value") << 6 << QList<int>{35} << 6 << QList<int>{35, 0} << false;
}

void TestScripts::matches()
{
    QFETCH(int, stepCode);
    QFETCH(QList<int>, stepValues);
    QFETCH(int, patternCode);
    QFETCH(QList<int>, patternValues);
    QFETCH(bool, expected);
    QCOMPARE(ScriptStep(0, stepCode, stepValues).matches(ScriptStep(5, patternCode, patternValues)), expected);
}

void TestScripts::setCodeInRange()
{
    Steps steps = scriptOf({10, 11, 12, 13, 14}).steps();
    // The range is inclusive, so indices 2 and 3 change. Setting code 1 also resets their values
    // to four zeros.
    ScriptStep::setCodeInRange(steps, 2, 3, 1);
    QCOMPARE(describe(steps), QStringLiteral("10:10 11:11 1:0,0,0,0 1:0,0,0,0 14:14"));
    // A start after the end changes nothing, as the untouched code 14 at index 4 shows.
    ScriptStep::setCodeInRange(steps, 4, 2, 1);
    QCOMPARE(steps.at(4).code(), 14);
}

void TestScripts::appendKeyTap()
{
    Steps steps{ScriptStep(0, 1, {})};
    // A tap of key 4 with 35 appends four steps: 17 with the key, 6 with 35, 25 with the key, then
    // 6 with 35. describe skips the number check because the new steps carry -1.
    ScriptStep::appendKeyTap(steps, 4, 35);
    QCOMPARE(describe(steps, false), QStringLiteral("1: 17:4 6:35 25:4 6:35"));
    for (int i = 1; i < steps.size(); ++i)
        QCOMPARE(steps.at(i).number(), -1);
    // renumber assigns positions, so the last step of the tap gets 4.
    ScriptStep::renumber(steps);
    QCOMPARE(steps.at(4).number(), 4);
}

void TestScripts::listToJson()
{
    QCOMPARE(ScriptStep::listToJson({}), QStringLiteral("[]"));
    const Steps two{ScriptStep(0, 17, {4, 0, 0, 0}), ScriptStep(1, 6, {35})};
    QCOMPARE(ScriptStep::listToJson(two),
             QStringLiteral(R"([{"code":17,"number":0,"values":[4,0,0,0]},{"code":6,"number":1,"values":[35]}])"));
    // A step with no values writes [] here, unlike the null of toJson.
    QCOMPARE(ScriptStep::listToJson({ScriptStep(-1, 0, {})}), QStringLiteral(R"([{"code":0,"number":-1,"values":[]}])"));
}

void TestScripts::listFromJson_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // Anything that is not a parsable array yields an empty list rather than an error.
    QTest::newRow("object") << QByteArray("{}") << "";
    QTest::newRow("unparsable") << QByteArray("[{") << "";
    QTest::newRow("empty array") << QByteArray("[]") << "";
    // A missing number reads as 0, so no suffix appears at index 0.
    QTest::newRow("one step") << QByteArray(R"([{"code":6,"values":[10]}])") << "6:10";
    // Numbers are kept as stored and not renumbered, hence the suffixes.
    QTest::newRow("numbers as stored")
        << QByteArray(R"([{"code":17,"number":5,"values":[4]},{"code":6,"number":2,"values":[]}])") << "17:4#5 6:#2";
    QTest::newRow("no values") << QByteArray(R"([{"code":0,"number":0}])") << "0:";
    // These are the largest accepted values: number 6143, code 255 and five values. The refused
    // rows below each go one past one of these.
    QTest::newRow("bounds")
        << QByteArray(R"([{"code":255,"number":6143,"values":[1,2,3,4,5]}])") << "255:1,2,3,4,5#6143";
}

void TestScripts::listFromJson()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(ScriptStep::listFromJson(text.toStdString())), expected);
}

void TestScripts::listFromJsonRefusesBadSteps_data()
{
    QTest::addColumn<QByteArray>("bad");
    QTest::newRow("number too big") << QByteArray(R"({"code":6,"number":6144,"values":[1]})");
    QTest::newRow("negative number") << QByteArray(R"({"code":6,"number":-1,"values":[1]})");
    QTest::newRow("code too big") << QByteArray(R"({"code":256,"number":1,"values":[1]})");
    QTest::newRow("negative code") << QByteArray(R"({"code":-1,"number":1,"values":[1]})");
    QTest::newRow("six values") << QByteArray(R"({"code":6,"number":1,"values":[1,2,3,4,5,6]})");
    QTest::newRow("text value") << QByteArray(R"({"code":6,"number":1,"values":["1"]})");
    QTest::newRow("real value") << QByteArray(R"({"code":6,"number":1,"values":[1.5]})");
    QTest::newRow("text code") << QByteArray(R"({"code":"6","number":1})");
    QTest::newRow("huge number") << QByteArray(R"({"code":6,"number":4294967296})");
    QTest::newRow("values object") << QByteArray(R"({"code":6,"number":1,"values":{"a":1}})");
    QTest::newRow("not an object") << QByteArray("[6, 1]");
}

void TestScripts::listFromJsonRefusesBadSteps()
{
    QFETCH(QByteArray, bad);
    // The bad step sits between two good ones, so the test shows that only it is dropped and that
    // reading continues after it.
    const QByteArray text = R"([{"code":17,"number":0,"values":[4]},)" + bad + R"(,{"code":25,"number":2,"values":[4]}])";
    LogCapture log;
    Steps steps;
    // Any exception counts as failure: a refused step must be reported through the log, not by
    // throwing.
    try {
        steps = ScriptStep::listFromJson(text.toStdString());
    } catch (...) {
        QFAIL("import threw");
    }
    // Numbers are not checked because the second good step keeps its stored number 2 while sitting
    // at index 1.
    QCOMPARE(describe(steps, false), QStringLiteral("17:4 25:4"));
    QVERIFY(log.contains(QStringLiteral("refused")));
}

void TestScripts::listRoundTrip()
{
    Steps steps;
    ScriptStep::appendKeyTap(steps, 4, 35);
    steps.append(ScriptStep(0, 255, {0, 0, 0, 0}));
    ScriptStep::renumber(steps);
    // Export followed by import must reproduce codes, values and numbers, including the four zero
    // values of the code-255 step.
    const Steps back = ScriptStep::listFromJson(ScriptStep::listToJson(steps).toStdString());
    QCOMPARE(describe(back), describe(steps));
}

void TestScripts::dumps()
{
    QString out;
    Script script(J(R"({"number": 2, "code": 1, "values": ["m"]})"));
    QDebug(&out) << script << ScriptStep(1, 6, {35, 0});
    // QDebug's automatic spacing is part of the expected text, hence the leading blank and the
    // doubled blanks after each colon.
    QCOMPARE(out, QStringLiteral(" Script { id: 2 , isSelect:  true , name:  \"m\" \n}  "
                                 "ScriptStep { id: 1 , code:  6 , values:  (35, 0) \n} "));
}

QTEST_GUILESS_MAIN(TestScripts)
#include "test_scripts.moc"
