// The "报警" page against the simulated module.
#include <QCheckBox>

#include "config/alarmhost/dlgalarmhostset.h"
#include "page_fixture.h"
#include "resources/dialogs/alarmhost_set_ids.h"

namespace {

using pagetest::Bytes;
using pagetest::BytesOf;
using pagetest::Shown;
using pagetest::ShownOf;

// Command codes of the write and read requests for this page, used to pick requests out of Sent().
constexpr std::uint32_t kSetAlarmHost = 10;
constexpr std::uint32_t kGetAlarmHost = 13;

// Offsets in the 65-byte record.
constexpr std::size_t kOperationCodeAt  = 6;
// The offsets follow from the field sizes: six host code bytes and eight operation code bytes end
// at 14. One-byte fields follow, among them host address at 15, module address at 16 and the input
// mask at 17. Then come eight zone bytes from 20, a two-byte delay at 28, and sixteen two-byte
// output delays from 33, so 33 + 32 = 65.
constexpr std::size_t kUploadIntervalAt = 19;
constexpr std::size_t kZoneTypeAt       = 20;
constexpr std::size_t kDelayTimeAt      = 28;
constexpr std::size_t kOutputDelayAt    = 33;

// Each field gets a value easy to spot in a saved record: the operation code has three 0x7F
// positions, and output delay i is 100 + i so each terminal's delay can be told apart.
AlarmHostPara AlarmHostSample() {
    AlarmHostPara a{};
    const std::uint8_t hostCode[6] = {0, 1, 2, 3, 4, 5};
    std::memcpy(a.hostCode, hostCode, sizeof hostCode);
    const std::uint8_t operationCode[8] = {9, 8, 7, 6, 5, 0x7F, 0x7F, 0x7F};
    std::memcpy(a.operationCode, operationCode, sizeof operationCode);
    a.alarmLink                 = 1;
    a.hostAddress               = 5;
    a.moduleAddress             = 200;
    a.inputNcMask               = 0x05; // terminals 1 and 3 normally closed
    a.hostType                  = HOST_MAPLE;
    a.uploadInterval            = 60;
    const std::uint8_t zones[8] = {1, 2, 3, 1, 2, 3, 1, 2};
    std::memcpy(a.zoneType, zones, sizeof zones);
    a.delayTime    = 120;
    a.buzzerEnable = 0;
    a.mode         = 3;
    a.faultUpload  = 1;
    for (int i = 0; i < 16; ++i) a.outputDelay[i] = static_cast<std::uint16_t>(100 + i);
    return a;
}

// Collects a combo box's entry texts in order, to compare with the expected lists.
QStringList Items(const QComboBox *list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
}

class AlarmHostSetPage : public pagetest::PageTest<DlgAlarmhostSet> {
protected:
    using enum res::alarmhost_set::Id;

    void SetUp() override {
        PageTest::SetUp();
        m_sim.SetAlarmHost(AlarmHostSample());
    }

    QCheckBox *Check(int id) const { return ui::qt::Item<QCheckBox>(*m_page, id); }

