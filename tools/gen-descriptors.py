#!/usr/bin/env python3
"""Writes the embedded command and value descriptors under assets/options/
and adds an English text for each of their titles and names to lang/en.json.

The long patterned lists (keys, passwords, strings, script slots, lights) are
easier to keep right here than by hand. Run from anywhere:

    python3 tools/gen-descriptors.py

Entries already in lang/en.json are kept as they are; the file stays sorted,
one entry per line.
"""

import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OPTIONS = os.path.join(ROOT, "assets", "options")
EN_JSON = os.path.join(ROOT, "lang", "en.json")

# Files that carry a UTF-8 byte-order mark; the reader skips it.
WITH_BOM = {"color", "mouse_keys", "ok_string"}


def rep(name, n):
    return [name] * n


# ---------------------------------------------------------------------------
# Value descriptors
# ---------------------------------------------------------------------------

NONE_ONLY = [(0, "none")]


def value(title, defval, data, input_type, minv=None, maxv=None,
          subtype=None, multiple=None, lock=None, data_len=None):
    doc = {"version": "1.0", "title": title}
    if multiple is not None:
        doc["multiple_choice"] = multiple
    doc["input_type"] = input_type
    if subtype is not None:
        doc["subtype"] = subtype
    if minv is not None:
        doc["min"] = minv
    if maxv is not None:
        doc["max"] = maxv
    doc["defVal"] = defval
    if lock is not None:
        doc["lock"] = lock
    if data_len is not None:
        doc["data_len"] = data_len
    doc["data"] = [{"code": c, "name": n} for c, n in data]
    return doc


def number(title, minv, maxv, defval, subtype="int"):
    return value(title, defval, NONE_ONLY, "input", minv, maxv, subtype, False)


def choice(title, data, defval=0, multiple=False, data_len=None):
    return value(title, defval, data, "choice", multiple=multiple, data_len=data_len)


# Further HID keyboard usages, by the names the key tables use.
EXTRA_NAMES = {
    50: "Non-US#and~", 53: "GraveAccentandTilde", 100: "Non-US\\and|",
    101: "Application", 102: "Power", 103: "=",
    116: "Execute", 117: "Help", 118: "Menu", 119: "Select", 120: "Stop",
    121: "Again", 122: "Undo", 123: "Cut", 124: "Copy", 125: "Paste",
    126: "Find", 127: "Mute", 128: "VolumeUp", 129: "VolumeDown",
    130: "LockingCaps", 131: "LockingNum", 132: "LockingScroll", 133: "Comma",
    134: "EqualSign", 153: "AlternateErase", 154: "SysReq/Attention",
    155: "Cancel", 156: "Clear", 157: "Prior", 158: "Return", 159: "Separator",
    160: "Out", 161: "Oper", 162: "Clear/Again", 163: "CrSel/Props",
    164: "ExSel", 176: "00", 177: "000", 178: "ThousandsSeparator",
    179: "DecimalSeparator", 180: "CurrencyUnit", 181: "CurrencySub-unit",
    182: "(", 183: ")", 184: "{", 185: "}", 186: "Tab", 187: "Backspace",
    188: "A", 189: "B", 190: "C", 191: "D", 192: "E", 193: "F", 194: "XOR",
    195: "^", 196: "%", 197: "<", 198: ">", 199: "&", 200: "&&", 201: "|",
    202: "||", 203: ":", 204: "#", 205: "Space", 206: "@", 207: "!",
    208: "MemoryStore", 209: "MemoryRecall", 210: "MemoryClear",
    211: "MemoryAdd", 212: "MemorySubtract", 213: "MemoryMultiply",
    214: "MemoryDivide", 215: "+/-", 216: "Clear", 217: "ClearEntry",
    219: "Octal", 220: "Decimal", 221: "Hexadecimal", 224: "LeftControl",
    225: "LeftShift", 226: "LeftAlt", 227: "LeftGUI", 228: "RightControl",
    229: "RightShift", 230: "RightAlt", 231: "RightGUI",
}
for u in range(104, 116):
    EXTRA_NAMES[u] = "F%d" % (u - 91)
for u in range(135, 144):
    EXTRA_NAMES[u] = "International%d" % (u - 134)
for u in range(144, 153):
    EXTRA_NAMES[u] = "LANG%d" % (u - 143)

ROW_SEPARATOR = "-" * 32
LINUX_SEPARATOR = ("---------------------下面的按键在windows下不支持，"
                   "linux下可用----------------------")

# The standard keyboard, row by row and block by block.
KEYBOARD_GROUPS = [
    [(41, "ESC"), (58, "F1"), (59, "F2"), (60, "F3"), (61, "F 4"), (62, "F 5"),
     (63, "F 6"), (64, "F 7"), (65, "F 8"), (66, "F 9"), (67, "F10"),
     (68, "F11"), (69, "F12"), (70, "PS"), (71, "SL"), (72, "Pause")],
    [(53, "·  ~"), (30, "1!"), (31, "2@"), (32, "3#"), (33, "4$"), (34, "5%"),
     (35, "6^"), (36, "7&"), (37, "8*"), (38, "9("), (39, "0)"), (45, "- _"),
     (46, "+ ="), (42, "Back Space")],
    [(73, "Ins"), (74, "Home"), (75, "PGUP")],
    [(83, "NumLock"), (84, "/"), (85, "*"), (86, "-")],
    [(43, "T A B"), (20, "Qq"), (26, "Ww"), (8, "Ee"), (21, "Rr"), (23, "Tt"),
     (28, "Yy"), (24, "Uu"), (12, "Ii"), (18, "Oo"), (19, "Pp"), (47, "[{"),
     (48, "]}"), (49, "\\|")],
    [(76, "Del"), (77, "End"), (78, "PGDN")],
    [(95, "7n"), (96, "8n"), (97, "9n"), (87, "+")],
    [(57, "CapsLock"), (4, "Aa"), (22, "Ss"), (7, "Dd"), (9, "Ff"), (10, "Gg"),
     (11, "Hh"), (13, "Jj"), (14, "Kk"), (15, "Ll"), (51, ";:"), (52, "'"),
     (40, "Enter")],
    [(92, "4n"), (93, "5n"), (94, "6n")],
    [(29, "Zz"), (27, "Xx"), (6, "Cc"), (25, "Vv"), (5, "Bb"), (17, "Nn"),
     (16, "Mm"), (54, ",<"), (55, ".>"), (56, "/?")],
    [(82, "↑↑")],
    [(89, "1n"), (90, "2n"), (91, "3n"), (88, "EnterN")],
    [(44, "------------------SpaceBar(空格)-----------------"), (101, "MENU")],
    [(80, "←←"), (81, "↓↓"), (79, "→→")],
    [(98, "0 n"), (99, ".")],
]


