// The alarm viewer with the SDK's receiver on a free loopback port and the
// simulator sending the datagrams, as a module would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#include "demo/dlgalarmdetail.h"
#include "demo/dlgalarminfo.h"
#include "demo_test_support.h"
#include "m360sim/datagram.h"
#include "m360sim/simulator.h"
#include "m360sim/status_reports.h"
#include "message_box_recorder.h"
#include "host_dialog.h"
#include "qt_printers.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"

namespace {

constexpr int kList = 1006, kCentres = 1007, kClear = 1009, kBack = 1010;
constexpr std::uint32_t kTime = 1700000000; // 2023-11-14 22:13:20 UTC
const char* const kTimeText = "2023-11-14 22:13:20";

m360sim::StandardDatagram Alarm(std::uint32_t code, std::uint8_t kind, std::uint32_t channel, std::uint8_t flags = 0)
{
    m360sim::StandardDatagram d;
    d.code = code;
    d.kind = kind;
    d.channel = channel;
    d.flags = flags;
    d.device.number = 7;
    d.time = kTime;
    // Data kinds carry a 16-bit length unless the flag asks for 32 bits.
    const bool dataKind = kind == 13 || kind == 25 || kind == 26 || kind == 27;
    if (dataKind && (flags & ALARM_FLAG_LEN32) == 0)
        d.lengthForm = m360sim::LengthForm::Bits16;
    return d;
}

QStringList Row(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int column = 0; column < 6; ++column)
        texts << item->text(column);
    return texts;
}

class AlarmViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Alarm times are shown as local times: make them known.
        setenv("TZ", "UTC", 1);
        tzset();
        ASSERT_EQ(zalSdkInit(), 0);
        ASSERT_TRUE(sim.SetAlarmTarget(alarmPort));
    }
    void TearDown() override { zalSdkDeInit(); }

    // Opens the viewer as the main dialog does and runs `script` inside it;
    // a script that stopped early leaves the viewer to be closed here.
    void Open(const std::function<void(QTreeWidget&)>& script)
    {
        viewer.SetDisplay(1);
        WhenModalOpensOver(nullptr, [&](QWidget*) {
            script(*ui::qt::Item<QTreeWidget>(viewer, kList));
            if (viewer.IsVisible())
                ui::qt::Widget(viewer)->close();
        });
        viewer.DoModal();
    }

    void Send(const m360sim::StandardDatagram& d) { ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(d))); }

    static bool WaitForRows(QTreeWidget& list, int rows)
    {
        return QTest::qWaitFor([&] { return list.topLevelItemCount() == rows; }, 5000);
    }

    void Click(int id) { ui::qt::Item<QAbstractButton>(viewer, id)->click(); }

    m360sim::Simulator sim; // only its alarm side is used
    const std::uint16_t alarmPort = FreeUdpPort();
    MessageBoxRecorder boxes;
    DlgAlarmInfo viewer{nullptr, alarmPort};
};

