/*
 * Declares the recorder's options dialog, whose getters hand out the option widgets it creates as
 * its children and whose signal carries the shortcut editor's new value.
 */
#pragma once

#include "component/CustomDialog.h"

class ShortcutOption;
class SpinBoxOption;
class SwitchOption;

// What the recorder records, the fixed pause, and its start/pause key.
class RecordOptions : public CustomDialog
{
    Q_OBJECT
public:
    explicit RecordOptions(QWidget* parent = nullptr);
    ~RecordOptions() override;

    SwitchOption* mouseOption() const { return m_mouse; }
    SwitchOption* trackOption() const { return m_track; }
    SwitchOption* delayImmutableOption() const { return m_delayImmutable; }
    SpinBoxOption* delayOption() const { return m_delay; }
    ShortcutOption* shortcutOption() const { return m_shortcut; }

signals:
    // Emitted for each change of the shortcut option.
    void shortcutChange(QString key);

private:
    SwitchOption* m_mouse;
    SwitchOption* m_track;
    SwitchOption* m_delayImmutable;
    SpinBoxOption* m_delay;
    ShortcutOption* m_shortcut;
};
