// "继电器状态" on the command page: the relay mask read and shown as ticks.
#include <set>

#include "config/command/dlgalarmhostcmd.h"
#include "page_fixture.h"

namespace pagesb {
namespace {

constexpr int kOpenRelayDialog = 1021;
constexpr int kFirstBox = 1019; // 1019 to 1034: channels 1 to 16

class DlgSelChnnelTest : public PageTest<DlgAlarmHostCmd> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Open();
        m_sim.ClearRequests();
    }

    // Opens the relay dialog from the page; the ticked boxes' identifiers.
    std::set<int> ShowRelays(const std::function<void(ui::Dialog*)>& alsoInside = {})
    {
        std::set<int> ticked;
        ModalAction inside([&](ui::Dialog* dialog) {
            for (int id = kFirstBox; id < kFirstBox + 16; ++id) {
                if (Ticked(*dialog, id))
                    ticked.insert(id);
            }
            if (alsoInside)
                alsoInside(dialog);
            if (dialog->IsVisible())
                ui::qt::Widget(*dialog)->reject();
        });
        Click(*m_page, kOpenRelayDialog);
        EXPECT_EQ(inside.Runs(), 1) << "the relay dialog did not open";
        return ticked;
    }
};

TEST_F(DlgSelChnnelTest, RelayBytesTickTheirChannels)
{
    struct Case {
        std::uint8_t first, second;
        std::set<int> ticked;
    };
    const Case cases[] = {
        {0x00, 0x00, {}},
        {0x00, 0x01, {1019}},
        {0x01, 0x00, {1027}},
        {0x01, 0x02, {1020, 1027}},
        {0x80, 0x80, {1026, 1034}},
        {0xFF, 0xFF, {1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034}},
    };
    for (const Case& c : cases) {
        m_sim.SetRelays(RelayStatePara{{c.first, c.second}});
        m_sim.ClearRequests();
        EXPECT_EQ(ShowRelays(), c.ticked) << int(c.first) << " " << int(c.second);
        ASSERT_EQ(Commands(), std::vector<std::uint32_t>{kGetRelayState}) << "nothing is sent when it closes";
        EXPECT_EQ(PayloadsOf(kGetRelayState).front(), Bytes{});
    }
    EXPECT_TRUE(m_messages.Requests().empty());
}

TEST_F(DlgSelChnnelTest, DialogShowsTheChannelsAndSendsNothingWhenClosedWithOk)
{
    m_sim.SetRelays(RelayStatePara{{0x01, 0x02}});
    ShowRelays([](ui::Dialog* dialog) {
        EXPECT_EQ(dialog->Caption(), "通道");
        Click(*dialog, 1);
    });
    EXPECT_EQ(Commands(), std::vector<std::uint32_t>{kGetRelayState});
}

TEST_F(DlgSelChnnelTest, AFailedReadIsReportedAndTheDialogOpensAllClear)
{
    m_sim.SetRelays(RelayStatePara{{0xFF, 0xFF}});
    RefuseCommand(kGetRelayState);
    EXPECT_EQ(ShowRelays(), std::set<int>{});
    ASSERT_EQ(m_messages.Requests().size(), 1u);
    EXPECT_EQ(m_messages.Requests()[0].text, std::string("获取继电器状态失败"));
    EXPECT_EQ(m_messages.Requests()[0].caption, std::string("命令"));
    EXPECT_EQ(m_messages.Requests()[0].icon, ui::MessageIcon::Error);
}

} // namespace
} // namespace pagesb
