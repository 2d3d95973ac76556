/*
 * Runs the "报警" page on a working copy of the alarm host record, m_para. Loading reads the record
 * and shows it. Switching a terminal list first keeps the shown terminal's controls into m_para
 * and then shows the new terminal. Saving keeps the screen's values, including those of the
 * terminals currently shown, and writes m_para back. m_nCurInput and m_nCurOutput name the
 * terminals whose values the controls hold, so each Show must set them before any later Keep.
 */
#include "config/alarmhost/dlgalarmhostset.h"

#include "config/alarmhost/alarmhostset_convert.h"
#include "config/pagebase/apptitle.h"
#include "config/pagebase/combolist.h"
#include "config/pagebase/digitseditcheck.h"
#include "config/pagebase/pagerecord.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"

namespace {

// Pairs an edit box with its character limit and the digit rule checked on each change.
struct EditRule {
    int id;
    int limit; // characters
    DigitsRule digits;
};

// Fills a terminal list with labels counted from "端子1" and selects the first entry.
void FillTerminals(ui::Dialog &dialog, int listId, int count) {
    for (int terminal = 0; terminal < count; ++terminal) dialog.AddListItem(listId, TerminalText(terminal));
    dialog.SetCurSel(listId, 0);
}

} // namespace

DlgAlarmhostSet::DlgAlarmhostSet(DeviceHandle device, ui::Dialog *parent)
    : DlgPageBase(res::IDD_ALARMHOST_SET, parent), m_hDevice(device) {}

bool DlgAlarmhostSet::OnInitDialog() {
    // The host and operation code boxes are limited only by their digit count. The upload box
    // allows 256, which UploadIntervalOf later stores as 255.
    const EditRule editRules[] = {
        {IDC_HOST_CODE, kHostCodeDigits, {}},
        {IDC_OPERATION_CODE, kOperationCodeDigits, {}},
        {IDC_HOST_ADDRESS, 2, {.checkRange = true, .min = 0, .max = 15}},
        {IDC_MODULE_ADDRESS, 3, {.checkRange = true, .min = 0, .max = 255}},
        {IDC_DELAY_TIME, 3, {.checkRange = true, .min = 1, .max = 300, .rejectLeadingZero = true}},
        {IDC_UPLOAD_TIME, 3, {.checkRange = true, .min = 0, .max = 256}},
        {IDC_OUTPUT_DELAY, 4, {.checkRange = true, .min = 0, .max = 3600}},
    };
    for (const EditRule &rule : editRules) {
        LimitText(rule.id, rule.limit);
        AttachDigitsCheck(*this, rule.id, rule.digits);
    }
    FillList(*this, IDC_MODE, kModes);
    FillList(*this, IDC_HOST_TYPE, kHostTypes);
    FillTerminals(*this, IDC_OUTPUT_TERMINAL, kOutputTerminals);
    FillTerminals(*this, IDC_INPUT_TERMINAL, kInputTerminals);
    FillList(*this, IDC_ZONE_TYPE, kZoneTypes);
    // This selection is replaced once LoadRecord shows input terminal 0.
    SetCurSel(IDC_ZONE_TYPE, 0);

    // Only the user's picks change terminals: the page's own selections must
    // not store one terminal's screen into another.
    On(IDC_INPUT_TERMINAL, ui::Event::SelectionChanged, [this](int terminal) { OnInputTerminalChanged(terminal); });
    On(IDC_OUTPUT_TERMINAL, ui::Event::SelectionChanged, [this](int terminal) { OnOutputTerminalChanged(terminal); });
    // The output terminal box can be typed into. Typed text is settled here, not through the
    // selection handler.
    On(IDC_OUTPUT_TERMINAL, ui::Event::EditDone, [this] { OnOutputTerminalTextDone(); });
    On(IDC_SAVE, ui::Event::Clicked, [this] { SaveRecord(); });
    On(IDC_RELOAD, ui::Event::Clicked, [this] { LoadRecord(); });

    // Filling the lists comes first, so the loaded values find entries to select.
    LoadRecord();
    return true;
}

void DlgAlarmhostSet::LoadRecord() {
    if (ReadPageRecord(m_hDevice, PARA_ALARMHOST, m_para) != 0) {
        ui::ShowMessageBox(this, "获取报警数据失败", "串口", ui::MessageIcon::Error);
        return;
    }
    SetCheck(IDC_ALARM_LINK, m_para.alarmLink != 0);
    SetCheck(IDC_BUZZER, m_para.buzzerEnable != 0);
    SetCheck(IDC_FAULT_UPLOAD, m_para.faultUpload != 0);
    // A mode outside kModes gives no selection. SaveRecord then keeps the mode that was read.
    SetCurSel(IDC_MODE, PositionOfValue(kModes, m_para.mode));
    SetCurSel(IDC_HOST_TYPE, PositionOfValue(kHostTypes, m_para.hostType));

    SetItemText(IDC_HOST_CODE, HostCodeText(m_para));
    SetItemText(IDC_OPERATION_CODE, OperationCodeText(m_para));
    SetItemText(IDC_UPLOAD_TIME, std::to_string(m_para.uploadInterval));
    SetItemText(IDC_DELAY_TIME, std::to_string(m_para.delayTime));
    SetItemText(IDC_HOST_ADDRESS, std::to_string(m_para.hostAddress));
    SetItemText(IDC_MODULE_ADDRESS, std::to_string(m_para.moduleAddress));

    // Both terminal lists go back to terminal 0 after each load. Each Show resets the matching
    // m_nCur member, so a later Keep stores into the terminal now shown.
    SetCurSel(IDC_OUTPUT_TERMINAL, 0);
    ShowOutputDelay(0);
    SetCurSel(IDC_INPUT_TERMINAL, 0);
    ShowInputTerminal(0);
}

