// The "报警主机状态" page: the state of the alarm host and the module, read only. Template 1173.
#pragma once

#include "config/dlgpagebase.h"
#include "zalAlarmHost.h"

class DlgAlarmHostState : public DlgPageBase {
    Q_OBJECT
public:
    DlgAlarmHostState(DeviceHandle device, QWidget* parent);

private:
    DeviceHandle m_hDevice;
};