def general_keys():
    data = []
    for i, group in enumerate(KEYBOARD_GROUPS):
        if i:
            data.append((0, ROW_SEPARATOR))
        data.extend(group)
    data.extend(rep((0, LINUX_SEPARATOR), 3))
    further = [50, 53] + list(range(100, 165)) + list(range(176, 218)) \
        + list(range(219, 222)) + list(range(224, 232))
    data.extend((u, EXTRA_NAMES[u]) for u in further)
    return data


def numbered(prefix, count):
    return [(n, "%s%d" % (prefix, n + 1)) for n in range(count)]


PARAMETER_CHOICES = [
    (0, "参数1"), (1, "参数2"), (2, "参数3"), (3, "参数4"), (4, "R0"), (5, "R1"),
    (6, "R2"), (7, "R3"), (8, "P_DPTR"), (9, "DPTR"), (10, "IO"), (11, "P_R0"),
    (12, "P_R1"), (13, "P_R2"), (14, "P_R3"), (16, "A"), (17, "B"),
    (18, "SYS_TIME_MS"), (19, "SYS_TIME_S"), (20, "S_SYS_KBLED"),
    (21, "S_SYS_KEY_NUM"), (22, "S_SYS_KEY_LAY"), (23, "S_SCRIPT_ADDR"),
    (24, "S_DATA_RANDOM"),
]

MU_KEYS = [
    "不设置", "屏幕亮度+", "屏幕亮度-", "禁用/启用相机", "开始录屏", "打开游戏栏",
    "屏幕截图", "开始直播", "静音", "低音", "音量+", "音量-", "播放/暂停", "停止",
    "上一曲", "下一曲", "低音+", "低音-", "高音+", "高音-", "媒体选择", "邮件",
    "计算器", "我的电脑", "网页搜索", "网页主页", "网页后退", "网页前进", "网页停止",
    "网页刷新", "网页收藏",
]

CONSUMER_CONTROL = [
    (0, "不设置"), (111, "屏幕亮度+"), (112, "屏幕亮度-"), (120, "禁用/启用相机"),
    (209, "开始录屏"), (210, "打开游戏栏"), (211, "屏幕截图"), (215, "开始直播"),
    (226, "静音"), (229, "低音增强"), (233, "音量+"), (234, "音量-"),
    (205, "播放/暂停"), (183, "停止"), (182, "上一曲"), (181, "下一曲"),
]

LED_EVENTS = [(0, "none"), (1, "按下亮 松开灭"), (2, "按下灭 松开亮")]
KB_LEDS = [(0, "none"), (1, "Num Lock"), (2, "Caps Lock"), (4, "Scroll Lock")]
TEXT = ""  # the default of the text descriptors

VALUES = {
    "_s8": number("信号强度", -128, 127, 0, "signed char"),
    "_u16": number("电池电压", 0, 65535, 0, "_u16"),
    "_u32": number("最后更新时间", 0, 0, 0, "_u32"),
    "auto_enter": choice("自动回车", [(0, "是"), (1, "否")]),
    "col_cmd_len_5": choice("空", [(5, "5")], defval=5),
    "col_cmd_len_6": choice("空", [(6, "6")], defval=6),
    "col_event": choice("事件", LED_EVENTS + [(128, "渐隐渐显")], multiple=True),
    "col_interval_time": number("间隔时间", 0, 255, 30),
    "col_speed": choice("倍速", [(192, "1x"), (128, "2x"), (64, "4x"), (0, "8x")],
                        defval=128),
    "color": value("选择颜色", 80, NONE_ONLY, "color"),
    "color2arr": value("颜色", 80, NONE_ONLY, "color2arr", lock=False),
    "color2arr_lock": value("颜色", 80, NONE_ONLY, "color2arr", lock=True),
    "color_table": number("色表号", 0, 5, 0),
    "consumer_control": choice("多媒体按键", CONSUMER_CONTROL, data_len=2),
    "gbk_text": number("字符串", 0, 28, TEXT, "text_gbk"),
    "general_keys": choice("一般键", general_keys()),
    "indicator_light": choice("指示灯", [
        (0, "请设定"), (1, "NumLock"), (2, "CapsLock"), (4, "ScrollLock"),
        (8, "ComLock"), (16, "KANA Lock")]),
    "joystick": choice("轴", [
        (0, "X轴"), (1, "Y轴"), (2, "Z轴"), (3, "旋转X轴"), (4, "旋转Y轴"),
        (5, "旋转Z轴"), (6, "滑条"), (7, "拨号"), (8, "滑块"), (9, "视觉头盔")]),
    "joystick_key": choice("joystick bottom", numbered("按键", 64)),
    "kb_led_off": choice("关闭的LED", KB_LEDS),
    "kb_led_on": choice("打开的LED", KB_LEDS),
    "keep_off_time": number("熄灭保持", 0, 255, 0),
    "keep_on_time": number("点亮保持", 0, 255, 0),
    "key_delay": number("按键消抖时间", 1, 255, 0),
    "keys_switch": choice("选择按键层", [(n, "层%d" % n) for n in range(5)]),
    "led_ctrl": choice("选择操作", numbered("选中灯", 12) + [
        (128, "关闭灯光"), (129, "打开灯光"), (255, "释放（重载）")]),
    "led_mode_color": choice("颜色模式", [
        (0, "指定颜色"), (16, "色表循环"), (32, "色表随机"), (48, "随机颜色")]),
    "led_mode_speed": choice("速度设定", [
        (0, "8x"), (64, "4x"), (128, "2x"), (192, "1x")]),
    "led_submode": choice("事件", LED_EVENTS + [
        (3, "按下渐隐 松开渐显"), (4, "按下渐显 松开渐隐"), (5, "按下后执行灯光配置"),
        (6, "松开后执行灯光配置")]),
    "mini_opt_1": choice("选项字", [
        (1, "启动延时"), (2, "启用joystick"), (4, "KVM兼容模式")], multiple=True),
    "mini_opt_2": choice("编码器通道", [(1 << n, "通道%d" % (n + 1)) for n in range(8)],
                         multiple=True),
    "modifier_keys": choice("组合键", [
        (1, "Left Ctrl"), (2, "Left Shift"), (4, "Left Alt"), (8, "Left GUI(win)"),
        (16, "Right Ctrl"), (32, "Right Shift"), (64, "Right Alt"),
        (128, "Right GUI(win)")], multiple=True),
    "mouse_keys": choice("鼠标键", [(1, "左键"), (2, "右键"), (4, "中键")],
                         defval=1, multiple=True),
    "mouse_scroll": number("scroll", -128, 127, 0),
    "mouse_x": number("X", -128, 127, 0),
    "mouse_xy": choice("选择轴", [(0, "X轴"), (1, "Y轴"), (2, "滚轮")]),
    "mouse_y": number("Y", -128, 127, 0),
    "mu_keys": choice("多媒体按键", list(enumerate(MU_KEYS)), data_len=1),
    "no_more": value("空", 0, [(0, "")], "input", multiple=False),
    "ok_string": choice("选择字符串", numbered("字符串", 128)),
    "parameter": choice("传入的参数", PARAMETER_CHOICES),
    "pwd": choice("选择密码", numbered("密码", 128)),
    "pwd_interval_time": number("间隔时间", 0, 255, 2),
    "reg": choice("操作数", [
        (0, "参数1"), (1, "参数2"), (2, "参数3"), (3, "参数4"), (4, "R0"), (5, "R1"),
        (6, "R2"), (7, "R3"), (8, "rel"), (9, "DPTR"), (10, "IO状态")]),
    "script_name": number("脚本名称", 0, 30, TEXT, "string"),
    "signed_char": number("-128~127", -128, 127, 0),
    "smjb": number("参数（可选）", 0, 255, 0),
    "startup": choice("自启动脚本", [(0, "不设置")] + [
        (1 << n, "按键%d" % (n + 1)) for n in range(8)], multiple=True),
    "std_opt_HID_report": choice("HID功能", [
        (1, "相对鼠标"), (2, "多媒体控制"), (4, "joystick"), (8, "绝对鼠标")],
        multiple=True),
    "string_ascii": number("ASCII字符", 0, 30, TEXT, "string"),
    "string_unicode": number("Unicode字符", 0, 15, TEXT, "string"),
    "u16": number("0~65535", 0, 65535, 0),
    "u16_pid": number("pid-0~65535", 0, 65535, 999),
    # 0x8089, the vendor id the device search looks for
    "u16_vid": number("vid-0~65535", 0, 65535, 32905),
    "u8": number("0~255的数值", 0, 255, 0),
    "u8roll": number("random 0~x ms", 0, 255, 128),
    "u8rollx256": number("random 0~x * 256 ms", 0, 255, 4),
    "u8rollx8": number("random 0~x * 8 ms", 0, 255, 8),
    "unicode_text": number("字符串", 0, 28, 0, "text"),
    "unicode_text_2": number("字符", 0, 2, 0, "text_2"),
    "x1": number("x ms,1=0.001s", 0, 255, 35),
    "x256": number("x * 256 ms,1=0.256s", 0, 255, 4),
}

