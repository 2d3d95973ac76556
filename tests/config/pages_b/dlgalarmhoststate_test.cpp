// The "报警主机状态" page against the simulated module: the state record as
// ticks and list entry, "刷新", the version line and a failed read.
#include <QLabel>

#include <algorithm>
#include <set>

#include "config/state/dlgalarmhoststate.h"
#include "page_fixture.h"

namespace pagesb {
namespace {

enum : int {
    kHostArmed = 1018,
    kModuleArmed = 1021,
    kCommState = 1162,
    kProgramming = 1164,
    kRefresh = 1584,
    kVersion = 1585,
};

// Every state box of the page: the three flags and the five channel groups.
std::vector<int> StateBoxes()
{
    std::vector<int> ids{kHostArmed, kModuleArmed, kProgramming, 1019, 1020, 1022, 1023, 1024, 1025, 1026, 1027};
    for (int id = 1165; id <= 1180; ++id)
        ids.push_back(id);
    for (int id = 1544; id <= 1583; ++id)
        ids.push_back(id);
    return ids;
}

class DlgAlarmHostStateTest : public PageTest<DlgAlarmHostState> {
protected:
    std::set<int> TickedBoxes() const
    {
        std::set<int> ticked;
        for (int id : StateBoxes()) {
            if (Ticked(*m_page, id))
                ticked.insert(id);
        }
        return ticked;
    }
    QString VersionLine() const { return ui::qt::Item<QLabel>(*m_page, kVersion)->text(); }
    std::size_t Count(std::uint32_t command) const { return PayloadsOf(command).size(); }
};

AlarmHostStatePara StateOf(const Bytes& bytes)
{
    AlarmHostStatePara state{};
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(&state));
    return state;
}

TEST_F(DlgAlarmHostStateTest, OpeningShowsTheModulesStateAndVersion)
{
    m_sim.SetState(StateOf({1, 1, 0x01, 0x80, 0x04, 0x02, 0x40, 0x80, 0x01, 0x01, 1, 2}));
    Open();
    EXPECT_EQ(TickedBoxes(), (std::set<int>{kHostArmed, kModuleArmed, kProgramming, 1165, 1180, 1022, 1545, 1558,
                                            1567, 1568, 1576}));
    EXPECT_EQ(List(*m_page, kCommState)->currentText(), QStringLiteral("主机未识别M360"));
    EXPECT_EQ(VersionLine(), QStringLiteral("版本信息:M360N V1.0.0"));
    EXPECT_EQ(Commands(), (std::vector<std::uint32_t>{kGetState, kGetVersion}));
    EXPECT_EQ(PayloadsOf(kGetState).front(), Bytes{});
    EXPECT_TRUE(m_messages.Requests().empty());

    EXPECT_EQ(Entries(List(*m_page, kCommState)),
              (QStringList{QStringLiteral("正常"), QStringLiteral("无通信"), QStringLiteral("主机未识别M360")}));
    for (int id : StateBoxes())
        EXPECT_FALSE(ui::qt::Item<QCheckBox>(*m_page, id)->isEnabled()) << id;
    EXPECT_FALSE(List(*m_page, kCommState)->isEnabled());
}

TEST_F(DlgAlarmHostStateTest, EachMaskBitTicksItsOwnBox)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::set<int> ticked;
    };
    const Case cases[] = {
        {"all clear", {}, {}},
        {"host armed", {1}, {kHostArmed}},
        {"host zones 1 and 16 bypassed", {0, 0, 0x01, 0x80}, {1165, 1180}},
        {"host zones 8 and 9 bypassed", {0, 0, 0x80, 0x01}, {1172, 1173}},
        {"module inputs 1, 2, 3 and 8 bypassed, skipping the armed box", {0, 0, 0, 0, 0x87}, {1019, 1020, 1022, 1027}},
        {"host channels 1 and 16 in alarm", {0, 0, 0, 0, 0, 0x01, 0x80}, {1544, 1559}},
        {"module channels 1 and 8 in alarm", {0, 0, 0, 0, 0, 0, 0, 0x81}, {1560, 1567}},
        {"host channels 1 and 16 faulty", {0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x80}, {1568, 1583}},
        {"programming", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {kProgramming}},
    };
    Open();
    for (const Case& c : cases) {
        m_sim.SetState(StateOf(c.bytes));
        Click(*m_page, kRefresh);
        EXPECT_EQ(TickedBoxes(), c.ticked) << c.name;
    }
}