// Compares the text's byte length with kHostCodeDigits. If it differs, the user is told and the
// box takes focus.
bool DlgAlarmhostSet::CheckHostCode() {
    // The box takes digits only, one byte each.
    if (ItemText(IDC_HOST_CODE).size() == static_cast<std::size_t>(kHostCodeDigits)) return true;
    ui::ShowMessageBox(this, "请输入六位报警主机码！", kAppTitle);
    FocusItem(IDC_HOST_CODE);
    return false;
}

void DlgAlarmhostSet::SaveRecord() {
    // Nothing in m_para changes when the host code is rejected.
    if (!CheckHostCode()) return;
    m_para.alarmLink    = IsChecked(IDC_ALARM_LINK) ? 1 : 0;
    m_para.buzzerEnable = IsChecked(IDC_BUZZER) ? 1 : 0;
    m_para.faultUpload  = IsChecked(IDC_FAULT_UPLOAD) ? 1 : 0;
    // A list without a selection (the module reported a value outside it)
    // keeps the value read.
    m_para.mode = ValueAtPosition(kModes, CurSel(IDC_MODE), m_para.mode);
    StoreHostCode(m_para, ItemText(IDC_HOST_CODE));
    StoreOperationCode(m_para, ItemText(IDC_OPERATION_CODE));
    // For example, 256 becomes 255, and 100 stays 100.
    m_para.uploadInterval = UploadIntervalOf(EditValue(IDC_UPLOAD_TIME));
    m_para.delayTime      = static_cast<std::uint16_t>(EditValue(IDC_DELAY_TIME));
    m_para.hostAddress    = static_cast<std::uint8_t>(EditValue(IDC_HOST_ADDRESS));
    m_para.moduleAddress  = static_cast<std::uint8_t>(EditValue(IDC_MODULE_ADDRESS));
    // Other terminals were kept into m_para when the user switched away from them. Only the
    // terminals shown now still live in the controls.
    KeepOutputDelay();
    m_para.hostType = ValueAtPosition(kHostTypes, CurSel(IDC_HOST_TYPE), m_para.hostType);
    KeepInputTerminal();

    // After a failed write, m_para still holds the screen's values.
    if (WritePageRecord(m_hDevice, PARA_ALARMHOST, m_para) != 0)
        ui::ShowMessageBox(this, "保存报警数据失败", "串口", ui::MessageIcon::Error);
}

void DlgAlarmhostSet::OnInputTerminalChanged(int terminal) {
    // Keeping must come before showing. ShowInputTerminal moves m_nCurInput, so in the other order
    // the edits would be lost or stored into the new terminal.
    KeepInputTerminal();
    ShowInputTerminal(terminal);
}

void DlgAlarmhostSet::OnOutputTerminalChanged(int terminal) {
    KeepOutputDelay();
    ShowOutputDelay(terminal);
}

// For example, with terminal 0 current, typing "端子3" finds entry 2, selects it and switches to it.
// Typing "端子1" or any unknown text puts back "端子1".
void DlgAlarmhostSet::OnOutputTerminalTextDone() {
    const int named = FindListItem(IDC_OUTPUT_TERMINAL, ItemText(IDC_OUTPUT_TERMINAL));
    if (named >= 0 && named != m_nCurOutput) {
        SetCurSel(IDC_OUTPUT_TERMINAL, named);
        OnOutputTerminalChanged(named);
    } else {
        SetItemText(IDC_OUTPUT_TERMINAL, ListItemText(IDC_OUTPUT_TERMINAL, m_nCurOutput));
    }
}

void DlgAlarmhostSet::ShowInputTerminal(int terminal) {
    const InputTerminalView view = ShownInputTerminal(m_para, terminal);
    // A zone type of -1 leaves the zone list without a selection.
    SetCurSel(IDC_ZONE_TYPE, view.zoneType);
    SetCurSel(IDC_DETECTOR_TYPE, view.detectorType);
    m_nCurInput = terminal;
}

void DlgAlarmhostSet::ShowOutputDelay(int terminal) {
    // terminal indexes outputDelay, counted from 0 as the list positions are.
    SetItemText(IDC_OUTPUT_DELAY, std::to_string(m_para.outputDelay[terminal]));
    m_nCurOutput = terminal;
}

void DlgAlarmhostSet::KeepInputTerminal() {
    // The order is detector position, then zone position, as in InputTerminalView. For example,
    // detector position 1 on terminal 4 sets bit 4.
    StoreInputTerminal(m_para, m_nCurInput, {CurSel(IDC_DETECTOR_TYPE), CurSel(IDC_ZONE_TYPE)});
}

void DlgAlarmhostSet::KeepOutputDelay() { StoreOutputDelay(m_para, m_nCurOutput, EditValue(IDC_OUTPUT_DELAY)); }

// Reads the box's leading digits, so an empty box gives 0.
long DlgAlarmhostSet::EditValue(int id) const { return DecimalValue(ItemText(id)); }
