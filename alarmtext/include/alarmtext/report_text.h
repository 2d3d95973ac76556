// Texts of the alarm codes that carry a report or a card number in their
// data area. Each returns the whole event text, length errors included, and
// reads only inside the record.
#pragma once

#include <string>

#include "zalAlarmHost.h"

namespace zal::alarmtext {

// ALARM_SYS_STATUS: the status summary, or "系统状态报告长度错误(n)".
std::string SysStatusText(const AlarmRcvInfo &r);

// ALARM_SYS_REPORT: the present items joined by ",", or the length error.
std::string SysReportText(const AlarmRcvInfo &r);

// ALARM_REC_STATUS: "总数(n) " and one text per channel entry, ended by
// "长度错误(n)" when the entries run past the declared length or the record.
std::string RecStatusText(const AlarmRcvInfo &r);

// ALARM_CARD_NUMBER: "卡号报警" followed by the card number when there is one.
std::string CardNumberText(const AlarmRcvInfo &r);

} // namespace zal::alarmtext
