#include "config/dlgalarmhoststate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <span>

#include "config/state_convert.h"
#include "resources/resource_ids.h"
#include "ui/qt/message_box.h"

namespace {

enum : int {
    IDC_HOST_ARMED = 1018,
    IDC_MODULE_ARMED = 1021,
    IDC_COMM_STATE = 1162,
    IDC_PROGRAMMING = 1164,
    IDC_REFRESH = 1584,
    IDC_VERSION = 1585,
};

template <std::size_t N>
constexpr std::array<int, N> Consecutive(int first)
{
    std::array<int, N> ids{};
    for (std::size_t n = 0; n < N; ++n)
        ids[n] = first + static_cast<int>(n);
    return ids;
}

// Check boxes of each channel group, in channel order.
constexpr std::array<int, 16> kHostBypassBoxes = Consecutive<16>(1165);
// 1021 is the module's armed box, so the module bypass boxes skip it.
constexpr std::array<int, 8> kModuleBypassBoxes{1019, 1020, 1022, 1023, 1024, 1025, 1026, 1027};
constexpr std::array<int, 16> kHostAlarmBoxes = Consecutive<16>(1544);
constexpr std::array<int, 8> kModuleAlarmBoxes = Consecutive<8>(1560);
constexpr std::array<int, 16> kHostFaultBoxes = Consecutive<16>(1568);

} // namespace

DlgAlarmHostState::DlgAlarmHostState(DeviceHandle device, QWidget* parent)
    : DlgPageBase(res::IDD_ALARMHOST_STATE, parent), m_hDevice(device)
{
}

bool DlgAlarmHostState::OnInitDialog()
{
    m_cbCommState = Item<QComboBox>(IDC_COMM_STATE);
    for (const char* text : kCommStateTexts)
        m_cbCommState->addItem(QString::fromUtf8(text));
    connect(Item<QPushButton>(IDC_REFRESH), &QPushButton::clicked, this, &DlgAlarmHostState::RefreshState);
    RefreshState();
    ShowVersion();
    return true;
}

void DlgAlarmHostState::RefreshState()
{
    // The page only shows the record and never writes it back, so a failed
    // read may leave it cleared: the page then reads as all clear.
    m_state = AlarmHostStatePara{};
    if (zalAlarmHostGetPara(m_hDevice, PARA_STATE, nullptr, 0, &m_state, sizeof m_state) != 0)
        ui::MessageBox(this, QStringLiteral("获取报警主机状态失败"), QStringLiteral("报警主机"), ui::MessageIcon::Error);
    ShowState();
}

void DlgAlarmHostState::ShowState()
{
    const StateView view = ViewOfState(m_state);
    Item<QCheckBox>(IDC_HOST_ARMED)->setChecked(view.hostArmed);
    Item<QCheckBox>(IDC_MODULE_ARMED)->setChecked(view.moduleArmed);
    Item<QCheckBox>(IDC_PROGRAMMING)->setChecked(view.programming);
    m_cbCommState->setCurrentIndex(view.commStatePosition);

    const auto tick = [this](std::span<const int> boxes, std::span<const bool> on) {
        for (std::size_t n = 0; n < boxes.size(); ++n)
            Item<QCheckBox>(boxes[n])->setChecked(on[n]);
    };
    tick(kHostBypassBoxes, view.hostBypass);
    tick(kModuleBypassBoxes, view.moduleBypass);
    tick(kHostAlarmBoxes, view.hostAlarm);
    tick(kModuleAlarmBoxes, view.moduleAlarm);
    tick(kHostFaultBoxes, view.hostFault);
}

void DlgAlarmHostState::ShowVersion()
{
    // A failed read is not reported: the line then ends after the colon.
    VersionPara version{};
    zalAlarmHostGetPara(m_hDevice, PARA_VERSION, nullptr, 0, &version, sizeof version);
    Item<QLabel>(IDC_VERSION)->setText(QStringLiteral("版本信息:%1").arg(QString::fromLatin1(VersionText(version))));
}
