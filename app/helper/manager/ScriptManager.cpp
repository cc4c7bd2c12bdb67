#include "helper/manager/ScriptManager.h"

#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/utils/Utils.h"

namespace {
const int ExitCode = 255;
const int JumpCode = 2;
// The one opcode whose five bytes carry two 16-bit values.
const int WideCode = 0x25;
const int ResetSteps = 8;
// Key-function modes that run a script; the modes after them are other
// functions and keep their names however many slots there are.
const int FirstScriptMode = 64;
const int LastScriptMode = 127;

// The device runs a slot up to its first opcode-0 step, and the session
// serialises its step cache up to one: a list without it would carry on into
// whatever an older, longer script left there.
QList<Vexo::ScriptStep> withEndStep(QList<Vexo::ScriptStep> steps)
{
    int next = 0;
    for (const Vexo::ScriptStep& step : steps) {
        if (step.code() == 0)
            return steps;
        next = qMax(next, step.number() + 1);
    }
    steps.append(Vexo::ScriptStep(next, 0, {}));
    return steps;
}
}

ScriptManager::ScriptManager(QObject* parent)
    : Manager(parent)
    , apiType(int(ApiType::ScriptSw))
    , apiType2(int(ApiType::Script))
{
}

bool ScriptManager::init()
{
    QList<Vexo::Script> found;
    const bool read = helper->init(ApiRequest::read(apiType), found);
    if (!read || found.isEmpty()) {
        // Slots of a device seen before must not be written into this one.
        qInfo() << "No script slots read from the device.";
        m_scripts.clear();
        m_current = -1;
        m_stepsKnown = false;
        m_capacity = -1;
        m_selectLost = false;
        return false;
    }
    m_scripts = found;
    m_current = 0;
    m_selectLost = false;
    for (int i = 0; i < m_scripts.size(); ++i) {
        if (m_scripts.at(i).isSelect()) {
            m_current = i;
            break;
        }
    }
    updateDocSafely();
    const bool loaded = loadSteps();
    m_capacity = helper->scriptCapacity();
    return loaded;
}

bool ScriptManager::loadSteps()
{
    m_heldAfterCut = false;
    QList<Vexo::ScriptStep> steps;
    // Another slot's steps must not be taken for the current one's.
    const bool ok = selectCurrentAgain() && helper->init(ApiRequest::read(apiType2), steps);
    // Jump steps need the size a read measured, even if the first read failed.
    if (ok)
        m_capacity = helper->scriptCapacity();
    if (hasCurrent()) {
        m_scripts[m_current].setSteps(steps);
        m_stepsKnown = ok;
    }
    return ok;
}

const Vexo::Script& ScriptManager::current() const
{
    static const Vexo::Script none(-1);
    if (hasCurrent())
        return m_scripts.at(m_current);
    return m_scripts.isEmpty() ? none : m_scripts.first();
}

int ScriptManager::currentId() const
{
    return current().number();
}

const QList<Vexo::ScriptStep>& ScriptManager::steps() const
{
    return current().steps();
}

int ScriptManager::indexOf(int id) const
{
    // The last of several slots with one number, as the switch picks it.
    for (int i = m_scripts.size() - 1; i >= 0; --i) {
        if (m_scripts.at(i).number() == id)
            return i;
    }
    return -1;
}

bool ScriptManager::writeCurrentSteps()
{
    if (!hasCurrent())
        return true;
    if (!m_stepsKnown) {
        qInfo() << "Steps of script" << currentId() << "were not read; not writing them back.";
        return true;
    }
    // Written back, they would get an end mark the device did not hold.
    if (m_heldAfterCut)
        return true;
    return writeAndCheck();
}

bool ScriptManager::selectCurrentAgain()
{
    if (!m_selectLost || !hasCurrent())
        return true;
    if (!helper->setItem(ApiRequest::write(apiType), m_scripts.at(m_current))) {
        qInfo() << "Selecting script" << currentId() << "again failed.";
        return false;
    }
    m_selectLost = false;
    return true;
}

