/*
 * Prints logged alarms in `listen`'s forms. The line uses the texts stored with the alarm. The
 * JSON rebuilds a record from the stored fields and reuses AlarmJson, then replaces its texts and
 * row and adds the module and the receipt time.
 */
#include "stored_alarm_output.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "alarm_output.h"

namespace zal::tools {

namespace {

// The stored fields back in a record, for the record's JSON. One buffer per
// thread: a record is 256 KiB and only its head and carried bytes change.
const AlarmRcvInfo &AsRecord(const zal::alarmlog::StoredAlarm &a) {
    thread_local const auto record = std::make_unique<AlarmRcvInfo>();
    AlarmRcvInfo &r                = *record;
    // Clearing the carried area stops bytes of an earlier alarm on this thread from showing when
    // the stored dataLen exceeds the stored data.
    std::memset(r.data, 0, ALARM_CARRIED_DATA_SIZE);
    r.kind    = a.kind;
    r.code    = a.code;
    r.channel = a.channel;
    r.port    = a.port;
    std::copy(a.deviceIp.begin(), a.deviceIp.end(), r.deviceIp);
    r.deviceNo = a.deviceNo;
    r.time     = a.time;
    r.dataLen  = a.dataLen;
    r.flags    = a.flags;
    r.group    = a.group;
    r.extra    = a.extra;
    std::copy_n(a.data.begin(), std::min<std::size_t>(a.data.size(), ALARM_CARRIED_DATA_SIZE), r.data);
    return r;
}

} // namespace

std::string StoredAlarmLine(const zal::alarmlog::StoredAlarm &a) {
    const zal::alarmlog::AlarmTexts &t = a.texts;
    return std::to_string(a.id) + "\t" + t.time + "\t" + t.event + "\t" + t.deviceIp + "\t" + t.deviceNo + "\t" +
           t.channel + "\t" + (a.module.empty() ? "-" : a.module);
}

nlohmann::json StoredAlarmJson(const zal::alarmlog::StoredAlarm &a) {
    // The texts that AlarmJson derives here, with mode Unknown and the receipt second, are
    // overwritten below by those stored at receipt.
    nlohmann::json j = AlarmJson(static_cast<int>(a.id), AsRecord(a), static_cast<std::time_t>(a.receivedMs / 1000),
                                 zal::alarmtext::PortDisplayMode::Unknown);
    j["texts"]       = {{"time", a.texts.time},
                        {"event", a.texts.event},
                        {"deviceIp", a.texts.deviceIp},
                        {"deviceNo", a.texts.deviceNo},
                        {"channel", a.texts.channel}};
    j["row"]         = a.id; // the log outgrows an int
    j["module"]      = a.module;
    j["received"]    = a.receivedMs;
    return j;
}

} // namespace zal::tools
