// The two dialogs of the command page, "继电器状态" and "编程", opened by
// their buttons inside qmrConfig.dll. What they sent is read from the
// simulator's log, and what it then holds through the SDK.
#include <windows.h>

#include <iterator>
#include <vector>

#include "../simulator_log.h"
#include "command_dialog_cases.h"
#include "config_fixture.h"

namespace {

using namespace configtest;
using namespace commandcases;
using wintest::LoggedRequest;
using Requests = std::vector<LoggedRequest>;

// The simulator log names both requests with no data, and the programming expectations below put
// them around the requests they expect.
const LoggedRequest kEnter{"CMD_PROGRAM_ENTER", {}};
const LoggedRequest kExit{"CMD_PROGRAM_EXIT", {}};

// Runs the command page inside the configuration fixture; SetUp stops each test early when the
// simulator log can't be read, since most tests compare logged requests.
class CommandDialogs : public ConfigDialog {
protected:
    void SetUp() override {
        ConfigDialog::SetUp();
        ASSERT_TRUE(wintest::SimulatorLog().Readable()) << "ZAL_SIM_LOG names the simulator's log";
    }

    // Switches the module's relays to the two bytes, as its alarm outputs.
    void SwitchRelays(std::uint8_t first, std::uint8_t second) {
        // The first byte is the high byte: first 0x01 and second 0x80 give mask 0x0180, so bits 7
        // and 8 switch channels 8 and 9 on (bit channel − 1).
        const unsigned mask = unsigned(first) << 8 | second;
        // All 16 channels are set, the off ones included, so nothing carries over from the
        // previous case.
        for (std::uint8_t channel = 1; channel <= 16; ++channel)
            Set(PARA_ALARM_OUTPUT, AlarmOutputPara{channel, std::uint8_t(mask >> (channel - 1) & 1)});
    }

    // Runs `act` on the programming dialog that "编程" opens; the dialog
    // must have closed when the click returns.
    static void Program(HWND page, const std::function<void(HWND)> &act) {
        // The act runs while the click is still inside the programming dialog's modal loop.
        wintest::ModalScript().OnDialog(kProgramCaption, act).Run([&] { wintest::Click(page, IDC_PROGRAM); });
        EXPECT_EQ(wintest::ActiveDialog(kProgramCaption), nullptr) << "the programming dialog is still open";
    }

