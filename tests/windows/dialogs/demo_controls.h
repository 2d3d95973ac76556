// Control ids of the demo's main dialog and alarm viewer, as the tests press them.
#pragma once

namespace wintest::demo {

enum : int { kLogin = 1000, kLogout = 1001, kConfig = 1002, kAlarmView = 1005, kAlarmList = 1006, kBack = 1010 };

} // namespace wintest::demo