    // The record the next save sends.
    Bytes Saved() {
        m_sim.ClearRequests();
        Click(IDC_SAVE);
        const std::vector<Bytes> sent = Sent(kSetAlarmHost);
        return sent.size() == 1 ? sent[0] : Bytes{};
    }
};

TEST_F(AlarmHostSetPage, ShowsTheModulesRecordWithTerminalOne) {
    Open();
    // Opening sends one read request with an empty payload and shows no message.
    EXPECT_EQ(Sent(kGetAlarmHost), std::vector<Bytes>{Bytes{}});
    EXPECT_TRUE(Boxes().empty());

    EXPECT_EQ(Edit(IDC_HOST_CODE)->text(), "012345");
    EXPECT_EQ(Edit(IDC_OPERATION_CODE)->text(), "98765") << "0x7F bytes are skipped";
    EXPECT_TRUE(Check(IDC_ALARM_LINK)->isChecked());
    EXPECT_EQ(Edit(IDC_HOST_ADDRESS)->text(), "5");
    EXPECT_EQ(Edit(IDC_MODULE_ADDRESS)->text(), "200");
    EXPECT_EQ(List(IDC_HOST_TYPE)->currentText(), "枫叶");
    EXPECT_EQ(Edit(IDC_UPLOAD_TIME)->text(), "60");
    EXPECT_EQ(Edit(IDC_DELAY_TIME)->text(), "120");
    EXPECT_FALSE(Check(IDC_BUZZER)->isChecked());
    EXPECT_TRUE(Check(IDC_FAULT_UPLOAD)->isChecked());
    EXPECT_EQ(List(IDC_MODE)->currentText(), "模式D");
    // Both terminal lists start at the first terminal, so the zone and detector types checked here
    // belong to terminal 1: zone value 1 selects the first zone entry, and the set mask bit 0
    // selects the normally closed entry.
    EXPECT_EQ(List(IDC_OUTPUT_TERMINAL)->currentIndex(), 0);
    EXPECT_EQ(Edit(IDC_OUTPUT_DELAY)->text(), "100");
    EXPECT_EQ(List(IDC_INPUT_TERMINAL)->currentIndex(), 0);
    EXPECT_EQ(List(IDC_ZONE_TYPE)->currentText(), "即时防区");
    EXPECT_EQ(List(IDC_DETECTOR_TYPE)->currentText(), "常闭");

    EXPECT_EQ(Items(List(IDC_MODE)), QStringList({"模式A", "模式B", "模式C", "模式D", "模式E"}));
    EXPECT_EQ(Items(List(IDC_HOST_TYPE)), QStringList({"CK", "dsc", "bosch", "OMNI", "枫叶", "IT100"}));
    EXPECT_EQ(Items(List(IDC_ZONE_TYPE)), QStringList({"即时防区", "24小时防区", "延时防区"}));
    EXPECT_EQ(Items(List(IDC_DETECTOR_TYPE)), QStringList({"常开", "常闭"}));
    EXPECT_EQ(Items(List(IDC_INPUT_TERMINAL)),
              QStringList({"端子1", "端子2", "端子3", "端子4", "端子5", "端子6", "端子7", "端子8"}));
    ASSERT_EQ(List(IDC_OUTPUT_TERMINAL)->count(), 16);
    EXPECT_EQ(List(IDC_OUTPUT_TERMINAL)->itemText(15), "端子16");
    // The output terminal list is editable, so a terminal can also be typed; see
    // TypedOutputTerminalCountsOnlyWhenItNamesAnEntry.
    EXPECT_TRUE(List(IDC_OUTPUT_TERMINAL)->isEditable());
}

TEST_F(AlarmHostSetPage, SavingUnchangedSendsTheRecordAsRead) {
    Open();
    // With nothing edited, the page writes back the exact 65 bytes it read.
    EXPECT_EQ(Saved(), BytesOf(AlarmHostSample()));
    EXPECT_EQ(BytesOf(m_sim.AlarmHost()), BytesOf(AlarmHostSample()));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AlarmHostSetPage, EveryEditReachesTheModule) {
    Open();
    Type(IDC_HOST_CODE, "654321");
    Type(IDC_OPERATION_CODE, "12345");
    Check(IDC_ALARM_LINK)->click();
    Type(IDC_HOST_ADDRESS, "7");
    Type(IDC_MODULE_ADDRESS, "31");
    Pick(IDC_HOST_TYPE, 5);
    Type(IDC_UPLOAD_TIME, "0");
    Type(IDC_DELAY_TIME, "45");
    Check(IDC_BUZZER)->click();
    Check(IDC_FAULT_UPLOAD)->click();
    Pick(IDC_MODE, 0);
    Type(IDC_OUTPUT_DELAY, "3600");
    // The detector and zone edits apply to terminal 1, the selected input terminal: the open entry
    // clears bit 0 (0x05 to 0x04), and zone entry 2 stores ZONE_DELAYED.
    Pick(IDC_DETECTOR_TYPE, 0);
    Pick(IDC_ZONE_TYPE, 2);

    AlarmHostPara expected         = AlarmHostSample();
    const std::uint8_t hostCode[6] = {6, 5, 4, 3, 2, 1};
    std::memcpy(expected.hostCode, hostCode, sizeof hostCode);
    const std::uint8_t operationCode[8] = {1, 2, 3, 4, 5, 0x7F, 0x7F, 0x7F};
    std::memcpy(expected.operationCode, operationCode, sizeof operationCode);
    expected.alarmLink      = 0;
    expected.hostAddress    = 7;
    expected.moduleAddress  = 31;
    expected.hostType       = HOST_IT100;
    expected.uploadInterval = 0;
    expected.delayTime      = 45;
    expected.buzzerEnable   = 1;
    expected.faultUpload    = 0;
    expected.mode           = 0;
    expected.outputDelay[0] = 3600;
    expected.inputNcMask    = 0x04;
    expected.zoneType[0]    = ZONE_DELAYED;
    EXPECT_EQ(Saved(), BytesOf(expected));
    EXPECT_EQ(BytesOf(m_sim.AlarmHost()), BytesOf(expected));
}

TEST_F(AlarmHostSetPage, InputTerminalEditsAreKeptAcrossTerminalChanges) {
    Open();
    Pick(IDC_INPUT_TERMINAL, 2); // terminal 3: 延时防区, 常闭
    EXPECT_EQ(List(IDC_ZONE_TYPE)->currentIndex(), 2);
    EXPECT_EQ(List(IDC_DETECTOR_TYPE)->currentIndex(), 1);
    // Terminal 3 is changed to the second zone entry and to normally open, and switching terminals
    // must keep these edits.
    Pick(IDC_ZONE_TYPE, 1);
    Pick(IDC_DETECTOR_TYPE, 0);

    Pick(IDC_INPUT_TERMINAL, 4); // terminal 5 shows its own values
    EXPECT_EQ(List(IDC_ZONE_TYPE)->currentIndex(), 1);
    EXPECT_EQ(List(IDC_DETECTOR_TYPE)->currentIndex(), 0);
    // Terminal 5 becomes the first zone entry and normally closed.
    Pick(IDC_ZONE_TYPE, 0);
    Pick(IDC_DETECTOR_TYPE, 1);

    Pick(IDC_INPUT_TERMINAL, 2);
    EXPECT_EQ(List(IDC_ZONE_TYPE)->currentIndex(), 1) << "terminal 3 keeps its changed zone type";
    EXPECT_EQ(List(IDC_DETECTOR_TYPE)->currentIndex(), 0);
    Pick(IDC_ZONE_TYPE, 2); // changed and saved without switching away

    // The mask 0x05 loses bit 2 and gains bit 4, giving 0x11; terminal 3's zone becomes 3 from the
    // last pick, made without switching away, and terminal 5's zone becomes 1.
    const Bytes sent = Saved();
    ASSERT_EQ(sent.size(), sizeof(AlarmHostPara));
    EXPECT_EQ(sent[17], 0x11) << "terminal 1 closed, 3 now open, 5 now closed";
    EXPECT_EQ(Bytes(sent.begin() + kZoneTypeAt, sent.begin() + kZoneTypeAt + 8), Bytes({1, 2, 3, 1, 1, 3, 1, 2}));
}

TEST_F(AlarmHostSetPage, OutputDelaysOfSeveralTerminalsGoOutInOneSave) {
    Open();
    const struct {
        int terminal;
        const char *typed;
    } edits[] = {{1, "7"}, {4, "3000"}, {15, "0"}, {0, "12"}};
    // Each pick must first show that terminal's read delay of 100 + i before the new delay is
    // typed; terminal 0 is edited last, after switching from 15.
    for (const auto &edit : edits) {
        Pick(IDC_OUTPUT_TERMINAL, edit.terminal);
        EXPECT_EQ(Edit(IDC_OUTPUT_DELAY)->text().toInt(), 100 + edit.terminal) << edit.terminal;
        Type(IDC_OUTPUT_DELAY, edit.typed);
    }
    // Switching back to terminal 4 shows its edited delay, not the one read.
    Pick(IDC_OUTPUT_TERMINAL, 4);
    EXPECT_EQ(Edit(IDC_OUTPUT_DELAY)->text(), "3000");

    AlarmHostPara expected   = AlarmHostSample();
    expected.outputDelay[1]  = 7;
    expected.outputDelay[4]  = 3000;
    expected.outputDelay[15] = 0;
    expected.outputDelay[0]  = 12;
    // All four edits leave in one write, so delays typed for terminals no longer shown are kept.
    EXPECT_EQ(Saved(), BytesOf(expected));
}

TEST_F(AlarmHostSetPage, TypedOutputTerminalCountsOnlyWhenItNamesAnEntry) {
    Open();
    const struct {
        const char *typed;
        bool enter; // else the box is left
        int terminal;
        const char *delay;
    } cases[] = {
        {"端子5", true, 4, "104"}, {"端子12", false, 11, "111"}, {"端子99", false, 11, "111"},
        {"12", true, 11, "111"},   {"", false, 11, "111"},
    };
    // The editable combo box's line edit receives the typed text.
    QLineEdit *typed = List(IDC_OUTPUT_TERMINAL)->lineEdit();
    // "端子5" with Return selects entry 4 and shows delay 104, and "端子12" takes effect on leaving
    // the box (entry 11, delay 111). "端子99", a bare "12" and an empty text name no entry, so entry
    // 11 stays and its text comes back.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typed->setFocus();
        typed->selectAll();
        typed->insert(QString::fromUtf8(c.typed)); // key clicks carry ASCII only
        if (c.enter)
            QTest::keyClick(typed, Qt::Key_Return);
        else
            Edit(IDC_HOST_CODE)->setFocus();
        EXPECT_EQ(List(IDC_OUTPUT_TERMINAL)->currentIndex(), c.terminal);
        EXPECT_EQ(List(IDC_OUTPUT_TERMINAL)->currentText(), List(IDC_OUTPUT_TERMINAL)->itemText(c.terminal))
            << "unknown text gives way";
        EXPECT_EQ(Edit(IDC_OUTPUT_DELAY)->text(), c.delay);
    }
    EXPECT_EQ(List(IDC_OUTPUT_TERMINAL)->count(), 16) << "typed text is never added as an entry";

