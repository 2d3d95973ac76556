// What the configuration dialog shows the same way on every platform: its
// pages in tree order, and the message box of each page that cannot load its
// record. Plain data, read by the Linux and the Windows tests alike.
#pragma once

#include "ui/message_box.h"

namespace pagecases {

struct Box {
    const char *text;
    const char *caption;
    ui::MessageIcon icon;
};

enum Page { kSerialPage, kAlarmPage, kNetworkPage, kCommandPage, kStatePage };
inline const char *const kPageNames[] = {"串口", "报警", "网络", "命令", "报警主机状态"};

inline constexpr Box kSerialLoadFailure{"获取串口数据失败", "串口", ui::MessageIcon::Error};
inline constexpr Box kAlarmLoadFailure{"获取报警数据失败", "串口", ui::MessageIcon::Error};
inline constexpr Box kNetworkLoadFailure{"获取报警主机状态失败", "报警主机", ui::MessageIcon::Error};
inline constexpr Box kStateLoadFailure{"获取报警主机状态失败", "报警主机", ui::MessageIcon::Error};
// A port box left empty when the network page saves.
inline constexpr Box kNotAnInteger{"请输入一个整数。", "qmrConfig", ui::MessageIcon::Warning};

// Every page that reads a record when it opens, and what its failure shows.
struct LoadFailure {
    Page page;
    Box shown;
};
inline constexpr LoadFailure kLoadFailures[] = {
    {kSerialPage, kSerialLoadFailure},
    {kAlarmPage, kAlarmLoadFailure},
    {kNetworkPage, kNetworkLoadFailure},
    {kStatePage, kStateLoadFailure},
};

} // namespace pagecases
