// 1173: the state page; five groups of read-only channel boxes.
#include "resources/dialogs/template_tables.h"

#include <string>
#include <vector>

namespace res::tables {
namespace {

struct ChannelGroup {
    const char* title;
    int x, y, cx, cy;
    std::vector<int> ids;  // in channel order
    std::vector<int> rowY; // channels 1-8, then 9-16
    int firstX, stepX;
};

void AddGroup(ui::DialogTemplate& d, const ChannelGroup& group)
{
    d.controls.push_back({ui::kStaticId, ui::ControlKind::GroupBox, group.title, group.x, group.y, group.cx, group.cy});
    for (std::size_t n = 0; n < group.ids.size(); ++n) {
        const int k = static_cast<int>(n % 8);
        d.controls.push_back({group.ids[n], ui::ControlKind::CheckBox, std::to_string(n + 1),
                              group.firstX + group.stepX * k, group.rowY[n / 8], 44, 9, ui::kDisabled});
    }
}

std::vector<int> Range(int first, int count)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

} // namespace

const ui::DialogTemplate& AlarmHostState()
{
    using enum ui::ControlKind;
    static const ui::DialogTemplate dialog = [] {
        ui::DialogTemplate d{
            1173, ui::DialogStyle::Child, "", "MS Shell Dlg", 8, 424, 301,
            {
                {ui::kStaticId, StaticRight, "报警主机状态", 60, 12, 53, 12},
                {1018, CheckBox, "布防", 128, 10, 31, 12, ui::kDisabled},
                {1164, CheckBox, "编程状态", 189, 10, 64, 13, ui::kDisabled},
                {1584, PushButton, "刷新", 270, 11, 50, 12},
                {ui::kStaticId, StaticRight, "M360布防状态", 60, 32, 53, 12},
                {1021, CheckBox, "布防", 128, 30, 31, 12, ui::kDisabled},
                {ui::kStaticId, StaticRight, "通信状态", 168, 32, 53, 12},
                {1162, DropDownCombo, "", 230, 30, 89, 43, ui::kDisabled},
                {1585, StaticLeft, "", 324, 34, 93, 8},
            }};
        AddGroup(d, {"报警主机旁路", 14, 47, 396, 51, Range(1165, 16), {63, 83}, 31, 47});
        // 1021 is the module's armed box, so the module bypass ids skip it.
        AddGroup(d, {"M360旁路", 15, 99, 396, 32, {1019, 1020, 1022, 1023, 1024, 1025, 1026, 1027}, {113}, 27, 48});
        AddGroup(d, {"报警主机通道报警状态", 16, 134, 396, 54, Range(1544, 16), {147, 167}, 27, 48});
        AddGroup(d, {"M360通道报警状态", 15, 191, 397, 32, Range(1560, 8), {202}, 27, 48});
        AddGroup(d, {"报警主机通道故障状态", 14, 227, 398, 51, Range(1568, 16), {242, 262}, 27, 48});
        return d;
    }();
    return dialog;
}

} // namespace res::tables
