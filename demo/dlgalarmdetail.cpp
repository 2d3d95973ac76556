/*
 * Joins an alarm row's texts under their headers, and shows them in a dialog that fills its text
 * box only once its controls exist.
 */
#include "demo/dlgalarmdetail.h"

#include "resources/dialog_templates.h"
#include "resources/dialogs/alarm_detail_ids.h"
#include "resources/resource_ids.h"

std::string AlarmRowDetail(const std::vector<std::string> &headers, const std::vector<std::string> &texts) {
    std::string detail;
    // Pairs stop at the shorter list, and no line feed follows the last: headers {#, A, B} with
    // texts {1, x} give "#: 1\nA: x".
    for (std::size_t i = 0; i < headers.size() && i < texts.size(); ++i) {
        if (i > 0) detail += '\n';
        detail += headers[i] + ": " + texts[i];
    }
    return detail;
}

DlgAlarmDetail::DlgAlarmDetail(ui::Dialog *parent, std::string text)
    : ui::Dialog(res::DialogTemplate(res::IDD_ALARM_DETAIL), parent), m_text(std::move(text)) {}

std::string DlgAlarmDetail::Text() const { return ItemText(res::alarm_detail::IDC_ALARM_DETAIL_TEXT); }

bool DlgAlarmDetail::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetItemText(res::alarm_detail::IDC_ALARM_DETAIL_TEXT, m_text);
    return true;
}
