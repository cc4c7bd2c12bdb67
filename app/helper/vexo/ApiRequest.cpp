/*
 * Maps each request kind to the command code and command name the device handler expects, and
 * builds requests that carry them with a read or write method. Both tables are looked up by kind
 * on construction, and fill copies the result into a JSON request object.
 */
#include "helper/vexo/ApiRequest.h"

#include <QMap>

namespace {

// Several kinds share a code: StringGbk and StringUnicode both use 12, so the handler tells them
// apart by name.
const QMap<int, int> &codeTable()
{
    static const QMap<int, int> table = {
        {ApiType::StringGbk, 12}, {ApiType::StringUnicode, 12}, {ApiType::OkPwd, 11},
        {ApiType::KeyMap, 22},    {ApiType::Buttons, 6},        {ApiType::DevName, 8},
        {ApiType::ScriptSw, 241}, {ApiType::Script, 240},       {ApiType::OptionByte, 252},
        {ApiType::Touch, 10},     {ApiType::Light, 16},         {ApiType::Palette, 17},
        {ApiType::KbLock, 248},   {ApiType::KbUnlock, 249},
    };
    return table;
}

// Every kind named "api_code" is served by one handler; KbLock and KbUnlock have empty names.
const QMap<int, QString> &nameTable()
{
    static const QMap<int, QString> table = {
        {ApiType::StringGbk, "string_gbk"}, {ApiType::StringUnicode, "api_code"},
        {ApiType::OkPwd, "ok_pwd"},         {ApiType::KeyMap, "key_map"},
        {ApiType::Buttons, "buttons"},      {ApiType::DevName, "dev_name"},
        {ApiType::ScriptSw, "script_sw"},   {ApiType::Script, "script"},
        {ApiType::OptionByte, "api_code"},  {ApiType::Touch, "api_code"},
        {ApiType::Light, "api_code"},       {ApiType::Palette, "api_code"},
        {ApiType::KbLock, ""},              {ApiType::KbUnlock, ""},
    };
    return table;
}

} // namespace

ApiRequest::ApiRequest(int apiType, int methodNumber)
{
    // The check runs before any field is set, so a bad method never yields a half-built request.
    if (methodNumber != 0 && methodNumber != 1)
        throw "Not Support Method";
    cmdCode = codeOf(apiType);
    cmd = nameOf(apiType);
    method = methodNumber == 0 ? QStringLiteral("read") : QStringLiteral("write");
}

ApiRequest ApiRequest::read(int apiType)
{
    return ApiRequest(apiType, 0);
}

ApiRequest ApiRequest::write(int apiType)
{
    return ApiRequest(apiType, 1);
}

int ApiRequest::codeOf(int apiType)
{
    // A kind outside the table gives 0, which the dispatcher in send has no case for.
    return codeTable().value(apiType, 0);
}

QString ApiRequest::nameOf(int apiType)
{
    return nameTable().value(apiType);
}

void ApiRequest::fill(Json::Value &request) const
{
    if (!request.isObject())
        request = Json::Value(Json::objectValue);
    request["cmd"] = cmd.toStdString();
    request["cmd_code"] = cmdCode;
    request["method"] = method.toStdString();
}
