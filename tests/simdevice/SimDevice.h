#pragma once
// Simulated device for the test suite.
//
// Tests link this library instead of the system hidapi: it defines hid_init,
// hid_exit, hid_enumerate, hid_free_enumeration, hid_open_path,
// hid_set_nonblocking, hid_write, hid_read_timeout, hid_read, hid_close and
// hid_error, and answers every 64-byte report as the device firmware would.
// It is written from the device's side and shares nothing with app/.
//
// Usage (one test):
//
//     sim::reset();                                  // fresh bus, clock 0, no records
//     sim::Device& dev = sim::addFullDevice();       // 16 keys x 4 layers, lights, scripts...
//     ... run program code (it calls hid_enumerate, hid_open_path, ...) ...
//     QCOMPARE(int(dev.working().lights[0].values[0]), 7);   // stored state, bytes
//     QCOMPARE(int(dev.writesOf(0x10).back()[3]), 1);       // wire bytes the host sent
//     QVERIFY(dev.violations().empty());                    // host checksums etc. were right
//     QVERIFY(sim::handleProblems().empty());               // no double close / use after close
//     QCOMPARE(sim::liveHandleCount(), 1);                  // sessions still open
//
//   Profiles: sim::Profile p; p.mode = sim::Mode::Bootloader; sim::addDevice(p);
//             sim::addFullDevice(sim::legacyPasswordProfile());   // knows 0x09, not 0x0B
//             sim::addFullDevice(sim::largeScriptProfile());     // 8192-byte script slots
//             sim::addFullDevice(sim::Profile(), 3);   // item numbers 0, 3, 6, ...
//             p.supportList / p.helloLength / p.serial.reset() / p.openable = false ...
//   Faults:   dev.addFault({0x10, sim::Fault::NoAnswer});            // every 0x10 unanswered
//             dev.addFault({0x06, sim::Fault::Refuse, 1, 1, 3});     // 2nd 0x06 exchange gets status 3
//             dev.addFault({0xF0, sim::Fault::LengthByte, 0, -1, 0});   // every 0xF0 answer says N = 0
//             dev.unplugAfter(3);          // 3 more reports are answered, the 4th write fails
//             dev.injectInput(bytes);      // a stale report waiting before the next exchange
//   Records:  dev.writes(), dev.writesOf(cmd), dev.records() (writes and reads with their
//             time-outs), sim::handles() per handle, sim::timeline() with the pauses.
//   Clock:    timed-out reads return at once and add their time-out to sim::nowMs().
//             Hook the program's pause to sim::pauseMs and its local clock to sim::localTime.
//   State:    dev.working() / dev.persisted() are plain structs, read and write them freely;
//             dev.setState(s) sets both; dev.powerCycle() reloads the persisted state and
//             applies a pending lock; dev.unplug() / dev.replug().
//   Strings:  sim::toGbk, sim::gbkUnits, sim::wideUnits, sim::utf16le build the raw bytes.
//
// Device behaviour in brief (status byte of the answer):
//   0 accepted; kStatusEnd past the end of an indexed list (never silence);
//   kStatusRefused for an unknown item number, a bad offset, a wrong save guard or a wrong
//   unlock password; kStatusLocked for anything but hello/ping, unlock and save while locked;
//   kStatusUnknownCommand for a command the firmware does not know (Profile::commands).
//   Indexed reads (0x06, 0x0A, 0x0B, 0x0C, 0x10, 0x11, 0x16, 0xF1, 0xFC) take the index from
//   byte 4 and answer the item at that position with its own number; writes find the item
//   by its number (byte 4), never by position.
//   The save report must carry kSaveGuard in payload bytes 0..1.
//   A lock write of "del" (or an empty text) clears the lock password and answers
//   kStatusCleared; any other text sets it (kept in both states at once: the lock command
//   stores itself) and the device locks at the next power cycle. Unlock with the right
//   password unlocks until the next power cycle.
//   A slot write (0xF1) renames the slot and selects it; 0xF0 reads and writes the image of
//   the selected slot, each slot holding Profile::scriptCapacity bytes.
//   Answers are copied to every open handle of the interface (as hidraw does), so a second
//   session on the same device sees answers meant for the first one.
//
// Everything is single-threaded: call it from the test's thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;
class Firmware;

// Status bytes the firmware answers with.
constexpr uint8_t kStatusOk = 0;
constexpr uint8_t kStatusEnd = 1;            // past the end of an indexed list
constexpr uint8_t kStatusCleared = 1;        // lock write that cleared the password
constexpr uint8_t kStatusBootloader = 2;     // hello answer of a bootloader
constexpr uint8_t kStatusRefused = 3;
constexpr uint8_t kStatusLocked = 4;
constexpr uint8_t kStatusUnknownCommand = 5;

