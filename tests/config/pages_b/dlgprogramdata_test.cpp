// "编程" on the command page: programming mode, the data blocks and leaving
// programming mode however the dialog closes.
#include <QLineEdit>
#include <QTest>

#include "config/command/dlgalarmhostcmd.h"
#include "page_fixture.h"

namespace pagesb {
namespace {

enum : int {
    kOpenProgramDialog = 1022,
    kFirstByteBox = 1011, // 1011 to 1018
    kSendButton = 1569,
};

class DlgProgramDataTest : public PageTest<DlgAlarmHostCmd> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Open();
        m_sim.ClearRequests();
    }

    // Opens the programming dialog from the page, runs `act` inside it and
    // returns once the dialog has closed.
    void Program(std::function<void(ui::Dialog*)> act)
    {
        ModalAction inside(std::move(act));
        Click(*m_page, kOpenProgramDialog);
        EXPECT_EQ(inside.Runs(), 1) << "the programming dialog did not open";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the programming dialog is still open";
    }
};

QLineEdit* Box(ui::Dialog* dialog, int n) { return ui::qt::Item<QLineEdit>(*dialog, kFirstByteBox + n); }

TEST_F(DlgProgramDataTest, ProgrammingModeIsLeftExactlyOnceHoweverTheDialogCloses)
{
    struct Case {
        const char* name;
        std::function<void(ui::Dialog*)> close;
    };
    const Case cases[] = {
        {"确定", [](ui::Dialog* dialog) { Click(*dialog, 1); }},
        {"取消", [](ui::Dialog* dialog) { Click(*dialog, 2); }},
        {"close box", [](ui::Dialog* dialog) { ui::qt::Widget(*dialog)->close(); }},
        {"Escape", [](ui::Dialog* dialog) { QTest::keyClick(ui::qt::Widget(*dialog), Qt::Key_Escape); }},
        {"Enter in a box", [](ui::Dialog* dialog) { QTest::keyClick(Box(dialog, 0), Qt::Key_Return); }},
    };
    for (const Case& c : cases) {
        m_sim.ClearRequests();
        Program(c.close);
        EXPECT_EQ(Commands(), (std::vector<std::uint32_t>{kProgramEnter, kProgramExit})) << c.name;
        EXPECT_EQ(PayloadsOf(kProgramEnter).front(), Bytes{}) << c.name;
        EXPECT_EQ(PayloadsOf(kProgramExit).front(), Bytes{}) << c.name;
        EXPECT_EQ(m_sim.State().programming, 0) << c.name;
    }
    EXPECT_TRUE(m_messages.Requests().empty());
}

TEST_F(DlgProgramDataTest, EachSendIsOneBlockOfTheEightBoxes)
{
    Program([](ui::Dialog* dialog) {
        EXPECT_EQ(dialog->Caption(), "Dialog");
        const char* const texts[] = {"1", "", "255", "0", "16", "128", "9", "42"};
        for (int n = 0; n < 8; ++n)
            Box(dialog, n)->setText(QString::fromUtf8(texts[n]));
        Click(*dialog, kSendButton);
        Box(dialog, 1)->setText(QStringLiteral("7"));
        Click(*dialog, kSendButton);
        ui::qt::Widget(*dialog)->reject();
    });
    EXPECT_EQ(Commands(), (std::vector<std::uint32_t>{kProgramEnter, kProgramData, kProgramData, kProgramExit}));
    EXPECT_EQ(PayloadsOf(kProgramData),
              (std::vector<Bytes>{{1, 0, 255, 0, 16, 128, 9, 42, 0, 0}, {1, 7, 255, 0, 16, 128, 9, 42, 0, 0}}));
}

TEST_F(DlgProgramDataTest, BoxesTakeDecimalBytesOnly)
{
    QString afterLetter, selectedAfterLetter, afterTooLarge, afterFourDigits;
    Program([&](ui::Dialog* dialog) {
        QLineEdit* box = Box(dialog, 3);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("12"));
        QTest::keyClicks(box, QStringLiteral("a"));
        afterLetter = box->text();
        selectedAfterLetter = box->selectedText();

        box->clear();
        QTest::keyClicks(box, QStringLiteral("300"));
        afterTooLarge = box->text();

        Box(dialog, 4)->setFocus();
        QTest::keyClicks(Box(dialog, 4), QStringLiteral("1234"));
        afterFourDigits = Box(dialog, 4)->text();
        Click(*dialog, kSendButton);
        ui::qt::Widget(*dialog)->accept();
    });
    EXPECT_EQ(afterLetter, QStringLiteral("12")) << "a letter restores the last valid text";
    EXPECT_EQ(selectedAfterLetter, QStringLiteral("12"));
    EXPECT_EQ(afterTooLarge, QStringLiteral("255"));
    EXPECT_EQ(afterFourDigits, QStringLiteral("123")) << "three characters at most";
    EXPECT_EQ(PayloadsOf(kProgramData), (std::vector<Bytes>{{0, 0, 0, 255, 123, 0, 0, 0, 0, 0}}));
}

TEST_F(DlgProgramDataTest, RefusedDataAndExitAreReportedAsProgrammingFailures)
{
    RefuseCommand(kProgramData);
    RefuseCommand(kProgramExit);
    Program([](ui::Dialog* dialog) {
        Click(*dialog, kSendButton);
        Click(*dialog, kSendButton);
        EXPECT_TRUE(dialog->IsVisible()) << "a refused block leaves the dialog open";
        ui::qt::Widget(*dialog)->close();
    });
    EXPECT_EQ(Commands(),
              (std::vector<std::uint32_t>{kProgramEnter, kProgramData, kProgramData, kProgramExit}));
    ASSERT_EQ(m_messages.Requests().size(), 3u);
    for (const ui::MessageBoxRequest& shown : m_messages.Requests()) {
        EXPECT_EQ(shown.text, "进入编程失败");
        EXPECT_EQ(shown.caption, "命令");
        EXPECT_EQ(shown.icon, ui::MessageIcon::Error);
    }
}

} // namespace
} // namespace pagesb
