// The about box: the program icon, the program's name and version, OK.
#pragma once

#include "ui/dialog.h"

class DlgAbout : public ui::Dialog {
public:
    explicit DlgAbout(ui::Dialog *parent);

protected:
    bool OnInitDialog() override;
};