// Payload bytes 0..1 of the save report.
constexpr std::array<uint8_t, 2> kSaveGuard = {0x55, 0xAA};

constexpr int kReportSize = 64;
constexpr int kStringBytes = 56;   // 28 two-byte units, shared by GBK and 16-bit strings
constexpr int kNameBytes = 30;     // 15 UTF-16LE units
constexpr int kSlotNameBytes = 32;

enum class Mode { App, Bootloader, Unknown };

// One HID interface of a device as hid_enumerate lists it.
struct Interface {
    uint16_t usagePage = 0xFF00;
    uint16_t usage = 1;
    int interfaceNumber = 0;
    std::string path;              // filled by addDevice when empty: "/dev/sim-hidraw<d>.<i>"
};

struct Profile {
    uint16_t vendorId = 0x8089;
    uint16_t productId = 2;
    uint16_t releaseNumber = 0x0100;
    // nullopt gives a null pointer in hid_device_info.
    std::optional<std::wstring> serial = std::wstring(L"SIM-0001");
    std::optional<std::wstring> manufacturer = std::wstring(L"Sim Maker");
    std::optional<std::wstring> product = std::wstring(L"Sim Pad");
    // By default a keyboard interface (usage page 1, listed first) that the program must
    // skip, then the configuration interface. Answers come only on usage page > 0xFF, usage 1.
    std::vector<Interface> interfaces = {{0x0001, 6, 0, {}}, {0xFF00, 1, 1, {}}};
    bool openable = true;                 // false: hid_open_path returns null

    Mode mode = Mode::App;
    uint8_t unknownStatus = 1;            // hello status when mode is Unknown
    uint16_t version = 0x0180;            // hello payload 0..1, big-endian
    uint16_t modelCode = 2;               // hello payload 2..3, big-endian
    std::vector<uint8_t> supportList;     // hello payload from byte 8
    // Hello payload length N; -1 gives 8 + supportList size (at most 60).
    // 2 gives version only, 8 version and model without list.
    int helloLength = -1;
    // What a locked device lists in its hello instead of supportList.
    std::vector<uint8_t> lockedSupportList = {0xF9};

    // Bootloader: the hello answer (status 2) carries bootVersion as a zero-ended text
    // from payload 0; the boot_info answer carries bootVersion from payload 0 and then
    // bootModel big-endian at payload 2..3 (written last, so it wins over a long text).
    std::string bootVersion = "B1";
    uint16_t bootModel = 3;
    bool bootInfoAnswers = true;

    // Commands the firmware knows (everything else: kStatusUnknownCommand). The default set
    // has the one-key passwords 0x0B but not the old single password 0x09.
    std::vector<uint8_t> commands = {0x00, 0x01, 0x04, 0x06, 0x08, 0x0A, 0x0B, 0x0C,
                                     0x10, 0x11, 0x16, 0xF0, 0xF1, 0xF8, 0xF9, 0xFC};
    int scriptCapacity = 1024;            // bytes per slot image, a multiple of 256
};

// ---- Stored items, all raw bytes as the firmware keeps them ----

// Generic item (touch 0x0A, lights 0x10, palettes 0x11, option bytes 0xFC):
// answer bytes 4 = number, 5 = code, 6.. = values (N = 3 + values).
// A write replaces code and values with exactly what was sent.
struct Item {
    uint8_t number = 0;
    uint8_t code = 0;
    Bytes values;
};

struct KeyLayer {
    uint8_t mode = 0;
    uint8_t reserved = 0;
    std::array<uint8_t, 4> values{};
};

// Key information 0x16: geometry is little-endian 16-bit on the wire; at most 7 layers fit.
// A write changes only the modes and values of the layers it carries.
struct Key {
    uint8_t number = 0;
    uint8_t code = 0;
    uint8_t type = 0;
    uint16_t x = 0, y = 0, unused = 0, width = 0, height = 0, radius = 0;
    std::vector<KeyLayer> layers;
};

// Simple key 0x06: 4 = number, 5 = code, 6 reserved, 7..10 values.
struct SimpleKey {
    uint8_t number = 0;
    uint8_t code = 0;
    uint8_t reserved = 0;
    std::array<uint8_t, 4> values{};
};

// One-key password 0x0B: text bytes as sent (no terminator stored).
struct Password {
    uint8_t number = 0;
    Bytes text;
};

// String 0x0C: 56 raw bytes, read and written alike by the GBK and the 16-bit forms.
struct StringSlot {
    uint8_t number = 0;
    uint8_t code = 0;
    std::array<uint8_t, kStringBytes> bytes{};
};

