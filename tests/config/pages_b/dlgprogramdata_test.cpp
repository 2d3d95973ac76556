// "编程" on the command page: programming mode, the data blocks and leaving
// programming mode however the dialog closes.
#include <QLineEdit>
#include <QTest>

#include "command_dialog_cases.h"
#include "config/command/dlgalarmhostcmd.h"
#include "page_fixture.h"
#include "ui/testing/dialog_readers.h"

namespace pagesb {
namespace {

using namespace commandcases;

// The request log is emptied after the page opens, so each test's Commands() and PayloadsOf() see
// only what the test itself makes the page send.
class DlgProgramDataTest : public PageTest<DlgAlarmHostCmd> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Open();
        m_sim.ClearRequests();
    }

    // Opens the programming dialog from the page, runs `act` inside it and
    // returns once the dialog has closed.
    void Program(std::function<void(ui::Dialog *)> act) {
        // The action must be armed before the click, since the click does not return until the
        // programming dialog's modal loop ends; its timer fires inside that loop.
        ModalAction inside(std::move(act));
        Click(*m_page, IDC_PROGRAM);
        // Together the two checks show that the action ran once inside the dialog and that the
        // dialog had closed by the time the click returned.
        EXPECT_EQ(inside.Runs(), 1) << "the programming dialog did not open";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the programming dialog is still open";
    }
};

// Byte box n is the control IDC_FIRST_BYTE + n; the tests use n from 0 to 7 for the eight boxes of
// one block.
QLineEdit *Box(ui::Dialog *dialog, int n) { return ui::qt::Item<QLineEdit>(*dialog, IDC_FIRST_BYTE + n); }

// Each of the five closings, from the two buttons to Enter typed in a byte box, must send exactly
// one enter and one exit, both without payload, and leave the simulated module out of programming
// mode.
TEST_F(DlgProgramDataTest, ProgrammingModeIsLeftExactlyOnceHoweverTheDialogCloses) {
    struct Case {
        const char *name;
        std::function<void(ui::Dialog *)> close;
    };
    const Case cases[] = {
        {"确定", [](ui::Dialog *dialog) { Click(*dialog, 1); }},
        {"取消", [](ui::Dialog *dialog) { Click(*dialog, 2); }},
        {"close box", [](ui::Dialog *dialog) { ui::qt::Widget(*dialog)->close(); }},
        {"Escape", [](ui::Dialog *dialog) { QTest::keyClick(ui::qt::Widget(*dialog), Qt::Key_Escape); }},
        {"Enter in a box", [](ui::Dialog *dialog) { QTest::keyClick(Box(dialog, 0), Qt::Key_Return); }},
    };
    for (const Case &c : cases) {
        m_sim.ClearRequests();
        Program(c.close);
        EXPECT_EQ(Commands(), (std::vector<std::uint32_t>{kProgramEnter, kProgramExit})) << c.name;
        EXPECT_EQ(PayloadsOf(kProgramEnter).front(), Bytes{}) << c.name;
        EXPECT_EQ(PayloadsOf(kProgramExit).front(), Bytes{}) << c.name;
        EXPECT_EQ(m_sim.State().programming, 0) << c.name;
    }
    // Across all five closings no message box is shown.
    EXPECT_TRUE(m_messages.Requests().empty());
}

// Every block typed into the eight boxes and sent with IDC_SEND_DATA becomes one kProgramData
// request carrying that block's bytes, framed by a single enter and a single exit.
TEST_F(DlgProgramDataTest, EachSendIsOneBlockOfTheEightBoxes) {
    Program([](ui::Dialog *dialog) {
        EXPECT_EQ(dialog->Caption(), kProgramCaption);
        for (const ProgramBlock &block : kProgramBlocks) {
            for (int n = 0; n < 8; ++n) Box(dialog, n)->setText(QString::fromUtf8(block.texts[n]));
            Click(*dialog, IDC_SEND_DATA);
        }
        ui::qt::Widget(*dialog)->reject();
    });
    std::vector<std::uint32_t> commands{kProgramEnter};
    std::vector<Bytes> sent;
    for (const ProgramBlock &block : kProgramBlocks) {
        commands.push_back(kProgramData);
        sent.push_back(block.sent);
    }
    commands.push_back(kProgramExit);
    EXPECT_EQ(Commands(), commands);
    EXPECT_EQ(PayloadsOf(kProgramData), sent);
}

TEST_F(DlgProgramDataTest, BoxesTakeDecimalBytesOnly) {
    std::vector<QString> shown, selected;
    Program([&](ui::Dialog *dialog) {
        int n = 0;
        // Each box gets one typing case through real key clicks after it is focused, so the box's
        // own input filtering applies; its text and selection are read straight afterwards.
        for (const TypingCase &c : kByteTyping) {
            QLineEdit *box = Box(dialog, n++);
            box->setFocus();
            QTest::keyClicks(box, QString::fromUtf8(c.typed));
            shown.push_back(box->text());
            selected.push_back(box->selectedText());
        }
        Click(*dialog, IDC_SEND_DATA);
        ui::qt::Widget(*dialog)->accept();
    });
    ASSERT_EQ(shown.size(), std::size(kByteTyping));
    for (std::size_t n = 0; n < shown.size(); ++n) {
        const TypingCase &c = kByteTyping[n];
        EXPECT_EQ(shown[n], QString::fromUtf8(c.shown)) << c.typed;
        // A case marked selected expects the whole shown text to be selected after typing, and any
        // other case expects no selection at all.
        EXPECT_EQ(selected[n], c.selected ? QString::fromUtf8(c.shown) : QString()) << c.typed;
    }
    EXPECT_EQ(PayloadsOf(kProgramData), std::vector<Bytes>{kTypedBlock});
}

// With data and exit refused, each refused block and the refused exit bring up the same failure
// box, three in all, while entering still succeeds.
TEST_F(DlgProgramDataTest, RefusedDataAndExitAreReportedAsProgrammingFailures) {
    RefuseCommand(kProgramData);
    RefuseCommand(kProgramExit);
    Program([](ui::Dialog *dialog) {
        Click(*dialog, IDC_SEND_DATA);
        Click(*dialog, IDC_SEND_DATA);
        EXPECT_TRUE(ui::testing::IsVisible(*dialog)) << "a refused block leaves the dialog open";
        ui::qt::Widget(*dialog)->close();
    });
    EXPECT_EQ(Commands(), (std::vector<std::uint32_t>{kProgramEnter, kProgramData, kProgramData, kProgramExit}));
    ASSERT_EQ(m_messages.Requests().size(), 3u);
    for (const ui::MessageBoxRequest &shown : m_messages.Requests()) {
        EXPECT_EQ(shown.text, kProgramFailure.text);
        EXPECT_EQ(shown.caption, kProgramFailure.caption);
        EXPECT_EQ(shown.icon, kProgramFailure.icon);
    }
}

} // namespace
} // namespace pagesb
