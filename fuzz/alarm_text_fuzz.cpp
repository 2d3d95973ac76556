// The alarm list's texts over arbitrary records: every text is made from the
// record alone, whatever its lengths, counts and groups claim, and nothing
// reads past the record.
//
// Input: [port-display mode] then the record's bytes from its start; the
// rest of the record is zero.
#include <algorithm>
#include <cstring>
#include <memory>

#include "alarmtext/alarm_row.h"
#include "alarmtext/column_text.h"
#include "alarmtext/event_text.h"
#include "alarmtext/report_text.h"
#include "alarmtext/size_text.h"
#include "alarmtext/time_text.h"
#include "fuzz_check.h"

using namespace zal::alarmtext;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    // On the heap and exactly one record long, so a read past it is caught.
    static const std::unique_ptr<AlarmRcvInfo> record = std::make_unique<AlarmRcvInfo>();
    static size_t dirty                               = sizeof(AlarmRcvInfo);
    auto *bytes                                       = reinterpret_cast<uint8_t *>(record.get());
    std::memset(bytes, 0, dirty);
    dirty = std::min(size - 1, sizeof(AlarmRcvInfo));
    std::memcpy(bytes, data + 1, dirty);
    const AlarmRcvInfo &r = *record;
    const auto mode       = static_cast<PortDisplayMode>(data[0] % 3);
    const std::time_t now = 1700000000;

    AlarmRow row = MakeAlarmRow(r, now, mode);
    FUZZ_REQUIRE(!row.time.empty()); // the record's time, or now
    FUZZ_REQUIRE(row.event == EventText(r, mode));
    FUZZ_REQUIRE(row.channel == ChannelText(r));
    // The fixed-size reports stand on their own for any record, not only for
    // their codes. (The channel report is left to its code: walking a whole
    // data area of empty entries takes long enough to slow the search down.)
    SysStatusText(r);
    SysReportText(r);
    CardNumberText(r);
    SizeText(uint64_t(r.dataLen) << 32 | r.time);
    TimeText(r.time);
    IsHiddenRecord(r);
    return 0;
}
