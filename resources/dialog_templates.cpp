/*
 * Looks up a dialog template by its identifier. Each case forwards to a table function in
 * res::tables. The tables shown build their template once as a static and return a reference to
 * it.
 */
#include "resources/dialog_templates.h"

#include <stdexcept>
#include <string>

#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"

namespace res {

const ui::DialogTemplate &DialogTemplate(int id) {
    switch (id) {
    case IDD_ABOUTBOX:
        return tables::DemoAbout();
    case IDD_DEMO_MAIN:
        return tables::DemoMain();
    case IDD_ALARM_INFO:
        return tables::AlarmInfo();
    case IDD_ALARM_DETAIL:
        return tables::AlarmDetail();
    case IDD_CONFIG_MAIN:
        return tables::ConfigMain();
    case IDD_SEL_CHANNEL:
        return tables::SelChannel();
    case IDD_SERIAL:
        return tables::Serial();
    case IDD_ALARMHOST_CMD:
        return tables::AlarmHostCmd();
    case IDD_ALARMHOST_NET:
        return tables::AlarmHostNet();
    case IDD_ALARMHOST_STATE:
        return tables::AlarmHostState();
    case IDD_PROGRAM_DATA:
        return tables::ProgramData();
    case IDD_ALARMHOST_SET:
        return tables::AlarmHostSet();
    default:
        // An unknown id, e.g. 42, throws with the message "no dialog template 42".
        throw std::out_of_range("no dialog template " + std::to_string(id));
    }
}

} // namespace res
