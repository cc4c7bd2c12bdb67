#pragma once

#include "helper/manager/Manager.h"

#include <functional>

// The device's script slots. Exactly one slot is selected on the device and
// only its steps can be read or written; the steps of the current slot are
// edited in memory and reach the device when the slot is switched away from,
// cleared, or the device is saved.
class ScriptManager : public Manager
{
    Q_OBJECT
public:
    explicit ScriptManager(QObject* parent = nullptr);

    // Reads the slots, names the script modes after them and loads the
    // selected slot's steps. False when there are no slots or no steps.
    bool init();
    bool loadSteps();

    const QList<Vexo::Script>& scripts() const { return m_scripts; }
    bool hasCurrent() const { return m_current >= 0 && m_current < m_scripts.size(); }
    // The first slot while none is current; an empty script without slots.
    const Vexo::Script& current() const;
    int currentId() const;
    const QList<Vexo::ScriptStep>& steps() const;
    int capacity() const { return m_capacity; }
    // False after a failed step read: the slot's content is unknown and must
    // not be overwritten by the empty list held in its place.
    bool stepsKnown() const { return hasCurrent() && m_stepsKnown; }

    // Writes the current steps, then selects slot id and loads its steps.
    // False when id is no slot, or a write failed (nothing switched then), or
    // the new slot's steps could not be read (switched; see stepsKnown).
    bool toggle(int id);

    // Step edits. An edit that would make the steps longer than a slot is
    // undone and reported by tooLong; false then, or without a current slot.
    bool removeStep(int index);
    bool removeSteps(int from, int to);
    bool insertStep(int index);
    bool insertSteps(int index, const QList<Vexo::ScriptStep>& steps);
    bool removeMatching(const Vexo::ScriptStep& pattern);
    bool replaceMatching(const Vexo::ScriptStep& pattern, const Vexo::ScriptStep& replacement);
    bool changeStep(const Vexo::ScriptStep& step);
    bool setSteps(const QList<Vexo::ScriptStep>& steps);
    // Puts back steps already taken, whatever size the last read measured:
    // a read the device cut short must not cost the edits. A slot measured
    // too small for them is read again, or no later write could take them,
    // and false is returned: writing them now would be cut off.
    bool keepSteps(const QList<Vexo::ScriptStep>& steps);

    void resetCurrent();
    bool clearCurrent();
    bool clear(const QList<int>& ids);
    bool writeSteps();
    void rename(const QString& name);
    void updateDoc();
    bool setList(const QList<Vexo::Script>& scripts);

    int usedBytes() const;
    // The bytes steps take in a slot: up to their first end step, with the
    // end mark the device needs after them.
    int imageBytes(const QList<Vexo::ScriptStep>& steps) const;
    // True as well while no read has measured a slot.
    bool fits(const QList<Vexo::ScriptStep>& steps) const;
    // Every step has a code, a number of values and values its bytes carry
    // as they stand; false, with a log line, otherwise.
    bool storable(const QList<Vexo::ScriptStep>& steps) const;
    // The slot whose step write the device cut off in the last write, or -1.
    // After the cut the current steps are read back from the device; when
    // that read fails too, the steps meant stay, to be written again.
    int cutSlot() const { return m_cut; }
    bool cutReadBack() const { return m_cutReadBack; }
    // Whether the device took steps or names of the last setList, all or
    // part of them, even when it failed. Selecting a slot does not count:
    // the restore selects the current one again.
    bool tookAny() const { return m_took; }
    // The index of the first step of each page, starting with 0. The chooser,
    // text to script and the recorder all count pages with this.
    QList<int> pageBreaks(const QList<Vexo::ScriptStep>& steps) const;
    int pageCount(const QList<Vexo::ScriptStep>& steps) const;
    // Whether a jump into slot number fits its one-byte value.
    bool canJumpTo(int number) const;
    // A step list file as the device can take it, renumbered by position.
    // False, with a log line, for a text that is no JSON array or that holds
    // a step the device cannot store; steps is then left as it was.
    bool parseStepList(const std::string& text, QList<Vexo::ScriptStep>& steps) const;
    // targets are positions in scripts(); one page goes to each of the first
    // targets, joined by jump steps.
    bool writeToScripts(const QList<int>& targets, const QList<Vexo::ScriptStep>& steps);

signals:
    void renamed();
    // An edit refused: the steps would need bytes, a slot holds capacity.
    void tooLong(int bytes, int capacity);
    // The current steps were replaced by what the device holds after a cut.
    void readBack();

private:
    bool canEncode(const Vexo::ScriptStep& step) const;
    // Unread: switched, but the new slot's steps could not be read.
    enum class Switch { NotFound, Failed, Done, Unread };
    Switch switchTo(int id);
    static bool switched(Switch result) { return result == Switch::Done || result == Switch::Unread; }
    int indexOf(int id) const;
    bool writeCurrentSteps();
    bool selectCurrentAgain();
    bool writeAndCheck();
    bool edit(const std::function<void(Vexo::Script&)>& change);
    bool writePage(int id, const QList<Vexo::ScriptStep>& page);
    void updateDocSafely();
    void edited();

    int apiType;
    int apiType2;
    int m_capacity = -1;
    // A position in m_scripts: a reference would dangle when the list detaches.
    int m_current = -1;
    bool m_stepsKnown = false;
    int m_cut = -1;
    bool m_cutReadBack = false;
    bool m_took = false;
    // The current steps are what the device held after a cut write.
    bool m_heldAfterCut = false;
    // Selecting the current slot again failed: the device may have another
    // one selected, and would read or write that one's steps.
    bool m_selectLost = false;
    QList<Vexo::Script> m_scripts;
};
