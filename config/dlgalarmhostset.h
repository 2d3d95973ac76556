// The "报警" page: how the module works with the alarm host (AlarmHostPara). Template 1175.
#pragma once

#include "config/dlgpagebase.h"
#include "zalAlarmHost.h"

class DlgAlarmhostSet : public DlgPageBase {
    Q_OBJECT
public:
    DlgAlarmhostSet(DeviceHandle device, QWidget* parent);

private:
    DeviceHandle m_hDevice;
};
