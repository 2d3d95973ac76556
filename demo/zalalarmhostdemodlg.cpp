#include "demo/zalalarmhostdemodlg.h"

#include <cstdio>
#include <cstring>

#include "demo/demomessage.h"
#include "demo/dlgabout.h"
#include "demo/portfilter.h"
#include "qmrConfig.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

constexpr int kPortTextLimit = 4;

// The last accepted port text is shared by the whole program.
PortFilter &ProgramPortFilter() {
    static PortFilter filter;
    return filter;
}

std::string AddressText(const ui::Ipv4Octets &octets) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

} // namespace

CzalAlarmHostDemoDlg::CzalAlarmHostDemoDlg(ui::Dialog *parent, std::int32_t modulePort, std::uint32_t alarmPort)
    : ui::Dialog(res::DialogTemplate(res::IDD_DEMO_MAIN), parent), m_connectPort(modulePort),
      m_dlgAlarmInfo(this, alarmPort) {}

CzalAlarmHostDemoDlg::~CzalAlarmHostDemoDlg() = default;

bool CzalAlarmHostDemoDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();

    On(IDC_LOGIN, ui::Event::Clicked, [this] { OnLogin(); });
    On(IDC_CONFIG, ui::Event::Clicked, [this] { OnConfig(); });
    On(IDC_LOGOUT, ui::Event::Clicked, [this] { OnLogout(); });
    On(IDC_ALARM_VIEW, ui::Event::Clicked, [this] { OnAlarmView(); });
    // Registered first, so that the filter also sees (and accepts) "3721".
    On(IDC_PORT, ui::Event::Changed, [this] { OnPortChanged(); });

    LimitText(IDC_PORT, kPortTextLimit);
    SetAddress(IDC_MODULE_ADDRESS, m_startAddress);
    SetItemText(IDC_PORT, std::to_string(m_nPort));
    EnableSessionButtons(false);

    SetIcon(res::IDR_MAINFRAME);
    const std::string about = res::String(res::IDS_ABOUTBOX);
    if (!about.empty()) AddWindowCommand(about, [this] { OnAbout(); });

    if (zalSdkInit() != 0) ShowDemoError(this, "初始化失败");
    return true;
}

void CzalAlarmHostDemoDlg::EnableSessionButtons(bool loggedIn) {
    EnableItem(IDC_LOGIN, !loggedIn);
    EnableItem(IDC_CONFIG, loggedIn);
    EnableItem(IDC_LOGOUT, loggedIn);
    EnableItem(IDC_ALARM_VIEW, loggedIn);
}

void CzalAlarmHostDemoDlg::OnLogin() {
    m_strIp = AddressText(Address(IDC_MODULE_ADDRESS));
    if (qmrCreate(m_strIp.c_str(), m_connectPort, &m_hDevice) != 0) {
        ShowDemoError(this, "登陆失败");
        return;
    }
    // Logged in from here on, also when the checks below fail: the user can
    // still configure, view alarms or log out.
    EnableSessionButtons(true);

    VersionPara version{};
    std::int32_t result = zalAlarmHostGetPara(m_hDevice, PARA_VERSION, nullptr, 0, &version, sizeof version);
    // The module need not end its text with a zero byte.
    if (strnlen(version.text, sizeof version.text) > 0) result = qmrHello(m_hDevice);
    if (result != 0) ShowDemoError(this, "登陆失败");
}

void CzalAlarmHostDemoDlg::OnConfig() {
    if (qmrConfig(m_hDevice, m_strIp.c_str(), 0) != 0) ShowDemoError(this, "参数设置失败");
}

void CzalAlarmHostDemoDlg::OnLogout() {
    EnableSessionButtons(false);
    qmrDestory(m_hDevice);
}

void CzalAlarmHostDemoDlg::OnAlarmView() {
    m_dlgAlarmInfo.SetDisplay(1);
    m_dlgAlarmInfo.DoModal();
}

void CzalAlarmHostDemoDlg::OnPortChanged() {
    const std::optional<std::string> restore = ProgramPortFilter().Check(ItemText(IDC_PORT));
    if (!restore) return;
    SetItemText(IDC_PORT, *restore);
    FocusItem(IDC_PORT);
    SelectAllText(IDC_PORT);
}

void CzalAlarmHostDemoDlg::OnDestroy() {
    // Also after a log-out: the SDK refuses a handle it no longer knows.
    qmrDestory(m_hDevice);
    zalSdkDeInit();
}

void CzalAlarmHostDemoDlg::OnAbout() {
    DlgAbout about(this);
    about.DoModal();
}
