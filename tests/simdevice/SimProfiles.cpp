// Ready-made device contents for tests.
#include "SimDevice.h"

namespace sim {

std::vector<uint8_t> fullSupportList()
{
    return {0x16, 0x06, 0x10, 0x11, 0xFC, 0x0B, 0x0C, 0x0A, 0xF1, 0xF0, 0x08, 0xF8};
}

State fullState(int numberStep, int scriptCapacity)
{
    auto num = [numberStep](int i) { return uint8_t(i * numberStep); };
    State s;
    for (int i = 0; i < 16; ++i) {
        Key k;
        k.number = num(i);
        k.code = uint8_t(i + 1);
        k.type = i == 14 ? 1 : i == 15 ? 2 : 0;   // the last two are a knob's turns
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
    for (int i = 0; i < 8; ++i) {
        StringSlot st;
        st.number = num(i);
        const std::string text = "str" + std::to_string(i);
        for (size_t c = 0; c < text.size(); ++c)   // GBK units (0, ascii)
            st.bytes[2 * c + 1] = uint8_t(text[c]);
        s.strings.push_back(st);
    }
    for (int i = 0; i < 4; ++i)
        s.touch.push_back(Item{num(i), 0, {0, uint8_t(30 + i), 0}});
    for (int i = 0; i < 8; ++i) {
        ScriptSlot slot;
        slot.number = num(i);
        slot.name = bytesOf("Script " + std::to_string(i + 1));
        slot.image.assign(size_t(scriptCapacity), 0);
        // press key, delay, release key
        const uint8_t steps[] = {0x11, uint8_t(0x04 + i), 0x06, 0x14, 0x19, uint8_t(0x04 + i)};
        std::copy(std::begin(steps), std::end(steps), slot.image.begin());
        s.slots.push_back(slot);
    }
    s.selectedSlot = 0;
    s.name = utf16le(u"Sim Pad");
    return s;
}

Device& addFullDevice(Profile p, int numberStep)
{
    if (p.supportList.empty())
        p.supportList = fullSupportList();
    Device& d = addDevice(p);
    d.setState(fullState(numberStep, p.scriptCapacity));
    return d;
}

}  // namespace sim
