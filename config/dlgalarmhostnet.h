// The "网络" page: the module's network settings (NetworkPara). Template 1170.
#pragma once

#include "config/dlgpagebase.h"
#include "zalAlarmHost.h"

class DlgAlarmHostNet : public DlgPageBase {
    Q_OBJECT
public:
    DlgAlarmHostNet(DeviceHandle device, QWidget* parent);

private:
    DeviceHandle m_hDevice;
};
