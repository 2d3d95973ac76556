// The "报警主机状态" page: the state of the alarm host and the module, read
// only. "刷新" reads the state again; the version line is read once, when the
// page is first shown. Template IDD_ALARMHOST_STATE.
#pragma once

#include "config/pagebase/dlgpagebase.h"
#include "resources/dialogs/alarmhost_state_ids.h"
#include "zalAlarmHost.h"

class DlgAlarmHostState : public DlgPageBase {
    using enum res::alarmhost_state::Id;

public:
    DlgAlarmHostState(DeviceHandle device, ui::Dialog *parent);

protected:
    bool OnInitDialog() override;

private:
    void RefreshState();
    void ShowState();
    void ShowVersion();

    DeviceHandle m_hDevice;
    AlarmHostStatePara m_state{};
};
