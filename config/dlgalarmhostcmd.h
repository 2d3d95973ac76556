// The "命令" page: one-shot commands to the alarm host or the module. Template 1169.
#pragma once

#include "config/dlgpagebase.h"
#include "zalAlarmHost.h"

class DlgAlarmHostCmd : public DlgPageBase {
    Q_OBJECT
public:
    DlgAlarmHostCmd(DeviceHandle device, QWidget* parent);

private:
    DeviceHandle m_hDevice;
};