bool ScriptManager::writeAndCheck()
{
    // Not written at all then: there is no cut to read back.
    if (!selectCurrentAgain())
        return false;
    const bool ok = helper->setList(ApiRequest::write(apiType2), withEndStep(m_scripts.at(m_current).steps()));
    if (helper->scriptBytesTaken() > 0)
        m_took = true;
    if (ok)
        return true;
    // The chunks before the refused one are stored: the slot now holds the
    // start of these steps over what it held. Show that, not what was meant.
    m_cut = currentId();
    qInfo() << "Writing the steps of script" << m_cut << "was cut off; reading them back.";
    const QList<Vexo::ScriptStep> meant = m_scripts.at(m_current).steps();
    m_cutReadBack = loadSteps();
    if (m_cutReadBack) {
        m_heldAfterCut = true;
        emit readBack();
    } else {
        m_scripts[m_current].setSteps(meant);
        m_stepsKnown = true;
    }
    return false;
}

ScriptManager::Switch ScriptManager::switchTo(int id)
{
    if (!Vexo::findById(m_scripts, id)) {
        qInfo() << "Not found script, id: " << id;
        return Switch::NotFound;
    }
    if (!writeCurrentSteps()) {
        qInfo() << "Writing the steps of script" << currentId() << "failed; staying on it.";
        return Switch::Failed;
    }
    const int target = indexOf(id);
    if (!helper->setItem(ApiRequest::write(apiType), m_scripts.at(target))) {
        qInfo() << "Selecting script" << id << "failed.";
        // The device may have selected it and only its answer got lost:
        // select the current slot again, or its next write lands in slot id.
        m_selectLost = !helper->setItem(ApiRequest::write(apiType), m_scripts.at(m_current));
        return Switch::Failed;
    }
    m_current = target;
    m_selectLost = false;
    return loadSteps() ? Switch::Done : Switch::Unread;
}

bool ScriptManager::toggle(int id)
{
    m_cut = -1;
    return switchTo(id) == Switch::Done;
}

void ScriptManager::edited()
{
    m_stepsKnown = true;
    m_heldAfterCut = false;
    emit valueChanged(true);
}

bool ScriptManager::edit(const std::function<void(Vexo::Script&)>& change)
{
    if (!hasCurrent())
        return false;
    Vexo::Script& script = m_scripts[m_current];
    const QList<Vexo::ScriptStep> before = script.steps();
    change(script);
    const int bytes = imageBytes(script.steps());
    // A script that has grown past its slot would reach the device in part.
    // One that is already too long may still shrink.
    if (m_capacity > 0 && bytes > m_capacity && bytes > imageBytes(before)) {
        script.setSteps(before);
        qInfo() << "Edit of script" << currentId() << "refused: it needs" << bytes << "bytes, a script holds" << m_capacity;
        emit tooLong(bytes, m_capacity);
        return false;
    }
    edited();
    return true;
}

bool ScriptManager::removeStep(int index)
{
    return edit([&](Vexo::Script& script) { script.removeStep(index); });
}

bool ScriptManager::removeSteps(int from, int to)
{
    return edit([&](Vexo::Script& script) { script.removeSteps(from, to); });
}

bool ScriptManager::insertStep(int index)
{
    return edit([&](Vexo::Script& script) { script.insertStep(index); });
}

bool ScriptManager::insertSteps(int index, const QList<Vexo::ScriptStep>& steps)
{
    return edit([&](Vexo::Script& script) { script.insertSteps(index, steps); });
}

bool ScriptManager::removeMatching(const Vexo::ScriptStep& pattern)
{
    return edit([&](Vexo::Script& script) { script.removeMatching(pattern); });
}

bool ScriptManager::replaceMatching(const Vexo::ScriptStep& pattern, const Vexo::ScriptStep& replacement)
{
    return edit([&](Vexo::Script& script) { script.replaceMatching(pattern, replacement); });
}

