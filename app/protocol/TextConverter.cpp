/*
 * Converts texts between UTF-8, UTF-16 units, wide characters and GBK, and repairs device bytes
 * meant to be UTF-8. The UTF-16 and UTF-8 codecs are hand-written on top of appendCodePoint, while
 * the GBK side runs through iconv in convert, lenient when decoding device strings and strict when
 * encoding user text. Zero bytes or units end a text in every conversion here. utf8ToLocal first
 * sends its input through decodeUtf8 and encodeUtf8, so iconv only ever sees the part before the
 * first malformed sequence.
 */
#include "protocol/TextConverter.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {

// U+FFFD in UTF-8 bytes, written wherever a character cannot be kept.
const char Replacement[] = "\xEF\xBF\xBD";

// Surrogates and values above U+10FFFF become U+FFFD; for example U+00E9 gives C3 A9 and U+4F60
// gives E4 BD A0.
void appendCodePoint(std::string &out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out += Replacement;
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Runs iconv over the whole input. lenient: an unknown sequence becomes
// U+FFFD (target must be UTF-8) and conversion goes on; otherwise it fails.
bool convert(const char *to, const char *from, const std::string &in, std::string &out, bool lenient)
{
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Four output bytes per input byte plus 16 covers most conversions in one pass; when it does
    // not, E2BIG repeats the call with the buffer emptied.
    std::string buffer(in.size() * 4 + 16, '\0');
    char *inPtr = const_cast<char *>(in.data());
    size_t inLeft = in.size();
    bool ok = true;
    while (inLeft > 0) {
        char *outPtr = &buffer[0];
        size_t outLeft = buffer.size();
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Output is kept after every call, including ones that stop on an error, so a lenient run
        // loses nothing already converted.
        out.append(buffer.data(), buffer.size() - outLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        if (!lenient) {
            ok = false;
            break;
        }
        // EILSEQ in lenient mode: one replacement is written and a single input byte is skipped
        // before retrying.
        out += Replacement;
        if (errno == EINVAL) // cut short at the end
            break;
        ++inPtr;
        --inLeft;
    }
    if (ok) {
        char *outPtr = &buffer[0];
        size_t outLeft = buffer.size();
        // The call with null input writes any closing bytes the target needs to end its shift
        // state.
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
    }
    iconv_close(cd);
    // A strict failure gives an empty result, never a partly converted one.
    if (!ok)
        out.clear();
    return ok;
}

std::string untilZero(const std::string &s)
{
    const auto zero = s.find('\0');
    return zero == std::string::npos ? s : s.substr(0, zero);
}

} // namespace

std::string encodeUtf8(const std::u16string &units)
{
    std::string out;
    out.reserve(units.size() * 3);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u == 0)
            break;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, then the four
            // bytes F0 9F 98 80.
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            appendCodePoint(out, cp);
            ++i;
            continue;
        }
        appendCodePoint(out, u);
    }
    return out;
}

std::u16string decodeUtf8(const std::string &utf8)
{
    std::u16string out;
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead == 0)
            break;
        if (lead < 0x80) {
            out += char16_t(lead);
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        if (lead >= 0xC0 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            break; // stray continuation byte or a lead no character uses
        }
        // All the continuation bytes must lie before n; with n = 2 and a three-byte lead at 0, 0 +
        // 2 >= 2 stops here.
        if (i + static_cast<std::size_t>(extra) >= n)
            break; // cut short
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
            if (!isContinuation(c)) {
                good = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!good)
            break;
        // A four-byte character is split into a surrogate pair; for 0x1F600, 0xF600 gives D83D and
        // DE00.
        if (extra == 3) {
            if (cp < 0x10000 || cp > 0x10FFFF)
                break;
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i += extra + 1;
    }
    return out;
}

std::string wideToUtf8(const std::u16string &wide)
{
    return encodeUtf8(wide);
}

std::u16string utf8ToWide(const std::string &utf8)
{
    return decodeUtf8(utf8);
}

std::string wideToUtf8(const std::wstring &wide)
{
    std::string out;
    for (wchar_t c : wide) {
        if (c == 0)
            break;
        const auto cp = static_cast<std::uint32_t>(c);
        appendCodePoint(out, cp);
    }
    return out;
}

std::string localToUtf8(const std::string &local)
{
    std::string out;
    convert("UTF-8", "GBK", untilZero(local), out, true);
    return out;
}

std::string utf8ToLocal(const std::string &utf8, bool *ok)
{
    // The round trip keeps only what decodeUtf8 reads before a zero byte or a malformed sequence.
    const std::string clean = encodeUtf8(decodeUtf8(utf8));
    std::string out;
    const bool good = convert("GBK", "UTF-8", clean, out, false);
    if (ok)
        *ok = good;
    return out;
}

std::string wideToLocal(const std::wstring &wide)
{
    return wideToUtf8(wide);
}

std::string sanitizeUtf8(const std::string &bytes)
{
    const std::string in = untilZero(bytes);
    std::string out;
    out.reserve(in.size());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(in[i]);
        // extra stays -1 for 0x80 to 0xC1 and for 0xF5 and above, so those leads are always
        // replaced.
        int extra = -1;
        char32_t cp = 0;
        char32_t min = 0;
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, cp = lead & 0x1F, min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, cp = lead & 0x0F, min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        }
        // A sequence running past the end is bad as well, and only its lead byte is replaced.
        bool good = extra > 0 && i + static_cast<std::size_t>(extra) < n;
        for (int k = 1; good && k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(in[i + k]);
            if (!isContinuation(c))
                good = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // min rejects overlong forms: E0 80 80 gives 0 < 0x800, so the lead is replaced, and each
        // 0x80 that follows is replaced on its own, three U+FFFD in all.
        if (good && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            good = false;
        // Only one byte is skipped, so "\xC3(" keeps the "(" after its U+FFFD.
        if (!good) {
            out += Replacement;
            ++i;
            continue;
        }
        out.append(in, i, static_cast<std::size_t>(extra) + 1);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}
