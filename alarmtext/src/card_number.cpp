#include "alarmtext/report_text.h"

#include <cstring>

namespace zal::alarmtext {

namespace {

constexpr std::size_t kCardField       = 32;
constexpr std::uint32_t kMinCardLength = 4; // a length of 4 or less carries no number

} // namespace

std::string CardNumberText(const AlarmRcvInfo &r) {
    std::string out = "卡号报警";
    if (r.dataLen <= kMinCardLength) return out;
    const auto *begin = r.data;
    const auto *end   = static_cast<const std::uint8_t *>(std::memchr(begin, 0, kCardField));
    if (end == nullptr) end = begin + kCardField;
    // The module's 8-bit code page is unknown and the texts are UTF-8: bytes
    // outside ASCII become U+FFFD rather than invalid UTF-8.
    for (const auto *p = begin; p != end; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

} // namespace zal::alarmtext
