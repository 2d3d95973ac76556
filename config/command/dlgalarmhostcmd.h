// The "命令" page: one-shot commands to the alarm host or the module, the
// relay states, and programming mode. Nothing is read back but the relay
// states; every refusal is reported with the command's own text. Template 1169.
#pragma once

#include "config/pagebase/dlgpagebase.h"
#include "zalAlarmHost.h"

class DlgAlarmHostCmd : public DlgPageBase {
public:
    DlgAlarmHostCmd(DeviceHandle device, ui::Dialog* parent);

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
