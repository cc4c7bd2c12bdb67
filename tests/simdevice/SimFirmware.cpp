// What the device firmware answers, command by command.
#include "SimFirmware.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sim {

namespace {

// Every report, sent or answered, carries this byte first; receive logs a violation when a host
// report starts with anything else.
constexpr uint8_t kReportId = 0x02;
// Largest payload N: the length byte at index 2 counts payload bytes from index 3, and the
// checksum byte follows them.
constexpr int kMaxPayload = 60;

// An answer being built: status, payload from byte 3, N = payload size.
struct Answer {
    uint8_t status = kStatusOk;
    Bytes payload;
    // When set, done() returns an empty report, so receive records and delivers nothing.
    bool none = false;           // no answer at all
    // Marks a payload ending in a text terminator, which build may strip under the NoTerminator
    // fault.
    bool textNoTerminator = false;
    bool unitText = false;       // text made of 16-bit units (device name)

    static Answer status_(uint8_t s)
    {
        Answer a;
        a.status = s;
        return a;
    }
    static Answer silent()
    {
        Answer a;
        a.none = true;
        return a;
    }
};

// Lays out id, status, N and payload, then the checksum at 3 + N; payloads over 60 bytes are cut.
// With noTerminator and a text answer, the checksum is left out and N is forced to 60.
Bytes build(const Answer& a, bool noTerminator)
{
    Bytes r(kReportSize, 0);
    r[0] = kReportId;
    r[1] = a.status;
    size_t n = std::min<size_t>(a.payload.size(), kMaxPayload);
    std::copy(a.payload.begin(), a.payload.begin() + n, r.begin() + 3);
    if (noTerminator && a.textNoTerminator) {
        // The text runs to the report's end: drop its terminator and fill every byte after it.
        size_t end = n;
        if (a.unitText) {
            // Trims whole zero units from the end, so a name payload "ab" units plus 00 00 keeps
            // only its four text bytes before the filler starts.
            while (end >= 2 && r[3 + end - 1] == 0 && r[3 + end - 2] == 0)
                end -= 2;
            for (size_t i = 3 + end; i < size_t(kReportSize); ++i)
                r[i] = ((i - 3 - end) % 2 == 0) ? 0x78 : 0x00;
            // Keeps the report's last byte nonzero even when the alternation leaves a zero there.
            if (r[kReportSize - 1] == 0)
                r[kReportSize - 1] = 0x78;
        } else {
            // Byte text: with payload "ab\0" (n = 3), end drops to 2 and bytes from index 5 to the
            // report's end get the filler.
            while (end > 0 && r[3 + end - 1] == 0)
                --end;
            for (size_t i = 3 + end; i < size_t(kReportSize); ++i)
                r[i] = 0x78;
        }
        r[2] = kMaxPayload;
        return r;
    }
    r[2] = uint8_t(n);
    // checksum covers bytes 0 .. 2 + n, which includes id, status and the length byte just set.
    r[3 + n] = checksum(r.data(), int(n));
    return r;
}

// Copies bytes from `from` until a zero, `end` or the report's end, whichever comes first; the
// zero is not included.
Bytes textUntilZero(const uint8_t* r, int from, int end)
{
    Bytes t;
    for (int i = from; i < end && i < kReportSize && r[i] != 0; ++i)
        t.push_back(r[i]);
    return t;
}

void put16be(Bytes& p, uint16_t v)
{
    p.push_back(uint8_t(v >> 8));
    p.push_back(uint8_t(v & 0xFF));
}

void put16le(Bytes& p, uint16_t v)
{
    p.push_back(uint8_t(v & 0xFF));
    p.push_back(uint8_t(v >> 8));
}

template <typename T>
T* byNumber(std::vector<T>& list, uint8_t number)
{
    for (T& t : list)
        if (t.number == number)
            return &t;
    return nullptr;
}

// The entry an indexed read answers for `index`, or null at the end of the list.
template <typename T>
const T* atIndex(const std::vector<T>& list, int index, bool endless)
{
    // With endless set, an index past the end wraps: a list of 4 read at index 5 answers entry 1.
    // An empty list still ends the read.
    if (index < int(list.size()))
        return &list[index];
    if (endless && !list.empty())
        return &list[index % list.size()];
    return nullptr;
}

// Commands whose byte 3 is a method, 0 for an indexed read and 1 for a write by number; answer
// refuses any other method for them.
bool isIndexed(uint8_t cmd)
{
    switch (cmd) {
    case 0x06: case 0x0A: case 0x0B: case 0x0C: case 0x10: case 0x11:
    case 0x16: case 0xF1: case 0xFC:
        return true;
    default:
        return false;
    }
}

// Answers grow in a reserved buffer: GCC 12 wrongly reports -Warray-bounds
// for a small initializer-list vector that insert then grows.
Answer itemAnswer(uint8_t method, const Item& it)
{
    Answer a;
    a.payload.reserve(kReportSize);
    a.payload.insert(a.payload.end(), {method, it.number, it.code});
    // Values are capped at 57 so method, number and code still fit in the 60-byte payload.
    size_t n = std::min<size_t>(it.values.size(), kMaxPayload - 3);
    a.payload.insert(a.payload.end(), it.values.begin(), it.values.begin() + n);
    return a;
}

Answer simpleKeyAnswer(uint8_t method, const SimpleKey& k)
{
    Answer a;
    // Eight bytes, the same layout a method-1 write for this command takes from bytes 3 to 10.
    a.payload = {method, k.number, k.code, k.reserved, k.values[0], k.values[1], k.values[2], k.values[3]};
    return a;
}

// Payload is 4 header bytes, 12 bytes of 16-bit little-endian geometry, then 6 bytes per layer; at
// most 7 layers keep it within 60 (4 + 12 + 42 = 58).
Answer keyAnswer(uint8_t method, const Key& k)
{
    Answer a;
    a.payload = {method, k.number, k.code, k.type};
    put16le(a.payload, k.x);
    put16le(a.payload, k.y);
    put16le(a.payload, k.unused);
    put16le(a.payload, k.width);
    put16le(a.payload, k.height);
    put16le(a.payload, k.radius);
    size_t layers = std::min<size_t>(k.layers.size(), 7);
    for (size_t j = 0; j < layers; ++j) {
        const KeyLayer& l = k.layers[j];
        a.payload.insert(a.payload.end(), {l.mode, l.reserved, l.values[0], l.values[1], l.values[2], l.values[3]});
    }
    return a;
}

Answer stringAnswer(uint8_t method, const StringSlot& s)
{
    Answer a;
    a.payload.reserve(kReportSize);
    a.payload.insert(a.payload.end(), {method, s.number, s.code});
    // String bytes are not capped here; build cuts the payload at 60.
    a.payload.insert(a.payload.end(), s.bytes.begin(), s.bytes.end());
    return a;
}

Answer passwordAnswer(uint8_t method, const Password& p)
{
    Answer a;
    a.payload.reserve(kReportSize);
    a.payload.insert(a.payload.end(), {method, p.number});
    // Capped at 57 so method, number, text and the trailing zero make at most 60 bytes.
    size_t n = std::min<size_t>(p.text.size(), kMaxPayload - 3);
    a.payload.insert(a.payload.end(), p.text.begin(), p.text.begin() + n);
    a.payload.push_back(0);
    a.textNoTerminator = true;
    return a;
}

Answer slotAnswer(const ScriptSlot& s, bool selected)
{
    Answer a;
    a.payload.reserve(kReportSize);
    // First byte is 1 only for the selected slot.
    a.payload.insert(a.payload.end(), {uint8_t(selected ? 1 : 0), s.number});
    size_t n = std::min<size_t>(s.name.size(), kSlotNameBytes);
    a.payload.insert(a.payload.end(), s.name.begin(), s.name.begin() + n);
    a.payload.push_back(0);
    a.textNoTerminator = true;
    return a;
}

Answer nameAnswer(const Bytes& name)
{
    Answer a;
    // Length is capped and rounded down to whole 16-bit units: a 5-byte name answers 4 bytes, then
    // a two-byte zero terminator.
    size_t n = std::min<size_t>(name.size(), kNameBytes) & ~size_t(1);
    a.payload.assign(name.begin(), name.begin() + n);
    a.payload.push_back(0);
    a.payload.push_back(0);
    a.textNoTerminator = true;
    a.unitText = true;
    return a;
}

}  // namespace