struct ScriptSlot {
    uint8_t number = 0;
    Bytes name;        // no terminator, at most 32 bytes
    Bytes image;       // exactly Profile::scriptCapacity bytes
};

// What the firmware stores. Device keeps a working and a persisted copy.
struct State {
    std::vector<Key> keys;
    std::vector<SimpleKey> simpleKeys;
    std::vector<Item> touch;          // 0x0A
    std::vector<Item> lights;         // 0x10
    std::vector<Item> palettes;       // 0x11
    std::vector<Item> optionBytes;    // 0xFC
    std::vector<Password> passwords;  // 0x0B
    Bytes singlePassword;             // 0x09
    std::vector<StringSlot> strings;  // 0x0C
    Bytes name;                       // 0x08, UTF-16LE without terminator, at most 30 bytes
    std::vector<ScriptSlot> scriptSlots;  // 0xF1 / 0xF0 (not "slots": a Qt keyword)
    int selectedSlot = 0;             // number of the selected slot
    Bytes lockPassword;               // empty: no lock

    // The generic item list served by a command (0x0A, 0x10, 0x11, 0xFC), else null.
    std::vector<Item>* itemsFor(uint8_t command);
    ScriptSlot* selected();
};

// ---- Faults ----

enum class Fault {
    NoAnswer,      // the report is lost: nothing changes, nothing comes back
    Refuse,        // answer with status `value`; nothing changes
    Late,          // the report is carried out, but its answer comes only after the read
                   // timed out: the next read (on any handle of the interface) gets it
    LengthByte,    // the answer's length byte is `value` (0, 61, 255...), payload unchanged
    NoTerminator,  // text answers (0x01, 0x08, 0x09, 0x0B, 0xF1, bootloader hello) have no
                   // zero byte (0x08: no zero unit) up to the report's end; N = 60
    EndlessList,   // indexed reads answer every index, repeating the list
};

struct FaultRule {
    int command = -1;    // command byte, -1 for every command
    Fault kind = Fault::NoAnswer;
    int skip = 0;        // exchanges of the command (counted from addFault) to let through
                         // first; when several rules are due, the one added first applies
    int times = -1;      // how many matching exchanges it hits; -1 forever
    int value = kStatusRefused;  // status for Refuse, length byte for LengthByte
};

// ---- Records ----

struct Record {
    enum Kind { Write, Read, Pause } kind = Write;
    int handle = 0;          // handle id (see HandleInfo), 0 for pauses
    Bytes data;              // bytes written, or bytes delivered by a read (empty on time-out)
    int timeoutMs = 0;       // reads: the time-out asked for; pauses: the pause
    int result = 0;          // what the hid_* call returned
    int64_t atMs = 0;        // virtual time when the call started
};

struct HandleInfo {
    int id = 0;
    std::string path;
    int device = -1;         // index into devices(), -1 for an unknown path
    bool open = false;
    bool nonblocking = false;
    std::vector<Record> records;
};

class Device {
public:
    const Profile& profile() const { return profile_; }
    Profile& profile() { return profile_; }
    int index() const { return index_; }

    State& working() { return working_; }
    State& persisted() { return persisted_; }
    // Makes both states equal to s (the device as it left the factory).
    void setState(const State& s);

    bool locked() const { return locked_; }
    void setLocked(bool l) { locked_ = l; }

    // Power off and on: working = persisted, locked when a lock password is set,
    // pending input dropped. Open handles stay valid (the host reopens nothing).
    void powerCycle();
    // Unplugged: writes and reads on its handles fail (-1), it is not enumerated,
    // and it cannot be opened. replug() brings it back (handles opened before stay dead).
    void unplug();
    void replug();
    bool plugged() const { return plugged_; }
    // Unplug after k further reports written to it (the k-th is still answered).
    void unplugAfter(int k) { unplugAfter_ = k; }

    void addFault(const FaultRule& rule) { faults_.push_back(Rule{rule, 0, 0}); }
    void clearFaults() { faults_.clear(); }

    // Queue a raw input report on every open handle of the configuration interface,
    // as if the device had sent it unasked (a stale answer).
    void injectInput(const Bytes& report);

    // Host-side mistakes seen by the firmware: bad checksum, wrong report id, N > 60,
    // a write that is not 64 bytes. The boot_info report carrying the hello's checksum
    // is accepted and not listed.
    const std::vector<std::string>& violations() const { return violations_; }

