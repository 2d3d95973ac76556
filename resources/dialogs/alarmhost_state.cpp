// The state page; five groups of read-only channel boxes.
#include "resources/dialogs/alarmhost_state_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"

#include <span>
#include <string>
#include <vector>

namespace res::tables {
namespace {

// Describes one titled group box and its channel check boxes: ids holds one box per channel, rowY
// the y of each row of eight, and firstX plus stepX the x spacing within a row.
struct ChannelGroup {
    const char *title;
    int x, y, cx, cy;
    std::span<const int> ids; // in channel order
    std::vector<int> rowY;    // channels 1-8, then 9-16
    int firstX, stepX;
};

// Appends the group box, then one disabled check box per id, labelled with its 1-based channel
// number. Channel index n goes to column n % 8 and row n / 8, so rowY needs one entry per started
// row of eight. Example: with firstX 31 and stepX 47, channel 10 (n = 9) sits at x 31 + 47 = 78, y
// rowY[1] = 83.
void AddGroup(ui::DialogTemplate &d, const ChannelGroup &group) {
    d.controls.push_back({ui::kStaticId, ui::ControlKind::GroupBox, group.title, group.x, group.y, group.cx, group.cy});
    for (std::size_t n = 0; n < group.ids.size(); ++n) {
        const int k = static_cast<int>(n % 8);
        d.controls.push_back({group.ids[n], ui::ControlKind::CheckBox, std::to_string(n + 1),
                              group.firstX + group.stepX * k, group.rowY[n / 8], 44, 9, ui::kDisabled});
    }
}

} // namespace

const ui::DialogTemplate &AlarmHostState() {
    using enum ui::ControlKind;
    using namespace res::alarmhost_state;
    // Built once, on the first call, by a lambda, because the channel groups are appended after
    // the fixed controls; later calls return the same object.
    static const ui::DialogTemplate dialog = [] {
        ui::DialogTemplate d{IDD_ALARMHOST_STATE,
                             ui::DialogStyle::Child,
                             "",
                             "MS Shell Dlg",
                             8,
                             424,
                             301,
                             {
                                 {ui::kStaticId, StaticRight, "报警主机状态", 60, 12, 53, 12},
                                 {IDC_HOST_ARMED, CheckBox, "布防", 128, 10, 31, 12, ui::kDisabled},
                                 {IDC_PROGRAMMING, CheckBox, "编程状态", 189, 10, 64, 13, ui::kDisabled},
                                 {IDC_REFRESH, PushButton, "刷新", 270, 11, 50, 12},
                                 {ui::kStaticId, StaticRight, "M360布防状态", 60, 32, 53, 12},
                                 {IDC_MODULE_ARMED, CheckBox, "布防", 128, 30, 31, 12, ui::kDisabled},
                                 {ui::kStaticId, StaticRight, "通信状态", 168, 32, 53, 12},
                                 {IDC_COMM_STATE, DropDownCombo, "", 230, 30, 89, 43, ui::kDisabled},
                                 {IDC_VERSION, StaticLeft, "", 324, 34, 93, 8},
                             }};
        // The sixteen-channel host groups pass two row ys and the eight-channel module groups pass
        // one, matching the row index n / 8 that AddGroup reads.
        AddGroup(d, {"报警主机旁路", 14, 47, 396, 51, kHostBypassBoxes, {63, 83}, 31, 47});
        AddGroup(d, {"M360旁路", 15, 99, 396, 32, kModuleBypassBoxes, {113}, 27, 48});
        AddGroup(d, {"报警主机通道报警状态", 16, 134, 396, 54, kHostAlarmBoxes, {147, 167}, 27, 48});
        AddGroup(d, {"M360通道报警状态", 15, 191, 397, 32, kModuleAlarmBoxes, {202}, 27, 48});
        AddGroup(d, {"报警主机通道故障状态", 14, 227, 398, 51, kHostFaultBoxes, {242, 262}, 27, 48});
        return d;
    }();
    return dialog;
}

} // namespace res::tables
