// The "命令" page: one-shot commands to the alarm host or the module, the
// relay states, and programming mode. Nothing is read back but the relay
// states; every refusal is reported with the command's own text. Template IDD_ALARMHOST_CMD.
#pragma once

#include "config/pagebase/dlgpagebase.h"
#include "resources/dialogs/alarmhost_cmd_ids.h"
#include "zalAlarmHost.h"

class DlgAlarmHostCmd : public DlgPageBase {
    using enum res::alarmhost_cmd::Id;

public:
    DlgAlarmHostCmd(DeviceHandle device, ui::Dialog *parent);

protected:
    bool OnInitDialog() override;

private:
    void OnArm();
    void OnDisarm();
    void OnBypass();
    void OnAlarmClear();
    void OnFactoryReset();
    void OnAlarmOutput();
    void OnReset();
    void OnReboot();
    void OnRelayState();
    void OnProgram();
    void OnSelChangeBypassTarget();

    DeviceHandle m_hDevice;
    BypassPara m_bypass{};
};