    // The delay 55 is typed for entry 11; switching to the first terminal by typed text must keep
    // it and show terminal 1's delay of 100.
    Type(IDC_OUTPUT_DELAY, "55");
    typed->setFocus();
    typed->selectAll();
    typed->insert("端子1");
    Edit(IDC_HOST_CODE)->setFocus();
    EXPECT_EQ(Edit(IDC_OUTPUT_DELAY)->text(), "100");

    AlarmHostPara expected   = AlarmHostSample();
    expected.outputDelay[11] = 55;
    // Only outputDelay[11] differs, so the 55 was stored when the terminal changed.
    EXPECT_EQ(Saved(), BytesOf(expected));
}

TEST_F(AlarmHostSetPage, ReloadShowsTerminalOneOfTheModulesRecord) {
    Open();
    Pick(IDC_INPUT_TERMINAL, 3);
    Pick(IDC_OUTPUT_TERMINAL, 8);
    // The unsaved host code edit must not survive the reload.
    Type(IDC_HOST_CODE, "999999");
    AlarmHostPara changed  = AlarmHostSample();
    changed.zoneType[0]    = ZONE_24H;
    changed.inputNcMask    = 0;
    changed.outputDelay[0] = 1;
    changed.hostCode[0]    = 7;
    // The module's record changes behind the page, so the reload must show the new values rather
    // than what was on screen.
    m_sim.SetAlarmHost(changed);

    Click(IDC_RELOAD);
    // Reload puts both terminal lists back on terminal 1, whatever was selected before.
    EXPECT_EQ(List(IDC_INPUT_TERMINAL)->currentIndex(), 0);
    EXPECT_EQ(List(IDC_OUTPUT_TERMINAL)->currentIndex(), 0);
    EXPECT_EQ(List(IDC_ZONE_TYPE)->currentText(), "24小时防区");
    EXPECT_EQ(List(IDC_DETECTOR_TYPE)->currentText(), "常开");
    EXPECT_EQ(Edit(IDC_OUTPUT_DELAY)->text(), "1");
    // hostCode[0] = 7 replaces the leading "0".
    EXPECT_EQ(Edit(IDC_HOST_CODE)->text(), "712345");
    // Saving right after the reload sends the new record unchanged.
    EXPECT_EQ(Saved(), BytesOf(changed));
}

