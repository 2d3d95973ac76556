/*
 * Turns one received alarm record into `listen`'s output. Both forms first build the viewer's text
 * columns with MakeAlarmRow. The line joins those columns with tabs after the row number. The JSON
 * adds the record's raw fields, with the carried bytes as lowercase hex.
 */
#include "alarm_output.h"

#include <algorithm>

#include "alarmtext/alarm_row.h"

namespace zal::tools {

namespace {

std::string DataHex(const AlarmRcvInfo &r) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::uint32_t dataLen  = r.dataLen; // a copy: the record is packed
    // dataLen comes from the module, so the hex is capped at the carried area's size. For example,
    // dataLen 3 with bytes 0x0a 0xff 0x10 gives "0aff10".
    const std::uint32_t n        = std::min<std::uint32_t>(dataLen, ALARM_CARRIED_DATA_SIZE);
    std::string out;
    out.reserve(2 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        out += kHex[r.data[i] >> 4];
        out += kHex[r.data[i] & 0xF];
    }
    return out;
}

} // namespace

// The texts are joined exactly as MakeAlarmRow returns them; a tab inside a text would shift the
// later columns.
std::string AlarmTextLine(int row, const AlarmRcvInfo &r, std::time_t now, zal::alarmtext::PortDisplayMode mode) {
    const auto t = zal::alarmtext::MakeAlarmRow(r, now, mode);
    return std::to_string(row) + "\t" + t.time + "\t" + t.event + "\t" + t.deviceIp + "\t" + t.deviceNo + "\t" +
           t.channel;
}

nlohmann::json AlarmJson(int row, const AlarmRcvInfo &r, std::time_t now, zal::alarmtext::PortDisplayMode mode) {
    const auto t = zal::alarmtext::MakeAlarmRow(r, now, mode);
    // Copies: the record is packed, and json takes its values by reference.
    const std::uint32_t code = r.code, time = r.time, dataLen = r.dataLen, extra = r.extra;
    const std::int32_t channel = r.channel, port = r.port, deviceNo = r.deviceNo, flags = r.flags;
    const int group = r.group;
    return {
        {"row", row},
        {"record",
         {{"kind", r.kind},
          {"code", code},
          {"channel", channel},
          {"port", port},
          {"deviceIp", {r.deviceIp[0], r.deviceIp[1], r.deviceIp[2], r.deviceIp[3]}},
          {"deviceNo", deviceNo},
          {"time", time},
          {"dataLen", dataLen},
          {"flags", flags},
          {"group", group},
          {"extra", extra},
          {"data", DataHex(r)}}},
        {"texts",
         {{"time", t.time},
          {"event", t.event},
          {"deviceIp", t.deviceIp},
          {"deviceNo", t.deviceNo},
          {"channel", t.channel}}},
    };
}

} // namespace zal::tools
