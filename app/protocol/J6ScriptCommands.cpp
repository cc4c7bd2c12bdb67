#include "protocol/J6CommandSupport.h"
#include "protocol/J6Platform.h"
#include "protocol/J6Protocols.h"
#include "protocol/TextConverter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace J6Protocols::support;

namespace J6Protocols {

namespace {

constexpr int ImageBytes = J6DeviceContext::ImageSize;
constexpr int StepCount = J6DeviceContext::StepCacheSize;
constexpr int ChunkBytes = 54;
constexpr int ChunkPauseMs = 5;
constexpr int PaddedImage = 256;
constexpr int PageReserve = 12;
constexpr std::size_t SlotNameBytes = 32;
constexpr Json::ArrayIndex StepValues = 5;
// The one step whose values are 16-bit words.
constexpr std::uint8_t WordStep = 0x25;
// The device stores its settings only behind this value.
constexpr std::uint8_t SaveGuard[2] = {0x55, 0xAA};

using Image = std::array<std::uint8_t, ImageBytes>;

Json::Value stepItem(int code, int number, const std::uint16_t *values)
{
    Json::Value item(Json::objectValue);
    item["code"] = code;
    item["number"] = number;
    Json::Value list(Json::arrayValue);
    for (int j = 0; j < 4; ++j)
        list.append(values ? values[j] : 0);
    item["values"] = list;
    return item;
}

Json::Value slotItem(const J6DeviceContext &ctx)
{
    Json::Value item(Json::objectValue);
    item["code"] = ctx.input[3];
    item["number"] = ctx.input[4];
    item["values"].append(sanitizeUtf8(inputText(ctx, 5, ctx.inputPayloadEnd())));
    return item;
}

// Appends the step's bytes to the image; false when they do not fit.
bool serialiseStep(const J6DeviceContext &ctx, const J6Step &step, Image &image, int &size)
{
    const int length = ctx.stepLength(step.opcode);
    if (size + length > ImageBytes)
        return false;
    image[static_cast<std::size_t>(size++)] = step.opcode;
    if (length == 5 && step.opcode == WordStep) {
        for (int j = 0; j < 2; ++j) {
            image[static_cast<std::size_t>(size++)] = static_cast<std::uint8_t>(step.values[j] & 0xFF);
            image[static_cast<std::size_t>(size++)] = static_cast<std::uint8_t>(step.values[j] >> 8);
        }
    } else {
        for (int j = 0; j < length - 1; ++j)
            image[static_cast<std::size_t>(size++)] = static_cast<std::uint8_t>(step.values[j] & 0xFF);
    }
    return true;
}

struct StepEdit {
    int number = 0;
    J6Step step;
};

// Reads and checks every step of a write before the cache is touched. An
// entry takes only the values given; the rest are zero, so nothing of the
// step that stood there before reaches the device.
bool parseSteps(const Json::Value &items, std::vector<StepEdit> &edits)
{
    for (const Json::Value &item : items) {
        long long number = 0;
        long long code = 0;
        if (!strictInt(member(item, "number"), number) || number < 0 || number >= StepCount)
            return false;
        if (!strictInt(member(item, "code"), code) || code < 0 || code > 255)
            return false;
        const Json::Value &values = member(item, "values");
        if (!values.isNull() && (!values.isArray() || values.size() > StepValues))
            return false;
        StepEdit edit;
        edit.number = static_cast<int>(number);
        edit.step.opcode = static_cast<std::uint8_t>(code);
        for (Json::ArrayIndex j = 0; values.isArray() && j < values.size(); ++j) {
            long long v = 0;
            if (!strictInt(values[j], v))
                return false;
            edit.step.values[j] = static_cast<std::uint16_t>(v & 0xFFFF);
        }
        edits.push_back(edit);
    }
    return true;
}

std::string scriptRead(J6DeviceContext &ctx)
{
    Json::Value reply = startReply();
    Image image{};
    // A read that fails leaves unknown how far the slot's old script
    // reaches: the next write then clears the slot as far as it was measured.
    const int measured = std::max(ctx.capacity, ctx.imageEnd);
    ctx.byteCount = 0;
    while (ctx.byteCount < ImageBytes) {
        beginReport(ctx, J6Report::ScriptImage, 2);
        ctx.output[3] = static_cast<std::uint8_t>(ctx.byteCount >> 8);
        ctx.output[4] = static_cast<std::uint8_t>(ctx.byteCount & 0xFF);
        if (!exchange(ctx, J6Report::Timeout::ScriptImage)) {
            // Bytes so far are not the script: a save would write them back
            // as if they were.
            if (ctx.byteCount > 0) {
                ctx.capacity = 0;
                ctx.imageEnd = std::max(ctx.byteCount, measured);
                return failure(J6Message::ResponseTimeout);
            }
            break;
        }
        if (ctx.status() != 0)
            break;
        const int n = std::min(ctx.inputLength(), ImageBytes - ctx.byteCount);
        // An empty answer would ask for the same offset forever.
        if (n == 0)
            break;
        std::copy(ctx.input.begin() + 3, ctx.input.begin() + 3 + n, image.begin() + ctx.byteCount);
        ctx.byteCount += n;
    }
    ctx.imageEnd = 0;
    for (int i = ctx.byteCount; i > 0; --i) {
        if (image[static_cast<std::size_t>(i - 1)] != 0) {
            ctx.imageEnd = i;
            break;
        }
    }
    if (ctx.byteCount == 0) {
        ctx.capacity = 0;
        ctx.imageEnd = measured;
        return failure(J6Message::FunctionNotSupported);
    }
    if (ctx.byteCount > 1)
        image[static_cast<std::size_t>(ctx.byteCount - 1)] = 0;

    // A step cut off by the end of the image reads its missing values as 0.
    const int end = ctx.byteCount;
    auto byteAt = [&](int pos) -> std::uint8_t {
        return pos < end ? image[static_cast<std::size_t>(pos)] : 0;
    };
    Json::Value &data = reply["data"];
    data = Json::Value(Json::arrayValue);
    int position = 0;
    int number = 0;
    for (; position < end && number < StepCount; ++number) {
        J6Step &step = ctx.stepCache[static_cast<std::size_t>(number)];
        step = J6Step{};
        step.opcode = image[static_cast<std::size_t>(position)];
        const int length = ctx.stepLength(step.opcode);
        if (length == 5 && step.opcode == WordStep) {
            step.values[0] = static_cast<std::uint16_t>(byteAt(position + 1) | (byteAt(position + 2) << 8));
            step.values[1] = static_cast<std::uint16_t>(byteAt(position + 3) | (byteAt(position + 4) << 8));
        } else {
            for (int j = 0; j < length - 1; ++j)
                step.values[j] = byteAt(position + 1 + j);
        }
        data.append(stepItem(step.opcode, number, step.values));
        position += length;
    }
    // Padding items differ only in their number.
    Json::Value padding = stepItem(0, 0, nullptr);
    for (int pad = position; pad < PaddedImage; ++pad) {
        padding["number"] = number++;
        data.append(padding);
    }
    ctx.capacity = ctx.byteCount;
    return replyText(reply);
}

std::string scriptWrite(J6DeviceContext &ctx, const Json::Value &request)
{
    ctx.imageTaken = 0;
    std::vector<StepEdit> edits;
    const Json::Value &data = member(request, "data");
    if (!data.isNull() && !data.isArray())
        return failure(J6Message::WriteLengthExceeds);
    if (!parseSteps(dataOf(request), edits))
        return failure(J6Message::WriteLengthExceeds);

    // Serialised from a copy: a request whose image does not fit leaves the
    // cache as it was.
    auto cache = std::make_unique<J6Step[]>(StepCount);
    std::copy(ctx.stepCache.begin(), ctx.stepCache.end(), cache.get());
    for (const StepEdit &edit : edits)
        cache[static_cast<std::size_t>(edit.number)] = edit.step;

    Image image{};
    int size = 0;
    for (int i = 0; i < StepCount && cache[static_cast<std::size_t>(i)].opcode != 0; ++i)
        if (!serialiseStep(ctx, cache[static_cast<std::size_t>(i)], image, size))
            return failure(J6Message::WriteLengthExceeds);
    if (size > 0 && image[static_cast<std::size_t>(size - 1)] != 0xFF) {
        if (size + 2 > ImageBytes)
            return failure(J6Message::WriteLengthExceeds);
        image[static_cast<std::size_t>(size++)] = 0xFF;
        image[static_cast<std::size_t>(size++)] = 0xFF;
    }
    // A slot takes no more than the read measured: the device refuses the
    // chunk that crosses its end, after the ones before it overwrote the
    // start of the old script.
    if (ctx.capacity > 0 && size > ctx.capacity)
        return failure(J6Message::WriteLengthExceeds);
    std::copy(cache.get(), cache.get() + StepCount, ctx.stepCache.begin());
    ctx.byteCount = size;
    // Zeros over what an older, longer script left, or the next read would
    // show its tail after the end marker.
    const int sent = std::max(size, std::min(ctx.imageEnd, ImageBytes));
    ctx.imageEnd = sent;

    for (int offset = 0; offset < sent;) {
        const int k = std::min(ChunkBytes, sent - offset);
        beginReport(ctx, J6Report::ScriptImage, k + 2);
        ctx.output[3] = static_cast<std::uint8_t>(offset >> 8);
        ctx.output[4] = static_cast<std::uint8_t>(offset & 0xFF);
        std::copy(image.begin() + offset, image.begin() + offset + k, ctx.output.begin() + 5);
        J6Report::seal(ctx.output.data());
        writeReport(ctx);
        J6Platform::pause(ChunkPauseMs);
        if (!readReport(ctx, J6Report::Timeout::ScriptImage) || ctx.status() != 0)
            return failure(J6Message::WriteLengthExceeds);
        offset += k;
        ctx.imageTaken = offset;
    }
    ctx.imageEnd = size;
    return replyText(startReply());
}

} // namespace

std::string script(J6DeviceContext &ctx, const Json::Value &request)
{
    switch (methodOf(request)) {
    case Method::Read:
        return scriptRead(ctx);
    case Method::Write:
        return scriptWrite(ctx, request);
    case Method::Other:
        break;
    }
    return failure(J6Message::UnknownMethod);
}

std::string scriptSw(J6DeviceContext &ctx, const Json::Value &request)
{
    Json::Value reply = startReply();
    switch (methodOf(request)) {
    case Method::Read:
        indexedRead(ctx, reply, J6Report::ScriptSlots, J6Report::Timeout::ScriptSlots, slotItem);
        return replyText(reply);
    case Method::Write:
        break;
    case Method::Other:
        return failure(J6Message::UnknownMethod);
    }

    const Json::Value &items = dataOf(request);
    std::string name;
    for (const Json::Value &item : items)
        if (!textOf(element(member(item, "values"), 0), name))
            return failure(J6Message::UnknownMethodOrFormat);
    for (const Json::Value &item : items) {
        textOf(element(member(item, "values"), 0), name);
        const std::string field = cutUtf8(name, SlotNameBytes);
        beginReport(ctx, J6Report::ScriptSlots, 0x22);
        ctx.output[3] = 1;
        ctx.output[4] = byteOf(member(item, "number"));
        std::fill(ctx.output.begin() + 5, ctx.output.begin() + 5 + SlotNameBytes, 0);
        std::copy(field.begin(), field.end(), ctx.output.begin() + 5);
        const Answer answer = judgeItem(exchange(ctx, J6Report::Timeout::ScriptSlots), ctx, reply);
        if (answer == Answer::Refused)
            break;
        if (answer == Answer::Accepted)
            reply["data"].append(slotItem(ctx));
    }
    return replyText(reply);
}

std::string save(J6DeviceContext &ctx)
{
    beginReport(ctx, J6Report::Save, 2);
    ctx.output[3] = SaveGuard[0];
    ctx.output[4] = SaveGuard[1];
    if (!exchange(ctx, J6Report::Timeout::Save))
        return failure(J6Message::ResponseTimeout);
    const std::uint8_t status = ctx.status();
    if (status != 0) {
        Json::Value reply(Json::objectValue);
        reply["error_code"] = status;
        fail(reply, J6Message::SaveFailed);
        return replyText(reply);
    }
    Json::Value reply = startReply();
    reply["message"] = J6Message::SuccessfullySaved;
    return replyText(reply);
}

std::vector<int> scriptPageBreaks(const J6DeviceContext &ctx, const Json::Value &steps, int capacity)
{
    std::vector<int> breaks;
    if (!steps.isArray())
        return breaks;
    const int threshold = (capacity < 0 ? ctx.scriptCapacity() : capacity) - PageReserve;
    int sum = 0;
    for (Json::ArrayIndex i = 0; i < steps.size(); ++i) {
        // An opcode outside the table counts as one byte, like every
        // opcode the table does not list.
        sum += std::max(1, ctx.stepLength(intOf(member(steps[i], "code"))));
        if (sum >= threshold) {
            breaks.push_back(static_cast<int>(i));
            sum = 0;
        }
    }
    return breaks;
}

} // namespace J6Protocols
