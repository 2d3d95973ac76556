#include "config/dlgserial.h"

#include "resources/resource_ids.h"

DlgSerial::DlgSerial(DeviceHandle device, QWidget* parent) : DlgPageBase(res::IDD_SERIAL, parent), m_hDevice(device) {}
