/*
 * Builds the alarm page. Edits are limited and checked by kEditRules, and the lists are fixed
 * apart from two terminal lists. The selected terminal decides which slot of m_para's per-terminal
 * data the zone, detector and output-delay controls show. LoadRecord reads the record into m_para
 * and fills every control, and SaveRecord copies every control back and writes m_para. m_nCurInput
 * and m_nCurOutput name the terminal now shown, so each switch first stores the shown values into
 * that terminal's slot (Keep*) and only then shows the new one (Show*). LoadRecord sets both to
 * terminal 0.
 */
#include "config/dlgalarmhostset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "config/alarmhostset_convert.h"
#include "config/apptitle.h"
#include "config/combolist.h"
#include "config/digitseditcheck.h"
#include "config/pagerecord.h"
#include "config/typinglimit.h"
#include "resources/resource_ids.h"
#include "ui/qt/message_box.h"

namespace {

// Control identifiers of the page's dialog template.
enum : int {
    IDC_HOST_CODE = 1011,
    IDC_OPERATION_CODE = 1012,
    IDC_HOST_ADDRESS = 1013,
    IDC_MODULE_ADDRESS = 1014,
    IDC_UPLOAD_TIME = 1015,
    IDC_DELAY_TIME = 1016,
    IDC_OUTPUT_DELAY = 1017,
    IDC_FAULT_UPLOAD = 1018,
    IDC_BUZZER = 1019,
    IDC_ALARM_LINK = 1020,
    IDC_SAVE = 1128,
    IDC_RELOAD = 1129,
    IDC_MODE = 1162,
    IDC_HOST_TYPE = 1163,
    IDC_ZONE_TYPE = 1165,
    IDC_INPUT_TERMINAL = 1166,
    IDC_DETECTOR_TYPE = 1171,
    IDC_OUTPUT_TERMINAL = 1172,
};

// One edit's typing limit in characters and the digits check attached to it.
struct EditRule {
    int id;
    int limit; // characters
    DigitsRule digits;
};

// Width and range go together: the host address takes two characters and 0 to 15, so "16" fits the
// width but lies outside the range; the delay time must be 1 to 300 and may not start with 0.
const EditRule kEditRules[] = {
    {IDC_HOST_CODE, kHostCodeDigits, {}},
    {IDC_OPERATION_CODE, kOperationCodeDigits, {}},
    {IDC_HOST_ADDRESS, 2, {.checkRange = true, .min = 0, .max = 15}},
    {IDC_MODULE_ADDRESS, 3, {.checkRange = true, .min = 0, .max = 255}},
    {IDC_DELAY_TIME, 3, {.checkRange = true, .min = 1, .max = 300, .rejectLeadingZero = true}},
    {IDC_UPLOAD_TIME, 3, {.checkRange = true, .min = 0, .max = 256}},
    {IDC_OUTPUT_DELAY, 4, {.checkRange = true, .min = 0, .max = 3600}},
};

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Item n is terminal n's name, so a list position is a terminal number; the first one is selected.
void FillTerminals(QComboBox* list, int count)
{
    for (int terminal = 0; terminal < count; ++terminal)
        list->addItem(Text(TerminalText(terminal)));
    list->setCurrentIndex(0);
}

} // namespace

DlgAlarmhostSet::DlgAlarmhostSet(DeviceHandle device, QWidget* parent)
    : DlgPageBase(res::IDD_ALARMHOST_SET, parent), m_hDevice(device)
{
}

