#include "config/dlgalarmhostset.h"

#include "resources/resource_ids.h"

DlgAlarmhostSet::DlgAlarmhostSet(DeviceHandle device, QWidget* parent) : DlgPageBase(res::IDD_ALARMHOST_SET, parent), m_hDevice(device) {}
