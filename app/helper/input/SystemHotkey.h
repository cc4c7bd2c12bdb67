#pragma once

#include <QKeySequence>
#include <QObject>

class QSocketNotifier;

// A key combination taken for the whole desktop session: activated() fires
// once per press, whichever window has the focus, and also while Caps Lock
// or Num Lock is on. The key is given back when the object is destroyed.
class SystemHotkey : public QObject
{
    Q_OBJECT
public:
    explicit SystemHotkey(QObject* parent = nullptr);
    ~SystemHotkey() override;

    // Replaces the shortcut; with autoRegister the new one is taken at once.
    // False when it could not be taken (see isRegistered).
    bool setShortcut(const QKeySequence& shortcut, bool autoRegister = false);
    QKeySequence shortcut() const { return m_shortcut; }
    bool isRegistered() const { return m_registered; }

    bool setRegistered(bool registered);

signals:
    void activated();

private:
    bool grab();
    void ungrab();
    void readEvents();

    QKeySequence m_shortcut;
    bool m_registered = false;
    bool m_down = false;
    // X11 connection of its own, so the grab does not depend on Qt's platform.
    void* m_display = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    int m_keycode = 0;
    unsigned m_modifiers = 0;
};
