/*
 * Turns a time argument into milliseconds since 1970. It accepts plain seconds of up to 12 digits,
 * or a local date with an optional time, which mktime converts; for example "90" gives 90000.
 */
#include "alarm_time.h"

#include <cstdio>
#include <ctime>

#include "arguments.h"

namespace zalctl {

using zal::tools::ArgumentError;

std::int64_t ParseAlarmTime(const std::string &argument, const std::string &text) {
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // The 12-digit limit keeps the multiplication by 1000 within int64; longer digit strings fall
    // through to the date forms and fail there.
    if (digits && text.size() <= 12) return std::stoll(text) * 1000;
    std::tm tm{};
    char separator = ' ';
    // Year-month-day alone, or with hours and minutes, or with seconds too;
    // the whole text, nothing after it.
    const char *t    = text.c_str();
    // %n gives the number of characters consumed, so trailing text makes the form fail.
    const auto whole = [&](int fields, int expected, int used) {
        return fields == expected && used == int(text.size());
    };
    int used   = 0;
    int n      = std::sscanf(t, "%4d-%2d-%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &used);
    bool shape = whole(n, 3, used);
    if (!shape) {
        // `used` is reset because a failed earlier form may already have set it.
        used  = 0;
        n     = std::sscanf(t, "%4d-%2d-%2d%c%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &separator, &tm.tm_hour,
                            &tm.tm_min, &used);
        shape = whole(n, 6, used);
    }
    if (!shape) {
        used = 0;
        n = std::sscanf(t, "%4d-%2d-%2d%c%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &separator, &tm.tm_hour,
                        &tm.tm_min, &tm.tm_sec, &used);
        shape = whole(n, 7, used);
    }
    // %c accepts any character, so the separator is checked here; a date alone keeps the default
    // space.
    shape             = shape && (separator == ' ' || separator == 'T');
    // Day 31 is accepted for every month and left for mktime to normalize; a seconds value of 60
    // is allowed for a leap second.
    const bool ranges = tm.tm_mon >= 1 && tm.tm_mon <= 12 && tm.tm_mday >= 1 && tm.tm_mday <= 31 && tm.tm_hour <= 23 &&
                        tm.tm_min <= 59 && tm.tm_sec <= 60 && tm.tm_year >= 1970;
    if (!shape || !ranges) {
        throw ArgumentError(argument, "'" + text +
                                          "' is not a time: YYYY-MM-DD, YYYY-MM-DD HH:MM[:SS] (local time) or "
                                          "seconds since 1970");
    }
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // -1 lets mktime decide whether daylight saving applies.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

} // namespace zalctl
