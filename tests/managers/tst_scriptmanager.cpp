/*
 * Checks the script manager against the simulated device. The slots are read at set-up, the
 * selected slot's steps are edited in memory and written back when the slot is switched, and a
 * script too long for one slot is spread over several slots as pages joined by jumps. Faults make
 * chosen exchanges refused, unanswered or late, and the tests check that no slot receives another
 * slot's steps afterwards. The helpers read the device's recorded reports: selections gives the
 * slots selected with 0xF1 in order, stepWrites counts 0xF0 reports whose byte 2 is above 2, and
 * image finds a slot's stored bytes by number.
 */
#include "DeviceFixture.h"
#include "support/StoredState.h"

#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/ScriptManager.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Slot numbers selected by the host, in order (slot writes carry 1 in byte 3).
QList<int> selections(const sim::Device& dev)
{
    QList<int> numbers;
    for (const sim::Bytes& report : dev.writesOf(0xF1)) {
        if (report[3] == 1)
            numbers << report[4];
    }
    return numbers;
}

int stepWrites(const sim::Device& dev)
{
    int count = 0;
    for (const sim::Bytes& report : dev.writesOf(0xF0)) {
        if (report[2] > 2)
            ++count;
    }
    return count;
}

// Delay steps use code 6 with the value 10, numbered from 0 upward. Each takes two bytes, 06 0a,
// so n of them fill 2n bytes of a page.
QList<Vexo::ScriptStep> delays(int count)
{
    QList<Vexo::ScriptStep> steps;
    for (int i = 0; i < count; ++i)
        steps << Vexo::ScriptStep(i, 6, {10});
    return steps;
}

} // namespace

class TestScriptManager : public QObject
{
    Q_OBJECT

    sim::Device* dev = nullptr;
    ScriptManager* scripts() { return VexoDevice::instance()->scriptManager(); }
    // Searches by slot number, not position, because the two differ when the number step is above
    // 1. An unknown number gets a static empty image, so the returned reference stays valid.
    const sim::Bytes& image(int number)
    {
        for (const sim::ScriptSlot& slot : dev->working().scriptSlots) {
            if (slot.number == number)
                return slot.image;
        }
        static const sim::Bytes none;
        return none;
    }

    void start(sim::Profile profile = sim::Profile(), int numberStep = 1)
    {
        // The session is closed before the reset, then the manager reads the rebuilt slots.
        // Records are cleared last, so init's own exchanges are not counted by any test.
        fixture::disconnect();
        sim::reset();
        dev = &sim::addFullDevice(profile, numberStep);
        QVERIFY(fixture::connectFirst());
        QVERIFY(scripts()->init());
        dev->clearRecords();
    }

private slots:
    void initTestCase()
    {
        fixture::hookPlatform();
        // Loads the descriptor of product 2, whose script mode names init fills in.
        // updateDocNamesExistingModes loads another descriptor and then sets 2 back.
        DocHelper::instance()->addMainDoc(2);
    }
    void init() { start(); }
    void cleanup() { fixture::disconnect(); }

    void initReadsSlotsAndSelectedSteps()
    {
        sim::State state = sim::fullState();
        // With slot 3 selected on the device, init makes it current and reads its steps; the
        // capacity of 1024 bytes comes from that read.
        state.selectedSlot = 3;
        dev->setState(state);
        QVERIFY(scripts()->init());
        QCOMPARE(scripts()->scripts().size(), 8);
        QCOMPARE(scripts()->currentId(), 3);
        QCOMPARE(scripts()->current().name(), QString("Script 4"));
        QCOMPARE(scripts()->capacity(), 1024);
        QCOMPARE(scripts()->steps().at(0).code(), 0x11);
        QCOMPARE(scripts()->steps().at(0).values().at(0), 0x07);
        // press, delay, release: 2 bytes each; the end step is not counted.
        QCOMPARE(scripts()->usedBytes(), 6);
        const QString kind = QString("[%0]").arg(Translator::translate("脚本"));
        // Mode 6 with values 64 to 71 names the 8 slots in order, as "No." with the position from
        // 1, followed by the slot's name.
        QCOMPARE(DocHelper::instance()->getModeName(6, 64), kind + " No.1 Script 1");
        QCOMPARE(DocHelper::instance()->getModeName(6, 71), kind + " No.8 Script 8");
    }

    void initFailsWithoutSlots_data()
    {
        QTest::addColumn<bool>("noAnswer");
        QTest::newRow("empty slot list") << false;
        QTest::newRow("slot read unanswered") << true;
    }