TEST_F(AlarmViewerTest, OpensWithItsColumnsAndTheCentreList)
{
    Open([&](QTreeWidget& list) {
        EXPECT_EQ(viewer.Caption(), "报警信息查看");
        const QStringList headers{"#", "报警时间", "报警事件", "设备IP", "设备编号", "通道号/端子号"};
        const int widths[] = {35, 130, 80, 105, 60, 60};
        ASSERT_EQ(list.columnCount(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(list.headerItem()->text(i), headers[i]);
            EXPECT_EQ(list.columnWidth(i), widths[i]) << i;
        }
        auto* centres = ui::qt::Item<QComboBox>(viewer, kCentres);
        ASSERT_EQ(centres->count(), 1);
        EXPECT_EQ(centres->currentText(), QStringLiteral("报警中心"));
        Click(kBack);
    });
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(AlarmViewerTest, ComesOutWiderThanTallAsItsTemplateIntends)
{
    // 349 x 310 dialog units at 宋体 9's base units, 6 x 12 px. The width
    // comes from the stand-in face's Latin letters, hence 2 px either way.
    QSize size;
    Open([&](QTreeWidget&) {
        size = ui::qt::Widget(viewer)->size();
        Click(kBack);
    });
    EXPECT_NEAR(size.width(), 524, 2);
    EXPECT_NEAR(size.height(), 465, 2);
}

TEST_F(AlarmViewerTest, ACutReportShowsWholeInItsTooltipAndItsDetailView)
{
    m360sim::StandardDatagram card = Alarm(ALARM_CARD_NUMBER, 13, 1);
    const std::string number = "6222020200112233445566778899001";
    card.data.assign(number.begin(), number.end());
    card.data.push_back(0);
    const QString event = QStringLiteral("卡号报警6222020200112233445566778899001");
    QString tooltip;
    std::string detail;
    Open([&](QTreeWidget& list) {
        Send(card);
        ASSERT_TRUE(WaitForRows(list, 1));
        const QRect cell = list.visualItemRect(list.topLevelItem(0));
        const QPoint at(list.header()->sectionViewportPosition(2) + 10, cell.center().y());
        EXPECT_EQ(list.columnWidth(2), 80) << "the column keeps its width";

        QHelpEvent hover(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &hover);
        tooltip = QToolTip::isVisible() ? QToolTip::text() : QString();

        WhenModalOpensOver(ui::qt::Widget(viewer), [&](QWidget* modal) {
            detail = static_cast<DlgAlarmDetail*>(ui::qt::DialogOf(modal))->Text();
            modal->close();
        });
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        Click(kBack);
    });
    EXPECT_EQ(tooltip, event);
    EXPECT_EQ(detail, "#: 1\n报警时间: 2023-11-14 22:13:20\n报警事件: " + event.toStdString() +
                          "\n设备IP: 127.0.0.1\n设备编号: 7\n通道号/端子号: 1");
}

TEST_F(AlarmViewerTest, ADoubleClickOpensTheRowItBeganOnThoughARowArrivesBetweenItsClicks)
{
    std::string detail;
    Open([&](QTreeWidget& list) {
        Send(Alarm(0x2105, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 1));
        Send(Alarm(0x2131, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 2));
        ASSERT_EQ(list.topLevelItem(0)->text(2), QStringLiteral("警报清除"));
        const QPoint at = list.visualItemRect(list.topLevelItem(0)).center();
        QWidget* viewport = list.viewport();
        const auto mouse = [&](QEvent::Type type) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton, held, {});
            QApplication::sendEvent(viewport, &event);
        };
        // What the window system delivers: press, release, press, double
        // click, release. A new row slides in on top between the two clicks.
        mouse(QEvent::MouseButtonPress);
        mouse(QEvent::MouseButtonRelease);
        Send(Alarm(0x2106, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 3));
        WhenModalOpensOver(ui::qt::Widget(viewer), [&](QWidget* modal) {
            detail = static_cast<DlgAlarmDetail*>(ui::qt::DialogOf(modal))->Text();
            modal->close();
        });
        mouse(QEvent::MouseButtonPress);
        mouse(QEvent::MouseButtonDblClick);
        mouse(QEvent::MouseButtonRelease);
        EXPECT_EQ(viewer.SelectedRow(kList), 1) << "the row opened is the row highlighted";
        Click(kBack);
    });
    EXPECT_NE(detail.find("报警事件: 警报清除"), std::string::npos) << detail;
}

TEST_F(AlarmViewerTest, AShortRecordAfterALongOneReadsZerosPastItsData)
{
    // Byte 162 of the first record must not hide the second, which carries
    // no data: the viewer takes records compactly into one buffer.
    m360sim::StandardDatagram marked = Alarm(0x2105, 13, 1);
    marked.data.assign(163, 0);
    marked.data[162] = 1;
    const m360sim::StandardDatagram empty = Alarm(0x2106, 13, 1, ALARM_FLAG_HIDDEN);
    Open([&](QTreeWidget& list) {
        Send(marked);
        Send(empty);
        Send(Alarm(0x2131, 1, 1));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return list.topLevelItemCount() > 0 && list.topLevelItem(0)->text(2) == QStringLiteral("警报清除"); },
            5000));
        ASSERT_EQ(list.topLevelItemCount(), 3);
        EXPECT_EQ(list.topLevelItem(1)->text(2), QStringLiteral("撤防事件"));
        Click(kBack);
    });
}

