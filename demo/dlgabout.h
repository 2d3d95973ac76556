// The about box: the program icon, the program's name and version, OK.
#pragma once

#include "ui/qt/dialog.h"

class DlgAbout : public ui::Dialog {
    Q_OBJECT
public:
    explicit DlgAbout(QWidget* parent);

protected:
    bool OnInitDialog() override;
};
