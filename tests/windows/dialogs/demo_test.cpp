// The demo's dialogs on Windows, linked as the program links them (the SDK
// and qmrConfig.dll), against the simulator on 127.0.0.1: log-in, log-out,
// the configuration dialog, the alarm viewer and the about box, driven by
// control id and the system menu.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_environment.h"
#include "demo/zalalarmhostdemodlg.h"
#include "resources/dialogs/alarm_info_ids.h"
#include "resources/dialogs/demo_about_ids.h"
#include "resources/dialogs/demo_main_ids.h"
#include "resources/resource_ids.h"
#include "ui/application_scope.h"
#include "ui/win32/utf16.h"
#include "window_driver.h"
#include "zalAlarmHost.h"

namespace {

using res::alarm_info::IDC_ALARM_LIST;
using res::alarm_info::IDC_BACK;
using res::demo_main::IDC_ALARM_VIEW;
using res::demo_main::IDC_CONFIG;
using res::demo_main::IDC_LOGIN;
using res::demo_main::IDC_LOGOUT;
using res::demo_main::IDC_MODULE_ADDRESS;
using res::demo_main::IDC_PORT;
// The main dialog is found by this caption, and the log-in error box must carry the same caption.
constexpr char kCaption[] = "zalAlarmHostDemo";

// Enabled state of log-in, configure, view alarms and log-out.
std::vector<bool> Buttons(HWND dialog) {
    // The order is log-in, configure, view alarms, log-out, which is the order of kLoggedOut and
    // kLoggedIn.
    std::vector<bool> enabled;
    for (int id : {IDC_LOGIN, IDC_CONFIG, IDC_ALARM_VIEW, IDC_LOGOUT})
        enabled.push_back(IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE);
    return enabled;
}
// When logged out only log-in is enabled; when logged in it is the only one disabled.
const std::vector<bool> kLoggedOut{true, false, false, false};
const std::vector<bool> kLoggedIn{false, true, true, true};

std::string Cell(HWND list, int row, int column) {
    // cchTextMax of 256 includes the terminator, so at most 255 UTF-16 units are read. At up to 3
    // UTF-8 bytes each, 255 × 3 + 1 = 766 bytes fits in the 1024-byte buffer.
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem   = column;
    item.pszText    = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    char utf8[1024] = {};
    // A length of -1 converts through the terminator, so utf8 comes back terminated.
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

class DemoDialog : public testing::Test {
protected:
    void SetUp() override {
        // A port of 0 means the environment named none; each test needs both ports.
        ASSERT_NE(wintest::SimulatorPort(), 0) << "ZAL_SIM_PORT names the simulator's port";
        ASSERT_NE(wintest::SimulatorAlarmPort(), 0) << "ZAL_SIM_ALARM_PORT names where it sends alarms";
    }

    // Opens the main dialog on the simulator at 127.0.0.1 and runs `script`
    // on its window inside the modal loop, then closes it with the close box.
    void RunDemo(const std::function<void(HWND)> &script, std::int32_t modulePort = 0) {
        // A modulePort of 0 logs in to the simulator; a nonzero value sends the log-in elsewhere,
        // as the refused-connection test does. The alarm port is where the simulator sends its
        // alarms.
        CzalAlarmHostDemoDlg dialog(nullptr, modulePort ? modulePort : wintest::SimulatorPort(),
                                    wintest::SimulatorAlarmPort());
        dialog.SetStartAddress({127, 0, 0, 1});
        wintest::ModalScript()
            .OnDialog(kCaption,
                      [&](HWND window) {
                          script(window);
                          // Posted rather than sent, so the close happens once the script has
                          // returned to the loop.
                          PostMessageW(window, WM_CLOSE, 0, 0);
                      })
            .Run([&] { dialog.DoModal(); });
    }

    // One application scope spans the whole test, including every DoModal it runs.
    ui::ApplicationScope m_scope;
};

TEST_F(DemoDialog, LogsInAndOutAndInAgain) {
    RunDemo([](HWND dialog) {
        EXPECT_EQ(wintest::Address(dialog, IDC_MODULE_ADDRESS), (std::array<int, 4>{127, 0, 0, 1}));
        // The port field is expected to show 3721 whatever port the dialog was built with.
        EXPECT_EQ(wintest::ItemText(dialog, IDC_PORT), "3721");
        EXPECT_EQ(Buttons(dialog), kLoggedOut);
        EXPECT_NE(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0), 0) << "the program icon";
        // Each click must move all four buttons between the two states. The second log-in checks
        // that log-out leaves the module ready to be entered again.
        wintest::Click(dialog, IDC_LOGIN);
        EXPECT_EQ(Buttons(dialog), kLoggedIn);
        wintest::Click(dialog, IDC_LOGOUT);
        EXPECT_EQ(Buttons(dialog), kLoggedOut);
        wintest::Click(dialog, IDC_LOGIN);
        EXPECT_EQ(Buttons(dialog), kLoggedIn);
    });
}

TEST_F(DemoDialog, ALogInNobodyAnswersIsReported) {
    // A port of this host where nothing listens: the connect is refused at once.
    SOCKET held = INVALID_SOCKET;
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    // The zeroed port in address lets bind pick a free loopback port, and getsockname reads back
    // which one. The socket never listens, and it stays open until the dialog has closed so the
    // port stays taken.
    held = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family      = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(held, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    int length = sizeof address;
    getsockname(held, reinterpret_cast<sockaddr *>(&address), &length);

    wintest::MessageBoxSeen seen;
    RunDemo(
        [&](HWND dialog) {
            // The failed log-in's box is caught into seen, and the buttons must stay in the
            // logged-out state.
            wintest::ModalScript().OnMessageBox(seen).Run([&] { wintest::Click(dialog, IDC_LOGIN); });
            EXPECT_EQ(Buttons(dialog), kLoggedOut);
        },
        ntohs(address.sin_port));
    closesocket(held);
    WSACleanup();
    EXPECT_EQ(seen.text, "登陆失败");
    EXPECT_EQ(seen.caption, kCaption);
    EXPECT_EQ(seen.icon, "error");
    EXPECT_EQ(seen.buttons, "ok");
}

TEST_F(DemoDialog, ConfigureOpensTheConfigurationDialogOfTheModule) {
    std::string caption;
    RunDemo([&](HWND dialog) {
        // Configure is enabled only after log-in.
        wintest::Click(dialog, IDC_LOGIN);
        wintest::ModalScript()
            .OnDialog("127.0.0.1",
                      [&](HWND config) {
                          caption = wintest::WindowText(config);
                          wintest::Click(config, IDOK);
                      })
            .Run([&] { wintest::Click(dialog, IDC_CONFIG); });
        // Closing the configuration dialog must not change the session state.
        EXPECT_EQ(Buttons(dialog), kLoggedIn);
    });
    EXPECT_EQ(caption, "127.0.0.1");
}

TEST_F(DemoDialog, TheViewerListsTheAlarmsOfTheModule) {
    std::vector<std::string> shown;
    RunDemo([&](HWND dialog) {
        wintest::Click(dialog, IDC_LOGIN);
        // The simulator reports the arming it is told of as an alarm.
        DeviceHandle arming = 0;
        // A second handle lets the test arm the module through the SDK, apart from the demo's own
        // session.
        ASSERT_EQ(qmrCreate("127.0.0.1", wintest::SimulatorPort(), &arming), 0);
        wintest::ModalScript()
            .OnDialog("报警信息查看",
                      [&](HWND) {
                          TargetPara host{};
                          EXPECT_EQ(zalAlarmHostSetPara(arming, PARA_ARM, &host, sizeof host), 0);
                      })
            .When(
                [] {
                    // The condition returns nullptr until the viewer is active and its list has a
                    // row, so the action runs only once an alarm has arrived.
                    HWND viewer = wintest::ActiveDialog("报警信息查看");
                    return viewer && SendDlgItemMessageW(viewer, IDC_ALARM_LIST, LVM_GETITEMCOUNT, 0, 0) > 0 ? viewer
                                                                                                             : nullptr;
                },
                [&](HWND viewer) {
                    HWND list = GetDlgItem(viewer, IDC_ALARM_LIST);
                    // Column 0 and column 2 of the first row are read.
                    shown     = {Cell(list, 0, 0), Cell(list, 0, 2)};
                    wintest::Click(viewer, IDC_BACK);
                })
            .Run([&] { wintest::Click(dialog, IDC_ALARM_VIEW); });
        // The handle is released inside the script, before the main dialog closes.
        qmrDestory(arming);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "布防事件"}));
}

TEST_F(DemoDialog, TheSystemMenuOpensTheAboutBox) {
    std::string entry, caption;
    UINT command = 0;
    bool hasIcon = false, backInMain = false;
    RunDemo([&](HWND dialog) {
        HMENU menu = GetSystemMenu(dialog, FALSE);
        ASSERT_NE(menu, nullptr);
        // Positions count from 0, so last is the final entry; the entry before it must have id 0,
        // which is a separator.
        const int last    = GetMenuItemCount(menu) - 1;
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(last), text, 128, MF_BYPOSITION);
        entry   = ui::win32::Utf8(text);
        command = GetMenuItemID(menu, last);
        EXPECT_EQ(GetMenuItemID(menu, last - 1), 0u) << "a separator before it";
        // What the window system sends when the user picks the entry.
        wintest::ModalScript()
            .OnDialog("关于 zalAlarmHostDemo",
                      [&](HWND about) {
                          caption = wintest::WindowText(about);
                          hasIcon = SendDlgItemMessageW(about, res::demo_about::IDC_ABOUT_ICON, STM_GETICON, 0, 0) != 0;
                          wintest::Click(about, IDOK);
                      })
            .Run([&] { SendMessageW(dialog, WM_SYSCOMMAND, command, 0); });
        // Once the about box is gone, the main dialog must be active again.
        backInMain = wintest::ActiveDialog() == dialog;
    });
    EXPECT_EQ(entry, "&About zalAlarmHostDemo...");
    EXPECT_EQ(command, 16u) << "the command the about box is known by";
    EXPECT_EQ(caption, "关于 zalAlarmHostDemo");
    EXPECT_TRUE(hasIcon) << "the program icon";
    EXPECT_TRUE(backInMain);
}

} // namespace