    void initFailsWithoutSlots()
    {
        QFETCH(bool, noAnswer);
        // Either way init fails, leaving the manager with no slots, no current slot (id -1) and no
        // steps.
        if (noAnswer)
            dev->addFault({0xF1, sim::Fault::NoAnswer});
        else
            dev->working().scriptSlots.clear();
        QVERIFY(!scripts()->init());
        QVERIFY(scripts()->scripts().isEmpty());
        QVERIFY(!scripts()->hasCurrent());
        QCOMPARE(scripts()->currentId(), -1);
        QVERIFY(scripts()->steps().isEmpty());
        // Nothing to write into, and nothing thrown.
        QVERIFY(!scripts()->toggle(0));
        QVERIFY(!scripts()->writeSteps());
        QVERIFY(!scripts()->writeToScripts({0}, delays(3)));
        scripts()->setSteps(delays(3));
        QCOMPARE(stepWrites(*dev), 0);
    }

    // Step edits stay in memory until the slot is switched.
    void editsReachDeviceOnSwitch()
    {
        QSignalSpy values(scripts(), &Manager::valueChanged);
        // Three edits give three valueChanged signals but no step write, and slot 0 on the device
        // still has its old byte 1, 0x04.
        scripts()->setSteps({Vexo::ScriptStep(0, 17, {5}), Vexo::ScriptStep(1, 0, {})});
        scripts()->insertStep(1);
        scripts()->changeStep(Vexo::ScriptStep(1, 6, {9}));
        QCOMPARE(values.count(), 3);
        QCOMPARE(stepWrites(*dev), 0);
        QCOMPARE(int(image(0)[1]), 0x04);

        // Switching writes slot 0 whole before leaving it: 11 05, then the inserted delay 06 09,
        // then ff ff for the code-0 end step. Only slot 1 is selected, since slot 0 was selected
        // already, and its steps are then read.
        QVERIFY(scripts()->toggle(1));
        QCOMPARE(fixture::bytes(image(0)), fixture::slotImage(QByteArray::fromHex("11050609ffff")));
        QCOMPARE(selections(*dev), QList<int>({1}));
        QCOMPARE(scripts()->currentId(), 1);
        QCOMPARE(scripts()->steps().at(0).values().at(0), 5);
        QCOMPARE(dev->working().selectedSlot, 1);
    }

    void toggleToCurrentRewritesAndReloads()
    {
        // Switching to the current slot still writes its steps once, selects it again and reads
        // them back.
        scripts()->setSteps({Vexo::ScriptStep(0, 17, {8}), Vexo::ScriptStep(1, 0, {})});
        QVERIFY(scripts()->toggle(0));
        QCOMPARE(selections(*dev), QList<int>({0}));
        QCOMPARE(stepWrites(*dev), 1);
        QCOMPARE(int(image(0)[1]), 8);
        QCOMPARE(scripts()->steps().at(0).values().at(0), 8);
    }

    void toggleToUnknownSlotFails()
    {
        fixture::LogCapture log;
        // An unknown slot number is logged and refused before any exchange with the device, so
        // slot 0 stays current.
        QVERIFY(!scripts()->toggle(42));
        QVERIFY(log.contains("Not found script, id: "));
        QVERIFY(dev->records().empty());
        QCOMPARE(scripts()->currentId(), 0);
    }

    // A refused step write keeps the slot and its edits.
    void failedWriteDoesNotSwitch()
    {
        const QList<Vexo::ScriptStep> edited {Vexo::ScriptStep(0, 17, {6}), Vexo::ScriptStep(1, 0, {})};
        scripts()->setSteps(edited);
        dev->addFault({0xF0, sim::Fault::Refuse});
        // The refused step write stops the switch before the select. Slot 0 stays current with its
        // two edited steps, which the next switch then writes.
        QVERIFY(!scripts()->toggle(1));
        QCOMPARE(scripts()->currentId(), 0);
        QCOMPARE(scripts()->steps().size(), 2);
        QVERIFY(selections(*dev).isEmpty());

        dev->clearFaults();
        QVERIFY(scripts()->toggle(1));
        QCOMPARE(int(image(0)[1]), 6);
    }

    // A slot whose steps could not be read is left as the device has it.
    void unreadSlotIsNotWrittenBack()
    {
        // With step exchanges after the first left unanswered, the switch selects slot 1 but
        // cannot read its steps: toggle fails, slot 1 is current and stepsKnown is false.
        dev->addFault({0xF0, sim::Fault::NoAnswer, 1, -1});
        QVERIFY(!scripts()->toggle(1));
        QCOMPARE(scripts()->currentId(), 1);
        QVERIFY(!scripts()->stepsKnown());
        const sim::Bytes before = image(1);
        dev->clearFaults();
        dev->clearRecords();
        // Leaving slot 1 writes no steps, so its bytes stay as they were.
        QVERIFY(scripts()->toggle(2));
        QCOMPARE(stepWrites(*dev), 0);
        QVERIFY(image(1) == before);
    }

