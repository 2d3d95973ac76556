// Control ids of the alarm detail view (res::IDD_ALARM_DETAIL).
#pragma once

namespace res::alarm_detail {

enum Id : int {
    IDC_ALARM_DETAIL_TEXT = 1012, // the row's texts, one line per column
};

} // namespace res::alarm_detail