# ---------------------------------------------------------------------------
# Command descriptors
# ---------------------------------------------------------------------------


def files(*names):
    out = []
    for n in names:
        out.extend(n if isinstance(n, list) else [n])
    return [n + ".json" for n in out]


def mode(code, name, values, note=""):
    return {"name": name, "code": code, "note": note, "values": values}


MK, GK = "modifier_keys", "general_keys"

KEY_MODES = [
    (0, "默认", files(MK, GK), "包含键盘组合键、普通按键的一种模式"),
    (1, "键盘", files(MK, rep(GK, 3)), "组合键加最多三个普通按键同时按下"),
    (2, "鼠标模式", files("mouse_keys", "mouse_x", "mouse_y", "mouse_scroll"),
     "鼠标按键、移动和滚轮"),
    (3, "多媒体控制", files("mu_keys"), "音量、播放等多媒体按键"),
    (5, "不会打断的默认模式", files(MK, GK), "与默认模式相同，但不会打断其他按键"),
    (6, "US1", files(rep("smjb", 3)), ""),
    (7, "US2", files(rep("smjb", 3)), ""),
    (8, "一键密码", files("pwd", "auto_enter", "pwd_interval_time"),
     "按下后输入选中的密码"),
    (9, "自动连击AAA", files(MK, GK, "mouse_keys"), "按一下开始连击，再按一下停止"),
    (10, "自动连击ABABAB", files(rep(GK, 2)), "两个按键交替连击"),
    (11, "自动连击ABCABC", files(rep(GK, 3)), "三个按键依次连击"),
    (12, "自动连击ABABC", files(rep(GK, 3)), "按ABABC的顺序连击"),
    (13, "自动连击AAAAA+任意键停止", files(MK, GK, "mouse_keys"), "连击直到按下任意键"),
    (14, "自动连击ABABAB+任意键停止", files(rep(GK, 2)), "交替连击直到按下任意键"),
    (15, "自动连击ABCABC+任意键停止", files(rep(GK, 3)), "依次连击直到按下任意键"),
    (16, "自动连击ABABCABABC+任意键停止", files(rep(GK, 3)), "按ABABC的顺序连击直到按下任意键"),
    (17, "指定延迟的键盘模式 单位 ms", files(GK, "x1", "x256"), "延迟指定时间后按下按键"),
    (18, "指定+随机延迟的键盘模式 单位 ms", files(GK, "u8rollx8", "x256"),
     "延迟指定时间加随机时间后按下按键"),
    (19, "指定+随机延迟的连击键盘模式 单位 ms", files(GK, "u8rollx8", "x256"),
     "以指定加随机的间隔连击"),
    (20, "自动连击之ABBBB+任意键停止", files(rep(GK, 2)), "先按A，再连击B，直到按下任意键"),
    (21, "ABC依次按键后结束", files(rep(GK, 3)), "三个按键依次按一次"),
    (22, "自动连击ABABAB + 指定间隔时间", files(rep(GK, 2), "x256"), "以指定间隔交替连击"),
    (23, "自动连击之ABCCCC+任意键停止", files(rep(GK, 3)), "先按A、B，再连击C，直到按下任意键"),
    (25, "按下连击AAA+松开停止", files(MK, GK, "mouse_keys"), "按住时连击，松开停止"),
    (26, "按下连击ABABAB+松开停止", files(rep(GK, 2)), "按住时交替连击，松开停止"),
    (27, "按下连击ABCABC+松开停止", files(rep(GK, 3)), "按住时依次连击，松开停止"),
    (28, "按下连击ABABCABABC+松开停止", files(rep(GK, 3)), "按住时按ABABC的顺序连击，松开停止"),
    (32, "带随机连键", files(MK, GK, "pwd"), "按键后跟随机按键"),
    (33, "键盘二步操作", files(MK, GK, MK, GK), "按下时发送第一组按键，松开时发送第二组"),
    (40, "游戏控制器-按键", files("joystick_key"), "游戏控制器的按键"),
    (48, "一键写诗", files("ok_string", "auto_enter"), "按下后输入选中的字符串"),
    (49, "编码器-多媒体控制", files("u8", "mu_keys"), "编码器旋转时发送多媒体按键"),
    (62, "自定义脚本-点动模式", files(rep("smjb", 3)), "按住时运行脚本"),
    (63, "自定义脚本-开关模式", files(rep("smjb", 3)), "按一下运行脚本，再按一下停止"),
]


