#include "demo/dlgalarminfo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

#include "alarmtext/alarm_row.h"
#include "alarmtext/column_text.h"
#include "demo/demomessage.h"
#include "demo/dlgalarmdetail.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace {

enum : int {
    IDC_ALARM_LIST = 1006,
    IDC_CENTRE_LIST = 1007,
    IDC_CLEAR = 1009,
    IDC_BACK = 1010,
};

struct Column {
    const char* header;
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

QStringList Headers()
{
    QStringList headers;
    for (const Column& column : kColumns)
        headers << QString::fromUtf8(column.header);
    return headers;
}

// Grid lines and whole-row selection, as the list has always looked. The
// columns keep their widths: a cut text shows whole in its tooltip, and a
// double click opens the row's detail view.
void SetUpList(QTreeWidget& list)
{
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    // A style sheet that draws items must also say how selected ones look.
    list.setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d8d8d8; "
                                      "border-bottom: 1px solid #d8d8d8; }"
                                      "QTreeView::item:selected { background: palette(highlight); "
                                      "color: palette(highlighted-text); }"));
    list.header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list.setColumnCount(static_cast<int>(kColumns.size()));
    const QStringList headers = Headers();
    list.setHeaderLabels(headers);
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
        list.setColumnWidth(i, kColumns[static_cast<std::size_t>(i)].width);
        list.headerItem()->setToolTip(i, headers[i]);
    }
}

} // namespace

DlgAlarmInfo::DlgAlarmInfo(QWidget* parent, std::uint32_t alarmPort)
    : ui::Dialog(res::DialogTemplate(res::IDD_ALARM_INFO), parent),
      m_alarmPort(alarmPort),
      m_notifier(this),
      m_record(std::make_unique<AlarmRcvInfo>())
{
}

DlgAlarmInfo::~DlgAlarmInfo() = default;

bool DlgAlarmInfo::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    auto* list = Item<QTreeWidget>(IDC_ALARM_LIST);
    SetUpList(*list);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnRowDoubleClicked(*item); });

    auto* centres = Item<QComboBox>(IDC_CENTRE_LIST);
    centres->clear();
    centres->addItem(QStringLiteral("报警中心"));
    centres->setCurrentIndex(0);

    connect(Item<QAbstractButton>(IDC_CLEAR), &QAbstractButton::clicked, this, [this] { OnClear(); });
    connect(Item<QAbstractButton>(IDC_BACK), &QAbstractButton::clicked, this, [this] { OnBack(); });

    if (zalAlarmRcvEnable(m_alarmPort, m_notifier.Window(), kAlarmMessage) != 0)
        ShowDemoError(this, QStringLiteral("报警接收启动失败!"));
    return true;
}

void DlgAlarmInfo::customEvent(QEvent* event)
{
    if (event->type() == AlarmMessageEvent::EventType() &&
        static_cast<AlarmMessageEvent*>(event)->Message() == kAlarmMessage)
        OnAlarmMessage();
}

void DlgAlarmInfo::OnAlarmMessage()
{
    // One record per notification; an empty queue (more notifications than
    // records, or the receiver already stopped) leaves nothing to do.
    if (zalAlarmRcvInfoGetEx(m_record.get(), sizeof(AlarmRcvInfo)) != 0)
        return;
    // The compact take writes the head and dataLen data bytes only; what a
    // longer record left behind them must read as zeros, as after a full take.
    const std::size_t written = std::min<std::size_t>(m_record->dataLen, ALARM_DATA_SIZE);
    if (written < m_dataWritten)
        std::memset(m_record->data + written, 0, m_dataWritten - written);
    m_dataWritten = written;
    AddAlarmRow(*m_record);
}

void DlgAlarmInfo::AddAlarmRow(const AlarmRcvInfo& record)
{
    auto* list = Item<QTreeWidget>(IDC_ALARM_LIST);
    if (m_display != 1 || list == nullptr)
        return;
    if (zal::alarmtext::IsHiddenRecord(record))
        return;

    const zal::alarmtext::AlarmRow row = zal::alarmtext::MakeAlarmRow(record, std::time(nullptr), m_portDisplayMode);
    ++m_rowCounter;
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::number(m_rowCounter));
    item->setText(1, QString::fromStdString(row.time));
    item->setText(2, QString::fromStdString(row.event));
    item->setText(3, QString::fromStdString(row.deviceIp));
    item->setText(4, QString::fromStdString(row.deviceNo));
    item->setText(5, QString::fromStdString(row.channel));
    list->insertTopLevelItem(0, item);
}

void DlgAlarmInfo::OnRowDoubleClicked(const QTreeWidgetItem& item)
{
    QStringList texts;
    for (int column = 0; column < static_cast<int>(kColumns.size()); ++column)
        texts << item.text(column);
    DlgAlarmDetail detail(this, AlarmRowDetail(Headers(), texts));
    detail.DoModal();
}

void DlgAlarmInfo::OnClear()
{
    Item<QTreeWidget>(IDC_ALARM_LIST)->clear();
}

void DlgAlarmInfo::OnBack()
{
    m_display = 0;
    EndDialog(ui::IDOK);
}

void DlgAlarmInfo::OnCancel()
{
    m_display = 0;
    EndDialog(ui::IDCANCEL);
}

void DlgAlarmInfo::OnDestroy()
{
    // Records still queued are discarded with the receiver.
    zalAlarmRcvDisable();
}
