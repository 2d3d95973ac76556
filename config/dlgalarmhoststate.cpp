#include "config/dlgalarmhoststate.h"

#include "resources/resource_ids.h"

DlgAlarmHostState::DlgAlarmHostState(DeviceHandle device, QWidget* parent) : DlgPageBase(res::IDD_ALARMHOST_STATE, parent), m_hDevice(device) {}
