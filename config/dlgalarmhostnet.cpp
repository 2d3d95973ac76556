#include "config/dlgalarmhostnet.h"

#include "resources/resource_ids.h"

DlgAlarmHostNet::DlgAlarmHostNet(DeviceHandle device, QWidget* parent) : DlgPageBase(res::IDD_ALARMHOST_NET, parent), m_hDevice(device) {}
