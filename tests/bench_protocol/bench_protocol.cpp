// Reads every kind of data of a full simulated device through the JSON
// device API and reports what the protocol costs beyond the device's own
// latency: exchanges, wall time, the ratio of wall time to exchanges x 1 ms,
// and the CPU time per exchange with no latency at all. The same figures for
// initialising the whole connected device, every kind it lists, through the
// managers. A read or an initialisation that fails, in any run, ends the
// benchmark with a non-zero status and no figures.
//
//   bench_protocol [repeats]   (default 20 runs at zero latency for each figure)

#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/vexo/ApiRequest.h"
#include "helper/vexo/J6Helper.h"
#include "helper/vexo/VexoData.h"
#include "protocol/J6Platform.h"
#include "simdevice/SimDevice.h"
#include "support/BenchUtil.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

struct Run {
    long exchanges = 0;
    double wallMs = 0;
    double cpuMs = 0;
    bool ok = true;
};

bool read(Vexo::J6Helper &helper, int apiType)
{
    Json::Value reply;
    return helper.call(reply, ApiRequest::read(apiType));
}

Run readFullDevice(int latencyMs)
{
    Vexo::J6Helper &helper = *Vexo::J6Helper::instance();
    sim::reset();
    sim::Device &dev = sim::addFullDevice();
    Run run;
    QList<Vexo::DeviceMeta> found;
    if (!helper.search(found, 0x8089, 0) || found.isEmpty() || !helper.connect(found.first().path())) {
        run.ok = false;
        return run;
    }
    sim::setLatencyMs(latencyMs);
    const long before = dev.exchanges();
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = bench::cpuMs();

    for (int type : {ApiType::KeyMap, ApiType::Buttons, ApiType::Light, ApiType::Palette,
                     ApiType::OptionByte, ApiType::OkPwd, ApiType::StringGbk, ApiType::Touch,
                     ApiType::ScriptSw})
        run.ok = read(helper, type) && run.ok;
    // Each slot's image is read after selecting the slot.
    for (const sim::ScriptSlot &slot : sim::State(dev.working()).scriptSlots) {
        Json::Value request(Json::objectValue);
        Json::Value item(Json::objectValue);
        item["number"] = slot.number;
        item["code"] = 0;
        item["values"].append(std::string(slot.name.begin(), slot.name.end()));
        request["data"].append(item);
        Json::Value reply;
        run.ok = helper.call(request, reply, ApiRequest::write(ApiType::ScriptSw)) && run.ok;
        run.ok = read(helper, ApiType::Script) && run.ok;
    }

    run.cpuMs = bench::cpuMs() - cpuStart;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    run.exchanges = dev.exchanges() - before;
    run.ok = run.ok && run.exchanges > 0;
    helper.close();
    return run;
}

Run initFullDevice(int latencyMs)
{
    sim::reset();
    sim::Device &dev = sim::addFullDevice();
    Run run;
    DeviceManager *manager = DeviceManager::instance();
    if (!manager->search(1)) {
        run.ok = false;
        return run;
    }
    if (manager->devices().isEmpty()) {
        run.ok = false;
        return run;
    }
    manager->select(manager->devices().first());
    VexoDevice *device = manager->device();
    if (!device->connect()) {
        run.ok = false;
        return run;
    }
    // As the main window does before it initialises the device.
    DocHelper::instance()->init(device->meta().pid());
    sim::setLatencyMs(latencyMs);
    const long before = dev.exchanges();
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = bench::cpuMs();

    run.ok = device->init();

    run.cpuMs = bench::cpuMs() - cpuStart;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    run.exchanges = dev.exchanges() - before;
    run.ok = run.ok && run.exchanges > 0;
    Vexo::J6Helper::instance()->close();
    manager->clear();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    // The translator stores the language it installs: keep that out of the
    // user's own settings.
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    J6Platform::setPause([](int ms) { sim::pauseMs(ms); });
    sim::setRealPauses(true);

    const int repeats = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    if (repeats < 1) {
        std::fprintf(stderr, "usage: bench_protocol [repeats (at least 1)]\n");
        return 2;
    }
    const auto failed = [](const char *what) {
        std::fprintf(stderr, "%s failed\n", what);
        return 1;
    };

    // Warm up once, then the measured runs.
    if (!readFullDevice(0).ok)
        return failed("reading the device");
    double cpuPerExchange = 0;
    for (int i = 0; i < repeats; ++i) {
        const Run idle = readFullDevice(0);
        if (!idle.ok)
            return failed("reading the device");
        cpuPerExchange += idle.cpuMs / double(idle.exchanges) / repeats;
    }
    // The managers log every connect; only warnings matter here.
    qInstallMessageHandler(bench::quietLog);
    Translator::instance()->init();
    if (!initFullDevice(0).ok)
        return failed("initialising the device");
    double initCpuPerExchange = 0;
    for (int i = 0; i < repeats; ++i) {
        const Run idle = initFullDevice(0);
        if (!idle.ok)
            return failed("initialising the device");
        initCpuPerExchange += idle.cpuMs / double(idle.exchanges) / repeats;
    }
    const Run init = initFullDevice(1);
    if (!init.ok)
        return failed("initialising the device");
    const Run timed = readFullDevice(1);
    if (!timed.ok)
        return failed("reading the device");
    std::printf("device init exchanges: %ld\n", init.exchanges);
    std::printf("device init wall time: %.1f ms\n", init.wallMs);
    std::printf("device init CPU time per exchange at zero latency: %.1f us\n", initCpuPerExchange * 1000.0);
    std::printf("device init ratio of wall time to exchanges x 1 ms: %.3f\n", init.wallMs / double(init.exchanges));

    std::printf("exchanges: %ld\n", timed.exchanges);
    std::printf("wall time: %.1f ms\n", timed.wallMs);
    std::printf("CPU time per exchange at zero latency: %.1f us\n", cpuPerExchange * 1000.0);
    std::printf("ratio of wall time to exchanges x 1 ms: %.3f\n", timed.wallMs / double(timed.exchanges));
    return 0;
}
