// The alarm host settings page.
#include "resources/dialogs/alarmhost_set_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"

namespace res::tables {

// Returns the settings page's template, built on the first call and shared by all later calls.
const ui::DialogTemplate &AlarmHostSet() {
    using enum ui::ControlKind;
    using namespace res::alarmhost_set;
    // Rows run top to bottom: the codes and the link check box at y 16-18, then addresses and type
    // at y 41-44, then the input group at y 63 and the output group at y 137, with the save and
    // reload buttons at y 255. Range texts such as "0-255" or "S(1-300)" are plain labels beside
    // their edits; the template holds no limits. Only the detector list brings its two items with
    // it, so the page must fill the other lists. The output terminal is the one DropDownCombo
    // here.
    static const ui::DialogTemplate dialog{
        IDD_ALARMHOST_SET,
        ui::DialogStyle::Child,
        "",
        "MS Shell Dlg",
        8,
        436,
        306,
        {
            {ui::kStaticId, StaticRight, "报警主机码", 21, 18, 45, 12},
            {IDC_HOST_CODE, Edit, "", 71, 16, 87, 12},
            {ui::kStaticId, StaticRight, "报警主机操作码", 179, 18, 59, 10},
            {IDC_OPERATION_CODE, Edit, "", 246, 16, 87, 12},
            {ui::kStaticId, StaticRight, "报警关联", 339, 18, 41, 12},
            {IDC_ALARM_LINK, CheckBox, "", 389, 17, 30, 10},
            {ui::kStaticId, StaticRight, "报警主机地址", 17, 43, 50, 12},
            {IDC_HOST_ADDRESS, Edit, "", 71, 42, 59, 12},
            {ui::kStaticId, StaticLeft, "0-15 默认为5", 134, 43, 49, 10},
            {ui::kStaticId, StaticRight, "M360地址", 182, 43, 40, 12},
            {IDC_MODULE_ADDRESS, Edit, "", 227, 41, 57, 12},
            {ui::kStaticId, StaticLeft, "0-255", 287, 43, 28, 13},
            {ui::kStaticId, StaticRight, "报警主机类型", 318, 44, 48, 12},
            {IDC_HOST_TYPE, DropDownList, "", 369, 42, 41, 65},
            {ui::kStaticId, GroupBox, "报警输入设置", 16, 63, 408, 70},
            {ui::kStaticId, StaticRight, "输入端子", 30, 82, 38, 10},
            // No sort style: the page adds "端子1" to "端子8", already in sorted order.
            {IDC_INPUT_TERMINAL, DropDownList, "", 73, 79, 41, 171},
            {ui::kStaticId, StaticLeft, "报警器类型", 123, 82, 42, 12},
            {IDC_DETECTOR_TYPE, DropDownList, "", 170, 79, 47, 102, ui::kNone, {"常开", "常闭"}},
            {ui::kStaticId, StaticRight, "防区类型", 222, 82, 39, 11},
            {IDC_ZONE_TYPE, DropDownList, "", 269, 79, 85, 69},
            {ui::kStaticId, StaticRight, "延时时间", 24, 109, 44, 12},
            {IDC_DELAY_TIME, Edit, "", 73, 107, 48, 12},
            {ui::kStaticId, StaticLeft, "S(1-300)", 127, 110, 31, 9},
            {ui::kStaticId, GroupBox, "报警输出设置", 16, 137, 409, 66},
            {ui::kStaticId, StaticRight, "输出端子", 21, 152, 47, 10},
            {IDC_OUTPUT_TERMINAL, DropDownCombo, "", 74, 150, 47, 142},
            {ui::kStaticId, StaticRight, "延时时间", 139, 151, 54, 11},
            {IDC_OUTPUT_DELAY, Edit, "", 203, 150, 70, 12},
            {ui::kStaticId, StaticLeft, "S(0-3600)", 277, 150, 46, 12},
            {ui::kStaticId, StaticRight, "模式", 329, 152, 26, 12},
            {IDC_MODE, DropDownList, "", 367, 150, 41, 68},
            {IDC_BUZZER, CheckBox, "蜂鸣器使能", 36, 180, 60, 10, ui::kLeftText},
            {IDC_FAULT_UPLOAD, CheckBox, "故障通道是否上传", 104, 180, 80, 10, ui::kLeftText},
            {ui::kStaticId, StaticRight, "主动上传时间", 197, 180, 55, 12},
            {IDC_UPLOAD_TIME, Edit, "", 260, 178, 66, 12},
            {ui::kStaticId, StaticLeft, "S(0-256) 0表示只上传一次", 332, 180, 92, 12},
            {IDC_SAVE, PushButton, "保存", 133, 255, 43, 13},
            {IDC_RELOAD, PushButton, "恢复", 195, 255, 43, 13},
        }};
    // The reference stays valid after return because dialog is a function-local static. It is
    // never rebuilt, so a change to this table takes effect only in a new run.
    return dialog;
}

} // namespace res::tables
