// The "报警主机状态" page against the simulated module: the state record as
// ticks and list entry, "刷新", the version line and a failed read.
#include <QLabel>

#include <algorithm>
#include <set>

#include "config/state/dlgalarmhoststate.h"
#include "page_cases.h"
#include "page_fixture.h"
#include "state_cases.h"
#include "ui/testing/dialog_readers.h"

namespace pagesb {
namespace {

using namespace statecases;

class DlgAlarmHostStateTest : public PageTest<DlgAlarmHostState> {
protected:
    // Collects every ticked state box, so comparing whole sets also catches a box that is ticked
    // when it should not be.
    std::set<int> TickedBoxes() const {
        std::set<int> ticked;
        for (int id : StateBoxes()) {
            if (Ticked(*m_page, id)) ticked.insert(id);
        }
        return ticked;
    }
    QString VersionLine() const { return ui::qt::Item<QLabel>(*m_page, IDC_VERSION)->text(); }
    // Gives the number of logged requests that carry this command.
    std::size_t Count(std::uint32_t command) const { return PayloadsOf(command).size(); }
};

// Copies the given bytes onto the start of a zeroed record, so {1} sets only the first byte and
// leaves the rest zero. Nothing bounds the copy, so the list must not be longer than the record.
AlarmHostStatePara StateOf(const Bytes &bytes) {
    AlarmHostStatePara state{};
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t *>(&state));
    return state;
}

TEST_F(DlgAlarmHostStateTest, OpeningShowsTheModulesStateAndVersion) {
    // The bypass bytes cover zones 1 to 8 and then 9 to 16, lowest bit first, so 0x01 and 0x80
    // tick host bypass 1 and 16. The module byte 0x04 is zone 3, and the last byte, 2, selects
    // 主机未识别M360.
    m_sim.SetState(StateOf({1, 1, 0x01, 0x80, 0x04, 0x02, 0x40, 0x80, 0x01, 0x01, 1, 2}));
    Open();
    EXPECT_EQ(TickedBoxes(), (std::set<int>{IDC_HOST_ARMED, IDC_MODULE_ARMED, IDC_PROGRAMMING, HostBypass(1),
                                            HostBypass(16), ModuleBypass(3), HostAlarm(2), HostAlarm(15),
                                            ModuleAlarm(8), HostFault(1), HostFault(9)}));
    EXPECT_EQ(List(*m_page, IDC_COMM_STATE)->currentText(), QStringLiteral("主机未识别M360"));
    EXPECT_EQ(VersionLine(), QStringLiteral("版本信息:M360N V1.0.0"));
    // Opening reads the state and then the version, once each.
    EXPECT_EQ(Commands(), (std::vector<std::uint32_t>{kGetState, kGetVersion}));
    EXPECT_EQ(PayloadsOf(kGetState).front(), Bytes{});
    EXPECT_TRUE(m_messages.Requests().empty());

    QStringList entries;
    for (const char *entry : kLinkEntries) entries << QString::fromUtf8(entry);
    EXPECT_EQ(Entries(List(*m_page, IDC_COMM_STATE)), entries);
    // Every box and the list are disabled, so the page only displays the state.
    for (int id : StateBoxes()) EXPECT_FALSE(ui::qt::Item<QCheckBox>(*m_page, id)->isEnabled()) << id;
    EXPECT_FALSE(List(*m_page, IDC_COMM_STATE)->isEnabled());
}

TEST_F(DlgAlarmHostStateTest, EachMaskBitTicksItsOwnBox) {
    Open();
    // One page is refreshed for each case, and the whole-set comparison also shows that ticks from
    // the previous case are cleared.
    for (const MaskCase &c : kMaskCases) {
        m_sim.SetState(StateOf(c.bytes));
        Click(*m_page, IDC_REFRESH);
        EXPECT_EQ(TickedBoxes(), std::set<int>(c.ticked.begin(), c.ticked.end())) << c.name;
    }
}

TEST_F(DlgAlarmHostStateTest, LinkStateSelectsItsEntryOrNone) {
    Open();
    for (const LinkCase &c : kLinkCases) {
        // The record is zeroed apart from the link byte, so only the list changes between cases.
        AlarmHostStatePara state{};
        state.commState = c.commState;
        m_sim.SetState(state);
        Click(*m_page, IDC_REFRESH);
        EXPECT_EQ(List(*m_page, IDC_COMM_STATE)->currentIndex(), c.position) << int(c.commState);
        EXPECT_EQ(List(*m_page, IDC_COMM_STATE)->currentText(), QString::fromUtf8(c.text)) << int(c.commState);
    }
}

TEST_F(DlgAlarmHostStateTest, RefreshReadsTheStateAgainButNotTheVersion) {
    Open();
    m_sim.SetVersionPayload({'V', '2'});
    // Opening made one state read, and the three refreshes bring the total to four. The version
    // payload changed here is never read, so the line keeps the first version.
    for (int n = 0; n < 3; ++n) {
        m_sim.SetState(StateOf({static_cast<std::uint8_t>(n % 2)}));
        Click(*m_page, IDC_REFRESH);
        EXPECT_EQ(Ticked(*m_page, IDC_HOST_ARMED), n % 2 == 1) << n;
    }
    EXPECT_EQ(Count(kGetState), 4u);
    EXPECT_EQ(Count(kGetVersion), 1u);
    EXPECT_EQ(VersionLine(), QStringLiteral("版本信息:M360N V1.0.0"));
}

// All bits are set first so the failure visibly clears them. After a failed read, the page shows
// no ticks and 正常 instead of the last state, and it stays open.
TEST_F(DlgAlarmHostStateTest, AFailedStateReadIsReportedOnceAndShowsAllClear) {
    m_sim.SetState(StateOf({1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1}));
    Open();
    ASSERT_FALSE(TickedBoxes().empty());

    RefuseCommand(kGetState);
    Click(*m_page, IDC_REFRESH);
    ASSERT_EQ(m_messages.Requests().size(), 1u);
    const ui::MessageBoxRequest &shown = m_messages.Requests()[0];
    EXPECT_EQ(shown.text, pagecases::kStateLoadFailure.text);
    EXPECT_EQ(shown.caption, pagecases::kStateLoadFailure.caption);
    EXPECT_EQ(shown.icon, pagecases::kStateLoadFailure.icon);
    EXPECT_EQ(TickedBoxes(), std::set<int>{});
    EXPECT_EQ(List(*m_page, IDC_COMM_STATE)->currentText(), QStringLiteral("正常"));
    EXPECT_TRUE(ui::testing::IsVisible(*m_page));
}

// The state read fails, but the version read after it still runs and fills the line.
TEST_F(DlgAlarmHostStateTest, AFailedReadWhenOpeningStillShowsTheVersion) {
    RefuseCommand(kGetState);
    Open();
    EXPECT_EQ(m_messages.Requests().size(), 1u);
    EXPECT_EQ(VersionLine(), QStringLiteral("版本信息:M360N V1.0.0"));
}

// Each case opens a new page. A 38-byte reply is cut after 32 bytes, and a zero byte ends the text
// earlier.
TEST_F(DlgAlarmHostStateTest, VersionLineShowsAtMostTheThirtyTwoBytesOfTheField) {
    struct Case {
        const char *name;
        std::string payload;
        QString line;
    };
    const Case cases[] = {
        {"32 characters, no zero", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
         QStringLiteral("版本信息:ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")},
        {"a longer reply is cut at the field", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345-EXTRA",
         QStringLiteral("版本信息:ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")},
        {"ended by a zero", std::string("V3\0rest", 7), QStringLiteral("版本信息:V3")},
        {"empty", "", QStringLiteral("版本信息:")},
    };
    for (const Case &c : cases) {
        m_sim.SetVersionPayload(Bytes(c.payload.begin(), c.payload.end()));
        Open();
        EXPECT_EQ(VersionLine(), c.line) << c.name;
    }
    EXPECT_TRUE(m_messages.Requests().empty());
}

// A refused version read leaves the text after the prefix empty and shows no box.
TEST_F(DlgAlarmHostStateTest, AFailedVersionReadIsNotReported) {
    RefuseCommand(kGetVersion);
    Open();
    EXPECT_EQ(VersionLine(), QStringLiteral("版本信息:"));
    EXPECT_TRUE(m_messages.Requests().empty());
}

} // namespace
} // namespace pagesb
