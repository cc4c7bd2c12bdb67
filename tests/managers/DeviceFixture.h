#pragma once

// Shared set-up of the manager tests: the simulated device's clock hooked
// into the protocol, the connected device opened and closed around each test,
// and the log lines captured for the tests that check them.

#include "simdevice/SimDevice.h"
#include "support/SimPlatform.h"

#include "helper/manager/DeviceManager.h"
#include "helper/manager/VexoDevice.h"

#include <QStringList>
#include <QtGlobal>

namespace fixture {

inline void hookPlatform()
{
    hookPlatformToSim();
}

// Searches all vendors and connects the connected device to the first found.
inline bool connectFirst()
{
    DeviceManager* manager = DeviceManager::instance();
    if (!manager->search(0))
        return false;
    manager->select(manager->devices().first());
    return manager->device()->connect();
}

// Closes the session before the simulated bus is reset under it.
inline void disconnect()
{
    if (!VexoDevice::instance()->meta().isNull())
        Vexo::J6Helper::instance()->close();
    DeviceManager::instance()->clear();
}

// Collects every log line while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() { qInstallMessageHandler(previous); }

    bool contains(const QString& text) const
    {
        for (const QString& line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    const QStringList& all() const { return lines(); }

private:
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        lines() << message;
    }

    QtMessageHandler previous;
};

inline QByteArray bytes(const sim::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

} // namespace fixture