TEST_F(AlarmViewerTest, ShowsEachRecordWithItsTexts)
{
    struct Case {
        const char* name;
        m360sim::StandardDatagram datagram;
        QStringList row; // columns 1 to 5
    };
    m360sim::StandardDatagram card = Alarm(ALARM_CARD_NUMBER, 13, 1);
    card.data = {'1', '2', '3', '4', '5', '6', '7', '8', 0};
    m360sim::StandardDatagram load = Alarm(ALARM_SYS_REPORT, 13, 1, ALARM_FLAG_LEN32);
    load.data.assign(sizeof(AlarmSysReportData), 0);
    AlarmSysReportData report{};
    report.itemMask = 0x4;
    report.load1 = 3;
    std::memcpy(load.data.data(), &report, sizeof report);
    m360sim::StandardDatagram shortStatus = Alarm(ALARM_SYS_STATUS, 13, 1);
    shortStatus.data.assign(40, 0);
    m360sim::StandardDatagram otherDevice = Alarm(0x2113, 3, 0x8001);
    otherDevice.device.ip = {10, 1, 2, 3}; // a value in the datagram, not its sender
    otherDevice.device.number = -2;

    const Case cases[] = {
        {"mask alarm", Alarm(0x2105, 1, 0x4), {kTimeText, "布防事件", "127.0.0.1", "7", "3"}},
        {"mask above 0x8000", otherDevice, {kTimeText, "报警输入", "10.1.2.3", "-2", "32769"}},
        {"terminals 1 and 3", Alarm(0x2152, 11, (1u << 16) | (1u << 18)), {kTimeText, "端子报警", "127.0.0.1", "7", "1, 3"}},
        {"IP channel", Alarm(0x211C, 13, 7, ALARM_FLAG_IP_CHANNEL), {kTimeText, "移动侦测", "127.0.0.1", "7", "7(IP)"}},
        {"unknown code", Alarm(9999, 13, 2), {kTimeText, "未知类型(9999)", "127.0.0.1", "7", "2"}},
        {"net down, kind 13", Alarm(ALARM_NET_DOWN, 13, 5), {kTimeText, "网络断开", "127.0.0.1", "7", ""}},
        {"net down on LAN2", Alarm(ALARM_NET_DOWN, 27, 2), {kTimeText, "网络断开(LAN2)", "127.0.0.1", "7", ""}},
        {"IP conflict on both", Alarm(ALARM_IP_CONFLICT, 27, 3), {kTimeText, "IP冲突", "127.0.0.1", "7", ""}},
        {"card number", card, {kTimeText, "卡号报警12345678", "127.0.0.1", "7", "1"}},
        {"itemised report", load, {kTimeText, "1分钟内平均负载: 3,", "127.0.0.1", "7", "1"}},
        {"short status report", shortStatus, {kTimeText, "系统状态报告长度错误(40)", "127.0.0.1", "7", "1"}},
        {"module's status report", m360sim::SysStatusReport({}, kTime),
         {kTimeText, "2023-11-14 22:13:20, 0, 负载(12, 8, 5), 内存(65536, 23552, 8192), 分区(128, 61), 1", "127.0.0.1",
          "1", "0"}},
    };
    Open([&](QTreeWidget& list) {
        int rows = 0;
        for (const Case& c : cases) {
            Send(c.datagram);
            ASSERT_TRUE(WaitForRows(list, ++rows)) << c.name;
            const QStringList expected = QStringList{QString::number(rows)} + c.row;
            EXPECT_EQ(Row(list.topLevelItem(0)), expected) << c.name;
        }
        Click(kBack);
    });
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(AlarmViewerTest, CalendarDatagramAndMissingTimeGetLocalTimes)
{
    m360sim::CalendarDatagram calendar;
    calendar.code = 0x2105;
    calendar.channelMask = 0x2;
    calendar.year = 2015;
    calendar.month = 3;
    calendar.day = 4;
    calendar.hour = 5;
    calendar.minute = 6;
    calendar.second = 7;
    Open([&](QTreeWidget& list) {
        ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(calendar)));
        ASSERT_TRUE(WaitForRows(list, 1));
        EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("2015-03-04 05:06:07"));
        EXPECT_EQ(list.topLevelItem(0)->text(5), QStringLiteral("2"));

        // Kind 13 keeps a time of 0: the viewer shows when it took the record.
        m360sim::StandardDatagram untimed = Alarm(0x2105, 13, 1);
        untimed.time = 0;
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        Send(untimed);
        ASSERT_TRUE(WaitForRows(list, 2));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const QString shown = list.topLevelItem(0)->text(1);
        const QDateTime parsed = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(parsed.isValid()) << shown.toStdString();
        EXPECT_GE(parsed.toSecsSinceEpoch(), before);
        EXPECT_LE(parsed.toSecsSinceEpoch(), after);
        Click(kBack);
    });
}

