/*
 * Turns captured hook events into records that carry a label, a pause and a byte size, and
 * converts each record into device script steps. A record's size is its own step's length, counted
 * once in its constructor, plus the length of its pause steps, which setDelay replaces each time
 * it is called. Button records share one static last pointer position, so a move step is written
 * only when the pointer changed; RecordView resets it before converting a whole recording.
 */
#include "view/Record.h"

#include <QDebug>

#include "helper/doc/DocHelper.h"
#include "helper/input/InputHook.h"
#include "helper/vexo/J6Helper.h"
#include "helper/vexo/Key.h"

namespace {

// Function-local static shared by every mouse record; (-1, -1) means no position yet, so the first
// converted button record always emits a move.
QPoint& lastPointSlot()
{
    static QPoint point(-1, -1);
    return point;
}

// Registers the descriptor's documentation before asking it for the flag names of value.
QString flagText(const QString& descriptor, int value)
{
    DocHelper* doc = DocHelper::instance();
    doc->addParamDoc(descriptor);
    return doc->getFlagsText(descriptor, value);
}

} // namespace

Record::~Record() = default;

void Record::setDelay(qint64 delay)
{
    m_delay = delay;
    QList<Vexo::ScriptStep> pauses;
    appendDelaySteps(pauses, delay);
    // Takes back the previous pause's bytes before counting the new ones, so calling setDelay
    // twice leaves only one pause in the size.
    m_size -= m_pauseSize;
    m_pauseSize = 0;
    for (const Vexo::ScriptStep& s : pauses)
        m_pauseSize += stepLength(s.code());
    m_size += m_pauseSize;
}

int Record::addStepSize(int mode)
{
    const int length = stepLength(mode);
    m_size += length;
    return length;
}

int Record::stepLength(int mode)
{
    static Vexo::J6Helper* const helper = Vexo::J6Helper::instance();
    return helper->stepLength(mode);
}

void Record::appendDelaySteps(QList<Vexo::ScriptStep>& steps, qint64 delay)
{
    // Example: 600 gives one long pause of 600 / 255 = 2 units, then a short pause of 600 % 255 =
    // 90; exactly 255 is one long pause of 1 unit; a negative delay becomes a short pause of 0.
    delay = qMax<qint64>(delay, 0);
    if (delay == 255) {
        steps << step(PauseLong, 1);
        return;
    }
    if (delay < 255) {
        steps << step(PauseShort, int(delay));
        return;
    }
    for (qint64 units = delay / 255; units > 0; units -= 255)
        steps << step(PauseLong, int(qMin<qint64>(units, 255)));
    steps << step(PauseShort, int(delay % 255));
}

QPoint Record::lastPoint()
{
    return lastPointSlot();
}

void Record::resetLastPoint()
{
    lastPointSlot() = QPoint(-1, -1);
}

Vexo::ScriptStep Record::step(int mode, int value0, int value1)
{
    return Vexo::ScriptStep(0, mode, {value0, value1, 0, 0});
}

int Record::stepCoordinate(int value)
{
    // Values below 0 become 0 and values above 0xFFFF become 0xFFFF; only a changed value is
    // logged.
    const int clamped = qBound(0, value, 0xFFFF);
    if (clamped != value)
        qInfo() << "Pointer position" << value << "lies outside what a step holds; written as" << clamped;
    return clamped;
}

KeyRecord::KeyRecord(const HookKeyEvent& event)
{
    m_code = event.code;
    // Anything the hook does not flag as an ordinary key is treated as a modifier, which picks
    // both the step mode and where the label comes from.
    m_modifier = event.isKey != 1;
    m_action = event.released ? Release : Press;
    m_device = Keyboard;
    m_text = m_modifier ? flagText(QStringLiteral("modifier_keys"), m_code) : Vexo::Key::keyName(m_code);
    addOwnStepSize();
}

int KeyRecord::ownMode() const
{
    if (m_modifier)
        return m_action == Release ? ModifierUp : ModifierDown;
    return m_action == Release ? KeyUp : KeyDown;
}

int KeyRecord::addOwnStepSize()
{
    return addStepSize(ownMode());
}

QList<Vexo::ScriptStep> KeyRecord::toSteps() const
{
    QList<Vexo::ScriptStep> steps{step(ownMode(), m_code)};
    appendDelaySteps(steps, m_delay);
    return steps;
}

MouseRecord::MouseRecord(const HookMouseEvent& event)
    : MouseRecord(event, false)
{
    // The delegated constructor counts nothing, so each concrete class counts its own step exactly
    // once.
    addOwnStepSize();
}

MouseRecord::MouseRecord(const HookMouseEvent& event, bool move)
    : m_x(event.x)
    , m_y(event.y)
{
    m_device = Mouse;
    m_code = event.button;
    m_action = event.released ? Release : Press;
    if (!move)
        m_text = flagText(QStringLiteral("mouse_keys"), m_code) + QStringLiteral("(%1, %2)").arg(m_x).arg(m_y);
}

int MouseRecord::addOwnStepSize()
{
    return addStepSize(m_action == Release ? ButtonUp : ButtonDown);
}

QList<Vexo::ScriptStep> MouseRecord::toSteps() const
{
    QList<Vexo::ScriptStep> steps;
    const QPoint here(m_x, m_y);
    // A move step is written only when the pointer moved since the previous converted button
    // record, followed by a short pause of 1.
    if (here != lastPointSlot()) {
        lastPointSlot() = here;
        steps << step(MoveTo, stepCoordinate(m_x), stepCoordinate(m_y));
        appendDelaySteps(steps, 1);
    }
    steps << step(m_action == Release ? ButtonUp : ButtonDown, m_code);
    appendDelaySteps(steps, m_delay);
    return steps;
}

MouseMoveRecord::MouseMoveRecord(const HookMouseEvent& event)
    : MouseRecord(event, true)
{
    m_code = MoveTo;
    m_action = Move;
    m_text = QStringLiteral("Move (%1, %2)").arg(m_x).arg(m_y);
    addOwnStepSize();
}

int MouseMoveRecord::addOwnStepSize()
{
    return addStepSize(MoveTo);
}

QList<Vexo::ScriptStep> MouseMoveRecord::toSteps() const
{
    QList<Vexo::ScriptStep> steps{step(MoveTo, stepCoordinate(m_x), stepCoordinate(m_y))};
    appendDelaySteps(steps, m_delay);
    return steps;
}
