// The "命令" page against the simulated module: the records every button
// sends, the refusals it reports and the bypass zone list.
#include <QCheckBox>
#include <QTest>

#include "config/command/dlgalarmhostcmd.h"
#include "page_fixture.h"

namespace pagesb {
namespace {

enum : int {
    kBypassButton = 1011,
    kResetButton = 1012,
    kClearButton = 1013,
    kRebootButton = 1014,
    kOutputButton = 1019,
    kRelayButton = 1021,
    kProgramButton = 1022,
    kFactoryButton = 1129,
    kBypassTarget = 1162,
    kArmTarget = 1163,
    kDisarmTarget = 1164,
    kClearTarget = 1165,
    kBypassZone = 1166,
    kResetNetwork = 1167,
    kOutputChannel = 1168,
    kOutputAction = 1169,
    kArmButton = 1538,
    kDisarmButton = 1539,
};

class DlgAlarmHostCmdTest : public PageTest<DlgAlarmHostCmd> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Open();
    }

    // Steps a list to `position` with the arrow keys, as a user does.
    void Select(int list, int position)
    {
        QComboBox* box = List(*m_page, list);
        box->setFocus();
        while (box->currentIndex() < position)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > position)
            QTest::keyClick(box, Qt::Key_Up);
    }
};

const QStringList kTargets{QStringLiteral("报警主机"), QStringLiteral("M360")};

QStringList Numbers(int count)
{
    QStringList texts;
    for (int n = 1; n <= count; ++n)
        texts << QString::number(n);
    return texts;
}

