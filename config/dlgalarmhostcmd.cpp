/*
 * Runs the command page on Qt widgets. At init it looks up the page's combo boxes by control ID
 * and keeps the pointers for the handlers, fills the lists, and connects each button's clicked
 * signal to its handler. Each handler turns the current indexes into a record and sends it with
 * SendCommand. The relay and programming handlers open modal dialogs parented to the page's
 * top-level window.
 */
#include "config/dlgalarmhostcmd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "config/command_convert.h"
#include "config/dlgprogramdata.h"
#include "config/dlgselchnnel.h"
#include "config/sendcommand.h"
#include "resources/resource_ids.h"

namespace {

// Control IDs in the page's template; every Item lookup below goes through them.
enum : int {
    IDC_BYPASS = 1011,
    IDC_RESET = 1012,
    IDC_ALARM_CLEAR = 1013,
    IDC_REBOOT = 1014,
    IDC_ALARM_OUTPUT = 1019,
    IDC_RELAY_STATE = 1021,
    IDC_PROGRAM = 1022,
    IDC_FACTORY_RESET = 1129,
    IDC_BYPASS_TARGET = 1162,
    IDC_ARM_TARGET = 1163,
    IDC_DISARM_TARGET = 1164,
    IDC_CLEAR_TARGET = 1165,
    IDC_BYPASS_ZONE = 1166,
    IDC_RESET_NETWORK = 1167,
    IDC_OUTPUT_CHANNEL = 1168,
    IDC_OUTPUT_ACTION = 1169,
    IDC_ARM = 1538,
    IDC_DISARM = 1539,
};

void FillList(QComboBox* list, const QStringList& texts)
{
    // Clearing first means a refill replaces the entries.
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(0);
}

QStringList Numbers(int count)
{
    QStringList texts;
    for (int n = 1; n <= count; ++n)
        texts << QString::number(n);
    return texts;
}

} // namespace

DlgAlarmHostCmd::DlgAlarmHostCmd(DeviceHandle device, QWidget* parent)
    : DlgPageBase(res::IDD_ALARMHOST_CMD, parent), m_hDevice(device)
{
}

bool DlgAlarmHostCmd::OnInitDialog()
{
    // Every handler dereferences these pointers, so they must be set before any signal is
    // connected.
    m_cbArmTarget = Item<QComboBox>(IDC_ARM_TARGET);
    m_cbDisarmTarget = Item<QComboBox>(IDC_DISARM_TARGET);
    m_cbBypassTarget = Item<QComboBox>(IDC_BYPASS_TARGET);
    m_cbBypassZone = Item<QComboBox>(IDC_BYPASS_ZONE);
    m_cbClearTarget = Item<QComboBox>(IDC_CLEAR_TARGET);
    m_cbOutputChannel = Item<QComboBox>(IDC_OUTPUT_CHANNEL);
    m_cbOutputAction = Item<QComboBox>(IDC_OUTPUT_ACTION);

    const QStringList targets{QStringLiteral("报警主机"), QStringLiteral("M360")};
    // Index 0 is the alarm host and index 1 the module, as TargetRecord expects.
    for (QComboBox* list : {m_cbArmTarget, m_cbDisarmTarget, m_cbBypassTarget, m_cbClearTarget})
        FillList(list, targets);
    FillList(m_cbOutputAction, {QStringLiteral("关闭"), QStringLiteral("打开")});
    FillList(m_cbBypassZone, Numbers(kHostZones));
    FillList(m_cbOutputChannel, Numbers(kOutputChannels));

    const auto onClick = [this](int id, void (DlgAlarmHostCmd::*handler)()) {
        // With this page as context, the connection is dropped when the page is destroyed.
        connect(Item<QPushButton>(id), &QPushButton::clicked, this, handler);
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
    // Connected after the target list is filled, so the initial selection does not trigger a
    // refill.
    connect(m_cbBypassTarget, &QComboBox::currentIndexChanged, this, &DlgAlarmHostCmd::OnSelChangeBypassTarget);
    return true;
}

void DlgAlarmHostCmd::OnArm()
{
    SendCommand(this, m_hDevice, PARA_ARM, TargetRecord(m_cbArmTarget->currentIndex()), "布防失败");
}

void DlgAlarmHostCmd::OnDisarm()
{
    SendCommand(this, m_hDevice, PARA_DISARM, TargetRecord(m_cbDisarmTarget->currentIndex()), "撤防失败");
}

void DlgAlarmHostCmd::OnBypass()
{
    // Zone index 0 is sent as zone 1.
    m_bypass = BypassRecord(m_cbBypassTarget->currentIndex(), m_cbBypassZone->currentIndex());
    SendCommand(this, m_hDevice, PARA_BYPASS, m_bypass, "旁路失败");
}

void DlgAlarmHostCmd::OnAlarmClear()
{
    SendCommand(this, m_hDevice, PARA_ALARM_CLEAR, TargetRecord(m_cbClearTarget->currentIndex()), "报警清除失败");
}

void DlgAlarmHostCmd::OnFactoryReset()
{
    const bool network = Item<QCheckBox>(IDC_RESET_NETWORK)->isChecked();
    SendCommand(this, m_hDevice, PARA_FACTORY_RESET, FactoryResetRecord(network), "恢复出厂值失败");
}

void DlgAlarmHostCmd::OnAlarmOutput()
{
    const AlarmOutputPara record =
        AlarmOutputRecord(m_cbOutputChannel->currentIndex(), m_cbOutputAction->currentIndex());
    SendCommand(this, m_hDevice, PARA_ALARM_OUTPUT, record, "报警输出控制");
}

void DlgAlarmHostCmd::OnReset() { SendCommand(this, m_hDevice, PARA_RESET, nullptr, 0, "复位失败"); }

void DlgAlarmHostCmd::OnReboot() { SendCommand(this, m_hDevice, PARA_REBOOT, nullptr, 0, "重启失败"); }

void DlgAlarmHostCmd::OnRelayState()
{
    RelayStatePara relays{};
    // A failed read is reported, and the dialog is still opened with every box clear.
    if (zalAlarmHostGetPara(m_hDevice, PARA_RELAY_STATE, nullptr, 0, &relays, sizeof relays) != 0) {
        ReportCommandFailure(this, "获取继电器状态失败");
        relays = RelayStatePara{}; // shown all the same, with every box clear
    }
    // The dialog's parent is the top-level window, not the page.
    DlgSelChnnel dialog(kOutputChannels, relays, window());
    dialog.DoModal();
}

void DlgAlarmHostCmd::OnProgram()
{
    // If entering programming mode fails, the programming dialog is not opened.
    if (!SendCommand(this, m_hDevice, PARA_PROGRAM_ENTER, nullptr, 0, "进入编程失败"))
        return;
    DlgProgramData dialog(m_hDevice, window());
    dialog.DoModal();
}

void DlgAlarmHostCmd::OnSelChangeBypassTarget()
{
    // BypassZoneCount gives kHostZones only for index 0. Index 1, or -1 for an empty list, gives
    // kModuleZones.
    FillList(m_cbBypassZone, Numbers(BypassZoneCount(m_cbBypassTarget->currentIndex())));
}