TEST_F(AlarmHostSetPage, HostCodeMustHaveSixCharacters) {
    Open();
    const struct {
        const char *typed;
        Bytes sent; // empty: refused
    } cases[] = {
        {"012345", {0, 1, 2, 3, 4, 5}},
        {"12345", {}},
        {"", {}},
    };
    // A host code shorter than six characters, empty included, blocks the save: no write goes out,
    // one message box with only an Ok button appears, and focus moves to the host code box.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Type(IDC_HOST_CODE, c.typed);
        const std::size_t boxesBefore = Boxes().size();
        const Bytes sent              = Saved();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(Boxes().size(), boxesBefore + 1);
            EXPECT_EQ(Boxes().back(), (Shown{"请输入六位报警主机码！", "qmrConfig", ui::MessageIcon::None}));
            EXPECT_EQ(m_boxes.Requests().back().buttons, ui::MessageButtons::Ok);
            EXPECT_TRUE(Edit(IDC_HOST_CODE)->hasFocus());
        } else {
            ASSERT_EQ(sent.size(), sizeof(AlarmHostPara));
            EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 6), c.sent);
            EXPECT_EQ(Boxes().size(), boxesBefore);
        }
    }
}

TEST_F(AlarmHostSetPage, HostCodeBytesAboveNineAreShownWholeAndBlockTheSave) {
    // A read byte of 12 shows as two characters, so the text runs to seven, past the six a user
    // can type.
    AlarmHostPara record = AlarmHostSample();
    record.hostCode[2]   = 12;
    m_sim.SetAlarmHost(record);
    Open();
    EXPECT_EQ(Edit(IDC_HOST_CODE)->text(), "0112345") << "seven characters, not cut to the box's six";
    // The length check at save refuses the seven-character text, so nothing is written.
    EXPECT_TRUE(Saved().empty());
    EXPECT_EQ(Boxes().back().text, "请输入六位报警主机码！");
}