TEST_F(DlgAlarmHostCmdTest, ListsAreFilledWithTheFirstEntrySelected)
{
    struct Case {
        int list;
        QStringList entries;
    };
    const Case cases[] = {
        {kArmTarget, kTargets},         {kDisarmTarget, kTargets},     {kBypassTarget, kTargets},
        {kClearTarget, kTargets},       {kBypassZone, Numbers(16)},    {kOutputChannel, Numbers(16)},
        {kOutputAction, {QStringLiteral("关闭"), QStringLiteral("打开")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Entries(List(*m_page, c.list)), c.entries) << c.list;
        EXPECT_EQ(List(*m_page, c.list)->currentIndex(), 0) << c.list;
    }
    EXPECT_FALSE(Ticked(*m_page, kResetNetwork));
    EXPECT_TRUE(m_sim.Requests().empty()) << "the page reads nothing when it opens";
}

TEST_F(DlgAlarmHostCmdTest, BypassZonesFollowTheTarget)
{
    Select(kBypassZone, 11);
    Select(kBypassTarget, 1);
    EXPECT_EQ(Entries(List(*m_page, kBypassZone)), Numbers(8));
    EXPECT_EQ(List(*m_page, kBypassZone)->currentIndex(), 0);

    Select(kBypassZone, 7);
    Select(kBypassTarget, 0);
    EXPECT_EQ(Entries(List(*m_page, kBypassZone)), Numbers(16));
    EXPECT_EQ(List(*m_page, kBypassZone)->currentIndex(), 0);
}

TEST_F(DlgAlarmHostCmdTest, EveryButtonSendsItsRecord)
{
    struct Case {
        const char* name;
        std::function<void()> choose;
        int button;
        std::uint32_t command;
        Bytes payload;
    };
    const Case cases[] = {
        {"arm the alarm host", [] {}, kArmButton, kArm, {0, 0, 0, 0}},
        {"arm the module", [this] { Select(kArmTarget, 1); }, kArmButton, kArm, {1, 0, 0, 0}},
        {"disarm the module", [this] { Select(kDisarmTarget, 1); }, kDisarmButton, kDisarm, {1, 0, 0, 0}},
        {"disarm the alarm host", [this] { Select(kDisarmTarget, 0); }, kDisarmButton, kDisarm, {0, 0, 0, 0}},
        {"bypass host zone 1", [] {}, kBypassButton, kBypass, {0x00, 0x01}},
        {"bypass host zone 16", [this] { Select(kBypassZone, 15); }, kBypassButton, kBypass, {0x00, 0x10}},
        {"bypass module zone 8",
         [this] {
             Select(kBypassTarget, 1);
             Select(kBypassZone, 7);
         },
         kBypassButton, kBypass, {0x01, 0x08}},
        {"bypass after the target changed goes back to zone 1",
         [this] {
             Select(kBypassZone, 5);
             Select(kBypassTarget, 0);
         },
         kBypassButton, kBypass, {0x00, 0x01}},
        {"clear the alarm host's alarms", [] {}, kClearButton, kAlarmClear, {0, 0, 0, 0}},
        {"clear the module's alarms", [this] { Select(kClearTarget, 1); }, kClearButton, kAlarmClear, {1, 0, 0, 0}},
        {"factory reset without network", [] {}, kFactoryButton, kFactoryReset, {1, 0, 0, 0}},
        {"factory reset with network", [this] { ui::qt::Item<QCheckBox>(*m_page, kResetNetwork)->setChecked(true); },
         kFactoryButton, kFactoryReset, {0, 0, 0, 0}},
        {"output 1 off", [] {}, kOutputButton, kAlarmOutput, {0x01, 0x00}},
        {"output 16 on",
         [this] {
             Select(kOutputChannel, 15);
             Select(kOutputAction, 1);
         },
         kOutputButton, kAlarmOutput, {0x10, 0x01}},
        {"reset", [] {}, kResetButton, kReset, {}},
        {"restart the module", [] {}, kRebootButton, kReboot, {}},
    };
    for (const Case& c : cases) {
        m_sim.ClearRequests();
        c.choose();
        Click(*m_page, c.button);
        ASSERT_EQ(Commands(), std::vector<std::uint32_t>{c.command}) << c.name;
        EXPECT_EQ(PayloadsOf(c.command).front(), c.payload) << c.name;
    }
    EXPECT_TRUE(m_messages.Requests().empty());
    // The module acted on them: the last output switched relay 16 on.
    EXPECT_EQ(m_sim.Relays().mask[0], 0x80);
}

TEST_F(DlgAlarmHostCmdTest, ARefusedCommandIsReportedAndThePageKeepsItsChoices)
{
    struct Case {
        int button;
        std::uint32_t command;
        const char* text;
    };
    const Case cases[] = {
        {kArmButton, kArm, "布防失败"},
        {kDisarmButton, kDisarm, "撤防失败"},
        {kBypassButton, kBypass, "旁路失败"},
        {kClearButton, kAlarmClear, "报警清除失败"},
        {kFactoryButton, kFactoryReset, "恢复出厂值失败"},
        {kOutputButton, kAlarmOutput, "报警输出控制"},
        {kResetButton, kReset, "复位失败"},
        {kRebootButton, kReboot, "重启失败"},
        {kProgramButton, kProgramEnter, "进入编程失败"},
    };
    Select(kArmTarget, 1);
    Select(kBypassTarget, 1);
    Select(kBypassZone, 6);
    Select(kOutputChannel, 9);
    Select(kOutputAction, 1);
    ui::qt::Item<QCheckBox>(*m_page, kResetNetwork)->setChecked(true);
    // A refused "编程" must open no programming dialog; should one open, close it.
    ModalAction unexpected([](ui::Dialog* dialog) { ui::qt::Widget(*dialog)->reject(); });

    for (const Case& c : cases) {
        m_sim.ClearRequests();
        RefuseCommand(c.command);
        const std::size_t before = m_messages.Requests().size();
        Click(*m_page, c.button);
        m_sim.ClearFaults();

        ASSERT_EQ(m_messages.Requests().size(), before + 1) << c.text;
        const ui::MessageBoxRequest& shown = m_messages.Requests().back();
        EXPECT_EQ(shown.text, std::string(c.text));
        EXPECT_EQ(shown.caption, "命令") << c.text;
        EXPECT_EQ(shown.icon, ui::MessageIcon::Error) << c.text;
        EXPECT_EQ(shown.buttons, ui::MessageButtons::Ok) << c.text;
        EXPECT_EQ(Commands(), std::vector<std::uint32_t>{c.command}) << c.text << ": no retry, nothing else";
    }
    EXPECT_EQ(unexpected.Runs(), 0);
    EXPECT_EQ(List(*m_page, kArmTarget)->currentIndex(), 1);
    EXPECT_EQ(List(*m_page, kBypassTarget)->currentIndex(), 1);
    EXPECT_EQ(List(*m_page, kBypassZone)->currentIndex(), 6);
    EXPECT_EQ(List(*m_page, kOutputChannel)->currentIndex(), 9);
    EXPECT_EQ(List(*m_page, kOutputAction)->currentIndex(), 1);
    EXPECT_TRUE(Ticked(*m_page, kResetNetwork));
}

} // namespace
} // namespace pagesb