bool ScriptManager::changeStep(const Vexo::ScriptStep& step)
{
    return edit([&](Vexo::Script& script) { script.changeStep(step); });
}

bool ScriptManager::setSteps(const QList<Vexo::ScriptStep>& steps)
{
    return edit([&](Vexo::Script& script) { script.setSteps(steps); });
}

bool ScriptManager::keepSteps(const QList<Vexo::ScriptStep>& steps)
{
    if (!hasCurrent())
        return false;
    const bool fit = fits(steps);
    if (!fit)
        loadSteps();
    m_scripts[m_current].setSteps(steps);
    edited();
    return fit;
}

void ScriptManager::resetCurrent()
{
    if (!hasCurrent())
        return;
    Vexo::Script& script = m_scripts[m_current];
    script.clearSteps();
    for (int i = 0; i < ResetSteps; ++i) {
        Vexo::ScriptStep step;
        step.setCode(ExitCode);
        script.addStep(step);
    }
    m_stepsKnown = true;
    m_heldAfterCut = false;
}

bool ScriptManager::clearCurrent()
{
    m_cut = -1;
    if (!hasCurrent())
        return false;
    const int n = currentId();
    resetCurrent();
    const QList<Vexo::ScriptStep> reset = m_scripts.at(m_current).steps();
    m_scripts[m_current].setSteps(reset);
    emit valueChanged(true);
    const int neighbour = n == 0 ? 1 : n - 1;
    if (indexOf(neighbour) < 0) {
        // A single slot: write it in place.
        return writeSteps() && loadSteps();
    }
    if (switchTo(neighbour) == Switch::Failed)
        return false;
    return switched(switchTo(n));
}

bool ScriptManager::clear(const QList<int>& ids)
{
    m_cut = -1;
    if (!hasCurrent()) {
        qInfo() << "No script slots to clear.";
        return false;
    }
    const int back = currentId();
    bool ok = true;
    for (int id : ids) {
        if (indexOf(id) < 0) {
            // A backup may name slots this device does not have.
            qInfo() << "Skipping script" << id << ": the device has no such slot.";
            ok = false;
            continue;
        }
        const Switch result = switchTo(id);
        if (result == Switch::Failed) {
            ok = false;
            continue;
        }
        resetCurrent();
    }
    // Switching back writes the last reset.
    if (!switched(switchTo(back)))
        ok = false;
    return ok;
}

bool ScriptManager::writeSteps()
{
    m_cut = -1;
    if (!stepsKnown()) {
        qInfo() << "No steps to write: the current script was not read.";
        return false;
    }
    return writeAndCheck();
}

void ScriptManager::rename(const QString& name)
{
    if (!hasCurrent()) {
        qInfo() << "No script to rename.";
        emit valueChanged(false);
        return;
    }
    const Vexo::Script record(currentId(), name);
    const bool ok = helper->setItem(ApiRequest::write(apiType), record);
    if (ok) {
        bool found = false;
        for (Vexo::Script& script : m_scripts) {
            if (script.number() == record.number()) {
                script.setName(name);
                found = true;
            }
        }
        if (!found)
            qInfo() << "Not found data: " << record;
    }
    emit valueChanged(ok);
    updateDocSafely();
    emit renamed();
}

void ScriptManager::updateDoc()
{
    if (m_scripts.isEmpty())
        throw "Script list is empty, please init script.";
    CmdDoc cmd = DocHelper::instance()->getCmdDoc(6);
    const QString kind = QString("[%0]").arg(Translator::translate("脚本"));
    for (int i = 0; i < m_scripts.size() && FirstScriptMode + i <= LastScriptMode; ++i) {
        const Vexo::Script& script = m_scripts.at(i);
        const QString label = Utils::numberLabel(script.number(), m_scripts.size(), '0');
        cmd.setModeName(FirstScriptMode + i, kind + QString(" %1 %2").arg(label, script.name()));
    }
    DocHelper::instance()->setCmdDoc(cmd);
}