    // An answer lost at any exchange of a switch (the device did the work,
    // the program timed out): the edits made next reach the slot the manager
    // shows, and no other slot is written over. The last row loses nothing.
    void lostAnswerDuringSwitch_data()
    {
        // One chunk, one select and 19 reads make 21 exchanges, numbered 0 to 20, so row 21 is
        // past them all.
        QTest::addColumn<int>("lost");
        // One chunk written, the select, 19 reads of the new slot.
        for (int k = 0; k <= 21; ++k)
            QTest::addRow("exchange %d", k) << k;
    }

    void lostAnswerDuringSwitch()
    {
        QFETCH(int, lost);
        // Slot 1 holds a long script, so a read cut short leaves some unread.
        dev->working().scriptSlots[1].image = fixture::nearlyFullScript();
        const sim::State before = dev->working();
        // The fault matches any command (-1) and makes one answer late: the answer to the exchange
        // counted by lost. The switch's result is not checked, because it depends on which
        // exchange that is.
        dev->addFault({-1, sim::Fault::Late, lost, 1});
        scripts()->toggle(1);
        dev->clearFaults();
        // Whatever slot the manager shows after the switch is the one the next edits must reach.
        // After the second switch that slot holds 11 33 ff ff, and every other slot keeps its
        // first six bytes.
        const int shown = scripts()->currentId();
        scripts()->setSteps({Vexo::ScriptStep(0, 17, {0x33}), Vexo::ScriptStep(1, 0, {})});
        QVERIFY(scripts()->toggle(2));
        for (const sim::ScriptSlot& slot : before.scriptSlots) {
            const QByteArray stored = fixture::bytes(image(slot.number));
            if (slot.number == shown)
                QCOMPARE(stored, fixture::slotImage(QByteArray::fromHex("1133ffff")));
            else
                QCOMPARE(stored.left(6), fixture::bytes(slot.image).left(6));
        }
    }

    // An answer lost at any exchange of a spread over two slots: written
    // again, both slots hold their pages whole and the others are untouched.
    void spreadAfterALostAnswer_data()
    {
        QTest::addColumn<int>("lost");
        // 124 exchanges with 256-byte slots; the last row loses nothing.
        for (int k = 0; k <= 124; ++k)
            QTest::addRow("exchange %d", k) << k;
    }

    void spreadAfterALostAnswer()
    {
        QFETCH(int, lost);
        sim::Profile profile;
        // Slots of 256 bytes, each made nearly full, so any part of a slot not rewritten would
        // still show old bytes.
        profile.scriptCapacity = 256;
        start(profile);
        for (sim::ScriptSlot& slot : dev->working().scriptSlots)
            slot.image = fixture::nearlyFullScript(256);
        QVERIFY(scripts()->init());
        const sim::State before = dev->working();
        // 150 delays of two bytes: pages of 122 and 28 (256 less 12 bytes).
        QList<Vexo::ScriptStep> steps;
        QByteArray bytes;
        // 150 delays of values 1 to 150 make 300 bytes. The first page takes 244 / 2 = 122 delays
        // and the second the remaining 28.
        for (int i = 0; i < 150; ++i) {
            steps << Vexo::ScriptStep(i, 6, {i + 1});
            bytes += char(6);
            bytes += char(i + 1);
        }
        dev->addFault({-1, sim::Fault::Late, lost, 1});
        // This first spread may fail at whichever exchange lost its answer, so its result is not
        // checked; only the second spread must succeed.
        scripts()->writeToScripts({2, 5}, steps);
        dev->clearFaults();
        QVERIFY(scripts()->writeToScripts({2, 5}, steps));

        // Slot 2 holds its 244 bytes, then the jump 02 with value 5 (slot 5 times 256 / 256), a
        // zero byte and the end mark. Slot 5 holds the other 56 bytes and the end mark, and the
        // device ends on slot 0.
        QCOMPARE(fixture::bytes(image(2)), fixture::slotImage(bytes.left(244) + QByteArray::fromHex("020500ffff"), 256));
        QCOMPARE(fixture::bytes(image(5)), fixture::slotImage(bytes.mid(244) + QByteArray::fromHex("ffff"), 256));
        for (const sim::ScriptSlot& slot : before.scriptSlots) {
            if (slot.number != 2 && slot.number != 5)
                QCOMPARE(fixture::bytes(image(slot.number)), fixture::bytes(slot.image));
        }
        QCOMPARE(scripts()->currentId(), 0);
        QCOMPARE(dev->working().selectedSlot, 0);
    }

