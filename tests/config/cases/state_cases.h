// The state page: the module's state record and the boxes and list entry
// it shows. Plain data for the tests of every platform.
#pragma once

#include <cstdint>
#include <vector>

namespace statecases {

enum : int {
    kHostArmed = 1018,
    kModuleArmed = 1021,
    kCommState = 1162,
    kProgramming = 1164,
    kRefresh = 1584,
    kVersion = 1585,
};

// Every state box of the page: the three flags and the five channel groups.
inline std::vector<int> StateBoxes()
{
    std::vector<int> ids{kHostArmed, kModuleArmed, kProgramming, 1019, 1020, 1022, 1023, 1024, 1025, 1026, 1027};
    for (int id = 1165; id <= 1180; ++id)
        ids.push_back(id);
    for (int id = 1544; id <= 1583; ++id)
        ids.push_back(id);
    return ids;
}

// The record's first bytes (the rest zero) and the boxes they tick.
struct MaskCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<int> ticked;
};
inline const MaskCase kMaskCases[] = {
    {"all clear", {}, {}},
    {"host armed", {1}, {kHostArmed}},
    {"module armed", {0, 1}, {kModuleArmed}},
    {"host zones 1 and 16 bypassed", {0, 0, 0x01, 0x80}, {1165, 1180}},
    {"host zones 8 and 9 bypassed", {0, 0, 0x80, 0x01}, {1172, 1173}},
    {"module inputs 1, 2, 3 and 8 bypassed, skipping the armed box", {0, 0, 0, 0, 0x87}, {1019, 1020, 1022, 1027}},
    {"host channels 1 and 16 in alarm", {0, 0, 0, 0, 0, 0x01, 0x80}, {1544, 1559}},
    {"module channels 1 and 8 in alarm", {0, 0, 0, 0, 0, 0, 0, 0x81}, {1560, 1567}},
    {"host channels 1 and 16 faulty", {0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x80}, {1568, 1583}},
    {"programming", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {kProgramming}},
    {"everything a command sets at once", {1, 1, 0x01, 0x80, 0x04, 0, 0, 0, 0, 0, 1},
     {kHostArmed, kModuleArmed, kProgramming, 1165, 1180, 1022}},
};

inline const char* const kLinkEntries[] = {"正常", "无通信", "主机未识别M360"};
// The link state byte and the entry selected (-1: none, empty text).
struct LinkCase {
    std::uint8_t commState;
    int position;
    const char* text;
};
inline const LinkCase kLinkCases[] = {
    {0, 0, "正常"}, {1, 1, "无通信"}, {2, 2, "主机未识别M360"}, {3, -1, ""}, {255, -1, ""}, {0, 0, "正常"},
};

inline constexpr char kVersionLabel[] = "版本信息:";

} // namespace statecases
