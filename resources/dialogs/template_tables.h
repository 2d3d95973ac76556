// One table per dialog; dialog_templates.cpp finds them by identifier.
#pragma once

#include "ui/dialog_template.h"

namespace res::tables {

const ui::DialogTemplate& DemoAbout();       // 100
const ui::DialogTemplate& DemoMain();        // 102
const ui::DialogTemplate& AlarmInfo();       // 103
const ui::DialogTemplate& AlarmDetail();     // 104
const ui::DialogTemplate& ConfigMain();      // 1002
const ui::DialogTemplate& SelChannel();      // 1148
const ui::DialogTemplate& Serial();          // 1168
const ui::DialogTemplate& AlarmHostCmd();    // 1169
const ui::DialogTemplate& AlarmHostNet();    // 1170
const ui::DialogTemplate& AlarmHostState();  // 1173
const ui::DialogTemplate& ProgramData();     // 1174
const ui::DialogTemplate& AlarmHostSet();    // 1175

} // namespace res::tables
