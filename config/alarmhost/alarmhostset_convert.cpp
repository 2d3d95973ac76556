/*
 * Converts between the alarm host record and the page's controls: it builds terminal labels, reads
 * and writes each input terminal's detector bit and zone type, stores output delays, and turns
 * edit box text into numbers. The page calls these functions on its working copy of the record.
 */
#include "config/alarmhost/alarmhostset_convert.h"

#include <algorithm>

std::string TerminalText(int terminal) { return "端子" + std::to_string(terminal + 1); }

InputTerminalView ShownInputTerminal(const AlarmHostPara &record, int terminal) {
    // The detector type of input terminal n is bit n of inputNcMask. For example, mask 0x05 gives
    // terminals 0 and 2 as normally closed.
    const bool closed = (record.inputNcMask >> terminal & 1u) != 0;
    return {closed ? kNormallyClosed : kNormallyOpen, PositionOfValue(kZoneTypes, record.zoneType[terminal])};
}

void StoreInputTerminal(AlarmHostPara &record, int terminal, const InputTerminalView &view) {
    // For terminal 3 the bit is 0x08. Setting or clearing it leaves the other terminals' bits
    // unchanged.
    const auto bit = static_cast<std::uint8_t>(1u << terminal);
    if (view.detectorType == kNormallyClosed)
        record.inputNcMask = static_cast<std::uint8_t>(record.inputNcMask | bit);
    else
        record.inputNcMask = static_cast<std::uint8_t>(record.inputNcMask & ~bit);
    record.zoneType[terminal] = ValueAtPosition(kZoneTypes, view.zoneType, 0);
}

void StoreOutputDelay(AlarmHostPara &record, int terminal, long seconds) {
    record.outputDelay[terminal] = static_cast<std::uint16_t>(seconds);
}

long DecimalValue(std::string_view text) {
    constexpr long long kCap = 999'999'999; // far above the range of every box
    long long value          = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        // The cap keeps the value from overflowing however many digits are typed. Parsing stops at
        // the first non-digit, so "12a4" gives 12.
        value = std::min(kCap, value * 10 + (c - '0'));
    }
    return static_cast<long>(value);
}

std::uint8_t UploadIntervalOf(long seconds) { return static_cast<std::uint8_t>(std::clamp(seconds, 0L, 255L)); }
