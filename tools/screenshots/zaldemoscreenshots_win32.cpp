// zalDemoScreenshots on Windows: the README's pictures of the Win32 dialogs.
// Drives the demo against a running module simulator on 127.0.0.1 by the
// messages a user's clicks send (log in, every configuration page, the alarm
// viewer with alarms and a row's detail view), and saves each dialog as a
// BMP file. scripts/screenshots.sh runs it under wine and turns the files
// into PNG.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "demo/zalalarmhostdemodlg.h"
#include "picture_session.h"
#include "resources/dialogs/alarm_info_ids.h"
#include "resources/dialogs/alarmhost_cmd_ids.h"
#include "resources/dialogs/config_main_ids.h"
#include "resources/dialogs/demo_main_ids.h"
#include "window_picture_win32.h"
#include "ui/application_scope.h"
#include "ui/message_box.h"
#include "ui/win32/utf16.h"
#include "window_driver.h"

namespace {

using res::alarm_info::IDC_ALARM_LIST;
using res::alarm_info::IDC_BACK;
using res::alarmhost_cmd::IDC_OUTPUT_CHANNEL;
using res::config_main::IDC_PAGE_TREE;
using res::demo_main::IDC_ALARM_VIEW;
using res::demo_main::IDC_CONFIG;
using res::demo_main::IDC_LOGIN;
using res::demo_main::IDC_MODULE_ADDRESS;

constexpr int kEventColumn = 2;

constexpr char kDemoCaption[]       = "zalAlarmHostDemo";
constexpr char kModuleAddressText[] = "127.0.0.1"; // the configuration dialog's caption too
constexpr char kViewerCaption[]     = "报警信息查看";
constexpr char kDetailCaption[]     = "报警详情";

std::wstring g_out;
bool g_failed = false;

void Fail(const std::string &what) {
    std::fprintf(stderr, "zalDemoScreenshots: %s\n", what.c_str());
    g_failed = true;
}

// The dialog without its frame, with the windows that float over it (an
// open list) where they are.
void Save(HWND window, const char *name, const std::vector<HWND> &floating = {}) {
    const std::wstring path = g_out + L"\\" + ui::win32::Utf16(name) + L".bmp";
    if (!shots::SaveWindows(window, floating, path)) {
        Fail(std::string("cannot save ") + name);
        return;
    }
    std::printf("%s.bmp\n", name);
}

// The user picks page `page` in the tree.
bool OpenPage(HWND config, int page) {
    const std::vector<HTREEITEM> pages = wintest::TreeRoots(config, IDC_PAGE_TREE);
    if (pages.size() != std::size(shots::kPageFiles)) {
        Fail("the configuration dialog does not list five pages");
        return false;
    }
    wintest::SelectTreeItem(config, IDC_PAGE_TREE, pages[static_cast<std::size_t>(page)]);
    return wintest::ShownPage(config) != nullptr;
}

// Each page in turn as the user picks it in the tree, then the command
// page's alarm-output list dropped down. Every picture is its own step, so
// that the dialog has painted what the step before changed.
void ShowEveryPage(HWND demo) {
    wintest::ModalScript script;
    for (int page = 0; page < static_cast<int>(std::size(shots::kPageFiles)); ++page) {
        script.OnDialog(kModuleAddressText, [page](HWND config) { OpenPage(config, page); });
        script.OnDialog(kModuleAddressText, [page](HWND config) { Save(config, shots::kPageFiles[page]); });
    }
    HWND list = nullptr;
    script
        .OnDialog(kModuleAddressText,
                  [&list](HWND config) {
                      if (OpenPage(config, shots::kCommandPage))
                          list = wintest::DropDown(wintest::ShownPage(config), IDC_OUTPUT_CHANNEL, true);
                  })
        .OnDialog(kModuleAddressText, [&list](HWND config) {
            if (list)
                Save(config, "config_command_list", {list});
            else
                Fail("the alarm-output list did not drop down");
            wintest::DropDown(wintest::ShownPage(config), IDC_OUTPUT_CHANNEL, false);
            wintest::Click(config, IDOK);
        });
    if (!script.Run([demo] { wintest::Click(demo, IDC_CONFIG); }))
        Fail("the configuration dialog's pictures were not all taken");
}

// The row with the longest event text: a status report.
int LongestReport(HWND viewer) {
    int longest        = -1;
    std::size_t length = 0;
    for (int row = 0; row < wintest::RowCount(viewer, IDC_ALARM_LIST); ++row) {
        // Measured in UTF-16 units, as the Qt program measures it.
        const std::size_t here = ui::win32::Utf16(wintest::CellText(viewer, IDC_ALARM_LIST, row, kEventColumn)).size();
        if (longest < 0 || here > length) {
            longest = row;
            length  = here;
        }
    }
    return longest;
}

// The viewer filling with alarms, the newest selected, then the detail view
// that a double click on the longest report opens.
void WatchAlarms(HWND demo, std::uint16_t modulePort) {
    wintest::ModalScript script;
    script
        .OnDialog(kViewerCaption,
                  [modulePort](HWND) {
                      if (!shots::CauseAlarms(modulePort)) Fail("cannot reach the module simulator");
                  })
        .When(
            [] {
                HWND viewer = wintest::ActiveDialog(kViewerCaption);
                return viewer && wintest::RowCount(viewer, IDC_ALARM_LIST) >= shots::kAlarmsWanted ? viewer : nullptr;
            },
            [](HWND viewer) { wintest::ClickRow(viewer, IDC_ALARM_LIST, 0); })
        .OnDialog(kViewerCaption, [](HWND viewer) { Save(viewer, "viewer"); })
        .OnDialog(kViewerCaption, [](HWND viewer) {
            const int report = LongestReport(viewer);
            wintest::ModalScript detail;
            detail
                .OnDialog(kDetailCaption, [](HWND) {}) // painted by the next step
                .OnDialog(kDetailCaption, [](HWND window) {
                    Save(window, "viewer_detail");
                    wintest::Click(window, IDOK);
                });
            if (!detail.Run([&] { wintest::DoubleClickRow(viewer, IDC_ALARM_LIST, report); }))
                Fail("the detail view did not open");
            wintest::Click(viewer, IDC_BACK);
        });
    if (!script.Run([demo] { wintest::Click(demo, IDC_ALARM_VIEW); }, 60000))
        Fail("the viewer's pictures were not all taken");
}

} // namespace

