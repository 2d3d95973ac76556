#include "alarmtext/report_text.h"
#include "alarmtext/time_text.h"

#include <algorithm>

#include "data_area.h"
#include "format.h"

namespace zal::alarmtext {

namespace {

constexpr std::uint32_t kChannelsPerGroup = 16;
constexpr std::size_t kCountSize          = sizeof(AlarmRecStatusData);
constexpr std::size_t kEntrySize          = sizeof(AlarmRecStatusEntry);

// Entries the report claims for its block of 16 channels. A negative result
// (more blocks than channels) becomes a huge unsigned count: the walk is then
// bounded by the data alone.
std::uint32_t ClaimedEntries(std::int32_t count, std::int8_t group) {
    if (group < 0) return 0;
    if (group == 0) return std::min(static_cast<std::uint32_t>(count), kChannelsPerGroup);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(count) - std::int64_t{kChannelsPerGroup} * group);
}

} // namespace

std::string RecStatusText(const AlarmRcvInfo &r) {
    const std::uint32_t dataLen = r.dataLen;
    if (dataLen < kCountSize) return Format("通道录像状态报告 长度错误(%u)", dataLen);
    const std::int32_t count = ReadData<AlarmRecStatusData>(r, 0).count;
    const std::int8_t group  = r.group;
    std::string out          = Format("总数(%d) ", count);

    // The declared length may exceed the record; never read past the data area.
    const std::uint64_t readable = std::min<std::uint64_t>(dataLen, ALARM_DATA_SIZE);
    const std::uint32_t n        = ClaimedEntries(count, group);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint64_t offset = kCountSize + std::uint64_t{kEntrySize} * i;
        if (readable < offset + kEntrySize) {
            out += Format("长度错误(%u)", dataLen);
            break;
        }
        const auto e               = ReadData<AlarmRecStatusEntry>(r, offset);
        const std::int64_t channel = std::int64_t{kChannelsPerGroup} * group + i + 1;
        out += Format("通道(%lld): 0x%x, 质%d, 盘%d, 组%d, 辨%d, 码%d, 时间(%s, %s); ", static_cast<long long>(channel),
                      e.status, e.quality + 1, e.disk, e.group, e.resolution, e.bitRate,
                      ReportTimeText(e.start).c_str(), ReportTimeText(e.end).c_str());
    }
    return out;
}

} // namespace zal::alarmtext