def key_command_main():
    modes = [mode(c, n, v, note) for c, n, v, note in KEY_MODES]
    for n in range(1, 65):
        modes.append(mode(63 + n, "用户脚本%d" % n, files(rep("smjb", 4)),
                          "运行第%d个脚本" % n))
    for c, n in ((128, "FN"), (129, "SW"), (130, "BLE_SW")):
        modes.append(mode(c, n, files("keys_switch"), None))
    return modes


def key_command_vid3():
    return [
        mode(0, "默认", files(MK, GK), "包含键盘组合键、普通按键的一种模式"),
        mode(2, "鼠标模式", files("mouse_keys", "mouse_x", "mouse_y", "mouse_scroll"),
             "鼠标按键、移动和滚轮"),
        mode(3, "多媒体控制", files("consumer_control"), "音量、播放等多媒体按键"),
        mode(4, "二步操作", files(MK, GK, MK, GK), "按下时发送第一组按键，松开时发送第二组"),
        mode(5, "游戏控制器-轴", files("joystick", "u8"), "游戏控制器的轴"),
        mode(6, "游戏控制器-按键", files("joystick_key"), "游戏控制器的按键"),
        mode(7, "键盘+LED控制", files(MK, GK, "kb_led_on", "kb_led_off"),
             "按键的同时打开或关闭键盘指示灯"),
        mode(8, "一键密码", files("pwd", "auto_enter", "pwd_interval_time"),
             "按下后输入选中的密码"),
        mode(9, "一键字符", files("unicode_text_2", rep("no_more", 3)), "按下后输入一个字符"),
        mode(10, "自锁模式", files(MK, GK), "按一下按住，再按一下松开"),
        mode(11, "多媒体控制-完整版", files("mu_keys"), "完整的多媒体按键"),
        mode(12, "未命名", files(rep(GK, 2)), ""),
        mode(13, "一键密码V2", files("pwd", GK, "pwd_interval_time"),
             "输入选中的密码后按下指定按键"),
        mode(14, "shortcut *3", files(MK, rep(GK, 3)), "组合键加最多三个普通按键"),
        mode(16, "Custom mode", files(rep("smjb", 4)), "运行自定义脚本"),
    ]


LIGHT_MODES = [
    (0, "指定颜色", "fixed"), (1, "指示灯", "indicator"),
    (2, "指定颜色-呼吸(双停止间隔)", "color"), (3, "指定颜色-呼吸(常亮间隔)", "color"),
    (5, "指定颜色-呼吸(熄灭间隔)", "color"),
    (8, "12色相邻-呼吸(双停止间隔)", "twelve"), (9, "12色间隔-呼吸(双停止间隔)", "twelve"),
    (11, "12色相邻-呼吸(常亮间隔)", "twelve"), (12, "12色间隔-呼吸(常亮间隔)", "twelve"),
    (14, "12色相邻-呼吸(熄灭间隔)", "twelve"), (15, "12色间隔-呼吸(熄灭间隔)", "twelve"),
    (20, "随机颜色-呼吸(双停止间隔)", "color"), (21, "随机颜色-呼吸(常亮间隔)", "color"),
    (22, "随机颜色-呼吸(熄灭间隔)", "color"),
    (26, "12色相邻-渐变", "twelve"), (27, "12色间隔-渐变", "twelve"),
    (29, "随机颜色-渐变", "color"),
    (34, "12色相邻-切换", "twelve"), (35, "12色间隔-切换", "twelve"),
    (37, "随机颜色-切换", "color"),
    (48, "指定颜色-闪烁", "color"), (49, "12色相邻-闪烁", "twelve"),
    (50, "12色间隔-闪烁", "twelve"), (52, "随机颜色-闪烁", "color"),
]
TIMED = ["col_speed", "col_event", "col_interval_time"]


def light_command(vid3):
    modes = []
    for code, name, shape in LIGHT_MODES:
        if shape in ("fixed", "indicator"):
            second = "col_event" if shape == "fixed" else "indicator_light"
            if vid3:
                values = files("color", "no_more", second, "no_more", "col_cmd_len_5")
            else:
                values = files("color", second, "col_cmd_len_5")
        elif shape == "color":
            values = files("color", TIMED, "col_cmd_len_6")
        else:
            lead = rep("no_more", 3) if vid3 else []
            values = files(lead, TIMED, "col_cmd_len_6")
        note = "按键按下时亮起" if code == 0 else ""
        modes.append(mode(code, name, values, note))
    return modes


LIGHT2_MODES = [
    (0, "静态", "no_more", "led_submode", "no_more", "no_more"),
    (1, "指示灯", "no_more", "indicator_light", "no_more", "no_more"),
    (2, "呼吸", "led_mode_speed", "led_submode", "keep_on_time", "keep_off_time"),
    (3, "呼吸一次", "led_mode_speed", "led_submode", "keep_on_time", "no_more"),
    (4, "渐变", "led_mode_speed", "led_submode", "keep_on_time", "no_more"),
    (5, "渐变一次", "led_mode_speed", "led_submode", "keep_on_time", "no_more"),
    (6, "切换", "led_mode_speed", "led_submode", "keep_on_time", "no_more"),
    (7, "切换一次", "led_mode_speed", "led_submode", "no_more", "no_more"),
    (8, "闪烁", "led_mode_speed", "led_submode", "keep_on_time", "keep_off_time"),
    (9, "闪烁一次", "led_mode_speed", "led_submode", "keep_on_time", "no_more"),
    (14, "渐隐", "led_mode_speed", "led_submode", "no_more", "no_more"),
    (15, "渐显", "led_mode_speed", "led_submode", "no_more", "no_more"),
]


