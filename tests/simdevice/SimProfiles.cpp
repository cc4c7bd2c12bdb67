// Ready-made device contents for tests.
#include "SimDevice.h"

#include <algorithm>
#include <iconv.h>

namespace sim {

std::vector<uint8_t> fullSupportList()
{
    // Twelve commands, used as the hello support list when a profile gives none.
    return {0x16, 0x06, 0x10, 0x11, 0xFC, 0x0B, 0x0C, 0x0A, 0xF1, 0xF0, 0x08, 0xF8};
}

State fullState(int numberStep, int scriptCapacity)
{
    // Numbers step by numberStep: with step 2 entries are numbered 0, 2, 4 and so on.
    auto num = [numberStep](int i) { return uint8_t(i * numberStep); };
    State s;
    for (int i = 0; i < 16; ++i) {
        Key k;
        k.number = num(i);
        k.code = uint8_t(i + 1);
        k.type = i == 14 ? 1 : i == 15 ? 2 : 0;   // the last two are a knob's turns
        // Lays the 16 keys on a 4 by 4 grid, x and y running 1000, 3000, 5000, 7000.
        k.x = uint16_t(1000 + (i % 4) * 2000);
        k.y = uint16_t(1000 + (i / 4) * 2000);
        k.width = 1800;
        k.height = 1800;
        k.radius = 200;
        for (int j = 0; j < 4; ++j) {
            KeyLayer l;
            l.mode = uint8_t(j + 1);
            l.values = {uint8_t(i), uint8_t(j), uint8_t(0x10 + i), uint8_t(0x20 + j)};
            k.layers.push_back(l);
        }
        s.keys.push_back(k);
    }
    for (int i = 0; i < 4; ++i) {
        SimpleKey k;
        k.number = num(i);
        k.code = uint8_t(i + 1);
        k.values = {uint8_t(i), 2, 3, 4};
        s.simpleKeys.push_back(k);
    }
    for (int i = 0; i < 16; ++i) {
        Item it;
        it.number = num(i);
        it.code = uint8_t(1 + i % 5);
        for (int v = 0; v < 32; ++v)
            it.values.push_back(uint8_t(i * 7 + v));
        s.lights.push_back(it);
    }
    for (int i = 0; i < 10; ++i) {
        Item it;
        it.number = num(i);
        it.code = uint8_t(i);
        it.values.push_back(0);
        // Each palette holds a leading zero and ten 3-byte entries, 31 values in all.
        for (int c = 0; c < 10; ++c)
            it.values.insert(it.values.end(), {uint8_t(25 * c), uint8_t(i * 20), uint8_t(255 - 25 * c)});
        s.palettes.push_back(it);
    }
    {
        Item it;
        for (int v = 0; v < 16; ++v)
            it.values.push_back(uint8_t(v * 3));
        s.optionBytes.push_back(it);
    }
    for (int i = 0; i < 8; ++i)
        s.passwords.push_back(Password{num(i), bytesOf("pwd" + std::to_string(i))});
    s.singlePassword = bytesOf("single");
    for (int i = 0; i < 8; ++i) {
        StringSlot st;
        st.number = num(i);
        st.bytes = gbkUnits(bytesOf("str" + std::to_string(i)));
        s.strings.push_back(st);
    }
    for (int i = 0; i < 4; ++i)
        s.touch.push_back(Item{num(i), 0, {0, uint8_t(30 + i), 0}});
    for (int i = 0; i < 8; ++i) {
        ScriptSlot slot;
        slot.number = num(i);
        slot.name = bytesOf("Script " + std::to_string(i + 1));
        // The image is zero-filled to scriptCapacity before the six step bytes are copied, so the
        // capacity must be at least 6.
        slot.image.assign(size_t(scriptCapacity), 0);
        // press key, delay, release key
        const uint8_t steps[] = {0x11, uint8_t(0x04 + i), 0x06, 0x14, 0x19, uint8_t(0x04 + i)};
        std::copy(std::begin(steps), std::end(steps), slot.image.begin());
        s.scriptSlots.push_back(slot);
    }
    // Matches the first slot, whose number num(0) is 0 for any step.
    s.selectedSlot = 0;
    s.name = utf16le(u"Sim Pad");
    return s;
}

std::optional<Bytes> toGbk(const std::string& utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1))
        return std::nullopt;
    std::string in = utf8;
    // Output room is twice the input plus 8 bytes; a conversion that errors or fails to open gives
    // nullopt.
    Bytes out(in.size() * 2 + 8);
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = out.size();
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == size_t(-1))
        return std::nullopt;
    // Shrinks to the bytes iconv actually wrote.
    out.resize(out.size() - dstLeft);
    return out;
}

std::array<uint8_t, kStringBytes> gbkUnits(const Bytes& gbk)
{
    std::array<uint8_t, kStringBytes> u{};
    size_t unit = 0;
    for (size_t i = 0; i < gbk.size() && unit < kStringBytes / 2; ++unit) {
        // A single byte lands in the unit's second byte with the first left zero; a double-byte
        // character puts its lead byte second and its trail byte first, or zero if the input ends
        // early.
        if (gbk[i] < 0x80) {
            u[2 * unit + 1] = gbk[i];
            i += 1;
        } else {
            u[2 * unit + 1] = gbk[i];
            u[2 * unit] = i + 1 < gbk.size() ? gbk[i + 1] : 0;
            i += 2;
        }
    }
    return u;
}

std::array<uint8_t, kStringBytes> wideUnits(const std::u16string& s)
{
    std::array<uint8_t, kStringBytes> u{};
    for (size_t i = 0; i < s.size() && i < kStringBytes / 2; ++i) {
        // Each 16-bit unit is stored low byte first, at most kStringBytes / 2 characters.
        u[2 * i] = uint8_t(s[i] & 0xFF);
        u[2 * i + 1] = uint8_t(s[i] >> 8);
    }
    return u;
}

Profile legacyPasswordProfile(Profile p)
{
    // Swaps command 0x0B for 0x09 in the command list, so answer serves the single password
    // instead of the indexed list.
    p.commands.erase(std::remove(p.commands.begin(), p.commands.end(), uint8_t(0x0B)), p.commands.end());
    p.commands.push_back(0x09);
    return p;
}

Profile largeScriptProfile(Profile p)
{
    p.scriptCapacity = kLargestScriptImage;
    return p;
}

Device& addFullDevice(Profile p, int numberStep)
{
    // An empty support list falls back to the full one.
    if (p.supportList.empty())
        p.supportList = fullSupportList();
    Device& d = addDevice(p);
    // Script images take the profile's capacity, so largeScriptProfile must be applied before this
    // call.
    d.setState(fullState(numberStep, p.scriptCapacity));
    return d;
}

}  // namespace sim
