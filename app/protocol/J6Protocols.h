#pragma once

// The device protocol: one free function per device command, each working on
// one session (J6DeviceContext) and answering a JSON reply as compact text.
//
// How a command handler is built from the helpers below:
//
//   std::string J6Protocols::light(J6DeviceContext &ctx, const Json::Value &request)
//   {
//       Json::Value reply = startReply();                  // {"status": 0}
//       switch (methodOf(request)) {                       // exact "read" / "write"
//       case Method::Read:
//           // index 0, 1, ... 255 in byte 4 (byte 3 = 0, N = 2) until no answer
//           // or a non-zero status; one item per accepted answer into "data"
//           indexedRead(ctx, reply, J6Report::Light, J6Report::Timeout::Default,
//                       [](const J6DeviceContext &c) { return item from c.input; });
//           break;
//       case Method::Write:
//           // one report per element of "data": fill it (beginReport, then the
//           // payload bytes into c.output), exchange, append the echo; no answer
//           // skips the item, a non-zero status ends with "functionNotSupported_mag"
//           writeItems(ctx, request, reply, J6Report::Timeout::Default,
//                      [](J6DeviceContext &c, const Json::Value &item, Json::Value &reply) {
//                          beginReport(c, J6Report::Light, n); ...; return Fill::Send; },
//                      [](const J6DeviceContext &c) { return echo item from c.input; });
//           break;
//       case Method::Other:
//           return failure(J6Message::UnknownMethod);
//       }
//       return replyText(reply);
//   }
//
// A single exchange: beginReport(ctx, command, n), set ctx.output[3 .. 2+n],
// then exchange(ctx, timeout) (checksum, drain, write, timed read). Read the
// answer through ctx.status(), ctx.inputLength() (clamped to 60) and
// ctx.input; inputText() reads a zero-ended text that never runs past the
// report. Read JSON through member(), intOf() and textOf(): jsoncpp throws on
// wrong types, and no exception may leave a handler.

#include "protocol/J6DeviceContext.h"
#include "protocol/J6Report.h"

#include <json/json.h>

#include <functional>
#include <string>

namespace J6Message {
constexpr const char *DeviceNotFound = "deviceNotFound_msg";
constexpr const char *FunctionNotSupported = "functionNotSupported_mag";
constexpr const char *ResponseTimeout = "responseTimeout_msg";
constexpr const char *SuccessfullySaved = "successfullySaved_msg";
constexpr const char *SaveFailed = "saveFailed_msg";
constexpr const char *WriteLengthExceeds = "writeLengthExceeds_msg";
constexpr const char *UnknownMethod = "read还是write？";
constexpr const char *UnknownMethodOrFormat = "read还是write？或者是数据格式错误？";
}