    // Posted rather than sent, so the Cancel click is handled by the dialog's own loop once the
    // calling callback has returned.
    static void Close(HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
};

// Returns the ticked identifiers among the 16 consecutive ones from IDC_FIRST_CHANNEL, in
// ascending order; it is empty when no box is ticked.
std::vector<int> TickedRelays(HWND dialog) {
    std::vector<int> ticked;
    for (int id = IDC_FIRST_CHANNEL; id < IDC_FIRST_CHANNEL + 16; ++id) {
        if (wintest::IsChecked(dialog, id)) ticked.push_back(id);
    }
    return ticked;
}

TEST_F(CommandDialogs, TheRelayDialogTicksTheRelaysTheModuleHolds) {
    Configure([&](HWND dialog) {
        HWND page = Open(dialog, pagecases::kCommandPage);
        ASSERT_NE(page, nullptr);
        // Alternates the closing button: odd counts click 确定 (IDOK) and even ones 取消 (IDCANCEL).
        int closings = 0;
        for (const RelayCase &c : kRelayCases) {
            SCOPED_TRACE(testing::Message() << int(c.first) << " " << int(c.second));
            SwitchRelays(c.first, c.second);
            // A fresh log for each case, so Since() covers only this opening and closing.
            const wintest::SimulatorLog log;
            std::vector<int> ticked;
            wintest::ModalScript()
                .OnDialog(kRelayCaption,
                          [&](HWND relays) {
                              ticked = TickedRelays(relays);
                              // Either button just closes it.
                              wintest::Click(relays, ++closings % 2 ? IDOK : IDCANCEL);
                          })
                .Run([&] { wintest::Click(page, IDC_RELAY_STATE); });
            EXPECT_EQ(ticked, c.ticked);
            EXPECT_EQ(log.Since(), (Requests{{"CMD_GET_RELAY_STATE", {}}})) << "nothing is sent when it closes";
        }
    });
    // Leaves the module with every relay off once the cases are done.
    SwitchRelays(0, 0);
}

// With kUnknownDevice the relay read fails. A box must report it, and the dialog still opens with
// no box ticked. ticked starts as {-1}, so a callback that never ran can't pass as empty.
TEST_F(CommandDialogs, AFailedRelayReadIsReportedAndTheDialogOpensAllClear) {
    wintest::MessageBoxSeen seen;
    std::vector<int> ticked{-1};
    Configure(
        [&](HWND dialog) {
            HWND page = Open(dialog, pagecases::kCommandPage);
            ASSERT_NE(page, nullptr);
            wintest::ModalScript()
                .OnMessageBox(seen)
                .OnDialog(kRelayCaption,
                          [&](HWND relays) {
                              ticked = TickedRelays(relays);
                              wintest::Click(relays, IDOK);
                          })
                .Run([&] { wintest::Click(page, IDC_RELAY_STATE); });
        },
        kUnknownDevice);
    ExpectShown(seen, kRelayReadFailure);
    EXPECT_EQ(ticked, std::vector<int>{});
}

// Each of the five ways of closing must log exactly one CMD_PROGRAM_EXIT after CMD_PROGRAM_ENTER
// and leave the module's programming flag at 0.
TEST_F(CommandDialogs, ProgrammingModeIsLeftExactlyOnceHoweverTheDialogCloses) {
    const struct {
        const char *how;
        std::function<void(HWND)> close;
    } cases[] = {
        {"确定", [](HWND dialog) { wintest::Click(dialog, IDOK); }},
        {"取消", [](HWND dialog) { wintest::Click(dialog, IDCANCEL); }},
        {"close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape", [](HWND dialog) { PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"Enter in a box",
         [](HWND dialog) { PostMessageW(GetDlgItem(dialog, IDC_FIRST_BYTE), WM_KEYDOWN, VK_RETURN, 0); }},
    };
    Configure([&](HWND dialog) {
        HWND page = Open(dialog, pagecases::kCommandPage);
        ASSERT_NE(page, nullptr);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.how);
            const wintest::SimulatorLog log;
            Program(page, c.close);
            EXPECT_EQ(log.Since(), (Requests{kEnter, kExit}));
            // Read back from the module, so this checks it really left programming, not only that
            // the exit request was logged.
            EXPECT_EQ(Held<AlarmHostStatePara>(PARA_STATE).programming, 0);
        }
    });
}

TEST_F(CommandDialogs, EachSendOfTheProgrammingDialogIsOneBlockOfItsEightBoxes) {
    // The log starts before Configure, so the expected list covers everything sent since then:
    // entry, one CMD_PROGRAM_DATA per block in order, then exit.
    const wintest::SimulatorLog log;
    Configure([&](HWND dialog) {
        HWND page = Open(dialog, pagecases::kCommandPage);
        ASSERT_NE(page, nullptr);
        Program(page, [](HWND program) {
            for (const ProgramBlock &block : kProgramBlocks) {
                // All eight boxes are overwritten before each send, so no block carries over text
                // from the previous one.
                for (int n = 0; n < 8; ++n) wintest::Type(program, IDC_FIRST_BYTE + n, block.texts[n]);
                wintest::Click(program, IDC_SEND_DATA);
            }
            Close(program);
        });
    });
    Requests expected{kEnter};
    for (const ProgramBlock &block : kProgramBlocks) expected.push_back({"CMD_PROGRAM_DATA", block.sent});
    expected.push_back(kExit);
    EXPECT_EQ(log.Since(), expected);
}

TEST_F(CommandDialogs, TheProgrammingBoxesTakeDecimalBytesOnly) {
    std::vector<std::string> shown, selected;
    const wintest::SimulatorLog log;
    Configure([&](HWND dialog) {
        HWND page = Open(dialog, pagecases::kCommandPage);
        ASSERT_NE(page, nullptr);
        Program(page, [&](HWND program) {
            int box = IDC_FIRST_BYTE;
            for (const TypingCase &c : kByteTyping) {
                // Each case gets its own box, emptied first and then typed key by key, so the
                // box's own filtering decides what is kept.
                wintest::Type(program, box, "");
                wintest::TypeKeys(program, box, c.typed);
                shown.push_back(wintest::ItemText(program, box));
                selected.push_back(wintest::SelectedText(program, box));
                ++box;
            }
            wintest::Click(program, IDC_SEND_DATA);
            wintest::Click(program, IDOK);
        });
    });
    ASSERT_EQ(shown.size(), std::size(kByteTyping));
    for (std::size_t n = 0; n < shown.size(); ++n) {
        const TypingCase &c = kByteTyping[n];
        EXPECT_EQ(shown[n], c.shown) << c.typed;
        // When c.selected is set, the whole shown text must be left selected after typing;
        // otherwise nothing may be selected.
        EXPECT_EQ(selected[n], c.selected ? c.shown : "") << c.typed;
    }
    // The single send after the typing is logged as kTypedBlock, between entry and exit.
    EXPECT_EQ(log.Since(), (Requests{kEnter, {"CMD_PROGRAM_DATA", kTypedBlock}, kExit}));
}

// With kUnknownDevice the entry fails: the only thing scripted is the message box that reports it.
TEST_F(CommandDialogs, AFailedEntryIsReportedAndOpensNoProgrammingDialog) {
    wintest::MessageBoxSeen seen;
    Configure(
        [&](HWND dialog) {
            HWND page = Open(dialog, pagecases::kCommandPage);
            ASSERT_NE(page, nullptr);
            // A programming dialog would keep the click from returning.
            wintest::ModalScript().OnMessageBox(seen).Run([&] { wintest::Click(page, IDC_PROGRAM); }, 5000);
        },
        kUnknownDevice);
    ExpectShown(seen, kProgramFailure);
}

// The device is destroyed inside the open programming dialog. The send must then report a failure
// and leave the dialog open, and closing it must report a second failure for leaving programming.
TEST_F(CommandDialogs, ALostSessionMakesBlocksAndLeavingReportProgrammingFailures) {
    wintest::MessageBoxSeen sending, leaving;
    bool openAfterFailure = false;
    Configure([&](HWND dialog) {
        HWND page = Open(dialog, pagecases::kCommandPage);
        ASSERT_NE(page, nullptr);
        wintest::ModalScript()
            .OnDialog(kProgramCaption,
                      [&](HWND program) {
                          qmrDestory(m_device); // the module is gone from here on
                          // A nested script handles the box that the send raises, while the outer
                          // script still holds the programming dialog.
                          wintest::ModalScript().OnMessageBox(sending).Run(
                              [&] { wintest::Click(program, IDC_SEND_DATA); });
                          // Checked right after the failed send, before Close posts the cancel.
                          openAfterFailure = IsWindowVisible(program) != FALSE;
                          Close(program);
                      })
            .OnMessageBox(leaving)
            .Run([&] { wintest::Click(page, IDC_PROGRAM); });
    });
    ExpectShown(sending, kProgramFailure);
    EXPECT_TRUE(openAfterFailure) << "a failed block leaves the dialog open";
    ExpectShown(leaving, kProgramFailure);
}

} // namespace
