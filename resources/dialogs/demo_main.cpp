// 102: the demo's log-in dialog.
#include "resources/dialogs/template_tables.h"

namespace res::tables {

const ui::DialogTemplate& DemoMain()
{
    using enum ui::ControlKind;
    static const ui::DialogTemplate dialog{
        102, ui::DialogStyle::Popup, "zalAlarmHostDemo", "MS Shell Dlg", 8, 181, 203,
        {
            {1003, Ipv4Address, "", 54, 37, 99, 12},
            {ui::kStaticId, StaticRight, "登录IP", 20, 38, 32, 11},
            {1004, Edit, "", 54, 65, 45, 12, ui::kDisabled},
            {ui::kStaticId, StaticRight, "端口号", 22, 67, 30, 13},
            {1000, PushButton, "登陆", 54, 96, 57, 13},
            {1002, PushButton, "配置", 54, 120, 58, 14},
            {1005, PushButton, "报警查看", 53, 144, 58, 12},
            {1001, PushButton, "注销", 53, 164, 58, 12},
            {ui::kStaticId, StaticLeft, "V1.00B07", 7, 179, 81, 17},
        }};
    return dialog;
}

} // namespace res::tables
