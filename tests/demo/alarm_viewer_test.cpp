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
#include <ctime>
#include <functional>

#include "alarm_row_cases.h"
#include "demo/dlgalarmdetail.h"
#include "demo/dlgalarminfo.h"
#include "demo_test_support.h"
#include "m360sim/datagram.h"
#include "m360sim/simulator.h"
#include "message_box_recorder.h"
#include "host_dialog.h"
#include "qt_printers.h"
#include "resources/dialogs/alarm_info_ids.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"
#include "ui/testing/dialog_readers.h"

namespace {

using alarmcases::Alarm;
using alarmcases::kTimeText;

// Returns the six column texts of one row, in column order.
QStringList Row(const QTreeWidgetItem *item) {
    QStringList texts;
    for (int column = 0; column < 6; ++column) texts << item->text(column);
    return texts;
}

// The simulator sends alarm datagrams to a free UDP port on which the viewer's receiver listens;
// members are built in declaration order, so alarmPort has its value before viewer is constructed
// with it.
class AlarmViewerTest : public ::testing::Test {
protected:
    using enum res::alarm_info::Id;

    void SetUp() override {
        // Alarm times are shown as local times: make them known.
        setenv("TZ", "UTC", 1);
        // tzset applies the new TZ, so local times in the viewer come out as UTC.
        tzset();
        ASSERT_EQ(zalSdkInit(), 0);
        ASSERT_TRUE(sim.SetAlarmTarget(alarmPort));
    }
    void TearDown() override { zalSdkDeInit(); }

    // Opens the viewer as the main dialog does and runs `script` inside it;
    // a script that stopped early leaves the viewer to be closed here.
    void Open(const std::function<void(QTreeWidget &)> &script) {
        viewer.SetDisplay(1);
        // The script is armed before DoModal, which blocks until the viewer closes.
        WhenModalOpensOver(nullptr, [&](QWidget *) {
            script(*ui::qt::Item<QTreeWidget>(viewer, IDC_ALARM_LIST));
            if (ui::testing::IsVisible(viewer)) ui::qt::Widget(viewer)->close();
        });
        viewer.DoModal();
    }

    void Send(const m360sim::StandardDatagram &d) { ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(d))); }

    // Waits up to five seconds for exactly that many rows and returns false on timeout, so the
    // caller's ASSERT fails instead of waiting forever.
    static bool WaitForRows(QTreeWidget &list, int rows) {
        return QTest::qWaitFor([&] { return list.topLevelItemCount() == rows; }, 5000);
    }

    void Click(int id) { ui::qt::Item<QAbstractButton>(viewer, id)->click(); }

    m360sim::Simulator sim; // only its alarm side is used
    const std::uint16_t alarmPort = FreeUdpPort();
    MessageBoxRecorder boxes;
    DlgAlarmInfo viewer{nullptr, alarmPort};
};