TEST_F(AlarmViewerTest, CounterRunsOnAfterClearingAndReopening)
{
    Open([&](QTreeWidget& list) {
        for (std::uint32_t code : {0x2105u, 0x2106u, 0x2131u}) {
            Send(Alarm(code, 1, 1));
            ASSERT_TRUE(WaitForRows(list, list.topLevelItemCount() + 1));
        }
        ASSERT_EQ(list.topLevelItemCount(), 3);
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("3"));
        EXPECT_EQ(list.topLevelItem(0)->text(2), QStringLiteral("警报清除"));
        EXPECT_EQ(list.topLevelItem(2)->text(0), QStringLiteral("1"));

        Click(kClear);
        EXPECT_EQ(list.topLevelItemCount(), 0);
        Send(Alarm(0x2105, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 1));
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("4"));
        ui::qt::Widget(viewer)->close(); // the close box
    });

    // While the viewer is closed nothing listens: this alarm is lost.
    Send(Alarm(0x2106, 1, 1));
    Open([&](QTreeWidget& list) {
        EXPECT_EQ(list.topLevelItemCount(), 0); // rows do not survive a closing
        Send(Alarm(0x2131, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 1));
        EXPECT_EQ(Row(list.topLevelItem(0)).mid(0, 3),
                  (QStringList{QStringLiteral("5"), QString::fromUtf8(kTimeText), QStringLiteral("警报清除")}));
        Click(kBack);
    });
}

TEST_F(AlarmViewerTest, HiddenRecordsAddNoRowAndKeepTheCounter)
{
    m360sim::StandardDatagram hidden = Alarm(0x2105, 13, 1, ALARM_FLAG_HIDDEN);
    hidden.data.assign(163, 0);
    hidden.data[162] = 1;
    m360sim::StandardDatagram shown = hidden;
    shown.data[162] = 2; // the flag alone does not hide a record
    Open([&](QTreeWidget& list) {
        Send(hidden);
        Send(Alarm(0x2106, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 1));
        EXPECT_EQ(Row(list.topLevelItem(0)).mid(0, 3),
                  (QStringList{QStringLiteral("1"), QString::fromUtf8(kTimeText), QStringLiteral("撤防事件")}));
        Send(shown);
        ASSERT_TRUE(WaitForRows(list, 2));
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("2"));
        Click(kBack);
    });
}

TEST_F(AlarmViewerTest, ReceiverFailureBoxOpensOverTheViewerPlacedOverTheMainDialog)
{
    // The box is asked for while the viewer initialises: by then the viewer
    // must sit where it will show, centred over its owner.
    HeldPort taken(SOCK_DGRAM);
    HostDialog owner(700, 600);
    ui::qt::Widget(owner)->setGeometry(100, 80, 700, 600);
    DlgAlarmInfo blocked(&owner, taken.Port());
    QRect ownerOfBox;
    const ui::MessageBoxHandler previous = ui::SetMessageBoxHandler([&](const ui::MessageBoxRequest& request) {
        ownerOfBox = ui::qt::Widget(*request.owner)->window()->frameGeometry();
        return ui::kIdOk;
    });
    WhenModalOpensOver(ui::qt::Widget(owner), [&](QWidget*) { ui::qt::Item<QAbstractButton>(blocked, kBack)->click(); });
    blocked.SetDisplay(1);
    blocked.DoModal();
    ui::SetMessageBoxHandler(previous);
    EXPECT_NEAR(ownerOfBox.center().x(), 449, 2);
    EXPECT_NEAR(ownerOfBox.center().y(), 379, 2);
}

TEST_F(AlarmViewerTest, ReceiverThatCannotStartIsReportedAndTheViewerStaysOpen)
{
    HeldPort taken(SOCK_DGRAM);
    DlgAlarmInfo blocked(nullptr, taken.Port());
    blocked.SetDisplay(1);
    bool open = false;
    WhenModalOpensOver(nullptr, [&](QWidget* modal) {
        open = modal == ui::qt::Widget(blocked);
        EXPECT_EQ(ui::qt::Item<QTreeWidget>(blocked, kList)->topLevelItemCount(), 0);
        ui::qt::Item<QAbstractButton>(blocked, kBack)->click();
    });
    EXPECT_EQ(blocked.DoModal(), ui::kIdOk);
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "报警接收启动失败!");
    EXPECT_EQ(boxes.Requests()[0].icon, ui::MessageIcon::Error);
    // Closing released the receiver: the next opening listens again.
    Open([&](QTreeWidget& list) {
        Send(Alarm(0x2105, 1, 1));
        EXPECT_TRUE(WaitForRows(list, 1));
        Click(kBack);
    });
}

} // namespace
