// Base of the configuration pages: a child dialog from the page's template
// whose window (its controls and initialisation) is created on demand, once.
// A page keeps its own copy of the device handle and reads and writes its
// record with zalAlarmHostGetPara / zalAlarmHostSetPara; message boxes go
// through ui::ShowMessageBox, numeric edit boxes through AttachDigitsCheck.
#pragma once

#include "ui/dialog.h"

class DlgPageBase : public ui::Dialog {
public:
    DlgPageBase(int templateId, ui::Dialog *parent);

    // Creates the window on the first call and reports whether that
    // worked; every later call returns TRUE and does nothing.
    bool CreatePage();

protected:
    bool m_bCreated = false;
};