// Controls are limited and lists filled before LoadRecord runs, because it selects entries by
// position and would otherwise meet empty lists.
bool DlgAlarmhostSet::OnInitDialog()
{
    for (const EditRule& rule : kEditRules) {
        LimitTyping(Edit(rule.id), rule.limit);
        AttachDigitsCheck(*this, rule.id, rule.digits);
    }
    FillList(List(IDC_MODE), kModes);
    FillList(List(IDC_HOST_TYPE), kHostTypes);
    FillTerminals(List(IDC_OUTPUT_TERMINAL), kOutputTerminals);
    FillTerminals(List(IDC_INPUT_TERMINAL), kInputTerminals);
    FillList(List(IDC_ZONE_TYPE), kZoneTypes);
    List(IDC_ZONE_TYPE)->setCurrentIndex(0);

    // Only the user's picks change terminals: the page's own selections must
    // not store one terminal's screen into another.
    connect(List(IDC_INPUT_TERMINAL), &QComboBox::activated, this, &DlgAlarmhostSet::OnInputTerminalChanged);
    QComboBox* outputs = List(IDC_OUTPUT_TERMINAL);
    // The output list takes typed text; with NoInsert a typed name never becomes a new item, so
    // positions keep matching terminal numbers.
    outputs->setInsertPolicy(QComboBox::NoInsert);
    connect(outputs, &QComboBox::activated, this, &DlgAlarmhostSet::OnOutputTerminalChanged);
    // Typed text is handled once editing ends, by OnOutputTerminalTextDone.
    connect(outputs->lineEdit(), &QLineEdit::editingFinished, this, &DlgAlarmhostSet::OnOutputTerminalTextDone);
    connect(Item<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, &DlgAlarmhostSet::SaveRecord);
    connect(Item<QPushButton>(IDC_RELOAD), &QPushButton::clicked, this, &DlgAlarmhostSet::LoadRecord);

    LoadRecord();
    return true;
}

void DlgAlarmhostSet::LoadRecord()
{
    // On a failed read the message is shown and no control is changed.
    if (ReadPageRecord(m_hDevice, PARA_ALARMHOST, m_para) != 0) {
        ui::MessageBox(this, QStringLiteral("获取报警数据失败"), QStringLiteral("串口"), ui::MessageIcon::Error);
        return;
    }
    Check(IDC_ALARM_LINK)->setChecked(m_para.alarmLink != 0);
    Check(IDC_BUZZER)->setChecked(m_para.buzzerEnable != 0);
    Check(IDC_FAULT_UPLOAD)->setChecked(m_para.faultUpload != 0);
    // PositionOfValue turns the module's value into its list position.
    List(IDC_MODE)->setCurrentIndex(PositionOfValue(kModes, m_para.mode));
    List(IDC_HOST_TYPE)->setCurrentIndex(PositionOfValue(kHostTypes, m_para.hostType));

    SetTextWhole(Edit(IDC_HOST_CODE), Text(HostCodeText(m_para)));
    SetTextWhole(Edit(IDC_OPERATION_CODE), Text(OperationCodeText(m_para)));
    SetTextWhole(Edit(IDC_UPLOAD_TIME), QString::number(m_para.uploadInterval));
    SetTextWhole(Edit(IDC_DELAY_TIME), QString::number(m_para.delayTime));
    SetTextWhole(Edit(IDC_HOST_ADDRESS), QString::number(m_para.hostAddress));
    SetTextWhole(Edit(IDC_MODULE_ADDRESS), QString::number(m_para.moduleAddress));

    // Both terminal lists restart at terminal 0, and the Show calls set m_nCurOutput and
    // m_nCurInput to 0, so the next Keep call stores into terminal 0's slots of the freshly read
    // record.
    List(IDC_OUTPUT_TERMINAL)->setCurrentIndex(0);
    ShowOutputDelay(0);
    List(IDC_INPUT_TERMINAL)->setCurrentIndex(0);
    ShowInputTerminal(0);
}

bool DlgAlarmhostSet::CheckHostCode()
{
    // Only the length is checked here: the text must have exactly kHostCodeDigits characters.
    if (Edit(IDC_HOST_CODE)->text().size() == kHostCodeDigits)
        return true;
    ui::MessageBox(this, QStringLiteral("请输入六位报警主机码！"), QString::fromUtf8(kAppTitle));
    Edit(IDC_HOST_CODE)->setFocus();
    return false;
}

