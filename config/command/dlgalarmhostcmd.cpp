/*
 * Sends one-shot commands from the command page. Each button reads its lists, builds a record with
 * the convert functions and hands it to SendCommand, which reports a refusal in a message box. The
 * relay button reads the relay states and shows them in a modal channel dialog. The program button
 * enters programming mode first and opens the programming dialog only if that command succeeds.
 * Changing the bypass target refills the zone list with that target's zone count.
 */
#include "config/command/dlgalarmhostcmd.h"

#include <string>
#include <vector>

#include "config/command/command_convert.h"
#include "config/command/dlgprogramdata.h"
#include "config/command/dlgselchnnel.h"
#include "config/command/sendcommand.h"
#include "resources/resource_ids.h"

namespace {

// Clearing first means a refill replaces the entries instead of adding to them. Selecting entry 0
// leaves every list with a choice.
void FillList(ui::Dialog &dialog, int listId, const std::vector<std::string> &texts) {
    dialog.ClearListItems(listId);
    for (const std::string &text : texts) dialog.AddListItem(listId, text);
    dialog.SetCurSel(listId, 0);
}

// Gives "1" to "count", or an empty list when count is 0 or less.
std::vector<std::string> Numbers(int count) {
    std::vector<std::string> texts;
    for (int n = 1; n <= count; ++n) texts.push_back(std::to_string(n));
    return texts;
}

} // namespace

DlgAlarmHostCmd::DlgAlarmHostCmd(DeviceHandle device, ui::Dialog *parent)
    : DlgPageBase(res::IDD_ALARMHOST_CMD, parent), m_hDevice(device) {}

bool DlgAlarmHostCmd::OnInitDialog() {
    // Positions 0 and 1 match TargetRecord's alarm host and module.
    const std::vector<std::string> targets{"报警主机", "M360"};
    for (int list : {IDC_ARM_TARGET, IDC_DISARM_TARGET, IDC_BYPASS_TARGET, IDC_CLEAR_TARGET})
        FillList(*this, list, targets);
    // Action position 0 is "关闭" and 1 is "打开". AlarmOutputRecord stores the position as it is.
    FillList(*this, IDC_OUTPUT_ACTION, {"关闭", "打开"});
    // The zone list starts with the alarm host's zones because every target list starts at
    // position 0.
    FillList(*this, IDC_BYPASS_ZONE, Numbers(kHostZones));
    FillList(*this, IDC_OUTPUT_CHANNEL, Numbers(kOutputChannels));

    // Turns a member function pointer into a click handler on this page.
    const auto onClick = [this](int id, void (DlgAlarmHostCmd::*handler)()) {
        On(id, ui::Event::Clicked, [this, handler] { (this->*handler)(); });
    };
    onClick(IDC_ARM, &DlgAlarmHostCmd::OnArm);
    onClick(IDC_DISARM, &DlgAlarmHostCmd::OnDisarm);
    onClick(IDC_BYPASS, &DlgAlarmHostCmd::OnBypass);
    onClick(IDC_ALARM_CLEAR, &DlgAlarmHostCmd::OnAlarmClear);
    onClick(IDC_FACTORY_RESET, &DlgAlarmHostCmd::OnFactoryReset);
    onClick(IDC_ALARM_OUTPUT, &DlgAlarmHostCmd::OnAlarmOutput);
    onClick(IDC_RESET, &DlgAlarmHostCmd::OnReset);
    onClick(IDC_REBOOT, &DlgAlarmHostCmd::OnReboot);
    onClick(IDC_RELAY_STATE, &DlgAlarmHostCmd::OnRelayState);
    onClick(IDC_PROGRAM, &DlgAlarmHostCmd::OnProgram);
    On(IDC_BYPASS_TARGET, ui::Event::SelectionChanged, [this] { OnSelChangeBypassTarget(); });
    return true;
}

void DlgAlarmHostCmd::OnArm() {
    SendCommand(this, m_hDevice, PARA_ARM, TargetRecord(CurSel(IDC_ARM_TARGET)), "布防失败");
}

void DlgAlarmHostCmd::OnDisarm() {
    SendCommand(this, m_hDevice, PARA_DISARM, TargetRecord(CurSel(IDC_DISARM_TARGET)), "撤防失败");
}

void DlgAlarmHostCmd::OnBypass() {
    m_bypass = BypassRecord(CurSel(IDC_BYPASS_TARGET), CurSel(IDC_BYPASS_ZONE));
    SendCommand(this, m_hDevice, PARA_BYPASS, m_bypass, "旁路失败");
}

void DlgAlarmHostCmd::OnAlarmClear() {
    SendCommand(this, m_hDevice, PARA_ALARM_CLEAR, TargetRecord(CurSel(IDC_CLEAR_TARGET)), "报警清除失败");
}

void DlgAlarmHostCmd::OnFactoryReset() {
    const bool network = IsChecked(IDC_RESET_NETWORK);
    SendCommand(this, m_hDevice, PARA_FACTORY_RESET, FactoryResetRecord(network), "恢复出厂值失败");
}

void DlgAlarmHostCmd::OnAlarmOutput() {
    const AlarmOutputPara record = AlarmOutputRecord(CurSel(IDC_OUTPUT_CHANNEL), CurSel(IDC_OUTPUT_ACTION));
    SendCommand(this, m_hDevice, PARA_ALARM_OUTPUT, record, "报警输出控制");
}

void DlgAlarmHostCmd::OnReset() { SendCommand(this, m_hDevice, PARA_RESET, nullptr, 0, "复位失败"); }

void DlgAlarmHostCmd::OnReboot() { SendCommand(this, m_hDevice, PARA_REBOOT, nullptr, 0, "重启失败"); }

void DlgAlarmHostCmd::OnRelayState() {
    RelayStatePara relays{};
    // A failed read is reported, and the dialog is still opened afterwards.
    if (zalAlarmHostGetPara(m_hDevice, PARA_RELAY_STATE, nullptr, 0, &relays, sizeof relays) != 0) {
        ReportCommandFailure(this, "获取继电器状态失败");
        relays = RelayStatePara{}; // shown all the same, with every box clear
    }
    DlgSelChnnel dialog(kOutputChannels, relays, this);
    dialog.DoModal();
}

void DlgAlarmHostCmd::OnProgram() {
    // If entering programming mode fails, the programming dialog is not opened. Its exit command
    // on destruction is then not sent either.
    if (!SendCommand(this, m_hDevice, PARA_PROGRAM_ENTER, nullptr, 0, "进入编程失败")) return;
    DlgProgramData dialog(m_hDevice, this);
    dialog.DoModal();
}

void DlgAlarmHostCmd::OnSelChangeBypassTarget() {
    // A refill also puts the zone selection back to zone 1.
    FillList(*this, IDC_BYPASS_ZONE, Numbers(BypassZoneCount(CurSel(IDC_BYPASS_TARGET))));
}