void ScriptManager::updateDocSafely()
{
    // Without descriptors there are no mode names to update.
    try {
        updateDoc();
    } catch (const QString& error) {
        qInfo() << error;
    } catch (const char* error) {
        qInfo() << error;
    }
}

bool ScriptManager::setList(const QList<Vexo::Script>& scripts)
{
    m_cut = -1;
    m_took = false;
    if (!hasCurrent()) {
        qInfo() << "No script slots to restore into.";
        return false;
    }
    QList<int> numbers;
    for (const Vexo::Script& script : scripts)
        numbers << script.number();
    bool ok = clear(numbers);
    const int back = currentId();
    for (const Vexo::Script& script : scripts) {
        if (indexOf(script.number()) < 0)
            continue; // logged by clear
        if (switchTo(script.number()) == Switch::Failed) {
            ok = false;
            continue;
        }
        m_scripts[m_current] = script;
        m_stepsKnown = true;
        m_heldAfterCut = false;
    }
    if (!switched(switchTo(back)))
        ok = false;
    QList<int> named;
    if (!helper->setList(ApiRequest::write(apiType), m_scripts, &named))
        ok = false;
    if (!named.isEmpty())
        m_took = true;
    // Each name write also selects its slot: select the current one again, or
    // the next switch would write its steps into the last slot named.
    m_selectLost = !helper->setItem(ApiRequest::write(apiType), m_scripts.at(m_current));
    if (m_selectLost)
        ok = false;
    return ok;
}

int ScriptManager::imageBytes(const QList<Vexo::ScriptStep>& steps) const
{
    int bytes = 0;
    int last = 0;
    for (const Vexo::ScriptStep& step : steps) {
        if (step.code() == 0)
            break;
        const int length = helper->stepLength(step.code());
        bytes += length;
        const QList<int> values = step.values();
        if (length <= 1)
            last = step.code();
        else if (step.code() == WideCode && length == 5)
            last = values.value(1) >> 8;
        else
            last = values.value(length - 2);
    }
    // As the session writes it: no end mark after a last byte of 0xFF.
    if (bytes == 0 || (last & 0xFF) == 0xFF)
        return bytes;
    return bytes + 2;
}

bool ScriptManager::fits(const QList<Vexo::ScriptStep>& steps) const
{
    return m_capacity <= 0 || imageBytes(steps) <= m_capacity;
}

int ScriptManager::usedBytes() const
{
    int bytes = 0;
    for (const Vexo::ScriptStep& step : steps()) {
        if (step.code() == 0)
            break;
        bytes += helper->stepLength(step.code());
    }
    return bytes;
}

QList<int> ScriptManager::pageBreaks(const QList<Vexo::ScriptStep>& steps) const
{
    // The device names the step that fills a page; that step still belongs to
    // the page it filled, so the next page starts after it. A list filled up
    // by its very last step needs no further, empty page. Pages take the slot
    // size last measured, as the jumps do: a read that failed since leaves
    // the session without one.
    const QList<int> ends = helper->scriptPageBreaks(steps, m_capacity);
    QList<int> starts{0};
    for (int i = 1; i < ends.size(); ++i) {
        if (ends.at(i) + 1 < steps.size())
            starts << ends.at(i) + 1;
    }
    return starts;
}

int ScriptManager::pageCount(const QList<Vexo::ScriptStep>& steps) const
{
    return pageBreaks(steps).size();
}

bool ScriptManager::canJumpTo(int number) const
{
    return number >= 0 && m_capacity / 256 * number <= 0xFF;
}

bool ScriptManager::canEncode(const Vexo::ScriptStep& step) const
{
    if (step.code() < 0 || step.code() > Vexo::ScriptStep::MaxCode || step.values().size() > Vexo::ScriptStep::MaxValues)
        return false;
    // Values past what the step's bytes carry are never sent.
    const int length = helper->stepLength(step.code());
    const bool wide = step.code() == WideCode && length == 5;
    const int carried = wide ? 2 : (length == 5 ? 4 : length - 1);
    const int top = wide ? 0xFFFF : 0xFF;
    const QList<int> values = step.values();
    for (int i = 0; i < carried && i < values.size(); ++i) {
        if (values.at(i) < 0 || values.at(i) > top)
            return false;
    }
    return true;
}

