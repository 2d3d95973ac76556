// The "网络" page: the module's network settings (NetworkPara). Template IDD_ALARMHOST_NET.
#pragma once

#include "config/pagebase/dlgpagebase.h"
#include "resources/dialogs/alarmhost_net_ids.h"
#include "zalAlarmHost.h"

class DlgAlarmHostNet : public DlgPageBase {
    using enum res::alarmhost_net::Id;

public:
    DlgAlarmHostNet(DeviceHandle device, ui::Dialog *parent);

protected:
    bool OnInitDialog() override;

private:
    // Reads the record and shows it; a failed read changes nothing.
    void LoadRecord();
    // LoadRecord, then the port values into their boxes.
    void Reload();
    void SaveRecord();
    // The port boxes' texts into the port values, as the dialog data exchange
    // does: a box without a number is reported, its value kept, and false
    // returned; the save then sends nothing.
    bool TakePorts();

    DeviceHandle m_hDevice;
    NetworkPara m_para{};
    int m_nPort       = 0;
    int m_nRemotePort = 0;
};
