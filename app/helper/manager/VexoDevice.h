#pragma once

#include <QObject>

#include "helper/vexo/J6Helper.h"
#include "helper/vexo/VexoData.h"

class KeyManager;
class LightManager;
class OptByteManager;
class PaletteManager;
class PasswordManager;
class ScriptManager;
class SimpleKeyManager;
class StringManager;
class TouchManager;

// The one connected device: its meta data and name, one manager per kind of
// data, and the device-wide operations.
class VexoDevice : public QObject
{
    Q_OBJECT
public:
    // Null once the instance was destroyed at exit.
    static VexoDevice* instance();
    ~VexoDevice() override;

    void setDeviceMeta(const Vexo::DeviceMeta& meta);
    const Vexo::DeviceMeta& meta() const { return m_meta; }
    bool isSupport(int code) const;

    bool connect();
    bool init(int code);
    bool init();

    Vexo::Text name() const { return m_name; }
    bool setName(const Vexo::Text& text);
    bool lock(const QString& password);
    // refused, when given, tells a password the device turned down from a
    // device that did not answer.
    bool unlock(const QString& password, bool* refused = nullptr);
    bool clearLock();
    bool save();

    KeyManager* keyManager() const { return m_keyManager; }
    LightManager* lightManager() const { return m_lightManager; }
    OptByteManager* optByteManager() const { return m_optByteManager; }
    PaletteManager* paletteManager() const { return m_paletteManager; }
    PasswordManager* passwordManager() const { return m_passwordManager; }
    ScriptManager* scriptManager() const { return m_scriptManager; }
    SimpleKeyManager* simpleKeyManager() const { return m_simpleKeyManager; }
    StringManager* stringManager() const { return m_stringManager; }
    TouchManager* touchManager() const { return m_touchManager; }

signals:
    // ok true: nothing waits to be saved; false: the device holds unsaved changes.
    void saveChanged(bool ok);
    void deviceChanged();

public slots:
    void onValueChanged(bool state);

private:
    VexoDevice();
    bool readName();
    bool hasScripts() const;

    int apiType;
    Vexo::J6Helper* helper;
    Vexo::Text m_name;
    Vexo::DeviceMeta m_meta;
    PasswordManager* m_passwordManager;
    TouchManager* m_touchManager;
    StringManager* m_stringManager;
    ScriptManager* m_scriptManager;
    OptByteManager* m_optByteManager;
    PaletteManager* m_paletteManager;
    LightManager* m_lightManager;
    SimpleKeyManager* m_simpleKeyManager;
    KeyManager* m_keyManager;
    // A change was accepted since the last save.
    bool m_unsaved = false;
};