    // Every write and read on any handle of this device, in order.
    const std::vector<Record>& records() const { return records_; }
    // The reports written, in order; and those with command byte `command`.
    std::vector<Bytes> writes() const;
    std::vector<Bytes> writesOf(uint8_t command) const;
    // Answers the firmware produced (before LengthByte and Late faults), in order.
    const std::vector<Bytes>& answers() const { return answers_; }
    int exchanges() const { return exchanges_; }   // reports written and taken
    void clearRecords();

    // Last hello time received: day, hour, minute, second (all -1 before any hello).
    std::array<int, 4> lastHelloTime() const { return lastHello_; }

    Device(int index, const Profile& p);

private:
    friend class Firmware;
    struct Rule {
        FaultRule rule;
        int seen;
        int hit;
    };
    int index_;
    Profile profile_;
    State working_;
    State persisted_;
    bool locked_ = false;
    bool plugged_ = true;
    int unplugAfter_ = -1;
    int exchanges_ = 0;
    std::vector<Rule> faults_;
    std::vector<std::string> violations_;
    std::vector<Record> records_;
    std::vector<Bytes> answers_;
    std::array<int, 4> lastHello_{{-1, -1, -1, -1}};
    std::vector<Bytes> late_;   // answers held back by Fault::Late
    int generation_ = 0;        // bumped by unplug: handles of an older generation are dead
};

// ---- The bus ----

// Removes every device, clears records, problems and latency, and sets the clock and the
// local time back to their start. Handles opened before stay valid but dead (as if their
// device had been unplugged): a program singleton that still holds one gets -1 from
// reads and writes and may close it once without a problem being noted.
void reset();
Device& addDevice(const Profile& p = Profile());
std::vector<Device*> devices();

// A device with every kind of data:
// 16 keys x 4 layers (numbers 0..15), 4 simple keys, 16 lights of 32 values, 10 palettes
// of 31 values, 1 option-byte record of 16 values, 8 passwords, 8 strings, 4 touch keys
// (values [0, v, 0]), 8 script slots of 1024 bytes (slot 0 selected), a device name;
// support list of every command code.
// numberStep > 1 gives non-contiguous item numbers (0, step, 2*step, ...) for every list.
State fullState(int numberStep = 1, int scriptCapacity = 1024);
std::vector<uint8_t> fullSupportList();
Device& addFullDevice(Profile p = Profile(), int numberStep = 1);

// Handles ever opened, in order (closed ones too, until reset()).
std::vector<HandleInfo> handles();
int liveHandleCount();
// Use after close, double close, unknown handles, enumeration lists freed twice or never,
// reads on a blocking handle that would wait forever. Reset by reset().
std::vector<std::string> handleProblems();
// Enumeration lists returned by hid_enumerate and not yet freed.
int liveEnumerationCount();

// Every write, read and pause in order, all devices.
const std::vector<Record>& timeline();

// ---- Clock ----

int64_t nowMs();
void advance(int64_t ms);
// Replacement for the program's pause: advances the clock (and sleeps really when
// real pauses are on) and records a Pause in the timeline.
void pauseMs(int ms);
// Each report written sleeps this long for real (benchmarks); 0 by default.
void setLatencyMs(int ms);
// When on, pauseMs also sleeps for real (benchmarks); off by default.
void setRealPauses(bool on);

struct LocalTime {
    int day = 0, hour = 0, minute = 0, second = 0;
};
// Local time = start time + nowMs(). The start is day 14, 09:30:00 unless set.
void setLocalTimeStart(const LocalTime& t);
LocalTime localTime();

// ---- Helpers for building stores ----

Bytes bytesOf(const std::string& s);           // the raw bytes of a (UTF-8) text
Bytes utf16le(const std::u16string& s);        // UTF-16LE, no terminator
// UTF-8 to GBK bytes (iconv); nullopt when a character has no GBK form.
std::optional<Bytes> toGbk(const std::string& utf8);
// The 56 string bytes as the firmware keeps a GBK text: a byte below 0x80 is the unit
// (0, c), a two-byte character L T is the unit (T, L); unused units are (0, 0).
std::array<uint8_t, kStringBytes> gbkUnits(const Bytes& gbk);
// The 56 string bytes of a 16-bit text: each unit low byte, then high byte.
std::array<uint8_t, kStringBytes> wideUnits(const std::u16string& s);
// A profile whose firmware knows only the old single password command 0x09.
Profile legacyPasswordProfile(Profile p = Profile());
// A profile whose script slots hold kLargestScriptImage bytes each: the
// largest script image a slot has, for the longest scripts a device keeps.
constexpr int kLargestScriptImage = 8192;
Profile largeScriptProfile(Profile p = Profile());
// Standard checksum: low 8 bits of the sum of bytes [0, 3 + N).
uint8_t checksum(const uint8_t* report, int n);

}  // namespace sim
