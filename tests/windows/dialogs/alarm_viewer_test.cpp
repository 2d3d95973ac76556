// The demo's alarm viewer on Windows: the rows it shows for the datagrams a
// module sends (built as the simulator builds them, sent from the test to
// the viewer's port) and the detail view a double click on a row opens.
// The texts are the ones the Linux tests expect.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "../winsock_peer.h"
#include "alarm_row_cases.h"
#include "demo/dlgalarminfo.h"
#include "resources/dialogs/alarm_detail_ids.h"
#include "resources/dialogs/alarm_info_ids.h"
#include "ui/application_scope.h"
#include "window_driver.h"

namespace {

using res::alarm_detail::IDC_ALARM_DETAIL_TEXT;
using res::alarm_info::IDC_ALARM_LIST;
using res::alarm_info::IDC_BACK;
constexpr char kViewerCaption[] = "报警信息查看";
constexpr char kDetailCaption[] = "报警详情";

// `text` cut at each `separator`.
std::vector<std::string> Split(const std::string &text, const std::string &separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + separator.size())
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<std::string> Row(HWND viewer, int row) {
    std::vector<std::string> texts;
    for (int column = 0; column < 6; ++column) texts.push_back(wintest::CellText(viewer, IDC_ALARM_LIST, row, column));
    return texts;
}

// Double-clicks `row` and returns the lines of the detail view it opens.
std::vector<std::string> DetailOf(HWND viewer, int row) {
    std::string text;
    int lineCount = 0;
    wintest::ModalScript()
        .OnDialog(kDetailCaption,
                  [&](HWND detail) {
                      text = wintest::ItemText(detail, IDC_ALARM_DETAIL_TEXT);
                      lineCount =
                          static_cast<int>(SendDlgItemMessageW(detail, IDC_ALARM_DETAIL_TEXT, EM_GETLINECOUNT, 0, 0));
                      wintest::Click(detail, IDOK);
                  })
        .Run([&] { wintest::DoubleClickRow(viewer, IDC_ALARM_LIST, row); });
    // A multi-line edit box ends each line with CR LF on Windows.
    const std::vector<std::string> lines = Split(text, "\r\n");
    EXPECT_GE(lineCount, static_cast<int>(lines.size())) << "each line of the detail on a line of its own";
    return lines;
}

class AlarmViewer : public testing::Test {
protected:
    void SetUp() override {
        // Alarm times are shown as local times: make them known.
        _putenv("TZ=UTC0");
        _tzset();
        ASSERT_EQ(zalSdkInit(), 0);
    }
    void TearDown() override { zalSdkDeInit(); }

    // Opens the viewer as the main dialog does and runs the steps of `script`
    // inside it, then goes back.
    void View(wintest::ModalScript &script) {
        DlgAlarmInfo viewer(nullptr, m_port);
        viewer.SetDisplay(1);
        script.OnDialog(kViewerCaption, [](HWND window) { wintest::Click(window, IDC_BACK); }).Run([&] {
            viewer.DoModal();
        });
    }
    // A step: sends `datagram` once the viewer is open.
    void Send(wintest::ModalScript &script, const m360sim::StandardDatagram &datagram) {
        script.OnDialog(kViewerCaption, [this, bytes = m360sim::BuildDatagram(datagram)](HWND) {
            EXPECT_TRUE(wintest::SendDatagram(m_port, bytes));
        });
    }
    // A step: `act` once the viewer shows `rows` rows.
    static void WhenRows(wintest::ModalScript &script, int rows, std::function<void(HWND)> act) {
        script.When(
            [rows] {
                HWND viewer = wintest::ActiveDialog(kViewerCaption);
                return viewer && wintest::RowCount(viewer, IDC_ALARM_LIST) == rows ? viewer : nullptr;
            },
            std::move(act));
    }

    ui::ApplicationScope m_scope;
    wintest::WinsockUser m_winsock;
    const std::uint16_t m_port = wintest::FreeUdpPort();
};

TEST_F(AlarmViewer, ADoubleClickShowsACutReportWhole) {
    const alarmcases::CutReport cut = alarmcases::CutCardReport();
    std::string shown;
    std::vector<std::string> detail;
    wintest::ModalScript script;
    Send(script, cut.datagram);
    WhenRows(script, 1, [&](HWND viewer) {
        shown  = wintest::CellText(viewer, IDC_ALARM_LIST, 0, 2);
        detail = DetailOf(viewer, 0);
    });
    View(script);
    EXPECT_EQ(shown, cut.event);
    EXPECT_EQ(detail, Split(cut.detail, "\n"));
}

TEST_F(AlarmViewer, EachRecordShowsItsTextsInItsRowAndItsDetail) {
    const std::vector<alarmcases::RowCase> cases = alarmcases::RowCases();
    wintest::ModalScript script;
    int rows = 0;
    for (const alarmcases::RowCase &c : cases) {
        Send(script, c.datagram);
        ++rows;
        WhenRows(script, rows, [&c, number = std::to_string(rows)](HWND viewer) {
            std::vector<std::string> expected{number};
            expected.insert(expected.end(), c.row.begin(), c.row.end());
            EXPECT_EQ(Row(viewer, 0), expected) << c.name;
            std::vector<std::string> lines;
            for (std::size_t column = 0; column < expected.size(); ++column)
                lines.push_back(std::string(alarmcases::kHeaders[column]) + ": " + expected[column]);
            EXPECT_EQ(DetailOf(viewer, 0), lines) << c.name;
        });
    }
    View(script);
}

} // namespace
