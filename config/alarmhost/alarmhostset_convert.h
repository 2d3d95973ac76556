// Between AlarmHostPara and what the "报警" page shows: the digit codes, the
// per-terminal detector and zone types, the list entries and the numbers
// typed into the edit boxes. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/pagebase/listentries.h"
#include "records/alarm_host_record.h"
#include "zalAlarmHost.h"

// The record's sizes and digit codes, as the page shows and stores them.
using zal::records::HostCodeText;
using zal::records::kHostCodeDigits;
using zal::records::kInputTerminals;
using zal::records::kOperationCodeDigits;
using zal::records::kOutputTerminals;
using zal::records::OperationCodeText;
using zal::records::StoreHostCode;
using zal::records::StoreOperationCode;

// The lists of the page; each entry's value is what the record stores.
inline constexpr std::array<ListEntry, 5> kModes{
    {{"模式A", 0}, {"模式B", 1}, {"模式C", 2}, {"模式D", 3}, {"模式E", 4}}};
inline constexpr auto kHostTypes = EntriesOf(zal::records::kHostTypes);
inline constexpr std::array<ListEntry, 3> kZoneTypes{
    {{"即时防区", ZONE_INSTANT}, {"24小时防区", ZONE_24H}, {"延时防区", ZONE_DELAYED}}};
// Positions of the detector-type list, whose entries come with the template.
inline constexpr int kNormallyOpen   = 0; // "常开"
inline constexpr int kNormallyClosed = 1; // "常闭"

// "端子1", "端子2", ... as the terminal lists show them; `terminal` is 0-based.
std::string TerminalText(int terminal);

// What the two lists of an input terminal show: positions, -1 for none.
struct InputTerminalView {
    int detectorType                                 = -1; // kNormallyOpen or kNormallyClosed
    int zoneType                                     = -1; // position in kZoneTypes
    bool operator==(const InputTerminalView &) const = default;
};
// Terminals are 0-based. A zone type outside the list shows no selection.
InputTerminalView ShownInputTerminal(const AlarmHostPara &record, int terminal);
// The bit is set only for "常闭"; a zone-type list without selection stores 0.
void StoreInputTerminal(AlarmHostPara &record, int terminal, const InputTerminalView &view);

// The low 16 bits of `seconds` go to the terminal (0-based).
void StoreOutputDelay(AlarmHostPara &record, int terminal, long seconds);

// The number made of the text's leading digits, as a typed box holds it;
// 0 for an empty box.
long DecimalValue(std::string_view text);

// The upload time box accepts 0 to 256 but the field is one byte. 256
// saturates to 255: wrapping to 0 would mean "upload only once".
std::uint8_t UploadIntervalOf(long seconds);