// The header texts come from the shared row cases, the widths are fixed here, and the centre list
// holds a single entry.
TEST_F(AlarmViewerTest, OpensWithItsColumnsAndTheCentreList) {
    Open([&](QTreeWidget &list) {
        EXPECT_EQ(viewer.Caption(), "报警信息查看");
        const int widths[] = {35, 130, 80, 105, 60, 60};
        ASSERT_EQ(list.columnCount(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(list.headerItem()->text(i), QString::fromUtf8(alarmcases::kHeaders[i]));
            EXPECT_EQ(list.columnWidth(i), widths[i]) << i;
        }
        auto *centres = ui::qt::Item<QComboBox>(viewer, IDC_CENTRE_LIST);
        ASSERT_EQ(centres->count(), 1);
        EXPECT_EQ(centres->currentText(), QStringLiteral("报警中心"));
        Click(IDC_BACK);
    });
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(AlarmViewerTest, ComesOutWiderThanTallAsItsTemplateIntends) {
    // 349 x 310 dialog units at 宋体 9's base units, 6 x 12 px. The width
    // comes from the stand-in face's Latin letters, hence 2 px either way.
    QSize size;
    Open([&](QTreeWidget &) {
        size = ui::qt::Widget(viewer)->size();
        Click(IDC_BACK);
    });
    // 349 × 6 / 4 = 523.5 and 310 × 12 / 8 = 465, since dialog units count four to a horizontal
    // base unit and eight to a vertical one.
    EXPECT_NEAR(size.width(), 524, 2);
    EXPECT_NEAR(size.height(), 465, 2);
}

// A report too long for its cell must appear in full both in the hovered cell's tooltip and in the
// detail view opened by a double click, while the column keeps its width of 80.
TEST_F(AlarmViewerTest, ACutReportShowsWholeInItsTooltipAndItsDetailView) {
    const alarmcases::CutReport cut = alarmcases::CutCardReport();
    const QString event             = QString::fromStdString(cut.event);
    QString tooltip;
    std::string detail;
    Open([&](QTreeWidget &list) {
        Send(cut.datagram);
        ASSERT_TRUE(WaitForRows(list, 1));
        const QRect cell = list.visualItemRect(list.topLevelItem(0));
        // A point 10 px into the event column, level with the row's centre, is used both for the
        // hover and for the double click.
        const QPoint at(list.header()->sectionViewportPosition(2) + 10, cell.center().y());
        EXPECT_EQ(list.columnWidth(2), 80) << "the column keeps its width";

        // Sending the tooltip event directly shows the tooltip at once, with no wait for a hover
        // delay.
        QHelpEvent hover(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &hover);
        tooltip = QToolTip::isVisible() ? QToolTip::text() : QString();

        // This is armed before the clicks, because the detail view opens modally and the double
        // click does not return until it closes.
        WhenModalOpensOver(ui::qt::Widget(viewer), [&](QWidget *modal) {
            detail = static_cast<DlgAlarmDetail *>(ui::qt::DialogOf(modal))->Text();
            modal->close();
        });
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        Click(IDC_BACK);
    });
    EXPECT_EQ(tooltip, event);
    EXPECT_EQ(detail, cut.detail);
}

TEST_F(AlarmViewerTest, ADoubleClickOpensTheRowItBeganOnThoughARowArrivesBetweenItsClicks) {
    std::string detail;
    Open([&](QTreeWidget &list) {
        Send(Alarm(0x2105, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 1));
        Send(Alarm(0x2131, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 2));
        // Rows are added on top, so row 0 is the latest alarm, 0x2131.
        ASSERT_EQ(list.topLevelItem(0)->text(2), QStringLiteral("警报清除"));
        const QPoint at   = list.visualItemRect(list.topLevelItem(0)).center();
        QWidget *viewport = list.viewport();
        const auto mouse  = [&](QEvent::Type type) {
            // The left button is held for the press and the double click and released for the
            // release event, as the window system reports them.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton, held, {});
            QApplication::sendEvent(viewport, &event);
        };
        // What the window system delivers: press, release, press, double
        // click, release. A new row slides in on top between the two clicks.
        mouse(QEvent::MouseButtonPress);
        mouse(QEvent::MouseButtonRelease);
        // The new row pushes the pressed row down to index 1, which is the row the double click
        // must open and leave selected.
        Send(Alarm(0x2106, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 3));
        WhenModalOpensOver(ui::qt::Widget(viewer), [&](QWidget *modal) {
            detail = static_cast<DlgAlarmDetail *>(ui::qt::DialogOf(modal))->Text();
            modal->close();
        });
        mouse(QEvent::MouseButtonPress);
        mouse(QEvent::MouseButtonDblClick);
        mouse(QEvent::MouseButtonRelease);
        EXPECT_EQ(ui::testing::SelectedRow(viewer, IDC_ALARM_LIST), 1) << "the row opened is the row highlighted";
        Click(IDC_BACK);
    });
    EXPECT_NE(detail.find("报警事件: 警报清除"), std::string::npos) << detail;
}

TEST_F(AlarmViewerTest, AShortRecordAfterALongOneReadsZerosPastItsData) {
    // Byte 162 of the first record must not hide the second, which carries
    // no data: the viewer takes records compactly into one buffer.
    m360sim::StandardDatagram marked = Alarm(0x2105, 13, 1);
    marked.data.assign(163, 0);
    marked.data[162]                      = 1;
    // A hidden flag together with 1 at byte 162 hides a record, as the hidden-records test shows;
    // if this empty record read the first record's byte 162, it would vanish, so three rows with
    // 撤防事件 in the middle prove it reads zeros.
    const m360sim::StandardDatagram empty = Alarm(0x2106, 13, 1, ALARM_FLAG_HIDDEN);
    Open([&](QTreeWidget &list) {
        Send(marked);
        Send(empty);
        Send(Alarm(0x2131, 1, 1));
        // Waiting for 0x2131 to reach the top shows that all three datagrams have been taken
        // before the count is checked.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return list.topLevelItemCount() > 0 && list.topLevelItem(0)->text(2) == QStringLiteral("警报清除"); },
            5000));
        ASSERT_EQ(list.topLevelItemCount(), 3);
        EXPECT_EQ(list.topLevelItem(1)->text(2), QStringLiteral("撤防事件"));
        Click(IDC_BACK);
    });
}

