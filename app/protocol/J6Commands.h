#pragma once
// The device command handlers. Each turns one JSON device request into
// reports on the session's context and answers with the JSON reply text.

// Included at the end of J6Protocols.h; include that header rather than
// this one.

#include "protocol/J6Protocols.h"

#include <json/json.h>

#include <string>
#include <vector>

namespace J6Protocols {

// Items made of a code and a run of byte values (touch, lights, palettes,
// option bytes, 16-bit strings); the command byte is the low byte of
// "cmd_code".
std::string apiCode(J6DeviceContext &ctx, const Json::Value &request);
// Simple keys (command 0x06).
std::string buttons(J6DeviceContext &ctx, const Json::Value &request);
// Key map with geometry and per-layer functions (command 0x16).
std::string keyInfo(J6DeviceContext &ctx, const Json::Value &request);

// Device name, UTF-16LE on the wire (command 0x08).
std::string devName(J6DeviceContext &ctx, const Json::Value &request);
// One-key passwords (0x0B), falling back to the single password (0x09).
std::string okPwd(J6DeviceContext &ctx, const Json::Value &request);
// Device strings in GBK (command 0x0C).
std::string stringGbk(J6DeviceContext &ctx, const Json::Value &request);
std::string kbLock(J6DeviceContext &ctx, const Json::Value &request);
std::string kbUnlock(J6DeviceContext &ctx, const Json::Value &request);

// Script image of the selected slot (0xF0), parsed through the step cache.
std::string script(J6DeviceContext &ctx, const Json::Value &request);
// Script slot names and the selected flag (0xF1).
std::string scriptSw(J6DeviceContext &ctx, const Json::Value &request);
// Makes the device store its settings (0x04).
std::string save(J6DeviceContext &ctx);
// Indexes of the steps at which pages of the session's capacity end, or of
// capacity bytes when one is given.
std::vector<int> scriptPageBreaks(const J6DeviceContext &ctx, const Json::Value &steps, int capacity = -1);

} // namespace J6Protocols
