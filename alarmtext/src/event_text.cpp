/*
 * Chooses the event text by code. Report and card codes go to their report builders. The two
 * network-port codes follow the display mode only for kind 27. Every other code is looked up in
 * the event table, with the unknown text as the fallback.
 */
#include "alarmtext/event_text.h"

#include "alarmtext/event_table.h"
#include "alarmtext/report_text.h"

#include "format.h"

namespace zal::alarmtext {

namespace {

// The code prints as signed, so 0xFFFFFFFF reads "未知类型(-1)".
std::string UnknownText(std::uint32_t code) { return Format("未知类型(%d)", static_cast<std::int32_t>(code)); }

// Kind-27 network events name the network port they concern.
std::string NetworkPortText(const AlarmRcvInfo &r, PortDisplayMode mode) {
    const std::uint32_t code = r.code;
    const std::string table  = EventTableText(code);
    if (mode == PortDisplayMode::TableText) return table;
    if (mode == PortDisplayMode::WithLan) {
        switch (r.port) {
        case 1:
            return table + "(LAN1)";
        case 2:
            return table + "(LAN2)";
        case 3:
            // Port 3 names both LANs only for ALARM_NET_DOWN; an IP conflict on port 3 keeps the
            // bare table text.
            return code == ALARM_NET_DOWN ? table + "(LAN1,LAN2)" : table;
        default:
            break;
        }
    }
    // Reached in Unknown mode, and in WithLan mode for port values other than 1, 2 and 3.
    return UnknownText(code);
}

} // namespace

std::string EventText(const AlarmRcvInfo &r, PortDisplayMode mode) {
    const std::uint32_t code = r.code;
    switch (code) {
    case ALARM_SYS_STATUS:
        return SysStatusText(r);
    case ALARM_SYS_REPORT:
        return SysReportText(r);
    case ALARM_REC_STATUS:
        return RecStatusText(r);
    case ALARM_CARD_NUMBER:
        return CardNumberText(r);
    case ALARM_IP_CONFLICT:
    case ALARM_NET_DOWN:
        if (r.kind == ALARM_KIND_NETWORK) return NetworkPortText(r, mode);
        break;
    default:
        break;
    }
    const char *text = EventTableText(code);
    return text != nullptr ? std::string(text) : UnknownText(code);
}

} // namespace zal::alarmtext
