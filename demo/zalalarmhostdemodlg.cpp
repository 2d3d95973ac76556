#include "demo/zalalarmhostdemodlg.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <cstdio>
#include <cstring>

#include "demo/demomessage.h"
#include "demo/dlgabout.h"
#include "demo/portfilter.h"
#include "qmrConfig.h"
#include "resources/dialog_templates.h"
#include "resources/icons.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

enum : int {
    IDC_LOGIN = 1000,
    IDC_LOGOUT = 1001,
    IDC_CONFIG = 1002,
    IDC_MODULE_ADDRESS = 1003,
    IDC_PORT = 1004,
    IDC_ALARM_VIEW = 1005,
};

constexpr int kPortTextLimit = 4;

// The last accepted port text is shared by the whole program.
PortFilter& ProgramPortFilter()
{
    static PortFilter filter;
    return filter;
}

std::string AddressText(const ui::Ipv4AddressEdit::Octets& octets)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

} // namespace

CzalAlarmHostDemoDlg::CzalAlarmHostDemoDlg(QWidget* parent, std::int32_t modulePort, std::uint32_t alarmPort)
    : ui::Dialog(res::DialogTemplate(res::IDD_DEMO_MAIN), parent),
      m_connectPort(modulePort),
      m_dlgAlarmInfo(this, alarmPort),
      m_hIcon(res::Icon(res::IDR_MAINFRAME))
{
}

CzalAlarmHostDemoDlg::~CzalAlarmHostDemoDlg() = default;

bool CzalAlarmHostDemoDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();

    connect(Item<QAbstractButton>(IDC_LOGIN), &QAbstractButton::clicked, this, [this] { OnLogin(); });
    connect(Item<QAbstractButton>(IDC_CONFIG), &QAbstractButton::clicked, this, [this] { OnConfig(); });
    connect(Item<QAbstractButton>(IDC_LOGOUT), &QAbstractButton::clicked, this, [this] { OnLogout(); });
    connect(Item<QAbstractButton>(IDC_ALARM_VIEW), &QAbstractButton::clicked, this, [this] { OnAlarmView(); });
    // Connected first, so that the filter also sees (and accepts) "3721".
    m_editPort = Item<QLineEdit>(IDC_PORT);
    connect(m_editPort, &QLineEdit::textChanged, this, [this] { OnPortChanged(); });

    m_editPort->setMaxLength(kPortTextLimit);
    Item<ui::Ipv4AddressEdit>(IDC_MODULE_ADDRESS)->SetAddress(m_startAddress);
    m_editPort->setText(QString::number(m_nPort));
    EnableSessionButtons(false);

    setWindowIcon(m_hIcon);

    if (zalSdkInit() != 0)
        ShowDemoError(this, QStringLiteral("初始化失败"));
    return true;
}

void CzalAlarmHostDemoDlg::EnableSessionButtons(bool loggedIn)
{
    Item<QWidget>(IDC_LOGIN)->setEnabled(!loggedIn);
    Item<QWidget>(IDC_CONFIG)->setEnabled(loggedIn);
    Item<QWidget>(IDC_LOGOUT)->setEnabled(loggedIn);
    Item<QWidget>(IDC_ALARM_VIEW)->setEnabled(loggedIn);
}

void CzalAlarmHostDemoDlg::OnLogin()
{
    m_strIp = AddressText(Item<ui::Ipv4AddressEdit>(IDC_MODULE_ADDRESS)->Address());
    if (qmrCreate(m_strIp.c_str(), m_connectPort, &m_hDevice) != 0) {
        ShowDemoError(this, QStringLiteral("登陆失败"));
        return;
    }
    // Logged in from here on, also when the checks below fail: the user can
    // still configure, view alarms or log out.
    EnableSessionButtons(true);

    VersionPara version{};
    std::int32_t result = zalAlarmHostGetPara(m_hDevice, PARA_VERSION, nullptr, 0, &version, sizeof version);
    // The module need not end its text with a zero byte.
    if (strnlen(version.text, sizeof version.text) > 0)
        result = qmrHello(m_hDevice);
    if (result != 0)
        ShowDemoError(this, QStringLiteral("登陆失败"));
}

void CzalAlarmHostDemoDlg::OnConfig()
{
    if (qmrConfig(m_hDevice, m_strIp.c_str(), 0) != 0)
        ShowDemoError(this, QStringLiteral("参数设置失败"));
}

void CzalAlarmHostDemoDlg::OnLogout()
{
    EnableSessionButtons(false);
    qmrDestory(m_hDevice);
}

void CzalAlarmHostDemoDlg::OnAlarmView()
{
    m_dlgAlarmInfo.SetDisplay(1);
    m_dlgAlarmInfo.DoModal();
}

void CzalAlarmHostDemoDlg::OnPortChanged()
{
    if (m_editPort == nullptr)
        return;
    const std::optional<QString> restore = ProgramPortFilter().Check(m_editPort->text());
    if (!restore)
        return;
    m_editPort->setText(*restore);
    m_editPort->setFocus();
    m_editPort->selectAll();
}

void CzalAlarmHostDemoDlg::OnDestroy()
{
    // Also after a log-out: the SDK refuses a handle it no longer knows.
    qmrDestory(m_hDevice);
    zalSdkDeInit();
    m_editPort = nullptr;
}

void CzalAlarmHostDemoDlg::OnAbout()
{
    DlgAbout about(this);
    about.DoModal();
}

void CzalAlarmHostDemoDlg::contextMenuEvent(QContextMenuEvent* event)
{
    const QString text = res::String(res::IDS_ABOUTBOX);
    if (text.isEmpty())
        return;
    QMenu menu(this);
    menu.addAction(text, this, [this] { OnAbout(); });
    menu.exec(event->globalPos());
}

void CzalAlarmHostDemoDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1)
        OnAbout();
    else
        ui::Dialog::keyPressEvent(event);
}