TEST_F(AlarmHostSetPage, OperationCodeFillsUnusedPositionsWith7FAndReadsBackAsTyped) {
    Open();
    const struct {
        const char *typed;
        Bytes bytes;
    } cases[] = {
        {"12345", {1, 2, 3, 4, 5, 0x7F, 0x7F, 0x7F}},
        {"", {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}},
        {"87654321", {8, 7, 6, 5, 4, 3, 2, 1}},
        {"0", {0, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each typed code is saved, then the box is changed to "9" and the page reloaded, so the
        // text shown after the reload comes from the record the module now holds.
        Type(IDC_OPERATION_CODE, c.typed);
        const Bytes sent = Saved();
        ASSERT_EQ(sent.size(), sizeof(AlarmHostPara));
        EXPECT_EQ(Bytes(sent.begin() + kOperationCodeAt, sent.begin() + kOperationCodeAt + 8), c.bytes);
        Type(IDC_OPERATION_CODE, "9");
        Click(IDC_RELOAD);
        EXPECT_EQ(Edit(IDC_OPERATION_CODE)->text(), c.typed);
    }
}

TEST_F(AlarmHostSetPage, EditBoxesKeepTheirRules) {
    Open();
    const struct {
        int id;
        const char *typed;
        const char *shown;
    } cases[] = {
        {IDC_DELAY_TIME, "0", "1"},                                        // no leading zero
        {IDC_DELAY_TIME, "500", "300"},       {IDC_DELAY_TIME, "4a", "4"}, // a letter puts back the text before it
        {IDC_OUTPUT_DELAY, "5000", "3600"},   {IDC_HOST_ADDRESS, "20", "15"},
        {IDC_MODULE_ADDRESS, "300", "255"},   {IDC_UPLOAD_TIME, "256", "256"},
        {IDC_HOST_CODE, "1234567", "123456"}, // six characters at most
        {IDC_HOST_CODE, "12x", "12"},         {IDC_OPERATION_CODE, "123456789", "12345678"},
    };
    // Limits seen in the cases: delay 1 to 300 with no leading zero, output delay up to 3600, host
    // address up to 15, module address up to 255, host code six characters and operation code
    // eight; the upload time box allows 256.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.typed);
        Type(c.id, c.typed);
        EXPECT_EQ(Edit(c.id)->text(), c.shown);
    }
}

TEST_F(AlarmHostSetPage, TypedNumbersAreStoredInTheirFields) {
    Open();
    const struct {
        int id;
        const char *typed;
        std::size_t offset;
        Bytes bytes;
    } cases[] = {
        {IDC_UPLOAD_TIME,
         "256",
         kUploadIntervalAt,
         {255}}, // one byte: 256 saturates, it must not become 0 ("only once")
        {IDC_UPLOAD_TIME, "255", kUploadIntervalAt, {255}},
        {IDC_UPLOAD_TIME, "0", kUploadIntervalAt, {0}},
        {IDC_DELAY_TIME, "300", kDelayTimeAt, {0x2C, 0x01}},
        {IDC_OUTPUT_DELAY, "3600", kOutputDelayAt, {0x10, 0x0E}},
        {IDC_HOST_ADDRESS, "", 15, {0}}, // an empty box gives 0
        {IDC_MODULE_ADDRESS, "255", 16, {255}},
    };
    // Two-byte fields go out low byte first: 300 = 0x012C as 0x2C, 0x01, and 3600 = 0x0E10 as
    // 0x10, 0x0E; offsets 15 and 16 are the host and module address bytes.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.typed);
        Type(c.id, c.typed);
        const Bytes sent = Saved();
        ASSERT_EQ(sent.size(), sizeof(AlarmHostPara));
        EXPECT_EQ(Bytes(sent.begin() + c.offset, sent.begin() + c.offset + c.bytes.size()), c.bytes);
    }
}

