#include "config/state/dlgalarmhoststate.h"

#include <array>
#include <span>

#include "config/state/state_convert.h"
#include "config/language/textdecoding.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"

namespace {

enum : int {
    IDC_HOST_ARMED = 1018,
    IDC_MODULE_ARMED = 1021,
    IDC_COMM_STATE = 1162,
    IDC_PROGRAMMING = 1164,
    IDC_REFRESH = 1584,
    IDC_VERSION = 1585,
};

template <std::size_t N>
constexpr std::array<int, N> Consecutive(int first)
{
    std::array<int, N> ids{};
    for (std::size_t n = 0; n < N; ++n)
        ids[n] = first + static_cast<int>(n);
    return ids;
}

// Check boxes of each channel group, in channel order.
constexpr std::array<int, 16> kHostBypassBoxes = Consecutive<16>(1165);
// 1021 is the module's armed box, so the module bypass boxes skip it.
constexpr std::array<int, 8> kModuleBypassBoxes{1019, 1020, 1022, 1023, 1024, 1025, 1026, 1027};
constexpr std::array<int, 16> kHostAlarmBoxes = Consecutive<16>(1544);
constexpr std::array<int, 8> kModuleAlarmBoxes = Consecutive<8>(1560);
constexpr std::array<int, 16> kHostFaultBoxes = Consecutive<16>(1568);

} // namespace

DlgAlarmHostState::DlgAlarmHostState(DeviceHandle device, ui::Dialog* parent)
    : DlgPageBase(res::IDD_ALARMHOST_STATE, parent), m_hDevice(device)
{
}

bool DlgAlarmHostState::OnInitDialog()
{
    for (const char* text : kCommStateTexts)
        AddListItem(IDC_COMM_STATE, text);
    On(IDC_REFRESH, ui::Event::Clicked, [this] { RefreshState(); });
    RefreshState();
    ShowVersion();
    return true;
}

void DlgAlarmHostState::RefreshState()
{
    // The page only shows the record and never writes it back, so a failed
    // read may leave it cleared: the page then reads as all clear.
    m_state = AlarmHostStatePara{};
    if (zalAlarmHostGetPara(m_hDevice, PARA_STATE, nullptr, 0, &m_state, sizeof m_state) != 0)
        ui::ShowMessageBox(this, "获取报警主机状态失败", "报警主机", ui::MessageIcon::Error);
    ShowState();
}

void DlgAlarmHostState::ShowState()
{
    const StateView view = ViewOfState(m_state);
    SetCheck(IDC_HOST_ARMED, view.hostArmed);
    SetCheck(IDC_MODULE_ARMED, view.moduleArmed);
    SetCheck(IDC_PROGRAMMING, view.programming);
    SetCurSel(IDC_COMM_STATE, view.commStatePosition);

    const auto tick = [this](std::span<const int> boxes, std::span<const bool> on) {
        for (std::size_t n = 0; n < boxes.size(); ++n)
            SetCheck(boxes[n], on[n]);
    };
    tick(kHostBypassBoxes, view.hostBypass);
    tick(kModuleBypassBoxes, view.moduleBypass);
    tick(kHostAlarmBoxes, view.hostAlarm);
    tick(kModuleAlarmBoxes, view.moduleAlarm);
    tick(kHostFaultBoxes, view.hostFault);
}

void DlgAlarmHostState::ShowVersion()
{
    // A failed read is not reported: the line then ends after the colon.
    VersionPara version{};
    zalAlarmHostGetPara(m_hDevice, PARA_VERSION, nullptr, 0, &version, sizeof version);
    SetItemText(IDC_VERSION, "版本信息:" + cfg::Latin1ToUtf8(VersionText(version)));
}
