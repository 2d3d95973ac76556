// The "命令" page against the simulated module: the records every button
// sends, the refusals it reports and the bypass zone list.
#include <QCheckBox>
#include <QTest>

#include "config/command/dlgalarmhostcmd.h"
#include "page_fixture.h"
#include "resources/dialogs/alarmhost_cmd_ids.h"

namespace pagesb {
namespace {

// Opens the page before every test, so each test starts with every list on its first entry and
// nothing requested.
class DlgAlarmHostCmdTest : public PageTest<DlgAlarmHostCmd> {
protected:
    using enum res::alarmhost_cmd::Id;

    void SetUp() override {
        PageTest::SetUp();
        Open();
    }

    // Steps a list to `position` with the arrow keys, as a user does.
    void Select(int list, int position) {
        // Moves with key presses so the page sees the change as a user's choice, which is what
        // drives the bypass-zone refill tested below.
        QComboBox *box = List(*m_page, list);
        box->setFocus();
        while (box->currentIndex() < position) QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > position) QTest::keyClick(box, Qt::Key_Up);
    }
};

// Position 0 is the alarm host and position 1 the module; the chosen position becomes the first
// byte of the record sent.
const QStringList kTargets{QStringLiteral("报警主机"), QStringLiteral("M360")};

// Gives the texts "1" to count, as used by the zone and channel lists.
QStringList Numbers(int count) {
    QStringList texts;
    for (int n = 1; n <= count; ++n) texts << QString::number(n);
    return texts;
}

TEST_F(DlgAlarmHostCmdTest, ListsAreFilledWithTheFirstEntrySelected) {
    struct Case {
        int list;
        QStringList entries;
    };
    const Case cases[] = {
        {IDC_ARM_TARGET, kTargets},
        {IDC_DISARM_TARGET, kTargets},
        {IDC_BYPASS_TARGET, kTargets},
        {IDC_CLEAR_TARGET, kTargets},
        {IDC_BYPASS_ZONE, Numbers(16)},
        {IDC_OUTPUT_CHANNEL, Numbers(16)},
        {IDC_OUTPUT_ACTION, {QStringLiteral("关闭"), QStringLiteral("打开")}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Entries(List(*m_page, c.list)), c.entries) << c.list;
        EXPECT_EQ(List(*m_page, c.list)->currentIndex(), 0) << c.list;
    }
    EXPECT_FALSE(Ticked(*m_page, IDC_RESET_NETWORK));
    EXPECT_TRUE(m_sim.Requests().empty()) << "the page reads nothing when it opens";
}

// Changing the target refills the zone list with 16 or 8 numbers and goes back to zone 1, dropping
// the zone chosen before; zone 12 is lost when the module is chosen.
TEST_F(DlgAlarmHostCmdTest, BypassZonesFollowTheTarget) {
    Select(IDC_BYPASS_ZONE, 11);
    Select(IDC_BYPASS_TARGET, 1);
    EXPECT_EQ(Entries(List(*m_page, IDC_BYPASS_ZONE)), Numbers(8));
    EXPECT_EQ(List(*m_page, IDC_BYPASS_ZONE)->currentIndex(), 0);

    Select(IDC_BYPASS_ZONE, 7);
    Select(IDC_BYPASS_TARGET, 0);
    EXPECT_EQ(Entries(List(*m_page, IDC_BYPASS_ZONE)), Numbers(16));
    EXPECT_EQ(List(*m_page, IDC_BYPASS_ZONE)->currentIndex(), 0);
}

TEST_F(DlgAlarmHostCmdTest, EveryButtonSendsItsRecord) {
    struct Case {
        const char *name;
        std::function<void()> choose;
        int button;
        std::uint32_t command;
        Bytes payload;
    };
    // The cases run in order on one page, so each lambda sets only what differs from the state the
    // earlier cases left. For example, the disarm-host case must move the target back to 0 after
    // the previous case set it to 1.
    const Case cases[] = {
        {"arm the alarm host", [] {}, IDC_ARM, kArm, {0, 0, 0, 0}},
        {"arm the module", [this] { Select(IDC_ARM_TARGET, 1); }, IDC_ARM, kArm, {1, 0, 0, 0}},
        {"disarm the module", [this] { Select(IDC_DISARM_TARGET, 1); }, IDC_DISARM, kDisarm, {1, 0, 0, 0}},
        {"disarm the alarm host", [this] { Select(IDC_DISARM_TARGET, 0); }, IDC_DISARM, kDisarm, {0, 0, 0, 0}},
        {"bypass host zone 1", [] {}, IDC_BYPASS, kBypass, {0x00, 0x01}},
        {"bypass host zone 16", [this] { Select(IDC_BYPASS_ZONE, 15); }, IDC_BYPASS, kBypass, {0x00, 0x10}},
        {"bypass module zone 8",
         [this] {
             // The target is chosen first because changing it resets the zone list to its first
             // entry.
             Select(IDC_BYPASS_TARGET, 1);
             Select(IDC_BYPASS_ZONE, 7);
         },
         IDC_BYPASS,
         kBypass,
         {0x01, 0x08}},
        {"bypass after the target changed goes back to zone 1",
         [this] {
             // Here the zone is picked first, so the target change that follows drops it and zone
             // 1 is sent.
             Select(IDC_BYPASS_ZONE, 5);
             Select(IDC_BYPASS_TARGET, 0);
         },
         IDC_BYPASS,
         kBypass,
         {0x00, 0x01}},
        {"clear the alarm host's alarms", [] {}, IDC_ALARM_CLEAR, kAlarmClear, {0, 0, 0, 0}},
        {"clear the module's alarms",
         [this] { Select(IDC_CLEAR_TARGET, 1); },
         IDC_ALARM_CLEAR,
         kAlarmClear,
         {1, 0, 0, 0}},
        {"factory reset without network", [] {}, IDC_FACTORY_RESET, kFactoryReset, {1, 0, 0, 0}},
        {"factory reset with network",
         [this] { ui::qt::Item<QCheckBox>(*m_page, IDC_RESET_NETWORK)->setChecked(true); },
         IDC_FACTORY_RESET,
         kFactoryReset,
         {0, 0, 0, 0}},
        {"output 1 off", [] {}, IDC_ALARM_OUTPUT, kAlarmOutput, {0x01, 0x00}},
        {"output 16 on",
         [this] {
             // Channel position 15 is sent as 0x10 and action position 1 as 0x01.
             Select(IDC_OUTPUT_CHANNEL, 15);
             Select(IDC_OUTPUT_ACTION, 1);
         },
         IDC_ALARM_OUTPUT,
         kAlarmOutput,
         {0x10, 0x01}},
        {"reset", [] {}, IDC_RESET, kReset, {}},
        {"restart the module", [] {}, IDC_REBOOT, kReboot, {}},
    };
    for (const Case &c : cases) {
        // The log is cleared each time so Commands holds only this click's request.
        m_sim.ClearRequests();
        c.choose();
        Click(*m_page, c.button);
        // ASSERT ends the test on a wrong command list before front() could be called on an empty
        // payload list.
        ASSERT_EQ(Commands(), std::vector<std::uint32_t>{c.command}) << c.name;
        EXPECT_EQ(PayloadsOf(c.command).front(), c.payload) << c.name;
    }
    // No send was refused. The mask byte checked next is the high byte, so its top bit, 0x80, is
    // relay 16.
    EXPECT_TRUE(m_messages.Requests().empty());
    // The module acted on them: the last output switched relay 16 on.
    EXPECT_EQ(m_sim.Relays().mask[0], 0x80);
}

// The choices set before the loop are all away from their defaults, so the checks after it show
// that a refusal keeps every one of them.
TEST_F(DlgAlarmHostCmdTest, ARefusedCommandIsReportedAndThePageKeepsItsChoices) {
    struct Case {
        int button;
        std::uint32_t command;
        const char *text;
    };
    const Case cases[] = {
        {IDC_ARM, kArm, "布防失败"},
        {IDC_DISARM, kDisarm, "撤防失败"},
        {IDC_BYPASS, kBypass, "旁路失败"},
        {IDC_ALARM_CLEAR, kAlarmClear, "报警清除失败"},
        {IDC_FACTORY_RESET, kFactoryReset, "恢复出厂值失败"},
        {IDC_ALARM_OUTPUT, kAlarmOutput, "报警输出控制"},
        {IDC_RESET, kReset, "复位失败"},
        {IDC_REBOOT, kReboot, "重启失败"},
        {IDC_PROGRAM, kProgramEnter, "进入编程失败"},
    };
    Select(IDC_ARM_TARGET, 1);
    Select(IDC_BYPASS_TARGET, 1);
    Select(IDC_BYPASS_ZONE, 6);
    Select(IDC_OUTPUT_CHANNEL, 9);
    Select(IDC_OUTPUT_ACTION, 1);
    ui::qt::Item<QCheckBox>(*m_page, IDC_RESET_NETWORK)->setChecked(true);
    // A refused "编程" must open no programming dialog; should one open, close it.
    ModalAction unexpected([](ui::Dialog *dialog) { ui::qt::Widget(*dialog)->reject(); });

    for (const Case &c : cases) {
        m_sim.ClearRequests();
        // The module refuses only this case's command; the refusal is cleared after the click so
        // it cannot reach the next case.
        RefuseCommand(c.command);
        // Counting from here lets each case demand exactly one new box.
        const std::size_t before = m_messages.Requests().size();
        Click(*m_page, c.button);
        m_sim.ClearFaults();

        ASSERT_EQ(m_messages.Requests().size(), before + 1) << c.text;
        const ui::MessageBoxRequest &shown = m_messages.Requests().back();
        EXPECT_EQ(shown.text, std::string(c.text));
        EXPECT_EQ(shown.caption, "命令") << c.text;
        EXPECT_EQ(shown.icon, ui::MessageIcon::Error) << c.text;
        EXPECT_EQ(shown.buttons, ui::MessageButtons::Ok) << c.text;
        EXPECT_EQ(Commands(), std::vector<std::uint32_t>{c.command}) << c.text << ": no retry, nothing else";
    }
    // Zero runs means that no refused command, "编程" included, opened a modal dialog.
    EXPECT_EQ(unexpected.Runs(), 0);
    EXPECT_EQ(List(*m_page, IDC_ARM_TARGET)->currentIndex(), 1);
    EXPECT_EQ(List(*m_page, IDC_BYPASS_TARGET)->currentIndex(), 1);
    EXPECT_EQ(List(*m_page, IDC_BYPASS_ZONE)->currentIndex(), 6);
    EXPECT_EQ(List(*m_page, IDC_OUTPUT_CHANNEL)->currentIndex(), 9);
    EXPECT_EQ(List(*m_page, IDC_OUTPUT_ACTION)->currentIndex(), 1);
    EXPECT_TRUE(Ticked(*m_page, IDC_RESET_NETWORK));
}

} // namespace
} // namespace pagesb