// Per-report settings that answer reads: the payload length and the two faults applied while
// answering rather than after.
struct Firmware::Context {
    int n = 0;                // the host's N, clamped to 60
    bool endless = false;
    bool noTerminator = false;
};

// Low byte of the sum of the first 3 + n bytes, never reading past the report's end.
uint8_t checksum(const uint8_t* report, int n)
{
    unsigned sum = 0;
    for (int i = 0; i < 3 + n && i < kReportSize; ++i)
        sum += report[i];
    return uint8_t(sum & 0xFF);
}

Bytes bytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// Each unit is written low byte first.
Bytes utf16le(const std::u16string& s)
{
    Bytes b;
    for (char16_t c : s)
        put16le(b, uint16_t(c));
    return b;
}

// Only these four commands map to an item list; any other command gives null.
std::vector<Item>* State::itemsFor(uint8_t command)
{
    switch (command) {
    case 0x0A: return &touch;
    case 0x10: return &lights;
    case 0x11: return &palettes;
    case 0xFC: return &optionBytes;
    default: return nullptr;
    }
}

// Finds the slot whose number equals selectedSlot; null when none matches.
ScriptSlot* State::selected()
{
    for (ScriptSlot& s : scriptSlots)
        if (s.number == selectedSlot)
            return &s;
    return nullptr;
}

