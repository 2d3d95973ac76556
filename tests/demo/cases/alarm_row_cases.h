// Alarm datagrams as a module sends them and the texts the viewer shows for
// each: its row, and the detail view a double click opens. Plain data for the
// tests of every platform; the times are those of a viewer running in UTC.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "m360sim/datagram.h"
#include "m360sim/status_reports.h"
#include "zalAlarmHost.h"

namespace alarmcases {

inline constexpr std::uint32_t kTime = 1700000000; // 2023-11-14 22:13:20 UTC
inline constexpr char kTimeText[]    = "2023-11-14 22:13:20";
inline const char *const kHeaders[] = {"#", "报警时间", "报警事件", "设备IP", "设备编号", "通道号/端子号"};

// From device 7 at kTime.
inline m360sim::StandardDatagram Alarm(std::uint32_t code, std::uint8_t kind, std::uint32_t channel,
                                       std::uint8_t flags = 0) {
    m360sim::StandardDatagram d;
    d.code          = code;
    d.kind          = kind;
    d.channel       = channel;
    d.flags         = flags;
    d.device.number = 7;
    d.time          = kTime;
    // Data kinds carry a 16-bit length unless the flag asks for 32 bits.
    const bool dataKind = kind == 13 || kind == 25 || kind == 26 || kind == 27;
    if (dataKind && (flags & ALARM_FLAG_LEN32) == 0) d.lengthForm = m360sim::LengthForm::Bits16;
    return d;
}

struct RowCase {
    const char *name;
    m360sim::StandardDatagram datagram;
    std::vector<std::string> row; // columns 1 to 5: the counter comes first
};

// One record of each way a row is made, to be sent one after another.
inline std::vector<RowCase> RowCases() {
    m360sim::StandardDatagram card = Alarm(ALARM_CARD_NUMBER, 13, 1);
    card.data                      = {'1', '2', '3', '4', '5', '6', '7', '8', 0};
    m360sim::StandardDatagram load = Alarm(ALARM_SYS_REPORT, 13, 1, ALARM_FLAG_LEN32);
    load.data.assign(sizeof(AlarmSysReportData), 0);
    AlarmSysReportData report{};
    report.itemMask = 0x4;
    report.load1    = 3;
    std::memcpy(load.data.data(), &report, sizeof report);
    m360sim::StandardDatagram shortStatus = Alarm(ALARM_SYS_STATUS, 13, 1);
    shortStatus.data.assign(40, 0);
    m360sim::StandardDatagram otherDevice = Alarm(0x2113, 3, 0x8001);
    otherDevice.device.ip                 = {10, 1, 2, 3}; // a value in the datagram, not its sender
    otherDevice.device.number             = -2;

    return {
        {"mask alarm", Alarm(0x2105, 1, 0x4), {kTimeText, "布防事件", "127.0.0.1", "7", "3"}},
        {"mask above 0x8000", otherDevice, {kTimeText, "报警输入", "10.1.2.3", "-2", "32769"}},
        {"terminals 1 and 3",
         Alarm(0x2152, 11, (1u << 16) | (1u << 18)),
         {kTimeText, "端子报警", "127.0.0.1", "7", "1, 3"}},
        {"IP channel", Alarm(0x211C, 13, 7, ALARM_FLAG_IP_CHANNEL), {kTimeText, "移动侦测", "127.0.0.1", "7", "7(IP)"}},
        {"unknown code", Alarm(9999, 13, 2), {kTimeText, "未知类型(9999)", "127.0.0.1", "7", "2"}},
        {"net down, kind 13", Alarm(ALARM_NET_DOWN, 13, 5), {kTimeText, "网络断开", "127.0.0.1", "7", ""}},
        {"net down on LAN2", Alarm(ALARM_NET_DOWN, 27, 2), {kTimeText, "网络断开(LAN2)", "127.0.0.1", "7", ""}},
        {"IP conflict on both", Alarm(ALARM_IP_CONFLICT, 27, 3), {kTimeText, "IP冲突", "127.0.0.1", "7", ""}},
        {"card number", card, {kTimeText, "卡号报警12345678", "127.0.0.1", "7", "1"}},
        {"itemised report", load, {kTimeText, "1分钟内平均负载: 3,", "127.0.0.1", "7", "1"}},
        {"short status report", shortStatus, {kTimeText, "系统状态报告长度错误(40)", "127.0.0.1", "7", "1"}},
        {"module's status report",
         m360sim::SysStatusReport({}, kTime),
         {kTimeText, "2023-11-14 22:13:20, 0, 负载(12, 8, 5), 内存(65536, 23552, 8192), 分区(128, 61), 1", "127.0.0.1",
          "1", "0"}},
    };
}

// A card number longer than its column: the detail view shows it whole.
struct CutReport {
    m360sim::StandardDatagram datagram;
    std::string event;
    std::string detail; // as the first row of a viewer
};
inline CutReport CutCardReport() {
    const std::string number = "6222020200112233445566778899001";
    CutReport cut{Alarm(ALARM_CARD_NUMBER, 13, 1), "卡号报警" + number, {}};
    cut.datagram.data.assign(number.begin(), number.end());
    cut.datagram.data.push_back(0);
    cut.detail = "#: 1\n报警时间: 2023-11-14 22:13:20\n报警事件: " + cut.event +
                 "\n设备IP: 127.0.0.1\n设备编号: 7\n通道号/端子号: 1";
    return cut;
}

} // namespace alarmcases
