// "继电器状态" on the command page: the relay mask read and shown as ticks.
#include <set>

#include "command_dialog_cases.h"
#include "config/command/dlgalarmhostcmd.h"
#include "page_fixture.h"
#include "ui/testing/dialog_readers.h"

namespace pagesb {
namespace {

using namespace commandcases;

class DlgSelChnnelTest : public PageTest<DlgAlarmHostCmd> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Open();
        // The log is emptied after the page opens, so each test sees only the relay read that the
        // button sends.
        m_sim.ClearRequests();
    }

    // Opens the relay dialog from the page; the ticked boxes' identifiers.
    std::set<int> ShowRelays(const std::function<void(ui::Dialog *)> &alsoInside = {}) {
        std::set<int> ticked;
        // Ticks are read before alsoInside runs, so they show the dialog as it opened; the dialog
        // is then rejected only if alsoInside has not already closed it, which lets Click return.
        ModalAction inside([&](ui::Dialog *dialog) {
            // The channel boxes are the sixteen consecutive identifiers starting at
            // IDC_FIRST_CHANNEL.
            for (int id = IDC_FIRST_CHANNEL; id < IDC_FIRST_CHANNEL + 16; ++id) {
                if (Ticked(*dialog, id)) ticked.insert(id);
            }
            if (alsoInside) alsoInside(dialog);
            if (ui::testing::IsVisible(*dialog)) ui::qt::Widget(*dialog)->reject();
        });
        Click(*m_page, IDC_RELAY_STATE);
        EXPECT_EQ(inside.Runs(), 1) << "the relay dialog did not open";
        return ticked;
    }
};

// For each pair of relay bytes the dialog's ticks must match the case, and opening and closing the
// dialog sends only one kGetRelayState without payload.
TEST_F(DlgSelChnnelTest, RelayBytesTickTheirChannels) {
    for (const RelayCase &c : kRelayCases) {
        m_sim.SetRelays(RelayStatePara{{c.first, c.second}});
        m_sim.ClearRequests();
        EXPECT_EQ(ShowRelays(), std::set<int>(c.ticked.begin(), c.ticked.end()))
            << int(c.first) << " " << int(c.second);
        ASSERT_EQ(Commands(), std::vector<std::uint32_t>{kGetRelayState}) << "nothing is sent when it closes";
        EXPECT_EQ(PayloadsOf(kGetRelayState).front(), Bytes{});
    }
    EXPECT_TRUE(m_messages.Requests().empty());
}

TEST_F(DlgSelChnnelTest, DialogShowsTheChannelsAndSendsNothingWhenClosedWithOk) {
    m_sim.SetRelays(RelayStatePara{{0x01, 0x02}});
    ShowRelays([](ui::Dialog *dialog) {
        EXPECT_EQ(dialog->Caption(), kRelayCaption);
        Click(*dialog, 1);
    });
    EXPECT_EQ(Commands(), std::vector<std::uint32_t>{kGetRelayState});
}

// All sixteen relays are set in the simulator, but the refused read leaves every box clear and
// brings up a single failure box.
TEST_F(DlgSelChnnelTest, AFailedReadIsReportedAndTheDialogOpensAllClear) {
    m_sim.SetRelays(RelayStatePara{{0xFF, 0xFF}});
    RefuseCommand(kGetRelayState);
    EXPECT_EQ(ShowRelays(), std::set<int>{});
    ASSERT_EQ(m_messages.Requests().size(), 1u);
    EXPECT_EQ(m_messages.Requests()[0].text, kRelayReadFailure.text);
    EXPECT_EQ(m_messages.Requests()[0].caption, kRelayReadFailure.caption);
    EXPECT_EQ(m_messages.Requests()[0].icon, kRelayReadFailure.icon);
}

} // namespace
} // namespace pagesb
