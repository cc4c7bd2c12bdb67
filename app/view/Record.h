#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include "helper/vexo/VexoData.h"

struct HookKeyEvent;
struct HookMouseEvent;

// One recorded keyboard or mouse event: its line in the recorder's list,
// the pause that followed it, the device bytes its steps take, and the
// steps themselves.
class Record
{
public:
    // Step modes of the script command.
    enum Mode {
        PauseLong = 5,   // n * 256 ms on the device, counted here in 255 ms units
        PauseShort = 6,  // n ms
        ModifierDown = 16,
        KeyDown = 17,
        ButtonDown = 18,
        ModifierUp = 24,
        KeyUp = 25,
        ButtonUp = 26,
        MoveTo = 37,
    };
    enum Action { Press = 0, Release = 128, Move = 1 };
    enum Device { Keyboard = 0, Mouse = 1 };

    virtual ~Record();

    int code() const { return m_code; }
    qint64 delay() const { return m_delay; }
    QString text() const { return m_text; }
    bool isModifier() const { return m_modifier; }
    int action() const { return m_action; }
    int size() const { return m_size; }
    int device() const { return m_device; }

    // The record's own steps, then its pause steps; all numbered 0.
    virtual QList<Vexo::ScriptStep> toSteps() const = 0;
    // Counts the record's own step into size and returns its length.
    virtual int addOwnStepSize() = 0;

    // Set when the next event arrives or the recording stops; setting it
    // again replaces the pause and its bytes.
    void setDelay(qint64 delay);
    int addStepSize(int mode);

    // A pause fits one byte per step: one longer than 255 units is spread
    // over several long-pause steps.
    static void appendDelaySteps(QList<Vexo::ScriptStep>& steps, qint64 delay);
    static int stepLength(int mode);

    // Where the last converted button record moved the pointer; (-1, -1)
    // before any.
    static QPoint lastPoint();
    static void resetLastPoint();

protected:
    Record() = default;
    static Vexo::ScriptStep step(int mode, int value0, int value1 = 0);
    // Screen coordinates to the step's 16-bit range.
    static int stepCoordinate(int value);

    int m_code = 0;
    qint64 m_delay = 0;
    QString m_text;
    bool m_modifier = false;
    int m_action = Press;
    int m_size = 0;
    int m_pauseSize = 0;
    int m_device = Keyboard;
};

class KeyRecord : public Record
{
public:
    explicit KeyRecord(const HookKeyEvent& event);
    QList<Vexo::ScriptStep> toSteps() const override;
    int addOwnStepSize() override;

private:
    int ownMode() const;
};

class MouseRecord : public Record
{
public:
    explicit MouseRecord(const HookMouseEvent& event);
    int x() const { return m_x; }
    int y() const { return m_y; }
    QList<Vexo::ScriptStep> toSteps() const override;
    int addOwnStepSize() override;

protected:
    MouseRecord(const HookMouseEvent& event, bool move);

    int m_x = 0;
    int m_y = 0;
};

class MouseMoveRecord : public MouseRecord
{
public:
    explicit MouseMoveRecord(const HookMouseEvent& event);
    QList<Vexo::ScriptStep> toSteps() const override;
    int addOwnStepSize() override;
};