def light2_command(vid3):
    modes = []
    for code, name, s2, s3, s7, s8 in LIGHT2_MODES:
        if vid3 and code == 5:
            continue
        colour = "color2arr" if vid3 else "color2arr_lock"
        tail = [] if vid3 else ["color_table"]
        values = files("led_mode_color", s2, s3, colour, "no_more", "no_more",
                       s7, s8, tail)
        note = "颜色不变，常亮" if code == 0 else ""
        modes.append(mode(code, name, values, note))
    return modes


P = "parameter"
STEP_MODES = [
    (0, "结束", [], "脚本在这里结束"),
    (1, "none", [], ""),
    (2, "地址跳转", rep("u8", 2), "跳转到指定地址继续执行"),
    (5, "延时-x256", ["x256"], ""),
    (6, "延时-x1", ["x1"], ""),
    (7, "延时-随机-x256", ["u8rollx256"], ""),
    (8, "延时-随机-x1", ["u8roll"], ""),
    (9, "延时-参数-x256", [P], ""),
    (10, "延时-参数-x1", [P], ""),
    (11, "延时-随机-参数-x8", [P], ""),
    (12, "延时-随机-参数-x1", [P], ""),
    (16, "组合键-键值-按下", [MK], ""),
    (17, "一般键-键值-按下", [GK], ""),
    (18, "鼠标键-键值-按下", ["mouse_keys"], ""),
    (19, "多媒体-键值-按下", ["mu_keys"], ""),
    (20, "组合键-传参-按下", [P], ""),
    (21, "一般键-传参-按下", [P], ""),
    (22, "鼠标键-传参-按下", [P], ""),
    (23, "多媒体-传参-按下", [P], ""),
    (24, "组合键-键值-松开", [MK], ""),
    (25, "一般键-键值-松开", [GK], ""),
    (26, "鼠标键-键值-松开", ["mouse_keys"], ""),
    (27, "多媒体-键值-松开", ["mu_keys"], ""),
    (28, "组合键-传参-松开", [P], ""),
    (29, "一般键-传参-松开", [P], ""),
    (30, "鼠标键-传参-松开", [P], ""),
    (31, "多媒体-传参-松开", [P], ""),
    (32, "刷新按键", [], ""),
    (33, "鼠标-光标移动-值", ["mouse_xy", "signed_char"], ""),
    (34, "鼠标-光标移动-传参", ["mouse_xy", P], ""),
    (37, "鼠标-光标定位", rep("u16", 2), ""),
    (38, "鼠标-光标定位—传参", rep(P, 2), ""),
    (44, "游戏控制器按键-键值-按下", ["joystick_key"], ""),
    (45, "游戏控制器按键-传参-按下", [P], ""),
    (46, "游戏控制器按键-键值-松开", ["joystick_key"], ""),
    (47, "游戏控制器按键-传参-松开", [P], ""),
    (72, "JC_FLAG (CY == 1 ? JUMP_TO_FLAG)", [P], ""),
    (73, "JNC_FLAG (CY == 0 ? JUMP_TO_FLAG)", [P], ""),
    (74, "JZ_FLAG (REG == 0 ? JUMP_TO_FLAG)", rep(P, 2), ""),
    (75, "JNZ_FLAG (REG != 0 ? JUMP_TO_FLAG)", rep(P, 2), ""),
    (76, "DJNZ_FLAG (REG - 1 != 0 ? JUMP_TO_FLAG)", rep(P, 2), ""),
    (77, "CJNE_FLAG (REG1 != REG2 ? JUMP_TO_FLAG;CY = REG1 < REG2)", rep(P, 3), ""),
    (78, "JC", rep("u8", 2), ""),
    (79, "JNC", rep("u8", 2), ""),
    (80, "JZ", [P] + rep("u8", 2), ""),
    (81, "JNZ", [P] + rep("u8", 2), ""),
    (82, "DJNZ", [P] + rep("u8", 2), ""),
    (83, "CJNE", rep(P, 2) + rep("u8", 2), ""),
    (86, "ANL (REG1 = REG1 & REG2)", rep(P, 2), ""),
    (87, "ANL_DATA (REG = REG & #DATA)", [P, "u8"], ""),
    (88, "ADD (A += REG)", [P], ""),
    (89, "ADD_DATA (A += #DATA)", ["u8"], ""),
    (90, "SUB (A -= REG)", [P], ""),
    (91, "SUB_DATA (A -= #DATA)", ["u8"], ""),
    (92, "ORL (A |= REG)", [P], ""),
    (93, "ORL_DATA (A |= #DATA)", ["u8"], ""),
    (94, "DEC (REG -= 1)", [P], ""),
    (95, "INC (REG += 1)", [P], ""),
    (96, "MUL (A = A * B)", [], ""),
    (97, "DIV (A = A / B;B = A % B)", [], ""),
    (98, "XRL (REG1 ^= REG2)", rep(P, 2), ""),
    (99, "XRL_DATA (REG ^= #DATA)", [P, "u8"], ""),
    (100, "RL (REG1 <<= REG2)", rep(P, 2), ""),
    (101, "RL_DATA (REG <<= #DATA)", [P, "u8"], ""),
    (102, "RR (REG1 >>= REG2)", rep(P, 2), ""),
    (103, "RR_DATA (REG >>= #DATA)", [P, "u8"], ""),
    (104, "CLR (REG = 0)", [P], ""),
    (105, "CPL (REG = ~REG)", [P], ""),
    (106, "XCH (REG1 <-> REG2)", rep(P, 2), ""),
    (110, "MOV (REG1 ← REG2)", rep(P, 2), ""),
    (111, "MOV_DATA REG ← #DATA", [P, "u8"], ""),
    (224, "灯光控制", ["led_ctrl"], ""),
    (225, "灯光颜色设定", ["color2arr"] + rep("no_more", 2), ""),
    (226, "START", ["u8"], ""),
    (227, "STOP", ["u8"], ""),
    (246, "SET_FLAG REG ← &address", [P], ""),
    (247, "重载参数", [P], ""),
    (248, "进入点动模式", [], ""),
    (249, "按键松开时阻塞", [], "等待按键按下"),
    (250, "按键按下时阻塞", [], "等待按键松开"),
    (251, "如果按键松开退出", [], ""),
    (252, "如果按键按下退出", [], ""),
    (253, "按下任意键退出", [], ""),
    (254, "从头开始再来一次", [], "就是循环执行咯"),
    (255, "退出脚本", [], "脚本在这里退出"),
]