namespace J6Protocols {

// ---- sessions ----

// Opens the interface at path (UTF-8) on the context, non-blocking.
// {"session": session, "status": 0} or {"message": "deviceNotFound_msg", "status": -1}.
std::string open(J6DeviceContext &ctx, const std::string &path, int session);
// Closes the handle (if any) and clears the open flag; {"status": 0}.
std::string close(J6DeviceContext &ctx);
// 0 when the device answered the ping, -1 otherwise (the session is then
// closed and its handle released).
int ping(J6DeviceContext &ctx);

// ---- enumeration ----

// The device list reply for every configuration interface of the ids (0 = any).
std::string search(J6DeviceContext &ctx, unsigned short vendorId, unsigned short productId);
// "J6 STM32", "J6C WCH" or "unknown".
std::string seriesLabel(int productId);
// Name of models 2 .. 8; empty for any other code.
std::string modelName(int modelCode);
// The model text of a device entry: the name, or "unknown " and the code.
std::string modelText(int modelCode);

// ---- the exchange ----

// Sets report id, command and length N (clamped to 60) of the output report;
// the payload bytes are the caller's and keep what the last report had.
void beginReport(J6DeviceContext &ctx, std::uint8_t command, int length);
// Reads away input reports already waiting (0 ms reads), so a late answer
// meant for an earlier exchange is not taken as the answer to the next one.
// The input report is left untouched.
void drainInput(J6DeviceContext &ctx);
// Drains, then writes all 64 bytes of the output report as they stand.
void writeReport(J6DeviceContext &ctx);
// One timed read into the input report; true when an answer came.
bool readReport(J6DeviceContext &ctx, int timeoutMs);
// Checksum, drain, write, timed read; true when an answer came.
bool exchange(J6DeviceContext &ctx, int timeoutMs);
// The same with the time-out of the command in the output report.
bool exchange(J6DeviceContext &ctx);

// Zero-ended text of the input report from byte `from`, never past `end`
// (exclusive, at most 64). Raw bytes: convert or sanitize before JSON.
std::string inputText(const J6DeviceContext &ctx, int from, int end = static_cast<int>(J6Report::Size));

// ---- replies ----

Json::Value startReply(); // {"status": 0}
void fail(Json::Value &reply, const char *message); // "status" -1 and "message"
std::string failure(const char *message); // {"message": message, "status": -1}
// Compact: the reply is parsed again at once and never shown as it stands.
std::string replyText(const Json::Value &reply);

// ---- reading requests without exceptions ----

enum class Method { Read, Write, Other };
// Exactly "read" or "write"; anything else (case, type, absence) is Other.
Method methodOf(const Json::Value &request);
// value[key], or a null value when value is not an object or lacks key.
const Json::Value &member(const Json::Value &value, const char *key);
// value[index], or a null value when value is not an array or too short.
const Json::Value &element(const Json::Value &value, Json::ArrayIndex index);
// A number as int (doubles truncated, out of range clamped), else def.
int intOf(const Json::Value &value, int def = 0);
// True and the text when value is a string.
bool textOf(const Json::Value &value, std::string &text);
// request["data"] when it is an array, else an empty array.
const Json::Value &dataOf(const Json::Value &request);

// ---- handler skeleton ----

struct IndexedReadResult {
    enum End { NoAnswer, Refused, LastIndex };
    int items = 0;    // answers accepted
    int endIndex = 0; // index of the exchange that ended the read (256 for LastIndex)
    End end = NoAnswer;
    // The device went silent: the read failed and the reply says so.
    bool lost = false;
};

// After a read got no answer: true when the device still answers a ping,
// so the silence was the command's. A silent device's session is closed.
bool stillAnswers(J6DeviceContext &ctx);

using ItemReader = std::function<Json::Value(const J6DeviceContext &)>;

// Read report (byte 3 = 0, byte 4 = index, N = 2) for index 0 .. 255; one
// item per accepted answer appended to reply["data"]. Ends at the first
// exchange without answer or with a non-zero status, and after index 255.
// A missing answer fails the reply (without "data") once the list has begun,
// or at index 0 when the device no longer answers a ping either.
IndexedReadResult indexedRead(J6DeviceContext &ctx, Json::Value &reply, std::uint8_t command,
                              int timeoutMs, const ItemReader &item);

enum class Fill {
    Send, // the output report is ready: exchange it
    Skip, // nothing to send for this item, go on with the next
    Stop, // end the write; the filler has set the reply's status and message
};
using ItemFiller = std::function<Fill(J6DeviceContext &, const Json::Value &item, Json::Value &reply)>;

// One report per element of the request's "data", in order. No answer skips
// the item; a non-zero status ends the write with "status" -1 and
// "functionNotSupported_mag"; an accepted answer appends echo(ctx) to "data".
// Returns false when the write was ended early (refusal or Fill::Stop).
bool writeItems(J6DeviceContext &ctx, const Json::Value &request, Json::Value &reply, int timeoutMs,
                const ItemFiller &fill, const ItemReader &echo);

} // namespace J6Protocols

#include "protocol/J6Commands.h"
