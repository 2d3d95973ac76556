// The library's one export.
#include "qmrConfig.h"

#include <QString>

#include "config/dlgconfigmain.h"
#include "ui/qt/application_scope.h"

extern "C" QMR_API int qmrConfig(DeviceHandle handle, const char* address, int language)
{
    try {
        const ui::ApplicationScope application;
        if (!application.CanShowWidgets())
            return 0; // a Qt program without widgets can show no dialog
        DlgConfigMain dialog(handle, QString::fromUtf8(address != nullptr ? address : ""), language, nullptr);
        dialog.DoModal();
    } catch (...) {
        // Nothing crosses the export; the result is 0 whatever happened.
    }
    return 0;
}
