// The "报警主机状态" page inside qmrConfig.dll: what it shows for the state
// the simulator holds. The module is brought to each state by the commands
// that set it (arm, bypass, programming) after a factory reset clears it.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "state_cases.h"
#include "ui/win32/utf16.h"

namespace {

using namespace configtest;
using namespace statecases;

// From this offset on, the state's bytes are the panel's own, and no command sets them except the
// programming flag.
constexpr std::size_t kHostAlarm = offsetof(AlarmHostStatePara, hostAlarm);

// Sorted, so the comparison with Sorted(c.ticked) does not depend on the order StateBoxes gives.
std::vector<int> TickedBoxes(HWND page) {
    std::vector<int> ticked;
    for (int id : StateBoxes()) {
        if (wintest::IsChecked(page, id)) ticked.push_back(id);
    }
    std::sort(ticked.begin(), ticked.end());
    return ticked;
}

std::vector<int> Sorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

class StatePage : public ConfigDialog {
protected:
    // The module in the state `bytes` describe, reached by commands. False
    // when no command reaches it: alarms, faults and the link state are the
    // panel's own.
    bool Reach(std::vector<std::uint8_t> bytes) {
        // Pads a short case with zeros, or cuts a long one, so that the memcpy below reads exactly
        // one struct.
        bytes.resize(sizeof(AlarmHostStatePara));
        // Any non-zero byte past kHostAlarm, other than programming, makes the state unreachable.
        for (std::size_t at = kHostAlarm; at < bytes.size(); ++at) {
            if (bytes[at] != 0 && at != offsetof(AlarmHostStatePara, programming)) return false;
        }
        AlarmHostStatePara wanted{};
        std::memcpy(&wanted, bytes.data(), sizeof wanted);
        // Each case starts from a cleared module, so an arm or bypass left by the case before does
        // not carry over.
        Set(PARA_FACTORY_RESET, FactoryResetPara{1}); // everything clear, the network kept
        if (wanted.hostArmed) Set(PARA_ARM, TargetPara{TARGET_ALARM_HOST});
        if (wanted.moduleArmed) Set(PARA_ARM, TargetPara{TARGET_M360});
        for (std::uint8_t zone = 1; zone <= 16; ++zone) {
            // hostBypass holds zones 1 to 16 as bits: zone 1 is bit 0 of byte 0, and zone 11 gives
            // (10 / 8, 10 % 8), bit 2 of byte 1.
            if (wanted.hostBypass[(zone - 1) / 8] >> ((zone - 1) % 8) & 1)
                Set(PARA_BYPASS, BypassPara{TARGET_ALARM_HOST, zone});
        }
        for (std::uint8_t zone = 1; zone <= 8; ++zone) {
            // One byte: zone n of the module is bit n-1.
            if (wanted.moduleBypass >> (zone - 1) & 1) Set(PARA_BYPASS, BypassPara{TARGET_M360, zone});
        }
        if (wanted.programming) {
            EXPECT_EQ(zalAlarmHostSetPara(m_device, PARA_PROGRAM_ENTER, nullptr, 0), 0);
        }
        // A mismatch fails the test, but Reach still returns true, so the page is checked against
        // this case anyway.
        const AlarmHostStatePara held = Held<AlarmHostStatePara>(PARA_STATE);
        EXPECT_EQ(std::memcmp(&held, &wanted, sizeof held), 0) << "the module did not reach the state";
        return true;
    }
    void TearDown() override {
        // Resets even when a case failed, leaving the simulator clear for the next test.
        Set(PARA_FACTORY_RESET, FactoryResetPara{1});
        ConfigDialog::TearDown();
    }
};

TEST_F(StatePage, ShowsTheStateTheModuleHoldsReadOnly) {
    VersionPara version{};
    // Read straight from the module, as the reference for the page's label.
    ASSERT_EQ(zalAlarmHostGetPara(m_device, PARA_VERSION, nullptr, 0, &version, sizeof version), 0);
    // strnlen stops at the buffer's end, so a text without a terminator is still cut to size.
    const std::string versionText(version.text, strnlen(version.text, sizeof version.text));
    int reached = 0;
    Configure([&](HWND dialog) {
        HWND page = Open(dialog, pagecases::kStatePage);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(wintest::ItemText(page, IDC_VERSION), kVersionLabel + versionText);
        std::vector<std::string> entries;
        // Each entry is copied into a buffer of 64 wide characters and converted to UTF-8.
        const int count = static_cast<int>(SendDlgItemMessageW(page, IDC_COMM_STATE, CB_GETCOUNT, 0, 0));
        for (int n = 0; n < count; ++n) {
            wchar_t text[64] = {};
            SendDlgItemMessageW(page, IDC_COMM_STATE, CB_GETLBTEXT, static_cast<WPARAM>(n),
                                reinterpret_cast<LPARAM>(text));
            entries.push_back(ui::win32::Utf8(text));
        }
        EXPECT_EQ(entries, std::vector<std::string>(std::begin(kLinkEntries), std::end(kLinkEntries)));
        // Every state box and the link combo are disabled: the page only displays.
        for (int id : StateBoxes()) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, id))) << id;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_COMM_STATE)));

        for (const MaskCase &c : kMaskCases) {
            // Unreachable cases are skipped, and `reached` counts the others for the check after
            // the dialog closes.
            if (!Reach(c.bytes)) continue;
            ++reached;
            // The page reads the state again only on Refresh, so without this click it would still
            // show the state from opening.
            wintest::Click(page, IDC_REFRESH);
            EXPECT_EQ(TickedBoxes(page), Sorted(c.ticked)) << c.name;
            // The simulator's link is always sound.
            EXPECT_EQ(SendDlgItemMessageW(page, IDC_COMM_STATE, CB_GETCURSEL, 0, 0), kLinkCases[0].position) << c.name;
            EXPECT_EQ(wintest::ItemText(page, IDC_COMM_STATE), kLinkCases[0].text) << c.name;
        }
        EXPECT_EQ(wintest::ItemText(page, IDC_VERSION), kVersionLabel + versionText) << "read once, when opening";
    });
    // At least five of the cases must have been reached, or the loop checked too little.
    EXPECT_GE(reached, 5) << "too few states reached by commands";
}

TEST_F(StatePage, AFailedReadIsReportedOnceAndShowsAllClearWithAnEmptyVersion) {
    wintest::MessageBoxSeen seen;
    Configure(
        [&](HWND dialog) {
            HWND page = nullptr;
            // A second box would keep the page from opening.
            wintest::ModalScript().OnMessageBox(seen).Run([&] { page = Open(dialog, pagecases::kStatePage); }, 5000);
            ASSERT_NE(page, nullptr);
            // After the failed read, no box is ticked, the link shows its first entry and the
            // label carries no version.
            EXPECT_EQ(TickedBoxes(page), std::vector<int>{});
            EXPECT_EQ(wintest::ItemText(page, IDC_COMM_STATE), kLinkEntries[0]);
            EXPECT_EQ(wintest::ItemText(page, IDC_VERSION), kVersionLabel);
        },
        kUnknownDevice);
    // The box recorded while the page opened must match the expected failure message.
    ExpectShown(seen, pagecases::kStateLoadFailure);
}

} // namespace
