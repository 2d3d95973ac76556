// The library's one export.
#include "qmrConfig.h"

#include "config/main/dlgconfigmain.h"
#include "ui/application_scope.h"

extern "C" QMR_API int QMR_CALL qmrConfig(DeviceHandle handle, const char *address, int language) {
    try {
        const ui::ApplicationScope application;
        if (!application.CanShowWidgets()) return 0; // a program that can show no window gets no dialog
        DlgConfigMain dialog(handle, address != nullptr ? address : "", language, nullptr);
        dialog.DoModal();
    } catch (...) {
        // Nothing crosses the export; the result is 0 whatever happened.
    }
    return 0;
}
