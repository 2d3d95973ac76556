// The "串口" page: the serial link between module and alarm host (SerialPara). Template IDD_SERIAL.
#pragma once

#include "config/pagebase/dlgpagebase.h"
#include "resources/dialogs/serial_ids.h"
#include "zalAlarmHost.h"

class DlgSerial : public DlgPageBase {
    using enum res::serial::Id;

public:
    DlgSerial(DeviceHandle device, ui::Dialog *parent);

protected:
    bool OnInitDialog() override;

private:
    // Reads the record and selects its entries; a failed read changes nothing.
    void LoadRecord();
    void SaveRecord();

    DeviceHandle m_hDevice;
    SerialPara m_para{};
};
