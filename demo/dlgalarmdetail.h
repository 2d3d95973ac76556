// One alarm row with every text whole, one line per column: the viewer opens
// it on a double click, for reports longer than their column.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"

// "header: text" for each column, one per line.
std::string AlarmRowDetail(const std::vector<std::string> &headers, const std::vector<std::string> &texts);

class DlgAlarmDetail : public ui::Dialog {
public:
    DlgAlarmDetail(ui::Dialog *parent, std::string text);

    // The text shown, as the read-only box holds it.
    std::string Text() const;

protected:
    bool OnInitDialog() override;

private:
    std::string m_text;
};
