/*
 * The serial page fills its five lists from SerialLists, binds the save and reload buttons, and
 * reads the record during initialisation. LoadRecord turns the record into list positions with
 * SerialPositions. SaveRecord turns the selections back into a record with SerialRecord, merged
 * over m_para, and writes it.
 */
#include "config/serial/dlgserial.h"

#include "config/pagebase/combolist.h"
#include "config/pagebase/pagerecord.h"
#include "config/serial/serial_convert.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"

DlgSerial::DlgSerial(DeviceHandle device, ui::Dialog *parent)
    : DlgPageBase(res::IDD_SERIAL, parent), m_hDevice(device) {}

bool DlgSerial::OnInitDialog() {
    // List ids run on from IDC_FIRST_LIST, so list i shows table i of SerialLists, which is byte i
    // of the record.
    for (int i = 0; i < kSerialLists; ++i)
        FillList(*this, IDC_FIRST_LIST + i, SerialLists()[static_cast<std::size_t>(i)]);
    On(IDC_SAVE, ui::Event::Clicked, [this] { SaveRecord(); });
    On(IDC_RELOAD, ui::Event::Clicked, [this] { LoadRecord(); });
    LoadRecord();
    return true;
}

void DlgSerial::LoadRecord() {
    // Read over the working copy, not over zeros: a short reply leaves the
    // bytes it does not cover as they were.
    if (ReadPageRecord(m_hDevice, PARA_SERIAL, m_para, m_para) != 0) {
        // Returning here leaves the lists as they were, and m_para keeps the last good read,
        // because ReadPageRecord assigns only on success.
        ui::ShowMessageBox(this, "获取串口数据失败", "串口", ui::MessageIcon::Error);
        return;
    }
    const std::array<int, kSerialLists> positions = SerialPositions(m_para);
    for (int i = 0; i < kSerialLists; ++i) SetCurSel(IDC_FIRST_LIST + i, positions[static_cast<std::size_t>(i)]);
}

void DlgSerial::SaveRecord() {
    std::array<int, kSerialLists> positions{};
    for (int i = 0; i < kSerialLists; ++i) positions[static_cast<std::size_t>(i)] = CurSel(IDC_FIRST_LIST + i);
    // m_para is updated before the write. After a failed write it therefore holds the unsent
    // selections, which the next save sends again.
    m_para = SerialRecord(positions, m_para);
    if (WritePageRecord(m_hDevice, PARA_SERIAL, m_para) != 0)
        ui::ShowMessageBox(this, "设置串口数据失败", "串口", ui::MessageIcon::Error);
}
