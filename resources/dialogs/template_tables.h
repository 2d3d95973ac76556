// One table per dialog; dialog_templates.cpp finds them by identifier
// (resource_ids.h). Each table's control ids are in <dialog>_ids.h beside it.
#pragma once

#include "ui/dialog_template.h"

namespace res::tables {

const ui::DialogTemplate &DemoAbout();      // IDD_ABOUTBOX
const ui::DialogTemplate &DemoMain();       // IDD_DEMO_MAIN
const ui::DialogTemplate &AlarmInfo();      // IDD_ALARM_INFO
const ui::DialogTemplate &AlarmDetail();    // IDD_ALARM_DETAIL
const ui::DialogTemplate &ConfigMain();     // IDD_CONFIG_MAIN
const ui::DialogTemplate &SelChannel();     // IDD_SEL_CHANNEL
const ui::DialogTemplate &Serial();         // IDD_SERIAL
const ui::DialogTemplate &AlarmHostCmd();   // IDD_ALARMHOST_CMD
const ui::DialogTemplate &AlarmHostNet();   // IDD_ALARMHOST_NET
const ui::DialogTemplate &AlarmHostState(); // IDD_ALARMHOST_STATE
const ui::DialogTemplate &ProgramData();    // IDD_PROGRAM_DATA
const ui::DialogTemplate &AlarmHostSet();   // IDD_ALARMHOST_SET

} // namespace res::tables
