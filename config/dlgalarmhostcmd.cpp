#include "config/dlgalarmhostcmd.h"

#include "resources/resource_ids.h"

DlgAlarmHostCmd::DlgAlarmHostCmd(DeviceHandle device, QWidget* parent) : DlgPageBase(res::IDD_ALARMHOST_CMD, parent), m_hDevice(device) {}