def command(title, cmd, code, modes, ban_release=None):
    c = {"title": title, "cmd": cmd, "cmd_code": code, "format": None}
    if ban_release is not None:
        c["ban_release_number"] = ban_release
    c["mode"] = modes
    return c


def one(code, name, values, note=""):
    return [mode(code, name, files(*values), note)]


NAME_NOTE = "最多15个Unicode字符;对于J6C,与一键密码冲突"
TOUCH = one(0, "在右边输入数值，数值越小灵敏度越高", ["no_more", "u8"])


def main_descriptor():
    data = [
        command("按键", "buttons", 6, key_command_main()),
        command("灯光", "lighting", 7, light_command(False)),
        command("灯光v2", "api_code", 16, light2_command(False)),
        command("色表设置", "api_code", 17,
                one(10, "10色色表", ["no_more", rep("color2arr", 10), "no_more", "no_more"])),
        command("脚本选择", "script_sw", 241,
                one(0, "未选择，选中以编辑", ["script_name"])
                + one(1, "已选择，到脚本步骤选项卡编辑", ["script_name"])),
        command("脚本步骤", "script", 240,
                [mode(c, n, files(v), note) for c, n, v, note in STEP_MODES]),
        command("脚本自启动", "api_code", 242, one(0, "选择需要启动的项目", ["startup"])),
        command("VID/PID", "dev_id", 254,
                one(0, "id", ["u16_vid", "u16_pid"], "VID：厂商ID  PID：产品ID")),
        command("字符串(Uincode)", "api_code", 12,
                one(0, "请输入字符串", ["unicode_text", rep("no_more", 56)])),
        command("字符串(GBK)", "string_gbk", 12, one(0, "请输入字符串", ["gbk_text"])),
        command("密码", "ok_pwd", 11, one(0, "请输入密码", ["string_ascii"])),
        command("键盘锁", "kb_lock", 248, one(0, "请输入密码锁定，为空解除", ["string_ascii"])),
        command("键盘锁", "kb_unlock", 249, one(0, "请输入密码解锁", ["string_ascii"])),
        command("设备名称", "dev_name", 8, one(0, "请输入设备名称~", ["string_unicode"], NAME_NOTE)),
        command("触摸灵敏度", "api_code", 10, TOUCH),
        command("延迟时间", "api_code", 21, one(0, "设置多开键盘的延迟时间", ["x1", "x256"])),
        command("电池", "api_code", 80,
                one(0, "", ["_s8", "no_more", "_u16", rep("no_more", 3), "_u32",
                            rep("no_more", 3)])),
        command("选项字节", "api_code", 252,
                one(0, "", [rep("u8", 4), "key_delay", "std_opt_HID_report", rep("u8", 10)])),
    ]
    return top(data)


def vid3_descriptor():
    data = [
        command("按键", "buttons", 6, key_command_vid3()),
        command("灯光", "lighting", 7, light_command(True)),
        command("灯光v2", "api_code", 16, light2_command(True)),
        command("密码", "ok_pwd", 11,
                one(0, "请输入密码", ["string_ascii"], "最多29个ASCII字符;对于J6C,与自定义设备名冲突"),
                ban_release=48),
        command("设备名称", "dev_name", 8, one(0, "请输入设备名称~", ["string_unicode"], NAME_NOTE)),
        command("触摸灵敏度", "api_code", 10, TOUCH),
        command("选项字节", "api_code", 252,
                one(0, "", ["mini_opt_1", "key_delay", "mini_opt_2"])),
    ]
    return top(data)


def top(data):
    return {"version": "1.0", "title": "emmmm", "uri": "/api/devices",
            "methods": ["read", "write", "save"], "data": data}


# ---------------------------------------------------------------------------
# English texts
# ---------------------------------------------------------------------------