// Each row case's datagram adds one row on top; its first column is the running count, and the
// remaining columns must match the case's texts.
TEST_F(AlarmViewerTest, ShowsEachRecordWithItsTexts) {
    Open([&](QTreeWidget &list) {
        int rows = 0;
        for (const alarmcases::RowCase &c : alarmcases::RowCases()) {
            Send(c.datagram);
            ASSERT_TRUE(WaitForRows(list, ++rows)) << c.name;
            QStringList expected{QString::number(rows)};
            for (const std::string &text : c.row) expected << QString::fromStdString(text);
            EXPECT_EQ(Row(list.topLevelItem(0)), expected) << c.name;
        }
        Click(IDC_BACK);
    });
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(AlarmViewerTest, CalendarDatagramAndMissingTimeGetLocalTimes) {
    m360sim::CalendarDatagram calendar;
    calendar.code        = 0x2105;
    calendar.channelMask = 0x2;
    calendar.year        = 2015;
    calendar.month       = 3;
    calendar.day         = 4;
    calendar.hour        = 5;
    calendar.minute      = 6;
    calendar.second      = 7;
    Open([&](QTreeWidget &list) {
        ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(calendar)));
        ASSERT_TRUE(WaitForRows(list, 1));
        // With TZ set to UTC, the calendar fields are shown unchanged.
        EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("2015-03-04 05:06:07"));
        EXPECT_EQ(list.topLevelItem(0)->text(5), QStringLiteral("2"));

        // Kind 13 keeps a time of 0: the viewer shows when it took the record.
        m360sim::StandardDatagram untimed = Alarm(0x2105, 13, 1);
        untimed.time                      = 0;
        // before and after bracket the send, so the time shown must fall between them; parsing the
        // shown text checks its format as well.
        const qint64 before               = QDateTime::currentSecsSinceEpoch();
        Send(untimed);
        ASSERT_TRUE(WaitForRows(list, 2));
        const qint64 after     = QDateTime::currentSecsSinceEpoch();
        const QString shown    = list.topLevelItem(0)->text(1);
        const QDateTime parsed = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(parsed.isValid()) << shown.toStdString();
        EXPECT_GE(parsed.toSecsSinceEpoch(), before);
        EXPECT_LE(parsed.toSecsSinceEpoch(), after);
        Click(IDC_BACK);
    });
}

// The row number counts every shown record from 1 and keeps counting after Clear and across
// closing and reopening; the alarm sent while the viewer is closed is not counted, so the first
// row after reopening is 5.
TEST_F(AlarmViewerTest, CounterRunsOnAfterClearingAndReopening) {
    Open([&](QTreeWidget &list) {
        for (std::uint32_t code : {0x2105u, 0x2106u, 0x2131u}) {
            Send(Alarm(code, 1, 1));
            ASSERT_TRUE(WaitForRows(list, list.topLevelItemCount() + 1));
        }
        ASSERT_EQ(list.topLevelItemCount(), 3);
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("3"));
        EXPECT_EQ(list.topLevelItem(0)->text(2), QStringLiteral("警报清除"));
        EXPECT_EQ(list.topLevelItem(2)->text(0), QStringLiteral("1"));

        // Clear empties the list but not the counter, so the next row is numbered 4.
        Click(IDC_CLEAR);
        EXPECT_EQ(list.topLevelItemCount(), 0);
        Send(Alarm(0x2105, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 1));
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("4"));
        ui::qt::Widget(viewer)->close(); // the close box
    });

    // While the viewer is closed nothing listens: this alarm is lost.
    Send(Alarm(0x2106, 1, 1));
    Open([&](QTreeWidget &list) {
        EXPECT_EQ(list.topLevelItemCount(), 0); // rows do not survive a closing
        Send(Alarm(0x2131, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 1));
        EXPECT_EQ(Row(list.topLevelItem(0)).mid(0, 3),
                  (QStringList{QStringLiteral("5"), QString::fromUtf8(kTimeText), QStringLiteral("警报清除")}));
        Click(IDC_BACK);
    });
}