TEST_F(AlarmHostSetPage, ValuesOutsideTheListsShowNoSelection) {
    // Mode 7 and host type 9 match no list entry, and zone values 0 for terminal 1 and 4 for
    // terminal 2 match no zone entry.
    AlarmHostPara record = AlarmHostSample();
    record.mode          = 7;
    record.hostType      = 9;
    record.zoneType[0]   = 0;
    record.zoneType[1]   = 4;
    m_sim.SetAlarmHost(record);
    Open();
    EXPECT_EQ(List(IDC_MODE)->currentIndex(), -1);
    EXPECT_EQ(List(IDC_HOST_TYPE)->currentIndex(), -1);
    EXPECT_EQ(List(IDC_ZONE_TYPE)->currentIndex(), -1);
    // Terminal 2's zone value 4 also shows no selection.
    Pick(IDC_INPUT_TERMINAL, 1);
    EXPECT_EQ(List(IDC_ZONE_TYPE)->currentIndex(), -1);

    // Mode and host type go back as read; a zone without a type stores 0.
    AlarmHostPara expected = record;
    // Only terminal 2's zone byte changes, from 4 to 0, because it is the terminal shown when
    // saving and it has no zone selection.
    expected.zoneType[1]   = 0;
    EXPECT_EQ(Saved(), BytesOf(expected));
}

TEST_F(AlarmHostSetPage, ReadAndWriteFailuresAreReported) {
    // The armed status fault fails the read made by Open, leaving the host code box empty.
    m_sim.FailNext({m360sim::FaultKind::Status, 5});
    Open();
    EXPECT_EQ(Boxes(), std::vector<Shown>{ShownOf(pagecases::kAlarmLoadFailure)});
    EXPECT_EQ(Edit(IDC_HOST_CODE)->text(), "");

    Click(IDC_RELOAD);
    EXPECT_EQ(Edit(IDC_HOST_CODE)->text(), "012345");
    m_sim.FailNext({m360sim::FaultKind::Status, 5});
    Type(IDC_DELAY_TIME, "99");
    // The write request is still recorded when the module fails it, so the attempted bytes can be
    // checked.
    const Bytes attempted = Saved();
    EXPECT_EQ(Boxes().back(), (Shown{"保存报警数据失败", "串口", ui::MessageIcon::Error}));
    EXPECT_EQ(BytesOf(m_sim.AlarmHost()), BytesOf(AlarmHostSample())) << "the module refused it";
    EXPECT_EQ(Edit(IDC_DELAY_TIME)->text(), "99");

    AlarmHostPara expected = AlarmHostSample();
    expected.delayTime     = 99;
    EXPECT_EQ(attempted, BytesOf(expected));
    // The second save succeeds without a message, so there are two boxes in all: the load failure
    // and the save failure.
    EXPECT_EQ(Saved(), BytesOf(expected)) << "saving again sends the same record";
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(AlarmHostSetPage, FailedReloadKeepsTheRecordTheTerminalsAndTheScreen) {
    Open();
    Pick(IDC_INPUT_TERMINAL, 3);
    Pick(IDC_ZONE_TYPE, 2);
    Pick(IDC_OUTPUT_TERMINAL, 6);
    Type(IDC_OUTPUT_DELAY, "66");

    // The reload fails while terminal 4 has an unsaved zone edit and terminal 7 an unsaved delay.
    m_sim.FailNext({m360sim::FaultKind::Status, 5});
    Click(IDC_RELOAD);
    EXPECT_EQ(Boxes(), std::vector<Shown>{ShownOf(pagecases::kAlarmLoadFailure)});
    // Both selections and the typed delay stay after the failed reload.
    EXPECT_EQ(List(IDC_INPUT_TERMINAL)->currentIndex(), 3);
    EXPECT_EQ(List(IDC_OUTPUT_TERMINAL)->currentIndex(), 6);
    EXPECT_EQ(Edit(IDC_OUTPUT_DELAY)->text(), "66");

    // Terminals not shown keep what was read: no zeros go out.
    AlarmHostPara expected  = AlarmHostSample();
    expected.zoneType[3]    = ZONE_DELAYED;
    expected.outputDelay[6] = 66;
    // Saving keeps both edits and every other value as first read.
    EXPECT_EQ(Saved(), BytesOf(expected));
}

} // namespace
