#pragma once

// The command handlers of the key, item, text and script commands, declared
// in namespace J6Protocols with the form
//   std::string handler(J6DeviceContext &ctx, const Json::Value &request);
// (save takes no request). Included at the end of J6Protocols.h; include that
// header rather than this one.

#include "protocol/J6Protocols.h"