Device::Device(int index, const Profile& p) : index_(index), profile_(p) {}

// Both copies start equal; the save command later copies working_ into persisted_.
void Device::setState(const State& s)
{
    working_ = s;
    persisted_ = s;
}

std::vector<Bytes> Device::writes() const
{
    std::vector<Bytes> out;
    for (const Record& r : records_)
        if (r.kind == Record::Write)
            out.push_back(r.data);
    return out;
}

std::vector<Bytes> Device::writesOf(uint8_t command) const
{
    std::vector<Bytes> out;
    // Byte 1 of a written report is its command.
    for (const Record& r : records_)
        if (r.kind == Record::Write && r.data.size() > 1 && r.data[1] == command)
            out.push_back(r.data);
    return out;
}

void Device::clearRecords()
{
    records_.clear();
    answers_.clear();
    violations_.clear();
}

void Firmware::maybeUnplugBeforeWrite(Device& d)
{
    // receive counts unplugAfter_ down to 0; the first call after that unplugs once and sets -1 so
    // later calls do nothing.
    if (d.unplugAfter_ == 0) {
        d.unplugAfter_ = -1;
        d.unplug();
    }
}

void Firmware::releaseLate(Device& d)
{
    if (d.late_.empty())
        return;
    // Swapping empties late_ before delivery, so the loop runs over a local copy while late_ can
    // collect new answers.
    std::vector<Bytes> late;
    late.swap(d.late_);
    for (const Bytes& a : late)
        deliverToConfig(d, a);
}

void Firmware::receive(Device& d, int iface, const uint8_t* data, size_t length)
{
    const Interface& in = d.profile_.interfaces[iface];
    // Reports on any other interface are dropped without being counted as exchanges.
    if (!(in.usagePage > 0xFF && in.usage == 1))
        return;   // only the configuration interface speaks the protocol

    // A zeroed buffer makes a short report read as zeros past its length instead of past the
    // caller's data.
    uint8_t r[kReportSize] = {};
    std::memcpy(r, data, std::min<size_t>(length, kReportSize));
    const uint8_t cmd = r[1];
    // Label for violation messages, counting exchanges from 1.
    const std::string where = "command 0x" + [&] {
        char b[8];
        std::snprintf(b, sizeof b, "%02X", cmd);
        return std::string(b);
    }() + " (exchange " + std::to_string(d.exchanges_ + 1) + ")";

    if (length != size_t(kReportSize))
        d.violations_.push_back(where + ": report of " + std::to_string(length) + " bytes");
    if (r[0] != kReportId)
        d.violations_.push_back(where + ": report id " + std::to_string(r[0]));
    int n = r[2];
    // A too-large length is logged and clamped to 60, and its checksum is not checked.
    if (n > kMaxPayload) {
        d.violations_.push_back(where + ": length byte " + std::to_string(n));
        n = kMaxPayload;
    } else {
        uint8_t expected = checksum(r, n);
        // The boot_info query is the hello report with only its command byte changed.
        bool helloSum = cmd == 0x01 && r[3 + n] == uint8_t(expected - 0x01);
        if (r[3 + n] != expected && !helloSum)
            d.violations_.push_back(where + ": checksum " + std::to_string(r[3 + n]) + ", expected " +
                                    std::to_string(expected));
    }
    ++d.exchanges_;
    if (d.unplugAfter_ > 0)
        --d.unplugAfter_;

    // Every rule counts the exchanges of its command; the first one due applies.
    const FaultRule* fault = nullptr;
    // A rule with a negative command matches every command. seen still rises for later rules after
    // one has fired, so their skip counts keep pace.
    for (Device::Rule& rule : d.faults_) {
        if (rule.rule.command >= 0 && rule.rule.command != cmd)
            continue;
        ++rule.seen;
        if (fault || rule.seen <= rule.rule.skip)
            continue;
        // A negative times never runs out.
        if (rule.rule.times >= 0 && rule.hit >= rule.rule.times)
            continue;
        ++rule.hit;
        fault = &rule.rule;
    }

    // A lost or refused report changes nothing on the device.
    if (fault && fault->kind == Fault::NoAnswer)
        return;
    if (fault && fault->kind == Fault::Refuse) {
        // The refusal is delivered directly, without entering answers_.
        deliverToConfig(d, build(Answer::status_(uint8_t(fault->value)), false));
        return;
    }

    Context c;
    c.n = n;
    c.endless = fault && fault->kind == Fault::EndlessList;
    c.noTerminator = fault && fault->kind == Fault::NoTerminator;
    // An empty result means silence: nothing is recorded or delivered.
    Bytes out = answer(d, r, c);
    if (out.empty())
        return;
    // answers_ keeps the answer as the firmware built it, before a LengthByte fault rewrites the
    // copy that is delivered.
    d.answers_.push_back(out);
    if (fault) {
        switch (fault->kind) {
        case Fault::NoAnswer:
        case Fault::Refuse:
            break;   // handled above
        case Fault::LengthByte:
            out[2] = uint8_t(fault->value);
            break;
        case Fault::Late:
            // Held until releaseLate delivers it.
            d.late_.push_back(out);
            return;
        case Fault::NoTerminator:
        case Fault::EndlessList:
            break;   // applied while answering
        }
    }
    deliverToConfig(d, out);
    (void)iface;
}