TEST_F(AlarmViewerTest, HiddenRecordsAddNoRowAndKeepTheCounter) {
    // The hidden flag with 1 at byte 162 adds no row and uses no number, so the first visible row
    // is still numbered 1.
    m360sim::StandardDatagram hidden = Alarm(0x2105, 13, 1, ALARM_FLAG_HIDDEN);
    hidden.data.assign(163, 0);
    hidden.data[162]                = 1;
    m360sim::StandardDatagram shown = hidden;
    shown.data[162]                 = 2; // the flag alone does not hide a record
    Open([&](QTreeWidget &list) {
        Send(hidden);
        Send(Alarm(0x2106, 1, 1));
        ASSERT_TRUE(WaitForRows(list, 1));
        EXPECT_EQ(Row(list.topLevelItem(0)).mid(0, 3),
                  (QStringList{QStringLiteral("1"), QString::fromUtf8(kTimeText), QStringLiteral("撤防事件")}));
        // The same record with 2 at byte 162 is shown and takes number 2.
        Send(shown);
        ASSERT_TRUE(WaitForRows(list, 2));
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("2"));
        Click(IDC_BACK);
    });
}

TEST_F(AlarmViewerTest, ReceiverFailureBoxOpensOverTheViewerPlacedOverTheMainDialog) {
    // The box is asked for while the viewer initialises: by then the viewer
    // must sit where it will show, centred over its owner.
    HeldPort taken(SOCK_DGRAM);
    HostDialog owner(700, 600);
    ui::qt::Widget(owner)->setGeometry(100, 80, 700, 600);
    DlgAlarmInfo blocked(&owner, taken.Port());
    QRect ownerOfBox;
    // The handler records the frame of the window that owns the box and answers OK in place of a
    // shown box; the previous handler is restored once the viewer has closed.
    const ui::MessageBoxHandler previous = ui::SetMessageBoxHandler([&](const ui::MessageBoxRequest &request) {
        ownerOfBox = ui::qt::Widget(*request.owner)->window()->frameGeometry();
        return ui::kIdOk;
    });
    WhenModalOpensOver(ui::qt::Widget(owner),
                       [&](QWidget *) { ui::qt::Item<QAbstractButton>(blocked, IDC_BACK)->click(); });
    blocked.SetDisplay(1);
    blocked.DoModal();
    ui::SetMessageBoxHandler(previous);
    // The owner's frame centre is 100 + 700 / 2 = 450 and 80 + 600 / 2 = 380, which the box
    // owner's window must match within 2 px.
    EXPECT_NEAR(ownerOfBox.center().x(), 449, 2);
    EXPECT_NEAR(ownerOfBox.center().y(), 379, 2);
}

TEST_F(AlarmViewerTest, ReceiverThatCannotStartIsReportedAndTheViewerStaysOpen) {
    // Holding the port keeps it taken, so this viewer's receiver cannot start on it.
    HeldPort taken(SOCK_DGRAM);
    DlgAlarmInfo blocked(nullptr, taken.Port());
    blocked.SetDisplay(1);
    bool open = false;
    WhenModalOpensOver(nullptr, [&](QWidget *modal) {
        open = modal == ui::qt::Widget(blocked);
        EXPECT_EQ(ui::qt::Item<QTreeWidget>(blocked, IDC_ALARM_LIST)->topLevelItemCount(), 0);
        ui::qt::Item<QAbstractButton>(blocked, IDC_BACK)->click();
    });
    // The back button ends the viewer with kIdOk; the viewer opened with an empty list despite the
    // failed receiver.
    EXPECT_EQ(blocked.DoModal(), ui::kIdOk);
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "报警接收启动失败!");
    EXPECT_EQ(boxes.Requests()[0].icon, ui::MessageIcon::Error);
    // Closing released the receiver: the next opening listens again.
    Open([&](QTreeWidget &list) {
        Send(Alarm(0x2105, 1, 1));
        EXPECT_TRUE(WaitForRows(list, 1));
        Click(IDC_BACK);
    });
}

} // namespace
