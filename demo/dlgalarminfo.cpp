#include "demo/dlgalarminfo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "alarmtext/alarm_row.h"
#include "alarmtext/column_text.h"
#include "demo/demomessage.h"
#include "demo/dlgalarmdetail.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace {

struct Column {
    const char *header;
    int width; // pixels
};

constexpr std::array<Column, 6> kColumns{{
    {"#", 35},
    {"报警时间", 130},
    {"报警事件", 80},
    {"设备IP", 105},
    {"设备编号", 60},
    {"通道号/端子号", 60},
}};

std::vector<std::string> Headers() {
    std::vector<std::string> headers;
    for (const Column &column : kColumns) headers.emplace_back(column.header);
    return headers;
}

} // namespace

DlgAlarmInfo::DlgAlarmInfo(ui::Dialog *parent, std::uint32_t alarmPort)
    : ui::Dialog(res::DialogTemplate(res::IDD_ALARM_INFO), parent), m_alarmPort(alarmPort), m_notifier(*this),
      m_record(std::make_unique<AlarmRcvInfo>()) {}

DlgAlarmInfo::~DlgAlarmInfo() = default;

bool DlgAlarmInfo::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    // Grid lines and whole-row selection, as the list has always looked.
    // The columns keep their widths: a cut text shows whole in its tooltip,
    // and a double click opens the row's detail view.
    SetListViewLook(IDC_ALARM_LIST, ui::kGridLines | ui::kFullRowSelect);
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
        const Column &column = kColumns[static_cast<std::size_t>(i)];
        InsertColumn(IDC_ALARM_LIST, i, column.header, column.width);
    }
    On(IDC_ALARM_LIST, ui::Event::DoubleClicked, [this](int row) { OnRowDoubleClicked(row); });

    ClearListItems(IDC_CENTRE_LIST);
    AddListItem(IDC_CENTRE_LIST, "报警中心");
    SetCurSel(IDC_CENTRE_LIST, 0);

    On(IDC_CLEAR, ui::Event::Clicked, [this] { OnClear(); });
    On(IDC_BACK, ui::Event::Clicked, [this] { OnBack(); });
    OnMessage(kAlarmMessage, [this] { OnAlarmMessage(); });

    if (zalAlarmRcvEnable(m_alarmPort, m_notifier.Window(), kAlarmMessage) != 0)
        ShowDemoError(this, "报警接收启动失败!");
    return true;
}

void DlgAlarmInfo::OnAlarmMessage() {
    // One record per notification; an empty queue (more notifications than
    // records, or the receiver already stopped) leaves nothing to do.
    if (zalAlarmRcvInfoGetEx(m_record.get(), sizeof(AlarmRcvInfo)) != 0) return;
    // The compact take writes the head and dataLen data bytes only; what a
    // longer record left behind them must read as zeros, as after a full take.
    const std::size_t written = std::min<std::size_t>(m_record->dataLen, ALARM_DATA_SIZE);
    if (written < m_dataWritten) std::memset(m_record->data + written, 0, m_dataWritten - written);
    m_dataWritten = written;
    AddAlarmRow(*m_record);
}

void DlgAlarmInfo::AddAlarmRow(const AlarmRcvInfo &record) {
    if (m_display != 1 || !HasControl(IDC_ALARM_LIST)) return;
    if (zal::alarmtext::IsHiddenRecord(record)) return;

    const zal::alarmtext::AlarmRow row = zal::alarmtext::MakeAlarmRow(record, std::time(nullptr), m_portDisplayMode);
    ++m_rowCounter;
    InsertRow(IDC_ALARM_LIST, 0,
              {std::to_string(m_rowCounter), row.time, row.event, row.deviceIp, row.deviceNo, row.channel});
}

void DlgAlarmInfo::OnRowDoubleClicked(int row) {
    if (row < 0) return;
    std::vector<std::string> texts;
    for (int column = 0; column < static_cast<int>(kColumns.size()); ++column)
        texts.push_back(CellText(IDC_ALARM_LIST, row, column));
    DlgAlarmDetail detail(this, AlarmRowDetail(Headers(), texts));
    detail.DoModal();
}

void DlgAlarmInfo::OnClear() { DeleteAllRows(IDC_ALARM_LIST); }

void DlgAlarmInfo::OnBack() {
    m_display = 0;
    EndDialog(ui::kIdOk);
}

void DlgAlarmInfo::OnCancel() {
    m_display = 0;
    EndDialog(ui::kIdCancel);
}

void DlgAlarmInfo::OnDestroy() {
    // Records still queued are discarded with the receiver.
    zalAlarmRcvDisable();
}
