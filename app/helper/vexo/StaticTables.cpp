/*
 * Builds the program's constant lookup tables: key positions for drawing a keyboard, names for
 * usages the drawing lacks, platform key sequences by usage, and editor kinds by parameter
 * descriptor name. Each builder in the anonymous namespace fills its table from literal data. Each
 * public accessor keeps the result in a function-local static, so building happens on the first
 * call and later calls return a reference to the same table. Several builders assign usages by
 * walking arrays in order, so an entry's position decides which usage it gets.
 */
#include "helper/vexo/StaticTables.h"

namespace Vexo {

namespace {

// One key as written in the data: its usage, label, horizontal centre, width and height. Its
// vertical centre comes from the group it belongs to.
struct Row
{
    int usage;
    const char* label;
    double x;
    double w;
    double h;
};

// Keys that share one vertical centre.
struct RowGroup
{
    double y;
    std::vector<Row> rows;
};

// Neighbouring plain keys sit 1905 apart (950 and 2855 in the second row), so each 1800-wide key
// leaves a 105 gap. From the second row on, rows are also 1905 apart.
constexpr double K = 1800; // a plain key's side

std::vector<KeyLayoutEntry> buildLayout()
{
    // A key two rows tall gets a group of its own, with y midway between the rows it spans. Keypad
    // + spans 5713 and 7618, and (5713 + 7618) / 2 = 6665.5 is written as 6665. Wide keys also
    // give their centre: Back Space at 26668 with width 3700 spans 24818 to 28518.
    const std::vector<RowGroup> groups = {
        {950, {{41, "ESC", 950, K, K}, {58, "F1", 4760, K, K}, {59, "F2", 6665, K, K},
               {60, "F3", 8570, K, K}, {61, "F4", 10475, K, K}, {62, "F5", 13333, K, K},
               {63, "F6", 15238, K, K}, {64, "F7", 17143, K, K}, {65, "F8", 19048, K, K},
               {66, "F9", 21905, K, K}, {67, "F10", 23810, K, K}, {68, "F11", 25715, K, K},
               {69, "F12", 27620, K, K}, {70, "PS", 30001, K, K}, {71, "SL", 31906, K, K},
               {72, "Pause", 33811, K, K}}},
        {3808, {{53, ".~", 950, K, K}, {30, "1!", 2855, K, K}, {31, "2@", 4760, K, K},
                {32, "3#", 6665, K, K}, {33, "4$", 8570, K, K}, {34, "5%", 10475, K, K},
                {35, "6^", 12380, K, K}, {36, "7&", 14285, K, K}, {37, "8*", 16190, K, K},
                {38, "9(", 18095, K, K}, {39, "0)", 20000, K, K}, {45, "- _", 21905, K, K},
                {46, "+ =", 23810, K, K}, {42, "Back Space", 26668, 3700, K},
                {73, "Ins", 30001, K, K}, {74, "Home", 31906, K, K}, {75, "PGUP", 33811, K, K},
                {83, "NumLock", 36192, K, K}, {84, "/", 38097, K, K}, {85, "*", 40002, K, K},
                {86, "-", 41907, K, K}}},
        {5713, {{43, "T A B", 1426, 2750, K}, {20, "Qq", 3808, K, K}, {26, "Ww", 5713, K, K},
                {8, "Ee", 7618, K, K}, {21, "Rr", 9523, K, K}, {23, "Tt", 11428, K, K},
                {28, "Yy", 13333, K, K}, {24, "Uu", 15238, K, K}, {12, "Ii", 17143, K, K},
                {18, "Oo", 19048, K, K}, {19, "Pp", 20953, K, K}, {47, "[{", 22858, K, K},
                {48, "]}", 24763, K, K}, {49, "\\|", 27144, 2750, K}, {76, "Del", 30001, K, K},
                {77, "End", 31906, K, K}, {78, "PGDN", 33811, K, K}, {95, "7n", 36192, K, K},
                {96, "8n", 38097, K, K}, {97, "9n", 40002, K, K}}},
        {6665, {{87, "+", 41907, K, 3700}}},
        {7618, {{57, "CapsLock", 1664, 3225, K}, {4, "Aa", 4284, K, K}, {22, "Ss", 6189, K, K},
                {7, "Dd", 8094, K, K}, {9, "Ff", 9999, K, K}, {10, "Gg", 11904, K, K},
                {11, "Hh", 13809, K, K}, {13, "Jj", 15714, K, K}, {14, "Kk", 17619, K, K},
                {15, "Ll", 19524, K, K}, {51, ";:", 21429, K, K}, {52, "'", 23334, K, K},
                {40, "Enter", 26429, 4175, K}, {92, "4n", 36192, K, K}, {93, "5n", 38097, K, K},
                {94, "6n", 40002, K, K}}},
        {9523, {{29, "Zz", 5236, K, K}, {27, "Xx", 7141, K, K}, {6, "Cc", 9046, K, K},
                {25, "Vv", 10951, K, K}, {5, "Bb", 12856, K, K}, {17, "Nn", 14761, K, K},
                {16, "Mm", 16666, K, K}, {54, ",<", 18571, K, K}, {55, ".>", 20476, K, K},
                {56, "/?", 22381, K, K}, {82, "\u2191", 31906, K, K}, {89, "1n", 36192, K, K},
                {90, "2n", 38097, K, K}, {91, "3n", 40002, K, K}}},
        {11428, {{44, "SpaceBar", 13094, 11776, K}, {101, "MENU", 20238, 2275, K},
                 {80, "\u2190", 30001, K, K}, {81, "\u2193", 31906, K, K}, {79, "\u2192", 33811, K, K},
                 {98, "0n", 37145, 3700, K}, {99, ".", 40002, K, K}}},
        {10475, {{88, "EnterN", 41907, K, 3700}}},
    };
    std::vector<KeyLayoutEntry> layout;
    for (const RowGroup& group : groups) {
        for (const Row& row : group.rows)
            layout.push_back({row.usage, QString::fromUtf8(row.label), group.y, row.x, row.w, row.h, 100});
    }
    return layout;
}

std::vector<KeyNameEntry> buildExtraNames()
{
    std::vector<KeyNameEntry> names;
    auto add = [&names](int usage, const char* name) { names.push_back({usage, QString::fromUtf8(name)}); };
    // Names usages first..last with the prefix and a counter that starts at from: addNumbered(104,
    // 115, "F", 13) gives F13 for 104 up to F24 for 115.
    auto addNumbered = [&names](int first, int last, const char* prefix, int from) {
        for (int usage = first; usage <= last; ++usage)
            names.push_back({usage, QString::fromLatin1(prefix) + QString::number(from + usage - first)});
    };
    add(50, "Non-US#and~");
    add(100, "Non-US\\and|");
    add(102, "Power");
    add(103, "=");
    addNumbered(104, 115, "F", 13);
    // Each run takes consecutive usages from its start in array order, so adding or removing a
    // name shifts every usage after it. The 19 names here end at 134, right before the
    // International run at 135.
    const char* const run116[] = {"Execute", "Help", "Menu", "Select", "Stop", "Again", "Undo", "Cut",
                                  "Copy", "Paste", "Find", "Mute", "VolumeUp", "VolumeDown",
                                  "LockingCaps", "LockingNum", "LockingScroll", "Comma", "EqualSign"};
    int usage = 116;
    for (const char* name : run116)
        add(usage++, name);
    addNumbered(135, 143, "International", 1);
    addNumbered(144, 152, "LANG", 1);
    const char* const run153[] = {"AlternateErase", "SysReq/Attention", "Cancel", "Clear", "Prior",
                                  "Return", "Separator", "Out", "Oper", "Clear/Again", "CrSel/Props",
                                  "ExSel"};
    usage = 153;
    for (const char* name : run153)
        add(usage++, name);
    const char* const run176[] = {"00", "000", "ThousandsSeparator", "DecimalSeparator", "CurrencyUnit",
                                  "CurrencySub-unit", "(", ")", "{", "}", "Tab", "Backspace", "A", "B",
                                  "C", "D", "E", "F", "XOR", "^", "%", "<", ">", "&", "&&", "|", "||",
                                  ":", "#", "Space", "@", "!", "MemoryStore", "MemoryRecall",
                                  "MemoryClear", "MemoryAdd", "MemorySubtract", "MemoryMultiply",
                                  "MemoryDivide", "+/-", "Clear", "ClearEntry"};
    // The 42 names here cover 176 to 217; this table gives usage 218 no name.
    usage = 176;
    for (const char* name : run176)
        add(usage++, name);
    add(219, "Octal");
    add(220, "Decimal");
    add(221, "Hexadecimal");
    const char* const run224[] = {"LeftControl", "LeftShift", "LeftAlt", "LeftGUI",
                                  "RightControl", "RightShift", "RightAlt", "RightGUI"};
    // Usages 224 to 231 in array order; the layout table lists none of them.
    usage = 224;
    for (const char* name : run224)
        add(usage++, name);
    return names;
}

QMap<int, QKeySequence> buildKeySequences()
{
    QMap<int, QKeySequence> map;
    // Parses the text as a platform-native key name, so the result follows Qt's parsing of that
    // text rather than a fixed key code.
    auto native = [](const char* text) { return QKeySequence(QString::fromLatin1(text), QKeySequence::NativeText); };
    // Consecutive usages map to consecutive key codes: usage 4 gives 0x41 and usage 6 gives 0x43.
    for (int usage = 4; usage <= 29; ++usage)
        map.insert(usage, QKeySequence(0x41 + usage - 4));
    // Usage 30 gives 0x31 and usage 38 gives 0x39. Usage 39 is handled on its own, since its code
    // 0x30 lies below that run.
    for (int usage = 30; usage <= 38; ++usage)
        map.insert(usage, QKeySequence(0x31 + usage - 30));
    map.insert(39, QKeySequence(0x30));
    map.insert(40, QKeySequence(Qt::Key_Enter));
    map.insert(41, QKeySequence(Qt::Key_Escape));
    map.insert(42, QKeySequence(Qt::Key_Backspace));
    map.insert(43, QKeySequence(Qt::Key_Tab));
    map.insert(44, QKeySequence(Qt::Key_Space));
    map.insert(45, native("-"));
    map.insert(46, native("="));
    map.insert(47, native("["));
    map.insert(48, native("]"));
    map.insert(49, native("\\"));
    map.insert(51, native(";"));
    map.insert(52, native("'"));
    map.insert(53, native("`"));
    map.insert(54, native(","));
    map.insert(55, native("."));
    map.insert(56, QKeySequence(0x2F));
    map.insert(57, QKeySequence(Qt::Key_CapsLock));
    // Qt's F-key codes are consecutive, so usage 60 gives Qt::Key_F3.
    for (int usage = 58; usage <= 69; ++usage)
        map.insert(usage, QKeySequence(Qt::Key_F1 + usage - 58));
    map.insert(70, QKeySequence(Qt::Key_SysReq));
    map.insert(71, QKeySequence(Qt::Key_ScrollLock));
    map.insert(72, QKeySequence(0x010000E2));
    const char* const keypad[] = {"Num+Ins", "Num+Home", "Num+PgUp", "Num+Del", "Num+End", "Num+PgDown",
                                  "Num+Right", "Num+Left", "Num+Down", "Num+Up", "Num+NumLock", "Num+/",
                                  "Num+*", "Num+-", "Num++", "Num+Enter"};
    // The 16 keypad texts take usages 73 to 88 in array order; reordering them changes which usage
    // each text belongs to.
    int usage = 73;
    for (const char* text : keypad)
        map.insert(usage++, native(text));
    map.insert(101, QKeySequence(Qt::Key_Menu));
    return map;
}

QMap<QString, int> buildOptionKinds()
{
    // Each descriptor name is listed under the kind it maps to. QMap::insert replaces an existing
    // key, so a name listed twice would end up with the later kind.
    const std::vector<std::pair<int, std::vector<const char*>>> kinds = {
        {OptionSwitch, {"auto_enter"}},
        {OptionNumber, {"color_table", "keep_off_time", "keep_on_time", "mouse_scroll", "mouse_x", "mouse_y",
                        "pwd_interval_time", "signed_char", "smjb", "u8", "u8roll", "u8rollx256", "u8rollx8",
                        "u16", "x1", "x256", "key_delay", "_s8", "_u16", "_u32"}},
        {OptionColor, {"color2arr_lock", "color2arr"}},
        {OptionKey, {"general_keys"}},
        {OptionSelect, {"consumer_control", "indicator_light", "joystick_key", "joystick", "kb_led_off",
                        "kb_led_on", "keys_switch", "led_ctrl", "led_mode_color", "led_mode_speed",
                        "led_submode", "mouse_xy", "mu_keys", "ok_string", "parameter", "pwd", "reg"}},
        {OptionBitMask, {"modifier_keys", "mouse_keys", "mini_opt_1", "mini_opt_2", "std_opt_HID_report"}},
        {OptionNone7, {"unicode_text_2"}},
        {OptionNone8, {"no_more"}},
    };
    QMap<QString, int> map;
    for (const auto& kind : kinds) {
        for (const char* name : kind.second)
            map.insert(QString::fromLatin1(name), kind.first);
    }
    return map;
}

} // namespace

const std::vector<KeyLayoutEntry>& keyboardLayout()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe. Every call returns the same table.
    static const std::vector<KeyLayoutEntry> table = buildLayout();
    return table;
}

const std::vector<KeyNameEntry>& extraKeyNames()
{
    static const std::vector<KeyNameEntry> table = buildExtraNames();
    return table;
}

const QMap<int, QKeySequence>& usageToKeySequence()
{
    static const QMap<int, QKeySequence> table = buildKeySequences();
    return table;
}

const QMap<QString, int>& optionKinds()
{
    static const QMap<QString, int> table = buildOptionKinds();
    return table;
}

} // namespace Vexo
