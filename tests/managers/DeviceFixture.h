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

// A slot's whole stored image: the bytes the device runs, then nothing but
// zeros to the slot's end, so no byte of an older script is left behind.
inline QByteArray slotImage(const QByteArray& running, int capacity = 1024)
{
    return running + QByteArray(capacity - running.size(), '\0');
}

// An old script that nearly fills a slot: pauses of 0x77 up to two bytes
// short of the end, then the end mark. Longer than what tests write over it.
inline sim::Bytes nearlyFullScript(int capacity = 1024)
{
    sim::Bytes image(std::size_t(capacity), 0x77);
    for (int i = 0; i + 4 <= capacity; i += 2)
        image[std::size_t(i)] = 0x06;
    image[std::size_t(capacity - 4)] = 0xFF;
    image[std::size_t(capacity - 3)] = 0xFF;
    image[std::size_t(capacity - 2)] = 0;
    image[std::size_t(capacity - 1)] = 0;
    return image;
}

} // namespace fixture
