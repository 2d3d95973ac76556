// 1175: the alarm host settings page.
#include "resources/dialogs/template_tables.h"

namespace res::tables {

const ui::DialogTemplate& AlarmHostSet()
{
    using enum ui::ControlKind;
    static const ui::DialogTemplate dialog{
        1175, ui::DialogStyle::Child, "", "MS Shell Dlg", 8, 436, 306,
        {
            {ui::kStaticId, StaticRight, "报警主机码", 21, 18, 45, 12},
            {1011, Edit, "", 71, 16, 87, 12},
            {ui::kStaticId, StaticRight, "报警主机操作码", 179, 18, 59, 10},
            {1012, Edit, "", 246, 16, 87, 12},
            {ui::kStaticId, StaticRight, "报警关联", 339, 18, 41, 12},
            {1020, CheckBox, "", 389, 17, 30, 10},
            {ui::kStaticId, StaticRight, "报警主机地址", 17, 43, 50, 12},
            {1013, Edit, "", 71, 42, 59, 12},
            {ui::kStaticId, StaticLeft, "0-15 默认为5", 134, 43, 49, 10},
            {ui::kStaticId, StaticRight, "M360地址", 182, 43, 40, 12},
            {1014, Edit, "", 227, 41, 57, 12},
            {ui::kStaticId, StaticLeft, "0-255", 287, 43, 28, 13},
            {ui::kStaticId, StaticRight, "报警主机类型", 318, 44, 48, 12},
            {1163, DropDownList, "", 369, 42, 41, 65},
            {ui::kStaticId, GroupBox, "报警输入设置", 16, 63, 408, 70},
            {ui::kStaticId, StaticRight, "输入端子", 30, 82, 38, 10},
            // Sorted in the original; its entries "端子1" to "端子8" are added in sorted order.
            {1166, DropDownList, "", 73, 79, 41, 171},
            {ui::kStaticId, StaticLeft, "报警器类型", 123, 82, 42, 12},
            {1171, DropDownList, "", 170, 79, 47, 102, ui::kNone, {"常开", "常闭"}},
            {ui::kStaticId, StaticRight, "防区类型", 222, 82, 39, 11},
            {1165, DropDownList, "", 269, 79, 85, 69},
            {ui::kStaticId, StaticRight, "延时时间", 24, 109, 44, 12},
            {1016, Edit, "", 73, 107, 48, 12},
            {ui::kStaticId, StaticLeft, "S(1-300)", 127, 110, 31, 9},
            {ui::kStaticId, GroupBox, "报警输出设置", 16, 137, 409, 66},
            {ui::kStaticId, StaticRight, "输出端子", 21, 152, 47, 10},
            {1172, DropDownCombo, "", 74, 150, 47, 142},
            {ui::kStaticId, StaticRight, "延时时间", 139, 151, 54, 11},
            {1017, Edit, "", 203, 150, 70, 12},
            {ui::kStaticId, StaticLeft, "S(0-3600)", 277, 150, 46, 12},
            {ui::kStaticId, StaticRight, "模式", 329, 152, 26, 12},
            {1162, DropDownList, "", 367, 150, 41, 68},
            {1019, CheckBox, "蜂鸣器使能", 36, 180, 60, 10, ui::kLeftText},
            {1018, CheckBox, "故障通道是否上传", 104, 180, 80, 10, ui::kLeftText},
            {ui::kStaticId, StaticRight, "主动上传时间", 197, 180, 55, 12},
            {1015, Edit, "", 260, 178, 66, 12},
            {ui::kStaticId, StaticLeft, "S(0-256) 0表示只上传一次", 332, 180, 92, 12},
            {1128, PushButton, "保存", 133, 255, 43, 13},
            {1129, PushButton, "恢复", 195, 255, 43, 13},
        }};
    return dialog;
}

} // namespace res::tables
