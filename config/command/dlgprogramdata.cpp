/*
 * Sends blocks of eight bytes while the alarm host is in programming mode. Each box holds up to
 * three digits, checked to 0-255. The send button packs the texts with ProgramDataRecord, and
 * destroying the dialog sends the exit command.
 */
#include "config/command/dlgprogramdata.h"

#include "config/command/command_convert.h"
#include "config/pagebase/digitseditcheck.h"
#include "config/command/sendcommand.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kByteDigits        = 3;
constexpr char kProgramFailure[] = "进入编程失败";

} // namespace

DlgProgramData::DlgProgramData(DeviceHandle device, ui::Dialog *parent)
    : ui::Dialog(res::DialogTemplate(res::IDD_PROGRAM_DATA), parent), m_hDevice(device) {}

bool DlgProgramData::OnInitDialog() {
    for (int i = 0; i < kProgramBytes; ++i) {
        // The byte boxes have consecutive IDs starting at IDC_FIRST_BYTE.
        LimitText(IDC_FIRST_BYTE + i, kByteDigits);
        AttachDigitsCheck(*this, IDC_FIRST_BYTE + i, {.checkRange = true, .min = 0, .max = 255});
    }
    On(IDC_SEND_DATA, ui::Event::Clicked, [this] { OnSendData(); });
    return true;
}

void DlgProgramData::OnSendData() {
    std::array<std::string, kProgramBytes> texts;
    // Texts are taken as typed; ProgramByte keeps the low byte of their leading digits.
    for (int i = 0; i < kProgramBytes; ++i) texts[static_cast<std::size_t>(i)] = ItemText(IDC_FIRST_BYTE + i);
    SendCommand(this, m_hDevice, PARA_PROGRAM_DATA, ProgramDataRecord(texts), kProgramFailure);
}

// A refused exit is reported with the same text as a refused entry.
void DlgProgramData::OnDestroy() { SendCommand(this, m_hDevice, PARA_PROGRAM_EXIT, nullptr, 0, kProgramFailure); }
