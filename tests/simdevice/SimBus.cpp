// The hid_* functions, the handle registry, the records and the virtual clock.
#include "SimDevice.h"
#include "SimFirmware.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <memory>
#include <thread>

// Registry entry behind each hid_device pointer; the pointer handed out is the address of one of
// these, and it stays allocated until reset, and after reset in retiredHandles, so a stale pointer
// can still be looked up.
struct hid_device_ {
    int id = 0;
    std::string path;
    int device = -1;
    int iface = -1;
    // Device generation when the handle was opened; a later unplug bumps the device's generation,
    // so this handle stays dead even after replug.
    int generation = 0;
    bool open = true;
    bool nonblocking = false;
    bool retired = false;   // handed out before the last reset: its device is gone
    std::deque<sim::Bytes> queue;
    std::vector<sim::Record> records;
};

namespace sim {
namespace {

// All bus state lives in this one static object, reached through bus(); reset() puts it back to
// its start values.
struct Bus {
    std::vector<std::unique_ptr<Device>> devices;
    std::vector<std::unique_ptr<hid_device_>> handles;   // kept until reset, to spot use after close
    std::vector<hid_device_info*> enumerations;          // lists not freed yet
    // Handles and lists from before a reset. A program's singletons may still hold
    // them, so they stay valid (dead) objects instead of freed memory.
    std::vector<std::unique_ptr<hid_device_>> retiredHandles;
    std::vector<hid_device_info*> retiredLists;
    std::vector<std::string> problems;
    std::vector<Record> timeline;
    int64_t now = 0;
    int latencyMs = 0;
    bool realPauses = false;
    LocalTime start{14, 9, 30, 0};
    // One error text shared by every handle: hid_error ignores its argument and returns whatever
    // the last failing call stored here.
    std::wstring lastError = L"";
};

Bus& bus()
{
    static Bus b;
    return b;
}

// Linear search of current handles, then retired ones, so a pointer from before a reset is still
// recognised instead of being reported as unknown.
hid_device_* findHandle(hid_device* dev)
{
    for (auto& h : bus().handles)
        if (h.get() == dev)
            return h.get();
    for (auto& h : bus().retiredHandles)
        if (h.get() == dev)
            return h.get();
    return nullptr;
}

// A handle the firmware side may use, or null (and the problem noted).
hid_device_* usable(hid_device* dev, const char* call)
{
    hid_device_* h = findHandle(dev);
    if (!h) {
        bus().problems.push_back(std::string(call) + " on an unknown handle");
        return nullptr;
    }
    // Retired handles keep open == true, so they pass here; their calls then fail later because
    // deviceOf gives null.
    if (!h->open) {
        bus().problems.push_back(std::string(call) + " after close on handle " + std::to_string(h->id));
        return nullptr;
    }
    return h;
}

Device* deviceOf(const hid_device_* h)
{
    // The retired check matters because reset clears devices: without it, a handle from before a
    // reset with device 0 would reach the first device added afterwards.
    if (h->retired || h->device < 0 || h->device >= int(bus().devices.size()))
        return nullptr;
    return bus().devices[h->device].get();
}

bool alive(const hid_device_* h, const Device* d)
{
    // A handle is live only while its device is plugged and has not been unplugged since the
    // handle was opened.
    return d && d->plugged() && Firmware::generation(*d) == h->generation;
}

// d may be null for a dead handle; the record then goes only to the handle and the timeline.
void note(hid_device_* h, Device* d, const Record& r)
{
    h->records.push_back(r);
    if (d)
        Firmware::records(*d).push_back(r);
    bus().timeline.push_back(r);
}

bool isConfigInterface(const Interface& i)
{
    // Separates the configuration interface from the default keyboard interface (page 0x0001,
    // usage 6), which never gets answers.
    return i.usagePage > 0xFF && i.usage == 1;
}

char* dupString(const std::string& s)
{
    // malloc'd so that freeList can release it with free, as a caller of hid_free_enumeration
    // expects.
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

wchar_t* dupWide(const std::optional<std::wstring>& s)
{
    // A nullopt field becomes a null pointer in hid_device_info; free(nullptr) in freeList does
    // nothing.
    if (!s)
        return nullptr;
    wchar_t* p = static_cast<wchar_t*>(std::malloc((s->size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(p, s->c_str(), s->size() + 1);
    return p;
}

void freeList(hid_device_info* list)
{
    while (list) {
        hid_device_info* next = list->next;
        std::free(list->path);
        std::free(list->serial_number);
        std::free(list->manufacturer_string);
        std::free(list->product_string);
        std::free(list);
        list = next;
    }
}

}  // namespace

// ---- Firmware glue: delivery of answers to the handles ----

void Firmware::deliver(Device& d, int iface, const Bytes& answer)
{
    // Every open handle of the same device, interface and current generation gets its own copy,
    // which is how a second session sees answers meant for the first.
    for (auto& h : bus().handles) {
        if (h->open && h->device == d.index() && h->iface == iface && h->generation == d.generation_) {
            // At 64 queued answers the oldest is dropped before the push, so the queue never holds
            // more than 64.
            if (h->queue.size() >= 64)   // hidraw keeps a bounded queue and drops the oldest
                h->queue.pop_front();
            h->queue.push_back(answer);
        }
    }
}

void Firmware::deliverToConfig(Device& d, const Bytes& answer)
{
    // An answer goes to each configuration interface, so a profile with two such interfaces
    // delivers it on both.
    for (size_t i = 0; i < d.profile_.interfaces.size(); ++i)
        if (isConfigInterface(d.profile_.interfaces[i]))
            deliver(d, int(i), answer);
}

// ---- Device members that touch the bus ----

void Device::unplug()
{
    if (!plugged_)
        return;
    plugged_ = false;
    // Bumping the generation kills every handle opened so far; held-back Late answers are dropped
    // with it.
    ++generation_;
    late_.clear();
}

void Device::replug()
{
    plugged_ = true;
    // Clears any pending unplugAfter count, but the generation stays, so older handles remain
    // dead.
    unplugAfter_ = -1;
}

void Device::powerCycle()
{
    working_ = persisted_;
    locked_ = !persisted_.lockPassword.empty();
    late_.clear();
    // Clears queued answers on all handles of this device, whatever their generation.
    for (auto& h : bus().handles)
        if (h->device == index_)
            h->queue.clear();
}

void Device::injectInput(const Bytes& report)
{
    Bytes r = report;
    // Pads or cuts the report to exactly 64 bytes before it is queued.
    r.resize(kReportSize, 0);
    Firmware::deliverToConfig(*this, r);
}

// ---- Bus control ----

void reset()
{
    Bus& b = bus();
    // Lists and handles are moved aside instead of freed, so pointers a program still holds stay
    // valid and can be freed or closed later.
    for (auto* l : b.enumerations)
        b.retiredLists.push_back(l);
    b.enumerations.clear();
    for (auto& h : b.handles) {
        h->retired = true;
        h->queue.clear();
        b.retiredHandles.push_back(std::move(h));
    }
    b.handles.clear();
    b.devices.clear();
    b.problems.clear();
    b.timeline.clear();
    b.now = 0;
    b.latencyMs = 0;
    b.realPauses = false;
    b.start = LocalTime{14, 9, 30, 0};
}

Device& addDevice(const Profile& p)
{
    Bus& b = bus();
    // The index is the device's position in devices, which handles store and deviceOf uses to find
    // it.
    int index = int(b.devices.size());
    b.devices.push_back(std::make_unique<Device>(index, p));
    Device& d = *b.devices.back();
    for (size_t i = 0; i < d.profile().interfaces.size(); ++i) {
        Interface& in = d.profile().interfaces[i];
        // Paths follow device index then interface index, e.g. device 1, interface 0 gives
        // "/dev/sim-hidraw1.0".
        if (in.path.empty())
            in.path = "/dev/sim-hidraw" + std::to_string(index) + "." + std::to_string(i);
    }
    return d;
}

std::vector<Device*> devices()
{
    std::vector<Device*> out;
    for (auto& d : bus().devices)
        out.push_back(d.get());
    return out;
}

std::vector<HandleInfo> handles()
{
    std::vector<HandleInfo> out;
    // Only handles opened since the last reset are listed; retired ones are left out.
    for (auto& h : bus().handles) {
        HandleInfo i;
        i.id = h->id;
        i.path = h->path;
        i.device = h->device;
        i.open = h->open;
        i.nonblocking = h->nonblocking;
        i.records = h->records;
        out.push_back(i);
    }
    return out;
}

int liveHandleCount()
{
    int n = 0;
    for (auto& h : bus().handles)
        n += h->open ? 1 : 0;
    return n;
}

std::vector<std::string> handleProblems()
{
    return bus().problems;
}

int liveEnumerationCount()
{
    return int(bus().enumerations.size());
}

const std::vector<Record>& timeline()
{
    return bus().timeline;
}

int64_t nowMs()
{
    return bus().now;
}

void advance(int64_t ms)
{
    // Zero and negative steps are ignored, so the clock never goes back.
    if (ms > 0)
        bus().now += ms;
}

void pauseMs(int ms)
{
    Record r;
    r.kind = Record::Pause;
    r.timeoutMs = ms;
    // The pause is stamped with the time before it, then the clock moves forward by ms.
    r.atMs = bus().now;
    bus().timeline.push_back(r);
    if (bus().realPauses && ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    advance(ms);
}

void setLatencyMs(int ms)
{
    bus().latencyMs = ms;
}

void setRealPauses(bool on)
{
    bus().realPauses = on;
}

void setLocalTimeStart(const LocalTime& t)
{
    bus().start = t;
}

LocalTime localTime()
{
    const LocalTime& s = bus().start;
    // Seconds since midnight of the start day plus the virtual clock, e.g. start 09:30:00 and now
    // = 90000 ms give 34200 + 90 = 34290 s, which is 09:31:30.
    int64_t secs = s.second + 60 * (s.minute + 60 * int64_t(s.hour)) + bus().now / 1000;
    LocalTime t;
    t.second = int(secs % 60);
    t.minute = int((secs / 60) % 60);
    t.hour = int((secs / 3600) % 24);
    // Days run 1..28 so the value stays a valid day of any month.
    t.day = int((s.day - 1 + secs / 86400) % 28) + 1;
    return t;
}

}  // namespace sim

// ---- hidapi ----

using sim::bus;

int hid_init(void)
{
    return 0;
}

int hid_exit(void)
{
    return 0;
}

struct hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    hid_device_info* head = nullptr;
    // tail always points at the next pointer of the last node (or at head), so entries are
    // appended in device and interface order.
    hid_device_info** tail = &head;
    for (auto& d : bus().devices) {
        const sim::Profile& p = d->profile();
        if (!d->plugged())
            continue;
        // A zero vendor or product id matches any device, as in hidapi.
        if ((vendor_id && vendor_id != p.vendorId) || (product_id && product_id != p.productId))
            continue;
        for (const sim::Interface& in : p.interfaces) {
            auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
            info->path = sim::dupString(in.path);
            info->vendor_id = p.vendorId;
            info->product_id = p.productId;
            info->serial_number = sim::dupWide(p.serial);
            info->release_number = p.releaseNumber;
            info->manufacturer_string = sim::dupWide(p.manufacturer);
            info->product_string = sim::dupWide(p.product);
            info->usage_page = in.usagePage;
            info->usage = in.usage;
            info->interface_number = in.interfaceNumber;
            info->bus_type = HID_API_BUS_USB;
            info->next = nullptr;
            *tail = info;
            tail = &info->next;
        }
    }
    // An empty result is null and is not tracked, so it needs no free.
    if (head)
        bus().enumerations.push_back(head);
    return head;
}

void hid_free_enumeration(struct hid_device_info* devs)
{
    if (!devs)
        return;
    auto& lists = bus().enumerations;
    auto it = std::find(lists.begin(), lists.end(), devs);
    auto& retired = bus().retiredLists;
    auto old = std::find(retired.begin(), retired.end(), devs);
    // A list from before a reset is freed quietly; only a list found in neither set is noted as a
    // problem.
    if (it == lists.end() && old != retired.end()) {
        retired.erase(old);
        sim::freeList(devs);
        return;
    }
    if (it == lists.end()) {
        bus().problems.push_back("hid_free_enumeration of a list not returned by hid_enumerate (or freed twice)");
        return;
    }
    lists.erase(it);
    sim::freeList(devs);
}

hid_device* hid_open_path(const char* path)
{
    if (!path)
        return nullptr;
    for (auto& d : bus().devices) {
        const sim::Profile& p = d->profile();
        for (size_t i = 0; i < p.interfaces.size(); ++i) {
            if (p.interfaces[i].path != path)
                continue;
            // The first device and interface with an equal path decides: an unplugged or
            // unopenable match fails at once without searching further.
            if (!d->plugged() || !p.openable) {
                bus().lastError = L"cannot open device";
                return nullptr;
            }
            auto h = std::make_unique<hid_device_>();
            // Ids count every handle since the last reset, retired ones included, so they keep
            // rising, e.g. 2 retired and 1 current give id 4.
            h->id = int(bus().handles.size() + bus().retiredHandles.size()) + 1;
            h->path = path;
            h->device = d->index();
            h->iface = int(i);
            // The current generation is captured here; an unplug after this makes the handle dead
            // for good.
            h->generation = sim::Firmware::generation(*d);
            bus().handles.push_back(std::move(h));
            return bus().handles.back().get();
        }
    }
    bus().lastError = L"no such device";
    return nullptr;
}

int hid_set_nonblocking(hid_device* dev, int nonblock)
{
    hid_device_* h = sim::usable(dev, "hid_set_nonblocking");
    if (!h)
        return -1;
    h->nonblocking = nonblock != 0;
    return 0;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    hid_device_* h = sim::usable(dev, "hid_write");
    if (!h)
        return -1;
    sim::Device* d = sim::deviceOf(h);
    sim::Record r;
    r.kind = sim::Record::Write;
    r.handle = h->id;
    r.data.assign(data, data + length);
    r.atMs = bus().now;
    int result = -1;
    // Runs before the liveness check, so whatever it changes about the device already applies to
    // this write.
    if (d)
        sim::Firmware::maybeUnplugBeforeWrite(*d);
    if (sim::alive(h, d)) {
        if (bus().latencyMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(bus().latencyMs));
        result = int(length);
        r.result = result;
        // The write is noted before the firmware handles it, so the write comes before any record
        // the answer produces.
        sim::note(h, d, r);
        sim::Firmware::receive(*d, h->iface, data, length);
        return result;
    }
    bus().lastError = L"device disconnected";
    r.result = result;
    sim::note(h, d, r);
    return result;
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    hid_device_* h = sim::usable(dev, "hid_read_timeout");
    if (!h)
        return -1;
    sim::Device* d = sim::deviceOf(h);
    sim::Record r;
    r.kind = sim::Record::Read;
    r.handle = h->id;
    r.timeoutMs = milliseconds;
    r.atMs = bus().now;
    // A dead handle fails even when answers are still queued on it.
    if (!sim::alive(h, d)) {
        bus().lastError = L"device disconnected";
        r.result = -1;
        sim::note(h, d, r);
        return -1;
    }
    if (!h->queue.empty()) {
        sim::Bytes a = h->queue.front();
        h->queue.pop_front();
        // An answer longer than the caller's buffer is cut to length; the rest is lost.
        size_t n = std::min(length, a.size());
        std::memcpy(data, a.data(), n);
        r.data.assign(a.begin(), a.begin() + n);
        r.result = int(n);
        sim::note(h, d, r);
        return int(n);
    }
    // A blocking read with nothing queued is noted as a problem and returns 0 at once without
    // moving the clock; a timed read returns at once too, adding its time-out to the clock.
    if (milliseconds < 0)
        bus().problems.push_back("read that waits forever on handle " + std::to_string(h->id));
    else
        sim::advance(milliseconds);
    r.result = 0;
    sim::note(h, d, r);
    // An answer held back arrives after this read gave up.
    sim::Firmware::releaseLate(*d);
    return 0;
}

int hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    hid_device_* h = sim::usable(dev, "hid_read");
    if (!h)
        return -1;
    // A blocking handle reads with time-out -1, so an empty queue is reported as a read that waits
    // forever.
    return hid_read_timeout(dev, data, length, h->nonblocking ? 0 : -1);
}

void hid_close(hid_device* dev)
{
    if (!dev)
        return;
    hid_device_* h = sim::findHandle(dev);
    if (!h) {
        bus().problems.push_back("hid_close on an unknown handle");
        return;
    }
    // A second close is noted and changes nothing; closing clears the queue but keeps the entry
    // for later checks.
    if (!h->open) {
        bus().problems.push_back("double close of handle " + std::to_string(h->id));
        return;
    }
    h->open = false;
    h->queue.clear();
}

const wchar_t* hid_error(hid_device* dev)
{
    (void)dev;
    return bus().lastError.c_str();
}
