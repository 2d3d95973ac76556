// The "串口" page: the serial link between module and alarm host (SerialPara). Template 1168.
#pragma once

#include "config/dlgpagebase.h"
#include "zalAlarmHost.h"

class DlgSerial : public DlgPageBase {
    Q_OBJECT
public:
    DlgSerial(DeviceHandle device, QWidget* parent);

private:
    DeviceHandle m_hDevice;
};
