/*
 * Lists the configuration interfaces of matching HID devices as a JSON reply. Each interface is
 * opened on the shared context, greeted with a hello report carrying the local day and time, and
 * its answer, an application or a bootloader one, is written into its entry. The handle is
 * released before each open and after each greeting, so none is held between entries or after the
 * search. modelName and modelText map the model codes read from the answer to names.
 */
#include "protocol/J6Platform.h"
#include "protocol/J6Protocols.h"
#include "protocol/TextConverter.h"

#include <exception>
#include <iostream>

namespace {

// The vendor-defined configuration interface of a device.
bool isConfigurationInterface(const hid_device_info &info)
{
    // Other interfaces of the same device, with a low usage page or another usage, are skipped and
    // not counted.
    return info.usage_page > 0xFF && info.usage == 1;
}

// A missing string becomes JSON null rather than an empty text.
Json::Value wideOrNull(const wchar_t *text, std::string (*convert)(const std::wstring &))
{
    if (!text)
        return Json::Value(Json::nullValue);
    return Json::Value(convert(std::wstring(text)));
}

std::string wideToUtf8Text(const std::wstring &text)
{
    return wideToUtf8(text);
}

int bigEndian16(const J6DeviceContext &ctx, int byte)
{
    // The byte at the given offset is the high one. Input bytes 0x01, 0x02 give 258.
    return (ctx.input[static_cast<std::size_t>(byte)] << 8) | ctx.input[static_cast<std::size_t>(byte) + 1];
}

// Greets the open device and writes what its answer tells into the entry.
void greet(J6DeviceContext &ctx, Json::Value &entry)
{
    const J6Platform::LocalTime now = J6Platform::localTime();
    // The four payload bytes are day, hour, minute and second, each cast to a byte.
    J6Protocols::beginReport(ctx, J6Report::Hello, 4);
    ctx.output[3] = static_cast<std::uint8_t>(now.day);
    ctx.output[4] = static_cast<std::uint8_t>(now.hour);
    ctx.output[5] = static_cast<std::uint8_t>(now.minute);
    ctx.output[6] = static_cast<std::uint8_t>(now.second);
    // With no answer in time the entry is marked unavailable and gets no "mode".
    if (!J6Protocols::exchange(ctx, J6Report::Timeout::Hello)) {
        entry["available"] = false;
        return;
    }
    entry["available"] = true;

    const int p = J6Report::PayloadOffset;
    switch (ctx.status()) {
    case 0: {
        // The version sits at p and p + 1, and the model code at p + 2 and p + 3 when n > 2. The
        // support codes run from p + 8 to the payload end when n > 8, so n = 11 gives three codes.
        // Bytes p + 4 to p + 7 are not read.
        const int n = ctx.inputLength();
        entry["mode"] = "app";
        entry["versoin"] = bigEndian16(ctx, p);
        if (n > 2) {
            const int code = bigEndian16(ctx, p + 2);
            entry["model_code"] = code;
            entry["model"] = J6Protocols::modelText(code);
        }
        if (n > 8) {
            Json::Value list(Json::arrayValue);
            for (int i = p + 8; i < p + n; ++i)
                list.append(ctx.input[static_cast<std::size_t>(i)]);
            entry["support_list"] = list;
        }
        break;
    }
    case 2: {
        // boot_info: the hello as sent, only the command byte changed.
        ctx.output[1] = J6Report::BootInfo;
        J6Protocols::writeReport(ctx);
        if (J6Protocols::readReport(ctx, J6Report::Timeout::BootInfo)) {
            const std::string name = J6Protocols::modelName(bigEndian16(ctx, p + 2));
            // With no boot_info reply the entry gets no "mode".
            entry["mode"] = name.empty() ? std::string("bootloader unknown") : "bootloader" + name;
        }
        entry["versoin"] = sanitizeUtf8(J6Protocols::inputText(ctx, p, ctx.inputPayloadEnd()));
        break;
    }
    // Any status other than 0 or 2.
    default:
        entry["mode"] = "unknown";
        break;
    }
}

} // namespace

namespace J6Protocols {

std::string seriesLabel(int productId)
{
    switch (productId) {
    case 2: return "J6 STM32";
    case 3: return "J6C WCH";
    default: return "unknown";
    }
}

std::string modelName(int modelCode)
{
    static const char *const names[] = {
        "J6 Mini", "J6 Pad", "J6 Knob", "J6 Touch", "J6 Pro", "J6 Wireless", "J6 Max",
    };
    // Codes 2 to 8 map onto the seven names; 4 gives names[2], "J6 Knob". Any other code gives an
    // empty name.
    if (modelCode < 2 || modelCode > 8)
        return std::string();
    return names[modelCode - 2];
}

std::string modelText(int modelCode)
{
    const std::string name = modelName(modelCode);
    // A code with no name is shown with its number, so 9 gives "unknown 9".
    return name.empty() ? "unknown " + std::to_string(modelCode) : name;
}

std::string search(J6DeviceContext &ctx, unsigned short vendorId, unsigned short productId)
{
    Json::Value reply(Json::objectValue);
    int count = 0;
    // hidapi takes a vendor or product id of 0 as matching any.
    hid_device_info *list = hid_enumerate(vendorId, productId);
    try {
        for (const hid_device_info *info = list; info; info = info->next) {
            if (!isConfigurationInterface(*info))
                continue;
            Json::Value entry(Json::objectValue);
            entry["vendor_id"] = info->vendor_id;
            entry["product_id"] = info->product_id;
            entry["series"] = seriesLabel(info->product_id);

            // Context 0 holds a device only for its own turn.
            ctx.releaseHandle();
            ctx.device = info->path ? hid_open_path(info->path) : nullptr;
            if (!ctx.device) {
                entry["available"] = false;
            } else {
                greet(ctx, entry);
                ctx.releaseHandle();
            }

            entry["path"] = sanitizeUtf8(info->path ? info->path : "");
            entry["release_number"] = info->release_number;
            entry["interface_number"] = info->interface_number;
            entry["serial_number"] = wideOrNull(info->serial_number, wideToLocal);
            entry["manufacturer_string"] = wideOrNull(info->manufacturer_string, wideToLocal);
            entry["product_string"] = wideOrNull(info->product_string, wideToUtf8Text);
            entry["usage_page"] = info->usage_page;
            entry["usage"] = info->usage;
            // The first append turns "data" into an array; with no entries the key never appears.
            reply["data"].append(entry);
            ++count;
        }
    } catch (const std::exception &) {
        std::cout << "search error" << std::endl;
        ctx.releaseHandle();
    }
    // The list is freed whether the loop finished or was cut off.
    hid_free_enumeration(list);

    // Unavailable interfaces count too, so status 0 means only that at least one configuration
    // interface was found.
    reply["status"] = count > 0 ? 0 : -1;
    if (count == 0)
        reply["message"] = J6Message::DeviceNotFound;
    reply["devices"] = count;
    return replyText(reply);
}

} // namespace J6Protocols
