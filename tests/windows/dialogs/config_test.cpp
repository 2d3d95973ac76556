// qmrConfig.dll as an alarm centre calls it: the export runs the dialog
// modally against the simulator on 127.0.0.1, and the test drives the pages
// by control identifier. What a save wrote is read back from the simulator.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "resources/dialogs/alarmhost_net_ids.h"
#include "resources/dialogs/alarmhost_set_ids.h"
#include "resources/dialogs/serial_ids.h"

namespace {

using namespace configtest;
using namespace pagecases;
// The serial page's lists in record order; the second is the baud rate.
constexpr int kBaudRateList = res::serial::IDC_FIRST_LIST + 1;

// Each case is the whole script for the dialog, with no Cancel posted after it as Configure does,
// so the close action alone must end the modal loop. Whichever way the dialog is closed, qmrConfig
// must return 0.
TEST_F(ConfigDialog, ReturnsZeroHoweverItIsClosed) {
    const struct {
        const char *how;
        std::function<void(HWND)> close;
    } cases[] = {
        {"OK", [](HWND dialog) { wintest::Click(dialog, IDOK); }},
        {"Escape", [](HWND dialog) { PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto &c : cases) {
        // The label names the failing close action. result starts at -1 and is only set inside
        // Run, so a call that never returned would fail the check.
        SCOPED_TRACE(c.how);
        int result = -1;
        wintest::ModalScript().OnDialog(kAddress, c.close).Run([&] { result = qmrConfig(m_device, kAddress, 1); });
        EXPECT_EQ(result, 0);
    }
}

TEST_F(ConfigDialog, ListsItsFivePagesAndShowsNoneUntilOneIsPicked) {
    // These checks run inside the modal loop while the dialog is up, before Configure presses
    // Cancel.
    Configure([](HWND dialog) {
        EXPECT_EQ(wintest::WindowText(dialog), kAddress);
        std::vector<std::string> names;
        for (HTREEITEM item : wintest::TreeRoots(dialog, IDC_PAGE_TREE)) {
            names.push_back(wintest::TreeItemText(dialog, IDC_PAGE_TREE, item));
            // Every top-level item must carry image 16, and the names must match kPageNames in the
            // same order.
            EXPECT_EQ(wintest::TreeItemImage(dialog, IDC_PAGE_TREE, item), 16);
        }
        EXPECT_EQ(names, std::vector<std::string>(std::begin(kPageNames), std::end(kPageNames)));
        // No item has been picked yet, so no page is shown and the hint is empty.
        EXPECT_EQ(wintest::ShownPage(dialog), nullptr);
        EXPECT_EQ(wintest::ItemText(dialog, res::config_main::IDC_HINT), "");
        // Only the buttons of the common controls 6 know their ideal size.
        SIZE ideal{};
        EXPECT_TRUE(SendDlgItemMessageW(dialog, IDOK, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)))
            << "qmrConfig.dll shows its dialogs with the common controls 6 in a program without a manifest";
    });
}

TEST_F(ConfigDialog, ThePagesShowTheRecordsTheSimulatorHolds) {
    // The records are read through the test's own handle before the dialog opens; they are the
    // values each page must then display.
    const NetworkPara network = Held<NetworkPara>(PARA_NETWORK);
    const SerialPara serial   = Held<SerialPara>(PARA_SERIAL);
    const AlarmHostPara host  = Held<AlarmHostPara>(PARA_ALARMHOST);
    Configure([&](HWND dialog) {
        HWND page = Open(dialog, kNetworkPage);
        ASSERT_NE(page, nullptr);
        // The address control reads back as four ints, so each byte of network.ip is widened into
        // the array.
        EXPECT_EQ(wintest::Address(page, res::alarmhost_net::IDC_IP),
                  (std::array<int, 4>{network.ip[0], network.ip[1], network.ip[2], network.ip[3]}));
        EXPECT_EQ(wintest::ItemText(page, res::alarmhost_net::IDC_PORT), std::to_string(network.port));
        EXPECT_EQ(wintest::ItemText(page, res::alarmhost_net::IDC_REMOTE_PORT), std::to_string(network.remotePort));

        page = Open(dialog, kSerialPage);
        ASSERT_NE(page, nullptr);
        // The selected index must equal baudIndex itself; for example, 5 means the sixth entry is
        // selected.
        EXPECT_EQ(SendDlgItemMessageW(page, kBaudRateList, CB_GETCURSEL, 0, 0), serial.baudIndex);

        page = Open(dialog, kAlarmPage);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(wintest::ItemText(page, res::alarmhost_set::IDC_HOST_ADDRESS), std::to_string(host.hostAddress));
        EXPECT_EQ(wintest::ItemText(page, res::alarmhost_set::IDC_MODULE_ADDRESS), std::to_string(host.moduleAddress));
    });
}

TEST_F(ConfigDialog, SavesWriteTheRecordsTheSimulatorThenHolds) {
    // The records are read before the dialog opens and patched afterwards with only the fields the
    // script changed. Each is then compared whole, so a save that altered any other field also
    // fails.
    NetworkPara network = Held<NetworkPara>(PARA_NETWORK);
    SerialPara serial   = Held<SerialPara>(PARA_SERIAL);
    AlarmHostPara host  = Held<AlarmHostPara>(PARA_ALARMHOST);
    // Each page's save is clicked before the next page is opened through the tree.
    Configure([](HWND dialog) {
        HWND page = Open(dialog, kNetworkPage);
        ASSERT_NE(page, nullptr);
        wintest::Type(page, res::alarmhost_net::IDC_REMOTE_PORT, "2134");
        wintest::TypeAddress(page, res::alarmhost_net::IDC_REMOTE_IP, {127, 0, 0, 9});
        wintest::Click(page, res::alarmhost_net::IDC_SAVE);

        page = Open(dialog, kSerialPage);
        ASSERT_NE(page, nullptr);
        wintest::Pick(page, kBaudRateList, 5);
        wintest::Click(page, res::serial::IDC_SAVE);

        page = Open(dialog, kAlarmPage);
        ASSERT_NE(page, nullptr);
        wintest::Type(page, res::alarmhost_set::IDC_HOST_ADDRESS, "7");
        wintest::Click(page, res::alarmhost_set::IDC_SAVE);
    });
    // The network record expects only the typed remote port and remote IP to differ; ip and port
    // keep their earlier values.
    network.remotePort           = 2134;
    const std::uint8_t remote[4] = {127, 0, 0, 9};
    std::copy(std::begin(remote), std::end(remote), network.remoteIp);
    const NetworkPara heldNetwork = Held<NetworkPara>(PARA_NETWORK);
    EXPECT_EQ(std::memcmp(&heldNetwork, &network, sizeof network), 0);
    serial.baudIndex            = 5;
    const SerialPara heldSerial = Held<SerialPara>(PARA_SERIAL);
    EXPECT_EQ(std::memcmp(&heldSerial, &serial, sizeof serial), 0);
    host.hostAddress             = 7;
    const AlarmHostPara heldHost = Held<AlarmHostPara>(PARA_ALARMHOST);
    EXPECT_EQ(std::memcmp(&heldHost, &host, sizeof host), 0);
}

TEST_F(ConfigDialog, ASaveTheUserWasToldIsInvalidSendsNothing) {
    // The whole record is taken before the save so that any change can be detected.
    const NetworkPara before = Held<NetworkPara>(PARA_NETWORK);
    wintest::MessageBoxSeen seen;
    Configure([&](HWND dialog) {
        HWND page = Open(dialog, kNetworkPage);
        ASSERT_NE(page, nullptr);
        // The remote IP is changed as well, so any write at all would differ from the saved copy.
        wintest::Type(page, res::alarmhost_net::IDC_REMOTE_PORT, "");
        wintest::TypeAddress(page, res::alarmhost_net::IDC_REMOTE_IP, {127, 0, 0, 77});
        // The nested script records the box the failed save raises into seen.
        wintest::ModalScript().OnMessageBox(seen).Run([&] { wintest::Click(page, res::alarmhost_net::IDC_SAVE); });
        // Once the box is gone, focus must be back on the field at fault.
        EXPECT_EQ(GetFocus(), GetDlgItem(page, res::alarmhost_net::IDC_REMOTE_PORT));
    });
    ExpectShown(seen, kNotAnInteger);
    const NetworkPara after = Held<NetworkPara>(PARA_NETWORK);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0) << "the simulator's record changed";
}

TEST_F(ConfigDialog, EveryFailedLoadShowsItsFixedText) {
    // kUnknownDevice replaces m_device, so each listed page's load fails when it is opened. Each
    // case gets a fresh dialog and a fresh seen, so one box cannot stand in for another.
    for (const LoadFailure &c : kLoadFailures) {
        wintest::MessageBoxSeen seen;
        Configure([&](HWND dialog) { wintest::ModalScript().OnMessageBox(seen).Run([&] { Open(dialog, c.page); }); },
                  kUnknownDevice);
        ExpectShown(seen, c.shown);
    }
}

} // namespace