void DlgAlarmhostSet::SaveRecord()
{
    // The host code is checked before m_para is touched, so a refused save leaves the record as it
    // was.
    if (!CheckHostCode())
        return;
    m_para.alarmLink = Check(IDC_ALARM_LINK)->isChecked() ? 1 : 0;
    m_para.buzzerEnable = Check(IDC_BUZZER)->isChecked() ? 1 : 0;
    m_para.faultUpload = Check(IDC_FAULT_UPLOAD)->isChecked() ? 1 : 0;
    // A list without a selection (the module reported a value outside it)
    // keeps the value read.
    m_para.mode = ValueAtPosition(kModes, List(IDC_MODE)->currentIndex(), m_para.mode);
    StoreHostCode(m_para, Edit(IDC_HOST_CODE)->text().toStdString());
    StoreOperationCode(m_para, Edit(IDC_OPERATION_CODE)->text().toStdString());
    m_para.uploadInterval = UploadIntervalOf(EditValue(IDC_UPLOAD_TIME));
    // With values inside kEditRules' ranges the casts lose nothing: the delay of 1 to 300 fits 16
    // bits, and the addresses of 0 to 15 and 0 to 255 fit 8. For example, module address 255 stays
    // 255.
    m_para.delayTime = static_cast<std::uint16_t>(EditValue(IDC_DELAY_TIME));
    m_para.hostAddress = static_cast<std::uint8_t>(EditValue(IDC_HOST_ADDRESS));
    m_para.moduleAddress = static_cast<std::uint8_t>(EditValue(IDC_MODULE_ADDRESS));
    // The delay of the terminal on screen is stored into its slot here; without this call (and
    // KeepInputTerminal below), edits to that terminal would not reach the record.
    KeepOutputDelay();
    m_para.hostType = ValueAtPosition(kHostTypes, List(IDC_HOST_TYPE)->currentIndex(), m_para.hostType);
    KeepInputTerminal();

    // After a failed write m_para keeps the values copied from the page.
    if (WritePageRecord(m_hDevice, PARA_ALARMHOST, m_para) != 0)
        ui::MessageBox(this, QStringLiteral("保存报警数据失败"), QStringLiteral("串口"), ui::MessageIcon::Error);
}

// Stores the shown terminal's types before switching. For example, picking terminal 2 while 0 is
// shown saves 0's zone and detector types, then shows 2's.
void DlgAlarmhostSet::OnInputTerminalChanged(int terminal)
{
    KeepInputTerminal();
    ShowInputTerminal(terminal);
}

void DlgAlarmhostSet::OnOutputTerminalChanged(int terminal)
{
    KeepOutputDelay();
    ShowOutputDelay(terminal);
}

// Runs when typing in the output list ends. Text naming another terminal switches to it as a pick
// would. Text naming no item, or naming the terminal already shown, is replaced by the shown
// terminal's name, so the box never names a terminal whose delay it does not hold.
void DlgAlarmhostSet::OnOutputTerminalTextDone()
{
    QComboBox* outputs = List(IDC_OUTPUT_TERMINAL);
    const int named = outputs->findText(outputs->currentText());
    if (named >= 0 && named != m_nCurOutput) {
        outputs->setCurrentIndex(named);
        OnOutputTerminalChanged(named);
    } else {
        outputs->setEditText(outputs->itemText(m_nCurOutput));
    }
}

void DlgAlarmhostSet::ShowInputTerminal(int terminal)
{
    // The view's fields are used directly as list positions.
    const InputTerminalView view = ShownInputTerminal(m_para, terminal);
    List(IDC_ZONE_TYPE)->setCurrentIndex(view.zoneType);
    List(IDC_DETECTOR_TYPE)->setCurrentIndex(view.detectorType);
    // Recording the terminal here is what lets the next KeepInputTerminal store into the right
    // slot.
    m_nCurInput = terminal;
}

void DlgAlarmhostSet::ShowOutputDelay(int terminal)
{
    // terminal must be a valid index of outputDelay; the callers pass a list position or 0.
    SetTextWhole(Edit(IDC_OUTPUT_DELAY), QString::number(m_para.outputDelay[terminal]));
    m_nCurOutput = terminal;
}

void DlgAlarmhostSet::KeepInputTerminal()
{
    // The positions are passed detector first, then zone, the reverse of the order
    // ShowInputTerminal sets them.
    StoreInputTerminal(m_para, m_nCurInput,
                       {List(IDC_DETECTOR_TYPE)->currentIndex(), List(IDC_ZONE_TYPE)->currentIndex()});
}

void DlgAlarmhostSet::KeepOutputDelay() { StoreOutputDelay(m_para, m_nCurOutput, EditValue(IDC_OUTPUT_DELAY)); }

QLineEdit* DlgAlarmhostSet::Edit(int id) const { return Item<QLineEdit>(id); }
QComboBox* DlgAlarmhostSet::List(int id) const { return Item<QComboBox>(id); }
QCheckBox* DlgAlarmhostSet::Check(int id) const { return Item<QCheckBox>(id); }

// Reads an edit's text as a decimal number through DecimalValue.
long DlgAlarmhostSet::EditValue(int id) const { return DecimalValue(Edit(id)->text().toStdString()); }