namespace wintest {

void ReportScriptFailure(const std::string &what) { Fail(what); }

} // namespace wintest

int main(int argc, char **argv) {
    ui::ApplicationScope application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: zalDemoScreenshots OUTPUT_FOLDER MODULE_PORT ALARM_PORT\n");
        return 2;
    }
    g_out                 = ui::win32::Utf16(argv[1]);
    const auto modulePort = static_cast<std::uint16_t>(std::atoi(argv[2]));
    const auto alarmPort  = static_cast<std::uint32_t>(std::atoi(argv[3]));

    // A message box of the demo means the session went wrong: say so
    // instead of waiting for someone to press OK.
    ui::SetMessageBoxHandler([](const ui::MessageBoxRequest &request) {
        Fail("message box: " + request.text);
        return ui::kIdOk;
    });

    CzalAlarmHostDemoDlg demo(nullptr, modulePort, alarmPort);
    demo.SetStartAddress({127, 0, 0, 1});
    const bool done = wintest::ModalScript()
                          .OnDialog(kDemoCaption,
                                    [](HWND window) {
                                        // Typed over whatever the demo starts with: only this host is reached.
                                        wintest::TypeAddress(window, IDC_MODULE_ADDRESS, {127, 0, 0, 1});
                                        wintest::Click(window, IDC_LOGIN);
                                    })
                          .OnDialog(kDemoCaption,
                                    [modulePort](HWND window) {
                                        if (!IsWindowEnabled(GetDlgItem(window, IDC_CONFIG))) {
                                            Fail("the log-in failed");
                                            PostMessageW(window, WM_CLOSE, 0, 0);
                                            return;
                                        }
                                        Save(window, "demo_logged_in");
                                        ShowEveryPage(window);
                                        WatchAlarms(window, modulePort);
                                        PostMessageW(window, WM_CLOSE, 0, 0);
                                    })
                          .Run([&] { demo.DoModal(); }, 120000);
    return done && !g_failed ? 0 : 1;
}
