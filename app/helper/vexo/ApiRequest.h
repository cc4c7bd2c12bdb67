#pragma once

#include <QString>

#include <json/json.h>

// The kinds of device request. Plain ints: managers keep their kind as an int.
namespace ApiType {
enum Type : int {
    StringGbk = 0,
    StringUnicode = 1,
    OkPwd = 2,
    KeyMap = 3,
    Buttons = 4,
    DevName = 5,
    ScriptSw = 6,
    Script = 7,
    OptionByte = 8,
    Touch = 9,
    Light = 10,
    Palette = 11,
    KbLock = 12,
    KbUnlock = 13,
};
}

// Describes one device request: command code, command name and method.
class ApiRequest
{
public:
    ApiRequest() = default;
    // methodNumber 0 reads, 1 writes; any other number throws the plain
    // string "Not Support Method".
    ApiRequest(int apiType, int methodNumber);

    static ApiRequest read(int apiType);
    static ApiRequest write(int apiType);

    // The command code and name of a kind: 0 and an empty name outside the tables.
    static int codeOf(int apiType);
    static QString nameOf(int apiType);

    // Writes "cmd", "cmd_code" and "method" into request, replacing what was there.
    void fill(Json::Value &request) const;

    bool isRead() const { return method == QLatin1String("read"); }
    bool isWrite() const { return method == QLatin1String("write"); }

    int cmdCode = 0;
    QString cmd;
    QString method;
};