TEST_F(DlgAlarmHostStateTest, LinkStateSelectsItsEntryOrNone)
{
    struct Case {
        std::uint8_t commState;
        int position;
        QString text;
    };
    const Case cases[] = {
        {0, 0, QStringLiteral("正常")},
        {1, 1, QStringLiteral("无通信")},
        {2, 2, QStringLiteral("主机未识别M360")},
        {3, -1, QString()},
        {255, -1, QString()},
        {0, 0, QStringLiteral("正常")},
    };
    Open();
    for (const Case& c : cases) {
        AlarmHostStatePara state{};
        state.commState = c.commState;
        m_sim.SetState(state);
        Click(*m_page, kRefresh);
        EXPECT_EQ(List(*m_page, kCommState)->currentIndex(), c.position) << int(c.commState);
        EXPECT_EQ(List(*m_page, kCommState)->currentText(), c.text) << int(c.commState);
    }
}

TEST_F(DlgAlarmHostStateTest, RefreshReadsTheStateAgainButNotTheVersion)
{
    Open();
    m_sim.SetVersionPayload({'V', '2'});
    for (int n = 0; n < 3; ++n) {
        m_sim.SetState(StateOf({static_cast<std::uint8_t>(n % 2)}));
        Click(*m_page, kRefresh);
        EXPECT_EQ(Ticked(*m_page, kHostArmed), n % 2 == 1) << n;
    }
    EXPECT_EQ(Count(kGetState), 4u);
    EXPECT_EQ(Count(kGetVersion), 1u);
    EXPECT_EQ(VersionLine(), QStringLiteral("版本信息:M360N V1.0.0"));
}

TEST_F(DlgAlarmHostStateTest, AFailedStateReadIsReportedOnceAndShowsAllClear)
{
    m_sim.SetState(StateOf({1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1}));
    Open();
    ASSERT_FALSE(TickedBoxes().empty());

    RefuseCommand(kGetState);
    Click(*m_page, kRefresh);
    ASSERT_EQ(m_messages.Requests().size(), 1u);
    const ui::MessageBoxRequest& shown = m_messages.Requests()[0];
    EXPECT_EQ(shown.text, "获取报警主机状态失败");
    EXPECT_EQ(shown.caption, "报警主机");
    EXPECT_EQ(shown.icon, ui::MessageIcon::Error);
    EXPECT_EQ(TickedBoxes(), std::set<int>{});
    EXPECT_EQ(List(*m_page, kCommState)->currentText(), QStringLiteral("正常"));
    EXPECT_TRUE(m_page->IsVisible());
}

TEST_F(DlgAlarmHostStateTest, AFailedReadWhenOpeningStillShowsTheVersion)
{
    RefuseCommand(kGetState);
    Open();
    EXPECT_EQ(m_messages.Requests().size(), 1u);
    EXPECT_EQ(VersionLine(), QStringLiteral("版本信息:M360N V1.0.0"));
}

TEST_F(DlgAlarmHostStateTest, VersionLineShowsAtMostTheThirtyTwoBytesOfTheField)
{
    struct Case {
        const char* name;
        std::string payload;
        QString line;
    };
    const Case cases[] = {
        {"32 characters, no zero", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", QStringLiteral("版本信息:ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")},
        {"a longer reply is cut at the field", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345-EXTRA",
         QStringLiteral("版本信息:ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")},
        {"ended by a zero", std::string("V3\0rest", 7), QStringLiteral("版本信息:V3")},
        {"empty", "", QStringLiteral("版本信息:")},
    };
    for (const Case& c : cases) {
        m_sim.SetVersionPayload(Bytes(c.payload.begin(), c.payload.end()));
        Open();
        EXPECT_EQ(VersionLine(), c.line) << c.name;
    }
    EXPECT_TRUE(m_messages.Requests().empty());
}

TEST_F(DlgAlarmHostStateTest, AFailedVersionReadIsNotReported)
{
    RefuseCommand(kGetVersion);
    Open();
    EXPECT_EQ(VersionLine(), QStringLiteral("版本信息:"));
    EXPECT_TRUE(m_messages.Requests().empty());
}

} // namespace
} // namespace pagesb