EN = {
    # commands
    "按键": "Key", "灯光": "Lighting", "灯光v2": "Lighting v2", "色表设置": "Color table",
    "脚本选择": "Script selection", "脚本步骤": "Script steps", "脚本自启动": "Script autostart",
    "字符串(Uincode)": "String (Unicode)", "字符串(GBK)": "String (GBK)", "密码": "Password",
    "键盘锁": "Keyboard lock", "设备名称": "Device name", "触摸灵敏度": "Touch sensitivity",
    "延迟时间": "Delay time", "电池": "Battery", "选项字节": "Option bytes",
    # key modes
    "默认": "Default", "键盘": "Keyboard", "鼠标模式": "Mouse", "多媒体控制": "Multimedia control",
    "不会打断的默认模式": "Default, non-interrupting", "一键密码": "One-key password",
    "自动连击AAA": "Auto repeat AAA", "自动连击ABABAB": "Auto repeat ABABAB",
    "自动连击ABCABC": "Auto repeat ABCABC", "自动连击ABABC": "Auto repeat ABABC",
    "自动连击AAAAA+任意键停止": "Auto repeat AAAAA + any key stops",
    "自动连击ABABAB+任意键停止": "Auto repeat ABABAB + any key stops",
    "自动连击ABCABC+任意键停止": "Auto repeat ABCABC + any key stops",
    "自动连击ABABCABABC+任意键停止": "Auto repeat ABABCABABC + any key stops",
    "指定延迟的键盘模式 单位 ms": "Keyboard with a set delay, in ms",
    "指定+随机延迟的键盘模式 单位 ms": "Keyboard with a set + random delay, in ms",
    "指定+随机延迟的连击键盘模式 单位 ms": "Repeating keyboard with a set + random delay, in ms",
    "自动连击之ABBBB+任意键停止": "Auto repeat ABBBB + any key stops",
    "ABC依次按键后结束": "Press A, B, C in turn, then stop",
    "自动连击ABABAB + 指定间隔时间": "Auto repeat ABABAB + set interval",
    "自动连击之ABCCCC+任意键停止": "Auto repeat ABCCCC + any key stops",
    "按下连击AAA+松开停止": "Repeat AAA while pressed, stop on release",
    "按下连击ABABAB+松开停止": "Repeat ABABAB while pressed, stop on release",
    "按下连击ABCABC+松开停止": "Repeat ABCABC while pressed, stop on release",
    "按下连击ABABCABABC+松开停止": "Repeat ABABCABABC while pressed, stop on release",
    "带随机连键": "With random keys", "键盘二步操作": "Keyboard two steps",
    "游戏控制器-按键": "Game controller - button", "一键写诗": "One-key text",
    "编码器-多媒体控制": "Encoder - multimedia control",
    "自定义脚本-点动模式": "Custom script - momentary", "自定义脚本-开关模式": "Custom script - toggle",
    "二步操作": "Two steps", "游戏控制器-轴": "Game controller - axis",
    "键盘+LED控制": "Keyboard + LED control", "一键字符": "One-key character",
    "自锁模式": "Latching", "多媒体控制-完整版": "Multimedia control - full",
    "未命名": "Unnamed", "一键密码V2": "One-key password V2",
    # lighting modes
    "指定颜色": "Set color", "指示灯": "Indicator",
    "指定颜色-呼吸(双停止间隔)": "Set color - breathing (pause lit and dark)",
    "指定颜色-呼吸(常亮间隔)": "Set color - breathing (pause lit)",
    "指定颜色-呼吸(熄灭间隔)": "Set color - breathing (pause dark)",
    "12色相邻-呼吸(双停止间隔)": "12 colors in turn - breathing (pause lit and dark)",
    "12色间隔-呼吸(双停止间隔)": "12 colors alternating - breathing (pause lit and dark)",
    "12色相邻-呼吸(常亮间隔)": "12 colors in turn - breathing (pause lit)",
    "12色间隔-呼吸(常亮间隔)": "12 colors alternating - breathing (pause lit)",
    "12色相邻-呼吸(熄灭间隔)": "12 colors in turn - breathing (pause dark)",
    "12色间隔-呼吸(熄灭间隔)": "12 colors alternating - breathing (pause dark)",
    "随机颜色-呼吸(双停止间隔)": "Random color - breathing (pause lit and dark)",
    "随机颜色-呼吸(常亮间隔)": "Random color - breathing (pause lit)",
    "随机颜色-呼吸(熄灭间隔)": "Random color - breathing (pause dark)",
    "12色相邻-渐变": "12 colors in turn - fade", "12色间隔-渐变": "12 colors alternating - fade",
    "随机颜色-渐变": "Random color - fade",
    "12色相邻-切换": "12 colors in turn - switch", "12色间隔-切换": "12 colors alternating - switch",
    "随机颜色-切换": "Random color - switch", "指定颜色-闪烁": "Set color - blink",
    "12色相邻-闪烁": "12 colors in turn - blink", "12色间隔-闪烁": "12 colors alternating - blink",
    "随机颜色-闪烁": "Random color - blink",
    "静态": "Static", "呼吸": "Breathing", "呼吸一次": "Breathe once", "渐变": "Fade",
    "渐变一次": "Fade once", "切换": "Switch", "切换一次": "Switch once", "闪烁": "Blink",
    "闪烁一次": "Blink once", "渐隐": "Fade out", "渐显": "Fade in",
    # one-mode commands
    "10色色表": "10-color table", "未选择，选中以编辑": "Not selected, select to edit",
    "已选择，到脚本步骤选项卡编辑": "Selected, edit it on the script steps tab",
    "选择需要启动的项目": "Choose what starts", "请输入字符串": "Enter a string",
    "请输入密码": "Enter the password",
    "请输入密码锁定，为空解除": "Enter a password to lock, leave empty to unlock",
    "请输入密码解锁": "Enter the password to unlock",
    "请输入设备名称~": "Enter the device name~",
    "在右边输入数值，数值越小灵敏度越高":
        "Enter a value on the right; the smaller the value, the higher the sensitivity",
    "设置多开键盘的延迟时间": "Set the delay time of multiple keyboards",
    # script steps
    "结束": "End", "地址跳转": "Jump to address", "延时-x256": "Delay - x256",
    "延时-x1": "Delay - x1", "延时-随机-x256": "Delay - random - x256",
    "延时-随机-x1": "Delay - random - x1", "延时-参数-x256": "Delay - parameter - x256",
    "延时-参数-x1": "Delay - parameter - x1", "延时-随机-参数-x8": "Delay - random - parameter - x8",
    "延时-随机-参数-x1": "Delay - random - parameter - x1",
    "组合键-键值-按下": "Modifier keys - value - press",
    "一般键-键值-按下": "General key - value - press",
    "鼠标键-键值-按下": "Mouse button - value - press",
    "多媒体-键值-按下": "Multimedia - value - press",
    "组合键-传参-按下": "Modifier keys - parameter - press",
    "一般键-传参-按下": "General key - parameter - press",
    "鼠标键-传参-按下": "Mouse button - parameter - press",
    "多媒体-传参-按下": "Multimedia - parameter - press",
    "组合键-键值-松开": "Modifier keys - value - release",
    "一般键-键值-松开": "General key - value - release",
    "鼠标键-键值-松开": "Mouse button - value - release",
    "多媒体-键值-松开": "Multimedia - value - release",
    "组合键-传参-松开": "Modifier keys - parameter - release",
    "一般键-传参-松开": "General key - parameter - release",
    "鼠标键-传参-松开": "Mouse button - parameter - release",
    "多媒体-传参-松开": "Multimedia - parameter - release",
    "刷新按键": "Refresh keys", "鼠标-光标移动-值": "Mouse - move cursor - value",
    "鼠标-光标移动-传参": "Mouse - move cursor - parameter",
    "鼠标-光标定位": "Mouse - place cursor", "鼠标-光标定位—传参": "Mouse - place cursor - parameter",
    "游戏控制器按键-键值-按下": "Game controller button - value - press",
    "游戏控制器按键-传参-按下": "Game controller button - parameter - press",
    "游戏控制器按键-键值-松开": "Game controller button - value - release",
    "游戏控制器按键-传参-松开": "Game controller button - parameter - release",
    "灯光控制": "Light control", "灯光颜色设定": "Light color", "重载参数": "Reload parameter",
    "进入点动模式": "Enter momentary mode", "按键松开时阻塞": "Wait while the key is released",
    "按键按下时阻塞": "Wait while the key is pressed", "如果按键松开退出": "Exit if the key is released",
    "如果按键按下退出": "Exit if the key is pressed", "按下任意键退出": "Exit on any key",
    "从头开始再来一次": "Start again from the top", "退出脚本": "Exit script",
    # parameter titles
    "信号强度": "Signal strength", "电池电压": "Battery voltage", "最后更新时间": "Last update time",
    "自动回车": "Auto enter", "空": "Empty", "事件": "Event", "间隔时间": "Interval",
    "倍速": "Speed", "选择颜色": "Choose color", "颜色": "Color", "色表号": "Color table number",
    "多媒体按键": "Multimedia key", "字符串": "String", "一般键": "General key", "轴": "Axis",
    "关闭的LED": "LED to turn off", "打开的LED": "LED to turn on", "熄灭保持": "Keep dark",
    "点亮保持": "Keep lit", "按键消抖时间": "Key debounce time", "选择按键层": "Choose key layer",
    "选择操作": "Choose operation", "颜色模式": "Color mode", "速度设定": "Speed",
    "选项字": "Options", "编码器通道": "Encoder channels", "组合键": "Modifier keys",
    "鼠标键": "Mouse buttons", "选择轴": "Choose axis", "选择字符串": "Choose string",
    "传入的参数": "Parameter passed in", "选择密码": "Choose password", "操作数": "Operand",
    "脚本名称": "Script name", "参数（可选）": "Parameter (optional)", "自启动脚本": "Autostart script",
    "HID功能": "HID functions", "ASCII字符": "ASCII characters", "Unicode字符": "Unicode characters",
    "0~255的数值": "Value 0~255", "字符": "Character",
    # choices
    "是": "Yes", "否": "No", "按下亮 松开灭": "Lit when pressed, dark when released",
    "按下灭 松开亮": "Dark when pressed, lit when released", "渐隐渐显": "Fade out and in",
    "请设定": "Please set", "X轴": "X axis", "Y轴": "Y axis", "Z轴": "Z axis",
    "旋转X轴": "X rotation", "旋转Y轴": "Y rotation", "旋转Z轴": "Z rotation", "滑条": "Slider",
    "拨号": "Dial", "滑块": "Slide", "视觉头盔": "Visor", "关闭灯光": "Lights off",
    "打开灯光": "Lights on", "释放（重载）": "Release (reload)", "色表循环": "Color table in turn",
    "色表随机": "Color table at random", "随机颜色": "Random color",
    "按下渐隐 松开渐显": "Fade out when pressed, fade in when released",
    "按下渐显 松开渐隐": "Fade in when pressed, fade out when released",
    "按下后执行灯光配置": "Run the light setting after a press",
    "松开后执行灯光配置": "Run the light setting after a release",
    "启动延时": "Start-up delay", "启用joystick": "Enable joystick",
    "KVM兼容模式": "KVM compatible mode", "左键": "Left button", "右键": "Right button",
    "中键": "Middle button", "滚轮": "Wheel", "IO状态": "IO state", "不设置": "Not set",
    "屏幕亮度+": "Brightness +", "屏幕亮度-": "Brightness -",
    "禁用/启用相机": "Disable/enable camera", "开始录屏": "Start screen recording",
    "打开游戏栏": "Open game bar", "屏幕截图": "Screenshot", "开始直播": "Start broadcast",
    "静音": "Mute", "低音": "Bass", "音量+": "Volume +", "音量-": "Volume -",
    "播放/暂停": "Play/Pause", "停止": "Stop", "上一曲": "Previous track", "下一曲": "Next track",
    "低音+": "Bass +", "低音-": "Bass -", "高音+": "Treble +", "高音-": "Treble -",
    "媒体选择": "Media select", "邮件": "Mail", "计算器": "Calculator", "我的电脑": "My computer",
    "网页搜索": "Web search", "网页主页": "Web home", "网页后退": "Web back",
    "网页前进": "Web forward", "网页停止": "Web stop", "网页刷新": "Web refresh",
    "网页收藏": "Web favorites", "低音增强": "Bass boost", "相对鼠标": "Relative mouse",
    "绝对鼠标": "Absolute mouse",
    "------------------SpaceBar(空格)-----------------":
        "------------------SpaceBar-----------------",
    LINUX_SEPARATOR:
        "---------------------The keys below work on Linux, not on Windows----------------------",
    # the source text misspells "button"
    "joystick bottom": "Joystick button",
    # the number line of a key text
    "参数": "Parameter",
}

