// The two dialogs of the command page, "继电器状态" and "编程": the relay
// bytes and the boxes they tick, the blocks typed and the bytes they send,
// and what the failures show. Plain data for the tests of every platform.
#pragma once

#include <cstdint>
#include <vector>

#include "page_cases.h"
#include "resources/dialogs/alarmhost_cmd_ids.h"
#include "resources/dialogs/program_data_ids.h"
#include "resources/dialogs/sel_channel_ids.h"

namespace commandcases {

// The buttons on the page that open the dialogs, and the dialogs' controls.
using res::alarmhost_cmd::IDC_PROGRAM;
using res::alarmhost_cmd::IDC_RELAY_STATE;
using res::program_data::IDC_FIRST_BYTE;
using res::program_data::IDC_SEND_DATA;
using res::sel_channel::IDC_FIRST_CHANNEL;

// The box of relay channel `n` (from 1).
constexpr int Relay(int n) { return IDC_FIRST_CHANNEL + n - 1; }
inline constexpr char kRelayCaption[]   = "通道";
inline constexpr char kProgramCaption[] = "Dialog";

// The module's two relay bytes, big-endian, and the boxes ticked.
struct RelayCase {
    std::uint8_t first, second;
    std::vector<int> ticked;
};
inline const RelayCase kRelayCases[] = {
    {0x00, 0x00, {}},
    {0x00, 0x01, {Relay(1)}},
    {0x01, 0x00, {Relay(9)}},
    {0x01, 0x02, {Relay(2), Relay(9)}},
    {0x80, 0x80, {Relay(8), Relay(16)}},
    {0xFF,
     0xFF,
     {Relay(1), Relay(2), Relay(3), Relay(4), Relay(5), Relay(6), Relay(7), Relay(8), Relay(9), Relay(10), Relay(11),
      Relay(12), Relay(13), Relay(14), Relay(15), Relay(16)}},
};

// The eight boxes' texts at one "发送数据" and the record it sends; the
// blocks are sent one after another from the same dialog.
struct ProgramBlock {
    const char *texts[8];
    std::vector<std::uint8_t> sent;
};
inline const ProgramBlock kProgramBlocks[] = {
    {{"1", "", "255", "0", "16", "128", "9", "42"}, {1, 0, 255, 0, 16, 128, 9, 42, 0, 0}},
    {{"1", "7", "255", "0", "16", "128", "9", "42"}, {1, 7, 255, 0, 16, 128, 9, 42, 0, 0}},
};

// Keys typed into empty boxes, box n for case n, and what each box then
// shows; a refused input leaves the whole text selected.
struct TypingCase {
    const char *typed;
    const char *shown;
    bool selected;
};
inline const TypingCase kByteTyping[] = {
    {"12a", "12", true},    // a letter restores the last valid text
    {"300", "255", true},   // above a byte's range
    {"1234", "123", false}, // three characters at most
};
// The block "发送数据" then sends.
inline const std::vector<std::uint8_t> kTypedBlock{12, 255, 123, 0, 0, 0, 0, 0, 0, 0};

inline constexpr pagecases::Box kRelayReadFailure{"获取继电器状态失败", "命令", ui::MessageIcon::Error};
// Entering, a block and leaving all report this text.
inline constexpr pagecases::Box kProgramFailure{"进入编程失败", "命令", ui::MessageIcon::Error};

} // namespace commandcases
