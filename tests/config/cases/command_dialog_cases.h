// The two dialogs of the command page, "继电器状态" and "编程": the relay
// bytes and the boxes they tick, the blocks typed and the bytes they send,
// and what the failures show. Plain data for the tests of every platform.
#pragma once

#include <cstdint>
#include <vector>

#include "page_cases.h"

namespace commandcases {

enum : int {
    kRelayButton = 1021,   // on the page
    kProgramButton = 1022, // on the page
    kFirstRelayBox = 1019, // 1019 to 1034: channels 1 to 16
    kFirstByteBox = 1011,  // 1011 to 1018: the programming block's bytes
    kSendButton = 1569,
};
inline constexpr char kRelayCaption[] = "通道";
inline constexpr char kProgramCaption[] = "Dialog";

// The module's two relay bytes, big-endian, and the boxes ticked.
struct RelayCase {
    std::uint8_t first, second;
    std::vector<int> ticked;
};
inline const RelayCase kRelayCases[] = {
    {0x00, 0x00, {}},
    {0x00, 0x01, {1019}},
    {0x01, 0x00, {1027}},
    {0x01, 0x02, {1020, 1027}},
    {0x80, 0x80, {1026, 1034}},
    {0xFF, 0xFF, {1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034}},
};

// The eight boxes' texts at one "发送数据" and the record it sends; the
// blocks are sent one after another from the same dialog.
struct ProgramBlock {
    const char* texts[8];
    std::vector<std::uint8_t> sent;
};
inline const ProgramBlock kProgramBlocks[] = {
    {{"1", "", "255", "0", "16", "128", "9", "42"}, {1, 0, 255, 0, 16, 128, 9, 42, 0, 0}},
    {{"1", "7", "255", "0", "16", "128", "9", "42"}, {1, 7, 255, 0, 16, 128, 9, 42, 0, 0}},
};

// Keys typed into empty boxes, box n for case n, and what each box then
// shows; a refused input leaves the whole text selected.
struct TypingCase {
    const char* typed;
    const char* shown;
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
