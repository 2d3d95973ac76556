/*
 * Checks whether bytes form strict UTF-8 and turns language-file bytes and single-byte text into
 * UTF-8 strings.
 */
#include "config/language/textdecoding.h"

#include "config/language/platform.h"

namespace cfg {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead        = static_cast<unsigned char>(bytes[i]);
        std::size_t length     = 0;
        unsigned int min       = 0;
        unsigned int codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, codePoint = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, codePoint = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, codePoint = lead & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input makes the whole input invalid.
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            if (!IsContinuation(byte)) return false;
            codePoint = (codePoint << 6) | (byte & 0x3Fu);
        }
        // Overlong forms, values above 0x10FFFF and surrogates fail; the bytes C0 80 give 0, below
        // the minimum 0x80, and are rejected.
        if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string DecodeLanguageFile(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        // Plain ASCII is valid UTF-8, so it never goes through the GBK path; the byte-order mark
        // is removed only after the whole input has passed.
        if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
        return std::string(bytes);
    }
    return GbkToUtf8(bytes);
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // Bytes from 0x80 up take two bytes: 0xE9 becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

} // namespace cfg
