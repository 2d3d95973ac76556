/*
 * Edits the device's network record: on load it fills the address boxes, the MAC byte boxes and
 * the two ports, and on save it reads them back and writes the record. The ports travel through
 * m_nPort and m_nRemotePort, so Reload writes their boxes from those members after LoadRecord has
 * set them.
 */
#include "config/network/dlgalarmhostnet.h"

#include "config/pagebase/apptitle.h"
#include "config/pagebase/digitseditcheck.h"
#include "config/network/network_convert.h"
#include "config/pagebase/pagerecord.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"

namespace {

constexpr int kMacBytes  = 6;
constexpr int kPortChars = 5;

} // namespace

DlgAlarmHostNet::DlgAlarmHostNet(DeviceHandle device, ui::Dialog *parent)
    : DlgPageBase(res::IDD_ALARMHOST_NET, parent), m_hDevice(device) {}

bool DlgAlarmHostNet::OnInitDialog() {
    // The six MAC boxes use consecutive identifiers starting at IDC_MAC_FIRST, each limited to two
    // characters.
    for (int i = 0; i < kMacBytes; ++i) LimitText(IDC_MAC_FIRST + i, 2);
    LimitText(IDC_PORT, kPortChars);
    LimitText(IDC_REMOTE_PORT, kPortChars);
    AttachDigitsCheck(*this, IDC_PORT, {});
    // Only the remote port gets a range check, from 0 to kPortMax; the local port is checked with
    // default options.
    AttachDigitsCheck(*this, IDC_REMOTE_PORT, {.checkRange = true, .min = 0, .max = kPortMax});
    On(IDC_SAVE, ui::Event::Clicked, [this] { SaveRecord(); });
    On(IDC_RELOAD, ui::Event::Clicked, [this] { Reload(); });
    Reload();
    return true;
}

void DlgAlarmHostNet::LoadRecord() {
    // Nonzero means the read failed; the address boxes then keep their texts and the port members
    // their earlier values.
    if (ReadPageRecord(m_hDevice, PARA_NETWORK, m_para) != 0) {
        ui::ShowMessageBox(this, "获取报警主机状态失败", "报警主机", ui::MessageIcon::Error);
        return;
    }
    SetAddress(IDC_IP, OctetsOf(m_para.ip));
    SetAddress(IDC_MASK, OctetsOf(m_para.mask));
    SetAddress(IDC_GATEWAY, OctetsOf(m_para.gateway));
    SetAddress(IDC_REMOTE_IP, OctetsOf(m_para.remoteIp));
    m_nPort       = m_para.port;
    m_nRemotePort = m_para.remotePort;
    for (int i = 0; i < kMacBytes; ++i) SetItemText(IDC_MAC_FIRST + i, MacByteText(m_para.mac[i]));
}

void DlgAlarmHostNet::Reload() {
    LoadRecord();
    SetItemText(IDC_PORT, std::to_string(m_nPort));
    SetItemText(IDC_REMOTE_PORT, std::to_string(m_nRemotePort));
}

bool DlgAlarmHostNet::TakePorts() {
    // The references let one loop store each parsed port straight into its member; a first box
    // that parses keeps its new value even if the second fails.
    const struct {
        int id;
        int &value;
    } boxes[] = {{IDC_PORT, m_nPort}, {IDC_REMOTE_PORT, m_nRemotePort}};
    for (const auto &box : boxes) {
        if (const std::optional<int> value = ParseInteger(ItemText(box.id))) {
            box.value = *value;
            continue;
        }
        // The exchange stops at the first box without a number.
        ui::ShowMessageBox(this, "请输入一个整数。", kAppTitle, ui::MessageIcon::Warning);
        FocusItem(box.id);
        SelectAllText(box.id);
        return false;
    }
    return true;
}

void DlgAlarmHostNet::SaveRecord() {
    // A save the user was told is invalid writes nothing.
    if (!TakePorts()) return;
    StoreOctets(m_para.ip, Address(IDC_IP));
    StoreOctets(m_para.mask, Address(IDC_MASK));
    StoreOctets(m_para.gateway, Address(IDC_GATEWAY));
    StoreOctets(m_para.remoteIp, Address(IDC_REMOTE_IP));
    m_para.port       = PortOf(m_nPort);
    m_para.remotePort = PortOf(m_nRemotePort);
    // A nonzero result reports the write as failed; the member record already holds the edited
    // values either way.
    if (WritePageRecord(m_hDevice, PARA_NETWORK, m_para) != 0)
        ui::ShowMessageBox(this, "保存网络数据失败", "网络", ui::MessageIcon::Error);
}
