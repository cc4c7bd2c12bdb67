#include "helper/manager/VexoDevice.h"

#include "helper/manager/KeyManager.h"
#include "helper/manager/LightManager.h"
#include "helper/manager/OptByteManager.h"
#include "helper/manager/PaletteManager.h"
#include "helper/manager/PasswordManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/SimpleKeyManager.h"
#include "helper/manager/StringManager.h"
#include "helper/manager/TouchManager.h"
#include "helper/vexo/ApiRequest.h"

namespace {
bool instanceGone = false;
}

VexoDevice* VexoDevice::instance()
{
    if (instanceGone)
        return nullptr;
    static VexoDevice device;
    return &device;
}

VexoDevice::VexoDevice()
    : apiType(int(ApiType::DevName))
    , helper(Vexo::J6Helper::instance())
    , m_passwordManager(new PasswordManager)
    , m_touchManager(new TouchManager)
    , m_stringManager(new StringManager)
    , m_scriptManager(new ScriptManager)
    , m_optByteManager(new OptByteManager)
    , m_paletteManager(new PaletteManager)
    , m_lightManager(new LightManager)
    , m_simpleKeyManager(new SimpleKeyManager)
    , m_keyManager(new KeyManager)
{
    const QList<Manager*> managers {m_passwordManager, m_touchManager, m_stringManager,
                                    m_scriptManager, m_optByteManager, m_paletteManager,
                                    m_lightManager, m_simpleKeyManager, m_keyManager};
    for (Manager* manager : managers) {
        QObject::connect(manager, &Manager::valueChanged, this, &VexoDevice::onValueChanged);
        QObject::connect(manager, &Manager::partlyWritten, this, [this] { onValueChanged(true); });
    }
}

VexoDevice::~VexoDevice()
{
    instanceGone = true;
    delete m_passwordManager;
    delete m_touchManager;
    delete m_stringManager;
    delete m_scriptManager;
    delete m_optByteManager;
    delete m_paletteManager;
    delete m_lightManager;
    delete m_simpleKeyManager;
    delete m_keyManager;
    if (!m_meta.isNull())
        helper->close();
}

void VexoDevice::setDeviceMeta(const Vexo::DeviceMeta& meta)
{
    m_meta = meta;
}

bool VexoDevice::isSupport(int code) const
{
    return m_meta.isSupport(code);
}

bool VexoDevice::connect()
{
    if (m_meta.isNull()) {
        qInfo() << "Not found device connect.";
        return false;
    }
    if (helper->connect(m_meta.path())) {
        m_unsaved = false;
        // What the device used before held must not stand in for a list
        // this one then fails to read: pages, backups and whole-list
        // writes would carry it over.
        m_keyManager->list().clear();
        m_lightManager->list().clear();
        m_optByteManager->list().clear();
        m_paletteManager->list().clear();
        m_passwordManager->list().clear();
        m_simpleKeyManager->list().clear();
        m_stringManager->list().clear();
        m_touchManager->list().clear();
        emit deviceChanged();
        qInfo() << "Connect device successful. device is: " << m_meta;
        return true;
    }
    qInfo() << "Conenct device failure. device is: " << m_meta;
    return false;
}

bool VexoDevice::readName()
{
    m_name.setText(QString());
    const ApiRequest request = ApiRequest::read(apiType);
    if (!request.isRead())
        throw "use query with read method on init";
    Json::Value reply;
    if (!helper->call(reply, request))
        return false;
    const Json::Value& data = Vexo::member(reply, "data");
    if (data.isArray() && !data.empty()) {
        const Vexo::Text read(data[0]);
        m_name.setNumber(read.number());
        m_name.setText(read.text());
    }
    return true;
}

