/*
 * Shows the serial record as kSerialLists lists, one per field in record order. SerialPositions
 * and SerialRecord map between record values and list positions. LoadRecord reads m_para and
 * selects the positions; SaveRecord reads the positions back and writes the record.
 */
#include "config/dlgserial.h"

#include <QComboBox>
#include <QPushButton>

#include "config/combolist.h"
#include "config/pagerecord.h"
#include "config/serial_convert.h"
#include "resources/resource_ids.h"
#include "ui/qt/message_box.h"

namespace {

enum : int {
    IDC_SAVE = 1128,
    IDC_RELOAD = 1129,
    IDC_FIRST_LIST = 1163, // 1163 to 1167 in record order
};

} // namespace

DlgSerial::DlgSerial(DeviceHandle device, QWidget* parent) : DlgPageBase(res::IDD_SERIAL, parent), m_hDevice(device) {}

bool DlgSerial::OnInitDialog()
{
    // List i gets the i-th entry of SerialLists, so list i matches position i of SerialPositions'
    // result.
    for (int i = 0; i < kSerialLists; ++i)
        FillList(Item<QComboBox>(IDC_FIRST_LIST + i), SerialLists()[static_cast<std::size_t>(i)]);
    connect(Item<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, &DlgSerial::SaveRecord);
    connect(Item<QPushButton>(IDC_RELOAD), &QPushButton::clicked, this, &DlgSerial::LoadRecord);
    LoadRecord();
    return true;
}

void DlgSerial::LoadRecord()
{
    // Read over the working copy, not over zeros: a short reply leaves the
    // bytes it does not cover as they were.
    if (ReadPageRecord(m_hDevice, PARA_SERIAL, m_para, m_para) != 0) {
        ui::MessageBox(this, QStringLiteral("获取串口数据失败"), QStringLiteral("串口"), ui::MessageIcon::Error);
        return;
    }
    const std::array<int, kSerialLists> positions = SerialPositions(m_para);
    for (int i = 0; i < kSerialLists; ++i)
        Item<QComboBox>(IDC_FIRST_LIST + i)->setCurrentIndex(positions[static_cast<std::size_t>(i)]);
}

void DlgSerial::SaveRecord()
{
    std::array<int, kSerialLists> positions{};
    for (int i = 0; i < kSerialLists; ++i)
        positions[static_cast<std::size_t>(i)] = Item<QComboBox>(IDC_FIRST_LIST + i)->currentIndex();
    // The current record goes in with the positions, so SerialRecord builds on m_para's values.
    m_para = SerialRecord(positions, m_para);
    // After a failed write m_para keeps the new values.
    if (WritePageRecord(m_hDevice, PARA_SERIAL, m_para) != 0)
        ui::MessageBox(this, QStringLiteral("设置串口数据失败"), QStringLiteral("串口"), ui::MessageIcon::Error);
}
