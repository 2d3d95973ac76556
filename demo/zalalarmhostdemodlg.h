// The demo's main dialog: starts the kit, logs in to one module by address,
// opens the configuration dialog for it, logs out, and opens the alarm
// viewer. It holds at most one device handle at a time.
#pragma once

#include <cstdint>
#include <string>

#include "demo/dlgalarminfo.h"
#include "demo/startaddress.h"
#include "resources/dialogs/demo_main_ids.h"
#include "ui/dialog.h"
#include "zalAlarmHost.h"

class CzalAlarmHostDemoDlg : public ui::Dialog {
    using enum res::demo_main::Id;

public:
    static constexpr std::int32_t kModulePort = 3721;

    // The program connects to 3721 and listens for alarms on 2134; tests
    // give the simulator's port and a free UDP port instead.
    explicit CzalAlarmHostDemoDlg(ui::Dialog *parent = nullptr, std::int32_t modulePort = kModulePort,
                                  std::uint32_t alarmPort = DlgAlarmInfo::kAlarmPort);
    ~CzalAlarmHostDemoDlg() override;

    // The address the dialog opens with; set before DoModal.
    void SetStartAddress(const ui::Ipv4Octets &address) { m_startAddress = address; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void OnLogin();
    void OnConfig();
    void OnLogout();
    void OnAlarmView();
    void OnPortChanged();
    void OnAbout();
    void EnableSessionButtons(bool loggedIn);

    DeviceHandle m_hDevice = 0; // kept after log-out; the next log-in overwrites it
    std::int32_t m_nPort   = kModulePort;
    const std::int32_t m_connectPort;
    std::string m_strIp;
    DlgAlarmInfo m_dlgAlarmInfo;
    ui::Ipv4Octets m_startAddress = kDefaultModuleAddress;
};
