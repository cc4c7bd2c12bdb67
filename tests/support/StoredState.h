/*
 * Finds which stored items of two simulated device states differ. An overloaded same() per item
 * kind compares every stored field of that kind, and compareList picks the right overload through
 * its template argument. differences() walks the lists in a fixed order and then the single
 * fields, so a failing test's message lists keys first and lockPassword last. A list whose lengths
 * differ is named once, by its two sizes, with no item positions.
 */
#pragma once

// Compares two stored states of the simulated device item by item, so a test
// can say "nothing but this changed" and name what did when it fails.

#include <QString>
#include <QStringList>

#include "simdevice/SimDevice.h"

namespace storedstate {

namespace detail {

// Number, code and values must all match; values is compared whole, so a length difference alone
// makes two items differ.
inline bool same(const sim::Item& a, const sim::Item& b)
{
    return a.number == b.number && a.code == b.code && a.values == b.values;
}

inline bool same(const sim::Key& a, const sim::Key& b)
{
    // The layer counts are checked before the loop, so indexing b.layers below stays in range;
    // unused and reserved fields count too, since they are stored.
    if (a.number != b.number || a.code != b.code || a.type != b.type || a.x != b.x || a.y != b.y
        || a.unused != b.unused || a.width != b.width || a.height != b.height || a.radius != b.radius
        || a.layers.size() != b.layers.size())
        return false;
    for (size_t i = 0; i < a.layers.size(); ++i) {
        const sim::KeyLayer& la = a.layers[i];
        const sim::KeyLayer& lb = b.layers[i];
        // Layers are compared by position: the same layers in another order differ.
        if (la.mode != lb.mode || la.reserved != lb.reserved || la.values != lb.values)
            return false;
    }
    return true;
}

inline bool same(const sim::SimpleKey& a, const sim::SimpleKey& b)
{
    return a.number == b.number && a.code == b.code && a.reserved == b.reserved && a.values == b.values;
}

inline bool same(const sim::Password& a, const sim::Password& b)
{
    return a.number == b.number && a.text == b.text;
}

inline bool same(const sim::StringSlot& a, const sim::StringSlot& b)
{
    return a.number == b.number && a.code == b.code && a.bytes == b.bytes;
}

inline bool same(const sim::ScriptSlot& a, const sim::ScriptSlot& b)
{
    return a.number == b.number && a.name == b.name && a.image == b.image;
}

// Appends to out instead of returning, so differences() can gather every kind into one list.
template <typename T>
void compareList(const char* kind, const std::vector<T>& a, const std::vector<T>& b, QStringList& out)
{
    // Once the sizes differ, positions no longer pair up, so only the sizes are given, e.g. "keys:
    // 16 items, then 15", and no item is named.
    if (a.size() != b.size()) {
        out << QStringLiteral("%1: %2 items, then %3").arg(QLatin1String(kind)).arg(a.size()).arg(b.size());
        return;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Each unequal position is named by kind and index, e.g. "lights[3]".
        if (!same(a[i], b[i]))
            out << QStringLiteral("%1[%2]").arg(QLatin1String(kind)).arg(i);
    }
}

} // namespace detail

// What differs between two states; empty when every stored byte is equal.
inline QStringList differences(const sim::State& a, const sim::State& b)
{
    QStringList out;
    detail::compareList("keys", a.keys, b.keys, out);
    detail::compareList("simpleKeys", a.simpleKeys, b.simpleKeys, out);
    detail::compareList("touch", a.touch, b.touch, out);
    detail::compareList("lights", a.lights, b.lights, out);
    detail::compareList("palettes", a.palettes, b.palettes, out);
    detail::compareList("optionBytes", a.optionBytes, b.optionBytes, out);
    detail::compareList("passwords", a.passwords, b.passwords, out);
    detail::compareList("strings", a.strings, b.strings, out);
    detail::compareList("scriptSlots", a.scriptSlots, b.scriptSlots, out);
    // These fields are compared whole with their own operator!=, and only the field's name is
    // reported.
    if (a.singlePassword != b.singlePassword)
        out << QStringLiteral("singlePassword");
    if (a.name != b.name)
        out << QStringLiteral("name");
    if (a.selectedSlot != b.selectedSlot)
        out << QStringLiteral("selectedSlot");
    if (a.lockPassword != b.lockPassword)
        out << QStringLiteral("lockPassword");
    return out;
}

} // namespace storedstate