    // A failed step read leaves the session no slot size: pages keep the
    // size last measured, as jumps do.
    void pagesAfterAFailedRead()
    {
        // The first step read goes unanswered, so loadSteps fails. The capacity keeps the 1024
        // from init, and 507 delays still break after 506.
        dev->addFault({0xF0, sim::Fault::NoAnswer, 0, 1});
        QVERIFY(!scripts()->loadSteps());
        QCOMPARE(scripts()->capacity(), 1024);
        QCOMPARE(scripts()->pageBreaks(delays(507)), QList<int>({0, 506}));
    }

    // The slot size comes from the last step read that answered.
    void capacityFromLaterRead()
    {
        // At init the only step read goes unanswered, so no capacity is known yet (0). The read
        // when switching to slot 1 answers and gives 1024.
        dev->addFault({0xF0, sim::Fault::NoAnswer, 0, 1});
        QVERIFY(!scripts()->init());
        QCOMPARE(scripts()->capacity(), 0);
        QVERIFY(scripts()->toggle(1));
        QCOMPARE(scripts()->capacity(), 1024);
    }

    void resetCurrentLeavesEightExitSteps()
    {
        scripts()->setSteps(delays(30));
        QSignalSpy values(scripts(), &Manager::valueChanged);
        // resetCurrent only rebuilds the list in memory: 8 steps numbered 0 to 7, each code 255
        // with four zero values. It sends no valueChanged and no write.
        scripts()->resetCurrent();
        QCOMPARE(values.count(), 0);
        QCOMPARE(scripts()->steps().size(), 8);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(scripts()->steps().at(i).number(), i);
            QCOMPARE(scripts()->steps().at(i).code(), 255);
            QCOMPARE(scripts()->steps().at(i).values(), QList<int>({0, 0, 0, 0}));
        }
        QCOMPARE(stepWrites(*dev), 0);
    }

    void clearCurrentPassesThroughNeighbour()
    {
        // Clearing the current slot selects slot 1 and then slot 0 again. Afterwards slot 0 holds
        // eight ff bytes and stays current.
        QVERIFY(scripts()->clearCurrent());
        QCOMPARE(selections(*dev), QList<int>({1, 0}));
        QCOMPARE(fixture::bytes(image(0)), fixture::slotImage(QByteArray::fromHex("ffffffffffffffff")));
        QCOMPARE(scripts()->currentId(), 0);
    }

    void clearSkipsUnknownSlots()
    {
        fixture::LogCapture log;
        // Slot 77 does not exist, so it is logged and the call returns false. Slot 5 is still
        // cleared by selecting it, then slot 0 is selected again.
        QVERIFY(!scripts()->clear({5, 77}));
        QVERIFY(log.contains("77"));
        QCOMPARE(selections(*dev), QList<int>({5, 0}));
        QCOMPARE(int(image(5)[0]), 0xFF);
        // The current slot was not reset in place of the unknown one.
        QCOMPARE(fixture::bytes(image(0)), fixture::slotImage(QByteArray::fromHex("110406141904ffff")));
        QCOMPARE(scripts()->steps().at(0).code(), 0x11);
    }

    // A page ends with the step that fills it (capacity 1024 less the 12
    // bytes kept for the jump and the end mark: 506 delays of two bytes).
    void pageBreaks_data()
    {
        // In each list the first entry is 0, and each further entry is the index of the step that
        // starts a new page. 1012 bytes hold 506 delays, so step 506 starts page two and step 1012
        // starts page three.
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("breaks");
        QTest::newRow("empty") << 0 << QList<int>({0});
        QTest::newRow("one step short of full") << 505 << QList<int>({0});
        QTest::newRow("filled by the last step") << 506 << QList<int>({0});
        QTest::newRow("one step over") << 507 << QList<int>({0, 506});
        QTest::newRow("two full pages") << 1012 << QList<int>({0, 506});
        QTest::newRow("three pages") << 1013 << QList<int>({0, 506, 1012});
    }

    void pageBreaks()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, breaks);
        sim::Profile profile;
        profile.scriptCapacity = 1024;
        start(profile);
        QCOMPARE(scripts()->capacity(), 1024);
        QCOMPARE(scripts()->pageBreaks(delays(count)), breaks);
        // pageCount equals the number of breaks.
        QCOMPARE(scripts()->pageCount(delays(count)), breaks.size());
    }

    void writeToScripts_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("numberStep");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("jump");
        QTest::newRow("1024 bytes") << 1024 << 1 << 3 << 5 << 20;
        // The jump value is the target's slot number times capacity / 256: 5 × 4 = 20 here, 10 × 4
        // = 40 when positions 3 and 5 hold slots 6 and 10, and 5 × 2 = 10 with 512 bytes.
        QTest::newRow("position 3 holds slot 6") << 1024 << 2 << 6 << 10 << 40;
        QTest::newRow("512 bytes") << 512 << 1 << 3 << 5 << 10;
    }

    void writeToScripts()
    {
        QFETCH(int, capacity);
        QFETCH(int, numberStep);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, jump);
        sim::Profile profile;
        profile.scriptCapacity = capacity;
        start(profile, numberStep);
        // capacity / 2 + 50 delays are capacity + 100 bytes, more than one page and less than two.
        // For example, with 1024 bytes there are 562 delays: 506 on the first page and 56 on the
        // second.
        const QList<Vexo::ScriptStep> steps = delays(capacity / 2 + 50);
        const QList<int> breaks = scripts()->pageBreaks(steps);
        QCOMPARE(breaks.size(), 2);
        QCOMPARE(scripts()->pageCount(steps), 2);
        const int firstPage = breaks.at(1);
        // The slot at position 7 is the unneeded third target, and its bytes must be the same
        // after the spread.
        const sim::Bytes untouched = image(7 * numberStep);

        // A third target is more than the pages need and is left alone.
        QVERIFY(scripts()->writeToScripts({3, 5, 7}, steps));

        // Both targets reset, then one page each, then back to slot 0.
        QCOMPARE(selections(*dev), QList<int>({first, second, 0, first, 0, second, 0, 0}));
        // Each slot whole: its delays, the jump on the first, the end mark.
        const QByteArray delay = QByteArray::fromHex("060a");
        QCOMPARE(fixture::bytes(image(first)),
                 fixture::slotImage(delay.repeated(firstPage) + QByteArray::fromHex("02") + char(jump) + QByteArray::fromHex("00ffff"), capacity));
        const int secondPage = steps.size() - firstPage;
        QCOMPARE(fixture::bytes(image(second)), fixture::slotImage(delay.repeated(secondPage) + QByteArray::fromHex("ffff"), capacity));
        QVERIFY(image(7 * numberStep) == untouched);
        QCOMPARE(scripts()->currentId(), 0);
    }

    // With 8192 bytes a script, a jump value is 32 per slot number: slot 8
    // would need 256, which its byte cannot hold (slots numbered 0, 2, 4...).
    void writeToScriptsRefusesJumpPastItsByte()
    {
        // 8192 / 256 gives 32 per slot number. 4200 delays are 8400 bytes, which needs two pages
        // of at most 8180 bytes each. 7 × 32 = 224 fits a byte and 8 × 32 = 256 does not. Targets
        // {0, 4} are slots 0 and 8, so the first page would jump to slot 8 and the write is
        // refused before any select. {4, 3} jumps to slot 6, value 192.
        sim::Profile profile;
        profile.scriptCapacity = 8192;
        start(profile, 2);
        const QList<Vexo::ScriptStep> steps = delays(4200);
        QCOMPARE(scripts()->pageCount(steps), 2);
        QVERIFY(scripts()->canJumpTo(7));
        QVERIFY(!scripts()->canJumpTo(8));
        QVERIFY(!scripts()->writeToScripts({0, 4}, steps));
        QVERIFY(dev->writesOf(0xF1).empty());
        QCOMPARE(stepWrites(*dev), 0);
        // No page jumps into the first slot.
        QVERIFY(scripts()->writeToScripts({4, 3}, steps));
    }

    void parseStepList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("steps");
        // Accepted text replaces the list and renumbers the steps by position. Codes and byte
        // values must lie in 0 to 255, and code 37's two values in 0 to 65535. One bad step
        // rejects the whole text.
        QTest::newRow("empty list") << "[]" << true << "";
        QTest::newRow("renumbered by position")
            << R"([{"number":7,"code":17,"values":[4]},{"number":3,"code":0,"values":[]}])" << true << "0:17 1:0";
        QTest::newRow("16-bit pause") << R"([{"number":0,"code":37,"values":[10000,20000]}])" << true << "0:37";
        QTest::newRow("value past a step's bytes is never sent")
            << R"([{"number":0,"code":1,"values":[999]}])" << true << "0:1";
        QTest::newRow("not an array") << R"({"code":17})" << false << "";
        QTest::newRow("not JSON") << "17, 4" << false << "";
        QTest::newRow("code past 255") << R"([{"number":0,"code":256,"values":[]}])" << false << "";
        QTest::newRow("byte value past 255") << R"([{"number":0,"code":17,"values":[256]}])" << false << "";
        QTest::newRow("negative value") << R"([{"number":0,"code":6,"values":[-1]}])" << false << "";
        QTest::newRow("16-bit value past 65535") << R"([{"number":0,"code":37,"values":[65536,0]}])" << false << "";
        QTest::newRow("one bad step of two") << R"([{"number":0,"code":17,"values":[4]},{"number":1,"code":"x"}])" << false << "";
    }

    void parseStepList()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, steps);
        // The list starts as a single step, 0:6, which a rejected text must leave as it was.
        QList<Vexo::ScriptStep> list{Vexo::ScriptStep(0, 6, {1})};
        QCOMPARE(scripts()->parseStepList(text.toStdString(), list), taken);
        QStringList got;
        for (const Vexo::ScriptStep& step : list)
            got << QString("%1:%2").arg(step.number()).arg(step.code());
        QCOMPARE(got.join(' '), taken ? steps : QString("0:6"));
    }

    // Checked before anything is reset.
    void writeToScriptsRefusesBadTargets_data()
    {
        QTest::addColumn<QList<int>>("targets");
        QTest::newRow("too few") << QList<int>({3});
        QTest::newRow("position past the end") << QList<int>({3, 8});
        QTest::newRow("negative position") << QList<int>({-1, 3});
        QTest::newRow("none") << QList<int>();
    }

    void writeToScriptsRefusesBadTargets()
    {
        QFETCH(QList<int>, targets);
        // 600 delays are 1200 bytes, or two pages, so one target is too few, and positions must
        // lie from 0 to 7. Every row is refused with no select and no step write.
        QVERIFY(!scripts()->writeToScripts(targets, delays(600)));
        QVERIFY(dev->writesOf(0xF1).empty());
        QCOMPARE(stepWrites(*dev), 0);
    }

    void renameSignalsAfterModeNames()
    {
        scripts()->setSteps(delays(4));
        QStringList order;
        QString modeAtRenamed;
        // The lambdas record the order of the two signals and read the mode name at the moment
        // renamed fires.
        connect(scripts(), &Manager::valueChanged, this, [&](bool ok) { order << (ok ? "value true" : "value false"); });
        connect(scripts(), &ScriptManager::renamed, this, [&] {
            order << "renamed";
            modeAtRenamed = DocHelper::instance()->getModeName(6, 64);
        });
        scripts()->rename("Macro");
        disconnect(scripts(), nullptr, this, nullptr);
        // valueChanged comes first. By the time renamed fires, mode 64's name already ends with
        // the new name, and the steps are kept.
        QCOMPARE(order, QStringList({"value true", "renamed"}));
        QVERIFY(modeAtRenamed.endsWith(" No.1 Macro"));
        QCOMPARE(scripts()->current().name(), QString("Macro"));
        QCOMPARE(scripts()->steps().size(), 4);
        // Slot name field: the text, then zeros up to 32 bytes.
        const sim::Bytes report = dev->writesOf(0xF1).back();
        // Report bytes 3 and 4 select slot 0 (1, then the number), followed by the name's five
        // bytes and 27 zeros: a 32-byte name field.
        QCOMPARE(fixture::bytes(report).mid(3, 7), QByteArray::fromHex("01004d6163726f"));
        QCOMPARE(fixture::bytes(report).mid(10, 27), QByteArray(27, '\0'));
        QCOMPARE(dev->working().scriptSlots[0].name, sim::bytesOf("Macro"));
    }

    void refusedRenameKeepsName()
    {
        dev->addFault({0xF1, sim::Fault::Refuse});
        QSignalSpy values(scripts(), &Manager::valueChanged);
        QSignalSpy renamed(scripts(), &ScriptManager::renamed);
        // A refused rename sends valueChanged false and still emits renamed once, while the name
        // stays "Script 1".
        scripts()->rename("Other");
        QCOMPARE(values.at(0).at(0).toBool(), false);
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(scripts()->current().name(), QString("Script 1"));
    }

    // Restore: slots this device lacks are skipped, not written over the current one.
    void setListRestoresKnownSlots()
    {
        Vexo::Script restored(2, "Restored");
        restored.setSteps({Vexo::ScriptStep(0, 17, {9}), Vexo::ScriptStep(1, 0, {})});
        Vexo::Script foreign(99, "Foreign");
        foreign.setSteps({Vexo::ScriptStep(0, 17, {1}), Vexo::ScriptStep(1, 0, {})});
        fixture::LogCapture log;
        // setList returns false because of slot 99. Slot 2 still gets the restored steps and name,
        // and slot 0 keeps its own.
        QVERIFY(!scripts()->setList({restored, foreign}));
        QVERIFY(log.contains("99"));
        QCOMPARE(fixture::bytes(image(2)), fixture::slotImage(QByteArray::fromHex("1109ffff")));
        QCOMPARE(dev->working().scriptSlots[2].name, sim::bytesOf("Restored"));
        QCOMPARE(fixture::bytes(image(0)), fixture::slotImage(QByteArray::fromHex("110406141904ffff")));
        QCOMPARE(dev->working().scriptSlots[0].name, sim::bytesOf("Script 1"));
        QCOMPARE(scripts()->currentId(), 0);
        // Writing the names selects slots on the device: the current one is selected last.
        QCOMPARE(dev->working().selectedSlot, 0);
    }

    // The device refuses the exchange that selects the current slot again,
    // after a restore named every slot or after a switch whose answer came
    // late: the next step write, by a switch or a save, selects it first or
    // fails, and no slot gets another slot's steps.
    void reselectRefusedWritesNoOtherSlot_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("refusals");
        for (int refusals : {1, 2}) {
            for (bool restore : {true, false}) {
                for (bool save : {false, true}) {
                    QTest::addRow("%s, refused %s, then %s", restore ? "restore" : "switch answered late",
                                  refusals == 1 ? "once" : "again", save ? "save" : "switch")
                        << restore << save << refusals;
                }
            }
        }
    }

    void reselectRefusedWritesNoOtherSlot()
    {
        QFETCH(bool, restore);
        QFETCH(bool, save);
        QFETCH(int, refusals);
        Vexo::Script three(3, "Three");
        three.setSteps({Vexo::ScriptStep(0, 17, {0x33}), Vexo::ScriptStep(1, 0, {})});
        Vexo::Script five(5, "Five");
        five.setSteps({Vexo::ScriptStep(0, 17, {0x55}), Vexo::ScriptStep(1, 0, {})});
        int selects = 0;
        // In the restore rows, a first restore without faults counts the 0xF1 exchanges, then
        // start rebuilds the device so the faulted restore runs on a fresh one.
        if (restore) {
            // The re-select is the restore's last slot write.
            QVERIFY(scripts()->setList({three, five}));
            selects = int(dev->writesOf(0xF1).size());
            start();
        }
        const sim::State before = dev->working();
        if (restore) {
            // selects - 1 is the index of the last 0xF1 exchange. With 2 refusals, the 0xF1
            // exchange after it is refused too.
            dev->addFault({0xF1, sim::Fault::Refuse, selects - 1, refusals});
            QVERIFY(!scripts()->setList({three, five}));
        } else {
            // The device selects slot 1, its answer is lost, and selecting
            // slot 0 again is refused.
            dev->addFault({0xF1, sim::Fault::Late, 0, 1});
            dev->addFault({0xF1, sim::Fault::Refuse, 1, refusals});
            QVERIFY(!scripts()->toggle(1));
        }
        // After a restore the device is left on slot 7, the last slot named; after the late switch
        // it is left on slot 1.
        const int lastSelected = restore ? 7 : 1;
        QCOMPARE(dev->working().selectedSlot, lastSelected);
        QCOMPARE(scripts()->currentId(), 0);
        dev->clearRecords();
        // Either way the next step write must select slot 0 first. With one refusal that select
        // passes and the save or switch succeeds; with two it fails. A save sends 0x04 only when
        // it succeeds.
        const bool done = save ? VexoDevice::instance()->save() : scripts()->toggle(2);
        QCOMPARE(done, refusals == 1);
        QCOMPARE(dev->writesOf(0x04).size(), size_t(save && done ? 1 : 0));

        // Slot 0 is expected to be rewritten whole, as its bytes followed by zeros up to 1024. In
        // the restore rows, slots 3 and 5 hold 11 33 and 11 55 with the end mark, plus their
        // names.
        sim::State expected = before;
        expected.scriptSlots[0].image = sim::Bytes(1024, 0);
        const QByteArray zero = QByteArray::fromHex("110406141904ffff");
        std::copy(zero.begin(), zero.end(), expected.scriptSlots[0].image.begin());
        if (restore) {
            expected.scriptSlots[3].image = sim::Bytes(1024, 0);
            expected.scriptSlots[3].image[0] = 0x11;
            expected.scriptSlots[3].image[1] = 0x33;
            expected.scriptSlots[3].image[2] = expected.scriptSlots[3].image[3] = 0xFF;
            expected.scriptSlots[3].name = sim::bytesOf("Three");
            expected.scriptSlots[5].image = expected.scriptSlots[3].image;
            expected.scriptSlots[5].image[1] = 0x55;
            expected.scriptSlots[5].name = sim::bytesOf("Five");
        }
        // A failed save still switches back to the slot: that selects it.
        expected.selectedSlot = save ? 0 : (done ? 2 : lastSelected);
        // No difference may remain between the expected state and the device's.
        QCOMPARE(storedstate::differences(expected, dev->working()).join(' '), QString());
    }

    void usedBytesStopsAtEndStep()
    {
        // Counting stops at the first code-0 step, so a list that starts with one uses 0 bytes.
        // Sizes depend on the code: code 37 with two values takes 5 bytes, code 2 with one value
        // takes 3, and code 1 with none takes 1, for 9 in all.
        scripts()->setSteps({Vexo::ScriptStep(0, 0, {}), Vexo::ScriptStep(1, 17, {4})});
        QCOMPARE(scripts()->usedBytes(), 0);
        scripts()->setSteps({Vexo::ScriptStep(0, 37, {1, 2}), Vexo::ScriptStep(1, 2, {1}),
                             Vexo::ScriptStep(2, 1, {}), Vexo::ScriptStep(3, 0, {})});
        QCOMPARE(scripts()->usedBytes(), 5 + 3 + 1);
    }

    // Labels are as wide as the slot count; only the script modes the
    // descriptor has are renamed.
    void updateDocNamesExistingModes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pid");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("lastMode");
        QTest::addColumn<QString>("last");
        // Ten slots give two-digit labels and 100 slots give three. Only modes 64 to 127 are
        // renamed, so the last is mode 127, slot 63, labelled No.064. Product 3's descriptor gives
        // no names for these modes.
        QTest::newRow("ten slots") << 10 << 2 << " No.01 S0" << 73 << " No.10 S9";
        QTest::newRow("hundred slots") << 100 << 2 << " No.001 S0" << 127 << " No.064 S63";
        QTest::newRow("product 3") << 100 << 3 << QString() << 127 << QString();
    }

    void updateDocNamesExistingModes()
    {
        QFETCH(int, count);
        QFETCH(int, pid);
        QFETCH(QString, first);
        QFETCH(int, lastMode);
        QFETCH(QString, last);
        // The device's slots are replaced by count copies of the first, numbered from 0 upward and
        // named S0, S1 and so on.
        std::vector<sim::ScriptSlot>& list = dev->working().scriptSlots;
        const sim::ScriptSlot model = list.front();
        list.clear();
        for (int i = 0; i < count; ++i) {
            sim::ScriptSlot slot = model;
            slot.number = uint8_t(i);
            slot.name = sim::bytesOf("S" + std::to_string(i));
            list.push_back(slot);
        }
        DocHelper::instance()->addMainDoc(pid);
        // Mode 128 is read before init so the check below shows that init leaves modes past 127 as
        // they were.
        const QString after = DocHelper::instance()->getModeName(6, 128);
        QVERIFY(scripts()->init());
        const QString kind = QString("[%0]").arg(Translator::translate("脚本"));
        const QString firstName = DocHelper::instance()->getModeName(6, 64);
        const QString lastName = DocHelper::instance()->getModeName(6, lastMode);
        const QString beyond = DocHelper::instance()->getModeName(6, 128);
        // Product 2's descriptor is loaded again before the comparisons, so a failing comparison
        // does not leave product 3 in place for later tests.
        DocHelper::instance()->addMainDoc(2);
        QCOMPARE(firstName, first.isEmpty() ? QString() : kind + first);
        QCOMPARE(lastName, last.isEmpty() ? QString() : kind + last);
        QCOMPARE(beyond, after);
    }

    void updateDocNeedsSlots()
    {
        QVERIFY(!scripts()->scripts().isEmpty());
        dev->working().scriptSlots.clear();
        QVERIFY(!scripts()->init());
        bool thrown = false;
        try {
            // With the slot list emptied by the failed init, updateDoc throws a C string.
            scripts()->updateDoc();
        } catch (const char* text) {
            thrown = QString(text) == "Script list is empty, please init script.";
        }
        QVERIFY(thrown);
    }
};

QTEST_GUILESS_MAIN(TestScriptManager)
#include "tst_scriptmanager.moc"