// The firmware proper. Returns the answer report, or nothing for silence.
Bytes Firmware::answer(Device& d, const uint8_t* r, Context& c)
{
    const Profile& p = d.profile_;
    State& w = d.working_;
    const uint8_t cmd = r[1];
    const uint8_t method = r[3];
    const int index = r[4];
    const bool noTerm = c.noTerminator;

    auto done = [&](const Answer& a) { return a.none ? Bytes() : build(a, noTerm); };

    // A command missing from the profile's list gets the unknown-command status, whatever the
    // mode.
    if (std::find(p.commands.begin(), p.commands.end(), cmd) == p.commands.end())
        return done(Answer::status_(kStatusUnknownCommand));

    // Hello and ping
    if (cmd == 0x00) {
        // An empty hello is a ping and gets a plain OK answer.
        if (c.n == 0)
            return done(Answer());   // ping
        d.lastHello_ = {r[3], r[4], r[5], r[6]};
        if (p.mode == Mode::Bootloader) {
            Answer a;
            a.status = kStatusBootloader;
            a.payload = bytesOf(p.bootVersion);
            a.payload.push_back(0);
            a.textNoTerminator = true;
            return done(a);
        }
        if (p.mode == Mode::Unknown)
            return done(Answer::status_(p.unknownStatus));
        // Hello payload: version and model big-endian, four zero bytes, then the support list;
        // with the 12-entry full list that is 20 bytes, then resized to helloLength when it is
        // set, padding with zeros.
        Answer a;
        put16be(a.payload, p.version);
        put16be(a.payload, p.modelCode);
        a.payload.insert(a.payload.end(), 4, 0);
        const std::vector<uint8_t>& list = d.locked_ ? p.lockedSupportList : p.supportList;
        a.payload.insert(a.payload.end(), list.begin(), list.end());
        int len = p.helloLength >= 0 ? p.helloLength : int(a.payload.size());
        a.payload.resize(std::min(len, kMaxPayload), 0);
        return done(a);
    }
    if (cmd == 0x01) {
        if (p.mode != Mode::Bootloader)
            return done(Answer::status_(kStatusUnknownCommand));
        if (!p.bootInfoAnswers)
            return {};
        Answer a;
        a.payload = bytesOf(p.bootVersion);
        a.payload.push_back(0);
        // Padded to 4 bytes so bytes 2 and 3 can hold the model big-endian, overwriting those text
        // bytes.
        if (a.payload.size() < 4)
            a.payload.resize(4, 0);
        a.payload[2] = uint8_t(p.bootModel >> 8);
        a.payload[3] = uint8_t(p.bootModel & 0xFF);
        a.textNoTerminator = true;
        return done(a);
    }
    if (p.mode == Mode::Bootloader)
        return done(Answer::status_(kStatusUnknownCommand));

    // While locked only unlock and save are served.
    if (d.locked_ && cmd != 0xF9 && cmd != 0x04)
        return done(Answer::status_(kStatusLocked));

    if (isIndexed(cmd) && method != 0 && method != 1)
        return done(Answer::status_(kStatusRefused));

    switch (cmd) {
    case 0x04: {   // save
        // Save needs exactly two payload bytes equal to the guard bytes.
        if (c.n != 2 || r[3] != kSaveGuard[0] || r[4] != kSaveGuard[1]) {
            d.violations_.push_back("save report without the guard bytes");
            return done(Answer::status_(kStatusRefused));
        }
        d.persisted_ = d.working_;
        return done(Answer());
    }

    case 0x06: {   // simple keys
        if (method == 0) {
            const SimpleKey* k = atIndex(w.simpleKeys, index, c.endless);
            return done(k ? simpleKeyAnswer(0, *k) : Answer::status_(kStatusEnd));
        }
        SimpleKey* k = byNumber(w.simpleKeys, r[4]);
        // Write layout: number at 4, code at 5, byte 6 skipped, values at 7 to 10, so N must be at
        // least 8.
        if (!k || c.n < 8)
            return done(Answer::status_(kStatusRefused));
        k->code = r[5];
        for (int i = 0; i < 4; ++i)
            k->values[i] = r[7 + i];
        return done(simpleKeyAnswer(1, *k));
    }

    case 0x16: {   // key information
        if (method == 0) {
            const Key* k = atIndex(w.keys, index, c.endless);
            return done(k ? keyAnswer(0, *k) : Answer::status_(kStatusEnd));
        }
        Key* k = byNumber(w.keys, r[4]);
        if (!k || c.n < 16)
            return done(Answer::status_(kStatusRefused));
        // Layers start at byte 19 (payload offset 16), 6 bytes each with the second skipped: N =
        // 28 gives 2 layers. Geometry is not written, and layers past the key's own count are
        // ignored.
        size_t given = size_t(c.n - 16) / 6;
        if ((c.n - 16) % 6 != 0)
            d.violations_.push_back("key information write with N = " + std::to_string(c.n));
        for (size_t j = 0; j < given && j < k->layers.size(); ++j) {
            k->layers[j].mode = r[19 + 6 * j];
            for (int i = 0; i < 4; ++i)
                k->layers[j].values[i] = r[21 + 6 * j + i];
        }
        return done(keyAnswer(1, *k));
    }

    case 0x0A: case 0x10: case 0x11: case 0xFC: {   // generic items
        // Safe to dereference: itemsFor maps each of these four commands.
        std::vector<Item>& list = *w.itemsFor(cmd);
        if (method == 0) {
            const Item* it = atIndex(list, index, c.endless);
            return done(it ? itemAnswer(0, *it) : Answer::status_(kStatusEnd));
        }
        Item* it = byNumber(list, r[4]);
        if (!it || c.n < 3)
            return done(Answer::status_(kStatusRefused));
        it->code = r[5];
        // Values become payload bytes 3 .. N-1, so N = 3 leaves an empty list.
        it->values.assign(r + 6, r + 3 + c.n);
        return done(itemAnswer(1, *it));
    }

    case 0x0C: {   // strings, GBK units or 16-bit units alike
        if (method == 0) {
            const StringSlot* s = atIndex(w.strings, index, c.endless);
            return done(s ? stringAnswer(0, *s) : Answer::status_(kStatusEnd));
        }
        StringSlot* s = byNumber(w.strings, r[4]);
        if (!s || c.n < 3)
            return done(Answer::status_(kStatusRefused));
        s->code = r[5];
        // Cleared first so a shorter write leaves no old bytes behind.
        s->bytes.fill(0);
        int given = std::min(c.n - 3, kStringBytes);
        std::copy(r + 6, r + 6 + given, s->bytes.begin());
        return done(stringAnswer(1, *s));
    }

    case 0x08: {   // device name, UTF-16LE
        // This command is not in isIndexed, so the method is checked here.
        if (method == 0)
            return done(nameAnswer(w.name));
        if (method != 1)
            return done(Answer::status_(kStatusRefused));
        Bytes name;
        // Reads 16-bit units from byte 4 until a zero unit or kNameBytes bytes.
        for (int i = 4; i + 1 < 4 + kNameBytes; i += 2) {
            if (r[i] == 0 && r[i + 1] == 0)
                break;
            name.push_back(r[i]);
            name.push_back(r[i + 1]);
        }
        w.name = name;
        return done(nameAnswer(w.name));
    }

    case 0x0B: {   // one-key passwords
        if (method == 0) {
            const Password* pw = atIndex(w.passwords, index, c.endless);
            return done(pw ? passwordAnswer(0, *pw) : Answer::status_(kStatusEnd));
        }
        Password* pw = byNumber(w.passwords, r[4]);
        if (!pw)
            return done(Answer::status_(kStatusRefused));
        // Text runs from byte 5 to the payload's end or the first zero.
        pw->text = textUntilZero(r, 5, 3 + c.n);
        return done(passwordAnswer(1, *pw));
    }

    case 0x09: {   // the old single password
        // A write and a read both answer with the current text, capped at 59 bytes plus a zero.
        if (method == 1)
            w.singlePassword = textUntilZero(r, 4, 3 + c.n);
        else if (method != 0)
            return done(Answer::status_(kStatusRefused));
        Answer a;
        size_t len = std::min<size_t>(w.singlePassword.size(), kMaxPayload - 1);
        a.payload.assign(w.singlePassword.begin(), w.singlePassword.begin() + len);
        a.payload.push_back(0);
        a.textNoTerminator = true;
        return done(a);
    }

    case 0xF8: {   // lock
        if (method != 1)
            return done(Answer::status_(kStatusRefused));
        Bytes text = textUntilZero(r, 4, 3 + c.n);
        // An empty text or "del" clears the lock password in both working and persisted state.
        if (text.empty() || text == bytesOf("del")) {
            w.lockPassword.clear();
            d.persisted_.lockPassword.clear();
            return done(Answer::status_(kStatusCleared));
        }
        w.lockPassword = text;
        d.persisted_.lockPassword = text;
        Answer a;
        a.payload = {1};
        return done(a);
    }

    case 0xF9: {   // unlock
        if (method != 1)
            return done(Answer::status_(kStatusRefused));
        Bytes text = textUntilZero(r, 4, 3 + c.n);
        // Compared against the working copy of the lock password.
        if (text != w.lockPassword)
            return done(Answer::status_(kStatusRefused));
        d.locked_ = false;
        Answer a;
        a.payload = {1};
        return done(a);
    }

    case 0xF1: {   // script slots
        if (method == 0) {
            const ScriptSlot* s = atIndex(w.scriptSlots, index, c.endless);
            return done(s ? slotAnswer(*s, s->number == w.selectedSlot) : Answer::status_(kStatusEnd));
        }
        ScriptSlot* s = byNumber(w.scriptSlots, r[4]);
        if (!s)
            return done(Answer::status_(kStatusRefused));
        // Name is taken from byte 5 for at most kSlotNameBytes bytes; writing a slot also selects
        // it.
        s->name = textUntilZero(r, 5, 5 + kSlotNameBytes);
        w.selectedSlot = s->number;
        return done(slotAnswer(*s, true));
    }

    case 0xF0: {   // script image of the selected slot
        ScriptSlot* s = w.selected();
        if (!s || c.n < 2)
            return done(Answer::status_(kStatusRefused));
        // Offset is big-endian in bytes 3 and 4. N = 2 reads: at offset 1000 of a 1024-byte image
        // it answers 24 bytes.
        size_t offset = (size_t(r[3]) << 8) | r[4];
        size_t cap = s->image.size();
        if (c.n == 2) {
            if (offset >= cap)
                return done(Answer::status_(kStatusEnd));
            size_t k = std::min<size_t>(kMaxPayload, cap - offset);
            Answer a;
            a.payload.assign(s->image.begin() + offset, s->image.begin() + offset + k);
            return done(a);
        }
        size_t k = size_t(c.n - 2);
        // A write of N - 2 bytes must fit inside the image; the answer echoes the offset.
        if (offset + k > cap)
            return done(Answer::status_(kStatusRefused));
        std::copy(r + 5, r + 5 + k, s->image.begin() + offset);
        Answer a;
        a.payload = {r[3], r[4]};
        return done(a);
    }

    default:
        return done(Answer::status_(kStatusUnknownCommand));
    }
}

}  // namespace sim