PATTERNS = [
    (r"用户脚本(\d+)", "User script %s"), (r"按键(\d+)", "Button %s"),
    (r"字符串(\d+)", "String %s"), (r"密码(\d+)", "Password %s"),
    (r"选中灯(\d+)", "Selected light %s"), (r"层(\d+)", "Layer %s"),
    (r"通道(\d+)", "Channel %s"), (r"参数(\d+)", "Parameter %s"),
]

CJK = re.compile(r"[\u3000-\u9fff\uff00-\uffef]")


def english(text):
    if text in EN:
        return EN[text]
    for pattern, out in PATTERNS:
        m = re.fullmatch(pattern, text)
        if m:
            return out % m.group(1)
    if not CJK.search(text):
        return text
    raise SystemExit("no English text for %r" % text)


def shown_texts(mains, values):
    """Every text that is translated when the descriptors are loaded."""
    texts = set()
    for doc in mains:
        texts.add(doc["title"])
        for cmd in doc["data"]:
            texts.add(cmd["title"])
            texts.update(m["name"] for m in cmd["mode"])
    for doc in values:
        texts.add(doc["title"])
        texts.update(d["name"] for d in doc["data"])
    texts.add("参数")
    texts.discard("")
    return texts


def write_json(path, doc, bom=False):
    text = json.dumps(doc, ensure_ascii=False, indent=4) + "\n"
    with open(path, "wb") as f:
        if bom:
            f.write(b"\xef\xbb\xbf")
        f.write(text.encode("utf-8"))


def update_en(texts):
    entries = {}
    if os.path.exists(EN_JSON) and os.path.getsize(EN_JSON):
        with open(EN_JSON, encoding="utf-8") as f:
            entries = json.load(f).get("dict", {})
    for t in texts:
        entries.setdefault(t, english(t))
    lines = ["        %s: %s" % (json.dumps(k, ensure_ascii=False), json.dumps(v, ensure_ascii=False))
             for k, v in sorted(entries.items())]
    with open(EN_JSON, "w", encoding="utf-8") as f:
        f.write('{\n    "dict": {\n' + ",\n".join(lines) + "\n    }\n}\n")


def main():
    assert len(VALUES) == 62, len(VALUES)
    assert len(VALUES["general_keys"]["data"]) == 233
    mains = {"main": main_descriptor(), "main_vid_3": vid3_descriptor()}
    for name, doc in list(mains.items()) + list(VALUES.items()):
        write_json(os.path.join(OPTIONS, name + ".json"), doc, name in WITH_BOM)
    update_en(shown_texts(mains.values(), VALUES.values()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