bool ScriptManager::storable(const QList<Vexo::ScriptStep>& steps) const
{
    for (const Vexo::ScriptStep& step : steps) {
        if (!canEncode(step)) {
            qInfo() << "Step" << step.number() << "of code" << step.code() << "with values" << step.values()
                    << "cannot be stored as it stands.";
            return false;
        }
    }
    return true;
}

bool ScriptManager::parseStepList(const std::string& text, QList<Vexo::ScriptStep>& steps) const
{
    Json::Value root;
    if (!Vexo::asJsonCpp(text, root) || !root.isArray()) {
        qInfo() << "Not a step list; nothing imported.";
        return false;
    }
    QList<Vexo::ScriptStep> read = Vexo::ScriptStep::listFromJson(text);
    if (read.size() != int(root.size())) {
        qInfo() << "The step list holds steps the device cannot store; nothing imported.";
        return false;
    }
    if (!storable(read)) {
        qInfo() << "Nothing imported.";
        return false;
    }
    Vexo::ScriptStep::renumber(read);
    steps = read;
    return true;
}

bool ScriptManager::writePage(int id, const QList<Vexo::ScriptStep>& page)
{
    const int back = currentId();
    if (switchTo(id) == Switch::Failed)
        return false;
    m_scripts[m_current].setSteps(page);
    edited();
    // Switching away writes the page.
    return switched(switchTo(back));
}

bool ScriptManager::writeToScripts(const QList<int>& targets, const QList<Vexo::ScriptStep>& steps)
{
    m_cut = -1;
    if (targets.isEmpty())
        return false;
    if (!hasCurrent()) {
        qInfo() << "No script slots to write into.";
        return false;
    }
    const QList<int> breaks = pageBreaks(steps);
    const int pages = breaks.size();
    // Check everything before the first slot is reset.
    if (targets.size() < pages) {
        qInfo() << "The steps need" << pages << "scripts, only" << targets.size() << "chosen.";
        return false;
    }
    QList<int> numbers;
    for (int i = 0; i < pages; ++i) {
        const int position = targets.at(i);
        if (position < 0 || position >= m_scripts.size()) {
            qInfo() << "No script at position" << position;
            return false;
        }
        numbers << m_scripts.at(position).number();
        // A jump that wraps its byte would run another slot.
        if (i > 0 && !canJumpTo(numbers.last())) {
            qInfo() << "No jump reaches script" << numbers.last() << "with" << m_capacity << "bytes per script.";
            return false;
        }
    }
    QList<QList<Vexo::ScriptStep>> split;
    for (int i = 0; i < pages; ++i) {
        const int from = breaks.at(i);
        const int to = i + 1 < pages ? breaks.at(i + 1) : steps.size();
        QList<Vexo::ScriptStep> page = steps.mid(from, to - from);
        Vexo::ScriptStep::renumber(page);
        if (i + 1 < pages) {
            const int jump = m_capacity / 256 * numbers.at(i + 1);
            page.append(Vexo::ScriptStep(page.size(), JumpCode, {jump, 0, 0, 0}));
        }
        if (!fits(page)) {
            qInfo() << "Page" << i << "needs" << imageBytes(page) << "bytes, a script holds" << m_capacity;
            emit tooLong(imageBytes(page), m_capacity);
            return false;
        }
        split << page;
    }
    const int back = currentId();
    bool ok = clear(numbers);
    for (int i = 0; i < pages && ok; ++i)
        ok = writePage(numbers.at(i), split.at(i));
    if (!switched(switchTo(back)))
        ok = false;
    emit valueChanged(ok);
    return ok;
}
