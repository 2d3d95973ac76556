// The network page.
#include "resources/dialogs/alarmhost_net_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"

#include <array>

namespace res::tables {

// Builds the template once, on the first call, through an immediately invoked lambda. The lambda
// is needed because the MAC row is made in a loop, which a braced initializer alone cannot do.
const ui::DialogTemplate &AlarmHostNet() {
    using enum ui::ControlKind;
    using namespace res::alarmhost_net;
    static const ui::DialogTemplate dialog = [] {
        // The fixed controls up to the MAC label come first. The generated MAC boxes follow that
        // label in the list, and the remote settings and buttons follow the boxes.
        ui::DialogTemplate d{IDD_ALARMHOST_NET,
                             ui::DialogStyle::Child,
                             "",
                             "MS Shell Dlg",
                             8,
                             344,
                             242,
                             {
                                 {IDC_NETWORK_GROUP, GroupBox, "网络", 7, 7, 330, 191},
                                 {ui::kStaticId, StaticRight, "IP地址", 29, 31, 34, 12},
                                 {IDC_IP, Ipv4Address, "", 71, 29, 89, 13},
                                 {ui::kStaticId, StaticRight, "掩码", 183, 31, 34, 12},
                                 {IDC_MASK, Ipv4Address, "", 219, 29, 89, 13},
                                 {ui::kStaticId, StaticRight, "网关", 29, 61, 34, 12},
                                 {IDC_GATEWAY, Ipv4Address, "", 71, 59, 89, 13},
                                 {ui::kStaticId, StaticRight, "端口", 183, 60, 34, 12},
                                 {IDC_PORT, Edit, "", 220, 58, 89, 13, ui::kDisabled},
                                 {ui::kStaticId, StaticRight, "MAC", 29, 100, 34, 12},
                             }};
        // Six MAC byte boxes with a ":" between each two.
        constexpr std::array<int, 6> boxX{70, 98, 127, 154, 182, 210};
        // Colon i sits between box i and box i + 1. Box 0 at x 70 is 18 wide and ends at 88, and
        // colon 0 runs from 89 to 97, just before box 1 at 98.
        constexpr std::array<int, 5> colonX{89, 117, 145, 173, 201};
        for (std::size_t i = 0; i < boxX.size(); ++i) {
            // Box i gets id IDC_MAC_FIRST + i, so the first MAC byte is 1013 and the sixth is
            // 1018. Each box carries ui::kDisabled, like the port box.
            d.controls.push_back({IDC_MAC_FIRST + static_cast<int>(i), Edit, "", boxX[i], 99, 18, 12, ui::kDisabled});
            // Only the first five boxes get a colon after them, giving 11 controls in all: box,
            // colon, and so on, ending with a box.
            if (i < colonX.size()) d.controls.push_back({ui::kStaticId, StaticCenter, ":", colonX[i], 99, 8, 12});
        }
        // Appended after the MAC row, so the remote address, port, save and reload buttons and the
        // hint come last in the list.
        d.controls.insert(d.controls.end(), {
                                                {ui::kStaticId, StaticRight, "远程IP", 31, 144, 34, 12},
                                                {IDC_REMOTE_IP, Ipv4Address, "", 73, 142, 89, 13},
                                                {ui::kStaticId, StaticRight, "远程端口", 185, 144, 34, 12},
                                                {IDC_REMOTE_PORT, Edit, "", 222, 142, 81, 12},
                                                {IDC_SAVE, PushButton, "保存", 113, 179, 43, 14},
                                                {IDC_RELOAD, PushButton, "恢复", 175, 179, 43, 14},
                                                {ui::kStaticId, StaticLeft, "提示：网络设置需要重启", 125, 211, 92, 8},
                                            });
        return d;
    }();
    return dialog;
}

} // namespace res::tables
