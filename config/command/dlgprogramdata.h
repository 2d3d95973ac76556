// Shown while the alarm host is in programming mode: eight decimal bytes per
// block, sent as often as the user likes. Closing the dialog, however it is
// closed, takes the alarm host out of programming mode. Template IDD_PROGRAM_DATA.
#pragma once

#include "resources/dialogs/program_data_ids.h"
#include "ui/dialog.h"
#include "zalAlarmHost.h"

class DlgProgramData : public ui::Dialog {
    using enum res::program_data::Id;

public:
    DlgProgramData(DeviceHandle device, ui::Dialog *parent);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void OnSendData();

    DeviceHandle m_hDevice;
};
