#include "config/state/dlgalarmhoststate.h"

#include <span>

#include "config/state/state_convert.h"
#include "config/language/textdecoding.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"

DlgAlarmHostState::DlgAlarmHostState(DeviceHandle device, ui::Dialog *parent)
    : DlgPageBase(res::IDD_ALARMHOST_STATE, parent), m_hDevice(device) {}

bool DlgAlarmHostState::OnInitDialog() {
    for (const char *text : kCommStateTexts) AddListItem(IDC_COMM_STATE, text);
    On(IDC_REFRESH, ui::Event::Clicked, [this] { RefreshState(); });
    RefreshState();
    ShowVersion();
    return true;
}

void DlgAlarmHostState::RefreshState() {
    // The page only shows the record and never writes it back, so a failed
    // read may leave it cleared: the page then reads as all clear.
    m_state = AlarmHostStatePara{};
    if (zalAlarmHostGetPara(m_hDevice, PARA_STATE, nullptr, 0, &m_state, sizeof m_state) != 0)
        ui::ShowMessageBox(this, "获取报警主机状态失败", "报警主机", ui::MessageIcon::Error);
    ShowState();
}

void DlgAlarmHostState::ShowState() {
    const StateView view = ViewOfState(m_state);
    SetCheck(IDC_HOST_ARMED, view.hostArmed);
    SetCheck(IDC_MODULE_ARMED, view.moduleArmed);
    SetCheck(IDC_PROGRAMMING, view.programming);
    SetCurSel(IDC_COMM_STATE, view.commStatePosition);

    using namespace res::alarmhost_state;
    const auto tick = [this](std::span<const int> boxes, std::span<const bool> on) {
        for (std::size_t n = 0; n < boxes.size(); ++n) SetCheck(boxes[n], on[n]);
    };
    tick(kHostBypassBoxes, view.hostBypass);
    tick(kModuleBypassBoxes, view.moduleBypass);
    tick(kHostAlarmBoxes, view.hostAlarm);
    tick(kModuleAlarmBoxes, view.moduleAlarm);
    tick(kHostFaultBoxes, view.hostFault);
}

void DlgAlarmHostState::ShowVersion() {
    // A failed read is not reported: the line then ends after the colon.
    VersionPara version{};
    zalAlarmHostGetPara(m_hDevice, PARA_VERSION, nullptr, 0, &version, sizeof version);
    SetItemText(IDC_VERSION, "版本信息:" + cfg::Latin1ToUtf8(VersionText(version)));
}