bool VexoDevice::init(int code)
{
    bool ok = true;
    switch (code) {
    case 6:
        ok = m_simpleKeyManager->init();
        break;
    case 8:
        ok = readName();
        break;
    case 10:
        ok = m_touchManager->init();
        break;
    case 11:
        ok = m_passwordManager->init();
        break;
    case 12:
        ok = m_stringManager->init();
        break;
    case 16:
        ok = m_lightManager->init();
        break;
    case 17:
        ok = m_paletteManager->init();
        break;
    case 22:
        ok = m_keyManager->init();
        break;
    case 240:
    case 254:
        break;
    case 241:
        ok = m_scriptManager->init();
        break;
    case 252:
        ok = m_optByteManager->init();
        break;
    default:
        qDebug() << "Not support function, code is: " << code;
        break;
    }
    if (!ok)
        qInfo() << "init failure, code is" << code;
    return ok;
}

bool VexoDevice::init()
{
    // A device without a name command must not show the previous device's name.
    m_name = Vexo::Text();
    bool ok = true;
    for (int code : m_meta.supports()) {
        if (!init(code))
            ok = false;
    }
    return ok;
}

bool VexoDevice::hasScripts() const
{
    // Slots left from another device must not be written into this one.
    return isSupport(241) && m_scriptManager->stepsKnown();
}

bool VexoDevice::save()
{
    if (hasScripts()) {
        const QList<Vexo::ScriptStep> steps = m_scriptManager->steps();
        const int number = m_scriptManager->currentId();
        // Reset the slot first so nothing of a longer old script stays behind.
        if (!m_scriptManager->clear({number}) || m_scriptManager->currentId() != number) {
            // The reset may already stand in memory: keep the edits to save
            // again, unless a cut write put what the device holds there.
            const bool readBack = m_scriptManager->cutSlot() >= 0 && m_scriptManager->cutReadBack();
            if (m_scriptManager->currentId() == number && !readBack)
                m_scriptManager->keepSteps(steps);
            qInfo() << "Save to device failure.";
            return false;
        }
        // A refused read ends the image early, so the slot may seem too small
        // for the steps: keep them to save again rather than save the reset
        // in their place.
        if (!m_scriptManager->keepSteps(steps)) {
            qInfo() << "Script" << number << "needs" << m_scriptManager->imageBytes(steps)
                    << "bytes, more than its slot read back.";
            qInfo() << "Save to device failure.";
            return false;
        }
        if (!m_scriptManager->writeSteps()) {
            qInfo() << "Save to device failure.";
            return false;
        }
    }
    if (!helper->save()) {
        qInfo() << "Save to device failure.";
        return false;
    }
    m_unsaved = false;
    emit saveChanged(true);
    return true;
}

bool VexoDevice::setName(const Vexo::Text& text)
{
    const QString previous = m_name.text();
    m_name.setText(text.text());
    if (helper->setItem(ApiRequest::write(apiType), m_name)) {
        // The name is stored at once, other changes still wait for a save.
        if (!m_unsaved)
            emit saveChanged(true);
        return true;
    }
    qInfo() << "set device name failure, data: " << text;
    m_name.setText(previous);
    return false;
}

bool VexoDevice::lock(const QString& password)
{
    return helper->setItem(ApiRequest::write(int(ApiType::KbLock)), Vexo::Text(password));
}

bool VexoDevice::unlock(const QString& password, bool* refused)
{
    Json::Value query(Json::objectValue);
    query["data"].append(Vexo::Text(password).toJson());
    Json::Value reply;
    const bool ok = helper->call(query, reply, ApiRequest::write(int(ApiType::KbUnlock)));
    if (ok)
        helper->save();
    if (refused) {
        std::string message;
        J6Protocols::textOf(Vexo::member(reply, "message"), message);
        *refused = !ok && message != J6Message::ResponseTimeout;
    }
    return ok;
}

bool VexoDevice::clearLock()
{
    // A removal the device never confirmed must not be reported as done.
    if (!helper->setItem(ApiRequest::write(int(ApiType::KbLock)), Vexo::Text(QStringLiteral("del"))))
        return false;
    return helper->save();
}

void VexoDevice::onValueChanged(bool state)
{
    if (state) {
        m_unsaved = true;
        emit saveChanged(false);
    } else {
        qInfo() << "Operation Failure.";
    }
}
