/*
 * Builds the texts of the two system status codes from fixed layouts at the start of the data
 * area. Each first checks that the declared length covers its layout, then copies the layout out
 * with ReadData. The status summary prints its fields in one format. The itemised report walks a
 * mask bit by bit and appends one labelled item per set bit, sizing memory and SD figures with
 * SizeText.
 */
#include "alarmtext/report_text.h"
#include "alarmtext/size_text.h"
#include "alarmtext/time_text.h"

#include "data_area.h"
#include "format.h"

namespace zal::alarmtext {

namespace {

std::string LengthError(std::uint32_t dataLen) { return Format("系统状态报告长度错误(%u)", dataLen); }

// Memory items are bytes in a signed word; the size rule takes kilobytes.
std::string MemorySize(std::int32_t bytes) {
    // Division truncates toward zero before widening: 1536000 bytes is 1500 KB and reads "1.5 M".
    return SizeText(static_cast<std::uint64_t>(static_cast<std::int64_t>(bytes / 1024)));
}

bool Has(std::uint32_t mask, int bit) { return (mask >> bit) & 1u; }

} // namespace

std::string SysStatusText(const AlarmRcvInfo &r) {
    if (r.dataLen < sizeof(AlarmSysStatusData)) return LengthError(r.dataLen);
    const auto s = ReadData<AlarmSysStatusData>(r, 0);
    return Format("%s, %d, 负载(%d, %d, %d), 内存(%d, %d, %d), 分区(%d, %d), %d", ReportTimeText(s.time).c_str(),
                  s.first, s.load[0], s.load[1], s.load[2], s.memory[0], s.memory[1], s.memory[2], s.partition[0],
                  s.partition[1], s.last);
}

std::string SysReportText(const AlarmRcvInfo &r) {
    if (r.dataLen < sizeof(AlarmSysReportData)) return LengthError(r.dataLen);
    const auto d          = ReadData<AlarmSysReportData>(r, 0);
    const std::uint32_t m = d.itemMask;
    // Only a byte of exactly 1 counts as a present card; it decides the texts of bits 14 and
    // 16-18.
    const bool sd         = d.sdPresent == 1;
    std::string out;
    // Every item appended through here ends with a comma; bit 18 is appended directly, without
    // one.
    const auto item = [&out](const std::string &text) { out += text + ","; };

    if (Has(m, 0)) item("系统当前时间: " + ReportTimeText(d.deviceTime));
    // Boot time is the device time minus the uptime, e.g. 1000 - 400 gives 600.
    if (Has(m, 1)) item("开机时间: " + ReportTimeText(d.deviceTime - d.uptime));
    if (Has(m, 2)) item(Format("1分钟内平均负载: %d", d.load1));
    if (Has(m, 3)) item(Format("5分钟内平均负载: %d", d.load5));
    if (Has(m, 4)) item(Format("15分钟内平均负载: %d", d.load15));
    if (Has(m, 5)) item("系统总内存: " + MemorySize(d.memTotal));
    if (Has(m, 6)) item("空闲内存: " + MemorySize(d.memFree));
    if (Has(m, 7)) item("缓存内存: " + MemorySize(d.memCache));
    if (Has(m, 8)) item("系统交换区: " + MemorySize(d.swapTotal));
    if (Has(m, 9)) item("剩余交换区: " + MemorySize(d.swapFree));
    if (Has(m, 10)) item(Format("系统进程数: %d", d.processes));
    if (Has(m, 11)) item(d.cameraState == 1 ? "当前摄像机状态: 正常" : "当前摄像机状态: 异常");
    if (Has(m, 12)) item(Format("当前登陆用户数: %d", d.users));
    if (Has(m, 13)) item(Format("当前视频连接数: %d", d.videoLinks));
    // The bit rate has always come before the SD card's presence.
    if (Has(m, 15)) item(Format("当前码率: %dkbps", d.bitRate));
    if (Has(m, 14)) item(sd ? "SD卡在位" : "SD卡不在位");
    if (Has(m, 16)) {
        if (!sd) {
            item("SD卡最早录像时间:SD卡不在位");
        } else if (d.sdEarliest == 0) {
            item("SD卡最早录像时间:没有录像文件");
        } else {
            item("SD卡最早录像时间:" + ReportTimeText(d.sdEarliest));
        }
    }
    if (Has(m, 17)) item(sd ? "SD卡总容量: " + SizeText(d.sdTotal) : "SD卡总容量:SD卡不在位");
    if (Has(m, 18)) out += sd ? "SD卡剩余容量: " + SizeText(d.sdFree) : "SD卡剩余容量:SD卡不在位";
    return out;
}

} // namespace zal::alarmtext
