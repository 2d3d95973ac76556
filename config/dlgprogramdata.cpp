/*
 * Lets the user type the program-data bytes, one edit per byte with three digits and a 0 to 255
 * check, and send them as one command. Destroying the dialog sends the program-exit command. Both
 * sends report failure with kProgramFailure.
 */
#include "config/dlgprogramdata.h"

#include <QLineEdit>
#include <QPushButton>

#include "config/command_convert.h"
#include "config/digitseditcheck.h"
#include "config/sendcommand.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace {

enum : int {
    IDC_FIRST_BYTE = 1011, // 1011 to 1018, in the order of the record's bytes
    IDC_SEND_DATA = 1569,
};

constexpr int kByteDigits = 3;
constexpr char kProgramFailure[] = "进入编程失败";

} // namespace

DlgProgramData::DlgProgramData(DeviceHandle device, QWidget* parent)
    : ui::Dialog(res::DialogTemplate(res::IDD_PROGRAM_DATA), parent), m_hDevice(device)
{
}

bool DlgProgramData::OnInitDialog()
{
    for (int i = 0; i < kProgramBytes; ++i) {
        Item<QLineEdit>(IDC_FIRST_BYTE + i)->setMaxLength(kByteDigits);
        AttachDigitsCheck(*this, IDC_FIRST_BYTE + i, {.checkRange = true, .min = 0, .max = 255});
    }
    connect(Item<QPushButton>(IDC_SEND_DATA), &QPushButton::clicked, this, &DlgProgramData::OnSendData);
    return true;
}

void DlgProgramData::OnSendData()
{
    // Texts are collected in the order of the record's bytes and turned into the record by
    // ProgramDataRecord.
    std::array<std::string, kProgramBytes> texts;
    for (int i = 0; i < kProgramBytes; ++i)
        texts[static_cast<std::size_t>(i)] = Item<QLineEdit>(IDC_FIRST_BYTE + i)->text().toStdString();
    SendCommand(this, m_hDevice, PARA_PROGRAM_DATA, ProgramDataRecord(texts), kProgramFailure);
}

// The exit command carries no data.
void DlgProgramData::OnDestroy() { SendCommand(this, m_hDevice, PARA_PROGRAM_EXIT, nullptr, 0, kProgramFailure); }
