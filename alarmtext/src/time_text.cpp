/*
 * Converts 32-bit alarm times to local-time text with localtime_r, with one fallback for reports
 * and another for the alarm-time column.
 */
#include "alarmtext/time_text.h"

#include "format.h"

namespace zal::alarmtext {

namespace {

std::optional<std::string> LocalText(std::time_t t) {
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
    return Format("%d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
}

} // namespace

std::optional<std::string> TimeText(std::uint32_t t) {
    const auto asSigned = static_cast<std::int32_t>(t);
    // Values of 0x80000000 and above are negative here, so only times up to early 2038 get a text.
    if (asSigned < 0) return std::nullopt;
    return LocalText(static_cast<std::time_t>(asSigned));
}

std::string ReportTimeText(std::uint32_t t) {
    if (auto text = TimeText(t)) return *text;
    return Format("无效时间(%d)", static_cast<std::int32_t>(t));
}

std::string AlarmTimeText(std::uint32_t t, std::time_t now) {
    if (t != 0) {
        if (auto text = TimeText(t)) return *text;
    }
    // If `now` has no local form either, the column is empty.
    return LocalText(now).value_or(std::string());
}

} // namespace zal::alarmtext
