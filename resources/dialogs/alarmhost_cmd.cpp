// The command page.
#include "resources/dialogs/alarmhost_cmd_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"

namespace res::tables {

// Returns one template, built on the first call; every later call gets a reference to the same
// object.
const ui::DialogTemplate &AlarmHostCmd() {
    using enum ui::ControlKind;
    using namespace res::alarmhost_cmd;
    // The left column holds rows of a target drop-down at x 15-16 followed by its button at x
    // 72-73. Each button sits one unit above its drop-down, e.g. the arm list at y 24 and its
    // button at y 23. The bypass row adds a zone drop-down between a label and its button. The
    // output row has channel and action lists before its button. The right column stacks four
    // buttons at x 223. Only the title-less Child style separates this from the popup dialogs.
    static const ui::DialogTemplate dialog{IDD_ALARMHOST_CMD,
                                           ui::DialogStyle::Child,
                                           "",
                                           "MS Shell Dlg",
                                           8,
                                           352,
                                           248,
                                           {
                                               {IDC_ARM_TARGET, DropDownList, "", 16, 24, 54, 92},
                                               {IDC_ARM, PushButton, "布防", 73, 23, 34, 15},
                                               {IDC_DISARM_TARGET, DropDownList, "", 16, 51, 54, 159},
                                               {IDC_DISARM, PushButton, "撤防", 73, 50, 34, 15},
                                               {IDC_BYPASS_TARGET, DropDownList, "", 16, 82, 54, 67},
                                               {ui::kStaticId, StaticRight, "通道", 71, 84, 20, 10},
                                               {IDC_BYPASS_ZONE, DropDownList, "", 95, 82, 28, 151},
                                               {IDC_BYPASS, PushButton, "旁路", 126, 81, 34, 15},
                                               {IDC_CLEAR_TARGET, DropDownList, "", 16, 118, 54, 61},
                                               {IDC_ALARM_CLEAR, PushButton, "清除报警", 73, 117, 57, 14},
                                               {IDC_RESET_NETWORK, CheckBox, "网络", 16, 146, 33, 12},
                                               {IDC_FACTORY_RESET, PushButton, "恢复出厂值", 72, 146, 56, 13},
                                               {IDC_OUTPUT_CHANNEL, DropDownList, "", 15, 173, 28, 88},
                                               {IDC_OUTPUT_ACTION, DropDownList, "", 44, 173, 42, 74},
                                               {IDC_ALARM_OUTPUT, PushButton, "控制报警输出", 86, 172, 80, 15},
                                               {IDC_RESET, PushButton, "复位", 223, 22, 34, 15},
                                               {IDC_REBOOT, PushButton, "M360重启", 223, 51, 46, 15},
                                               {IDC_PROGRAM, PushButton, "编程", 223, 80, 46, 15},
                                               {IDC_RELAY_STATE, PushButton, "继电器状态", 223, 111, 47, 12},
                                           }};
    return dialog;
}

} // namespace res::tables
