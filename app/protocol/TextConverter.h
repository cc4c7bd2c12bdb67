#pragma once

#include <string>

// Conversions of device texts between UTF-8 (JSON), UTF-16 (device name on
// the wire), GBK (device strings on the wire) and the wide texts the HID
// library reports. Failures give empty texts, never an error.
//
// The GBK side is converted explicitly, whatever the process locale: the
// device strings are GBK on every machine, and the locale is never changed.

// 16-bit units to UTF-8, up to the first zero unit. Surrogate pairs become
// one four-byte character; a lone surrogate becomes U+FFFD.
std::string encodeUtf8(const std::u16string &units);
// UTF-8 to 16-bit units until the end, a zero byte or the first malformed
// sequence (what was decoded before it is kept). Four-byte characters give
// surrogate pairs.
std::u16string decodeUtf8(const std::string &utf8);

std::string wideToUtf8(const std::u16string &wide);
std::u16string utf8ToWide(const std::string &utf8);

// The HID library's texts (wchar_t, UTF-32 here) to UTF-8, up to the first
// zero; invalid code points become U+FFFD.
std::string wideToUtf8(const std::wstring &wide);

// GBK bytes to UTF-8, up to the first zero byte. A byte sequence GBK does not
// know becomes U+FFFD and decoding goes on, so a damaged string still shows
// what can be read.
std::string localToUtf8(const std::string &local);
// UTF-8 to GBK. A character GBK cannot encode fails the whole conversion:
// the result is empty and *ok (when given) is false.
std::string utf8ToLocal(const std::string &utf8, bool *ok = nullptr);
// The HID library's texts for the device list. On this platform the local
// multibyte encoding of such texts is UTF-8, so the JSON stays valid.
std::string wideToLocal(const std::wstring &wide);

// Bytes that should be UTF-8 but come from a device: invalid sequences become
// U+FFFD so the text can go into JSON. Stops at the first zero byte.
std::string sanitizeUtf8(const std::string &bytes);
