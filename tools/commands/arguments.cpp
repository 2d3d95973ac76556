/*
 * Implements the word parsers and formatters on a small set of local text helpers, the central one
 * being Decimal, which reads at most nine digits or yields -1. The parsers build on one another:
 * number checks go through Decimal, on/off goes through the named-value lookup, and both lists and
 * N=value items are split at commas and checked as numbers, so all of them share the same rules
 * and messages. Every failure throws ArgumentError with the argument's name, the quoted text and
 * what is allowed. The formatters turn stored values back into the same names and lists.
 */
#include "arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zal::tools {

namespace {

// Only spaces and tabs are removed; text that is blank throughout becomes "".
std::string Trim(const std::string &text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Always yields at least one part: "" gives {""} and "1,,2" gives {"1", "", "2"}, so empty items
// reach the caller's parser and get refused there. On the last piece comma is npos, and substr
// clamps the length to the rest of the text.
std::vector<std::string> SplitCommas(const std::string &text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        parts.push_back(Trim(text.substr(start, comma - start)));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Empty text counts as not numeric. Taking unsigned char keeps bytes above 127 within the range
// isdigit accepts.
bool AllDigits(const std::string &text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The size check comes first so std::equal never reads past the end of other.
bool SameIgnoringAsciiCase(const std::string &a, const char *b) {
    const std::string other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// A decimal number without sign; nullopt-like -1 when not one or too long.
long long Decimal(const std::string &text) {
    // At most nine digits keeps the value below 10^9, inside int, so callers can compare it with
    // int bounds and cast it. A longer text such as "0000000255" is refused even though its value
    // is small.
    if (!AllDigits(text) || text.size() > 9) return -1;
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Range(int low, int high) { return std::to_string(low) + "-" + std::to_string(high); }

} // namespace

std::array<std::uint8_t, 4> ParseIpv4(const std::string &argument, const std::string &text) {
    // Built once and used for every kind of failure, so each failure reports the same text.
    const std::string problem = "'" + text + "' is not a dotted IPv4 address (four numbers 0-255 separated by dots)";
    std::array<std::uint8_t, 4> octets{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const auto dot  = text.find('.', start);
        const bool last = i + 1 == octets.size();
        // A dot must follow each of the first three parts and none the fourth: "1.2.3" fails at
        // the third part for lack of a dot, "1.2.3.4.5" at the fourth because one is found.
        if (last != (dot == std::string::npos)) throw ArgumentError(argument, problem);
        const std::string part = text.substr(start, last ? std::string::npos : dot - start);
        // Parts longer than three characters are refused before Decimal, so "0001" fails; an empty
        // part fails in AllDigits.
        const long long value  = part.size() <= 3 ? Decimal(part) : -1;
        if (value < 0 || value > 255) throw ArgumentError(argument, problem);
        octets[i] = static_cast<std::uint8_t>(value);
        start     = dot + 1;
    }
    return octets;
}

int ParseNumber(const std::string &argument, const std::string &text, int low, int high) {
    const long long value = Decimal(text);
    // Decimal's -1 is below any non-negative low, so a non-numeric text gets the same range
    // message as an out-of-range number.
    if (value < low || value > high) {
        throw ArgumentError(argument, "'" + text + "' is not a number in the range " + Range(low, high));
    }
    return static_cast<int>(value);
}

bool ParseOnOff(const std::string &argument, const std::string &text) {
    // orValue is set, so "1" and "0" are accepted as well as "on" and "off" in any ASCII case.
    static constexpr NamedValue kOnOff[] = {{"on", 1}, {"off", 0}};
    return ParseNamed(argument, text, kOnOff, true) != 0;
}

// Entries are tried in table order and the first match wins, whether by name or, with orValue, by
// decimal value. The error lists the names and, with orValue, the values too, for example "on|off
// or 1|0".
int ParseNamed(const std::string &argument, const std::string &text, std::span<const NamedValue> names, bool orValue) {
    for (const NamedValue &n : names) {
        if (SameIgnoringAsciiCase(text, n.name)) return n.value;
        if (orValue && AllDigits(text) && Decimal(text) == n.value) return n.value;
    }
    std::string choices = NameChoices(names);
    if (orValue) {
        std::string values;
        for (const NamedValue &n : names) values += (values.empty() ? "" : "|") + std::to_string(n.value);
        choices += " or " + values;
    }
    throw ArgumentError(argument, "'" + text + "' is not one of " + choices);
}

std::vector<std::uint8_t> ParseDigits(const std::string &argument, const std::string &text, std::size_t minDigits,
                                      std::size_t maxDigits) {
    // An empty text passes only when minDigits is 0. Each character becomes its digit value, so
    // "123" gives {1, 2, 3}.
    const bool sized = text.size() >= minDigits && text.size() <= maxDigits;
    if (!sized || (!text.empty() && !AllDigits(text))) {
        const std::string count = minDigits == maxDigits
                                      ? std::to_string(minDigits)
                                      : std::to_string(minDigits) + " to " + std::to_string(maxDigits);
        throw ArgumentError(argument, "'" + text + "' must be " + count + " digits (0-9)");
    }
    std::vector<std::uint8_t> digits;
    for (char c : text) digits.push_back(static_cast<std::uint8_t>(c - '0'));
    return digits;
}

std::uint32_t ParseNumberList(const std::string &argument, const std::string &text, int highest) {
    const std::string trimmed = Trim(text);
    // Blank text and "none" (any case) are the empty mask; "1, 3" gives 5, and a repeated number
    // just sets the same bit again.
    if (trimmed.empty() || SameIgnoringAsciiCase(trimmed, "none")) return 0;
    std::uint32_t mask = 0;
    for (const std::string &part : SplitCommas(trimmed)) {
        // The shift stays inside the 32-bit mask only while highest is at most 32.
        mask |= 1u << (ParseNumber(argument, part, 1, highest) - 1);
    }
    return mask;
}

std::vector<Assignment> ParseAssignments(const std::string &argument, const std::string &text, int highest) {
    std::vector<Assignment> out;
    for (const std::string &part : SplitCommas(text)) {
        // The split happens at the first '=', so the value part may itself contain '='. "2 = 24h"
        // gives number 2 and value "24h" after trimming; only the number is checked here, and the
        // value is left to the caller.
        const auto eq = part.find('=');
        if (eq == std::string::npos) {
            throw ArgumentError(argument, "'" + part + "' is not of the form N=value with N in " + Range(1, highest));
        }
        out.push_back({ParseNumber(argument, Trim(part.substr(0, eq)), 1, highest), Trim(part.substr(eq + 1))});
    }
    return out;
}

// For a table of off and on this gives "off|on".
std::string NameChoices(std::span<const NamedValue> names) {
    std::string out;
    for (const NamedValue &n : names) out += (out.empty() ? "" : "|") + std::string(n.name);
    return out;
}

// The first entry with a matching value wins; a value missing from the table, such as 7, gives
// "unknown(7)".
std::string NameOf(int value, std::span<const NamedValue> names) {
    for (const NamedValue &n : names) {
        if (n.value == value) return n.name;
    }
    return "unknown(" + std::to_string(value) + ")";
}

// Bits above count are ignored; mask 5 with count 8 gives "1, 3", and mask 0 gives "none".
std::string NumberListText(std::uint32_t mask, int count) {
    std::string out;
    for (int k = 1; k <= count; ++k) {
        if (((mask >> (k - 1)) & 1u) == 0) continue;
        out += (out.empty() ? "" : ", ") + std::to_string(k);
    }
    return out.empty() ? "none" : out;
}

} // namespace zal::tools
