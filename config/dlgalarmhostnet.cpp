/*
 * Shows and saves the network record. Addresses go in IPv4 edits, MAC bytes in six two-character
 * boxes, and the two ports in digit boxes. Loading fills the addresses and MAC from the record and
 * copies the ports into m_nPort and m_nRemotePort, which Reload then shows. Saving parses the port
 * boxes back into those members, then writes the addresses and the ports converted by PortOf.
 */
#include "config/dlgalarmhostnet.h"

#include <QLineEdit>
#include <QPushButton>

#include "config/apptitle.h"
#include "config/digitseditcheck.h"
#include "config/network_convert.h"
#include "config/pagerecord.h"
#include "config/typinglimit.h"
#include "resources/resource_ids.h"
#include "ui/qt/ipv4_address_edit.h"
#include "ui/qt/message_box.h"

namespace {

// Control IDs in the page's template, used by the Item lookups.
enum : int {
    IDC_PORT = 1011,
    IDC_REMOTE_PORT = 1012,
    IDC_MAC_FIRST = 1013, // to 1018, one box per byte
    IDC_SAVE = 1128,
    IDC_RELOAD = 1129,
    IDC_IP = 1172,
    IDC_MASK = 1173,
    IDC_GATEWAY = 1174,
    IDC_REMOTE_IP = 1175,
};

constexpr int kMacBytes = 6;
constexpr int kPortChars = 5;

} // namespace

DlgAlarmHostNet::DlgAlarmHostNet(DeviceHandle device, QWidget* parent)
    : DlgPageBase(res::IDD_ALARMHOST_NET, parent), m_hDevice(device)
{
}

bool DlgAlarmHostNet::OnInitDialog()
{
    for (int i = 0; i < kMacBytes; ++i)
        LimitTyping(Item<QLineEdit>(IDC_MAC_FIRST + i), 2);
    LimitTyping(Item<QLineEdit>(IDC_PORT), kPortChars);
    LimitTyping(Item<QLineEdit>(IDC_REMOTE_PORT), kPortChars);
    // The local port box is only checked for digits, while the remote port is also range-checked
    // against 0..kPortMax.
    AttachDigitsCheck(*this, IDC_PORT, {});
    AttachDigitsCheck(*this, IDC_REMOTE_PORT, {.checkRange = true, .min = 0, .max = kPortMax});
    connect(Item<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, &DlgAlarmHostNet::SaveRecord);
    connect(Item<QPushButton>(IDC_RELOAD), &QPushButton::clicked, this, &DlgAlarmHostNet::Reload);
    Reload();
    return true;
}

void DlgAlarmHostNet::LoadRecord()
{
    if (ReadPageRecord(m_hDevice, PARA_NETWORK, m_para) != 0) {
        ui::MessageBox(this, QStringLiteral("获取报警主机状态失败"), QStringLiteral("报警主机"), ui::MessageIcon::Error);
        return;
    }
    Item<ui::Ipv4AddressEdit>(IDC_IP)->SetAddress(OctetsOf(m_para.ip));
    Item<ui::Ipv4AddressEdit>(IDC_MASK)->SetAddress(OctetsOf(m_para.mask));
    Item<ui::Ipv4AddressEdit>(IDC_GATEWAY)->SetAddress(OctetsOf(m_para.gateway));
    Item<ui::Ipv4AddressEdit>(IDC_REMOTE_IP)->SetAddress(OctetsOf(m_para.remoteIp));
    // The ports are kept in members rather than written to the boxes here; Reload shows them.
    m_nPort = m_para.port;
    m_nRemotePort = m_para.remotePort;
    for (int i = 0; i < kMacBytes; ++i)
        SetTextWhole(Item<QLineEdit>(IDC_MAC_FIRST + i), QString::fromStdString(MacByteText(m_para.mac[i])));
}

void DlgAlarmHostNet::Reload()
{
    LoadRecord();
    // This runs after LoadRecord, so a failed read still shows the ports last held.
    SetTextWhole(Item<QLineEdit>(IDC_PORT), QString::number(m_nPort));
    SetTextWhole(Item<QLineEdit>(IDC_REMOTE_PORT), QString::number(m_nRemotePort));
}

void DlgAlarmHostNet::TakePorts()
{
    // Binds each port box to the member it fills, by reference.
    const struct {
        int id;
        int& value;
    } boxes[] = {{IDC_PORT, m_nPort}, {IDC_REMOTE_PORT, m_nRemotePort}};
    for (const auto& box : boxes) {
        QLineEdit* edit = Item<QLineEdit>(box.id);
        // A box whose text parses as an integer updates its member. If the first box fails, the
        // second member stays as it was.
        if (const std::optional<int> value = ParseInteger(edit->text().toStdString())) {
            box.value = *value;
            continue;
        }
        // The exchange stops at the first box without a number.
        ui::MessageBox(this, QStringLiteral("请输入一个整数。"), QString::fromUtf8(kAppTitle),
                       ui::MessageIcon::Warning);
        // Focus and selection put the user straight back into the box to retype.
        edit->setFocus();
        edit->selectAll();
        return;
    }
}

void DlgAlarmHostNet::SaveRecord()
{
    TakePorts();
    StoreOctets(m_para.ip, Item<ui::Ipv4AddressEdit>(IDC_IP)->Address());
    StoreOctets(m_para.mask, Item<ui::Ipv4AddressEdit>(IDC_MASK)->Address());
    StoreOctets(m_para.gateway, Item<ui::Ipv4AddressEdit>(IDC_GATEWAY)->Address());
    StoreOctets(m_para.remoteIp, Item<ui::Ipv4AddressEdit>(IDC_REMOTE_IP)->Address());
    // PortOf converts the held values into the record's port fields.
    m_para.port = PortOf(m_nPort);
    m_para.remotePort = PortOf(m_nRemotePort);
    if (WritePageRecord(m_hDevice, PARA_NETWORK, m_para) != 0)
        ui::MessageBox(this, QStringLiteral("保存网络数据失败"), QStringLiteral("网络"), ui::MessageIcon::Error);
}
