/*
 * qmrConfig: the configuration dialog of one M360N module.
 */
#ifndef QMR_CONFIG_H
#define QMR_CONFIG_H

#include "zalAlarmHost.h"

#if defined(_WIN32)
#  if defined(QMR_BUILDING_LIBRARY)
#    define QMR_API /* config/qmrConfig.def alone names the DLL's export */
#  else
#    define QMR_API __declspec(dllimport)
#  endif
#  define QMR_CALL __cdecl /* the caller removes the arguments, whatever its compiler's default */
#else
#  define QMR_API __attribute__((visibility("default")))
#  define QMR_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Shows the modal configuration dialog for a module the caller has logged in
 * to with qmrCreate, on the caller's thread, and returns when it closes.
 *   handle    passed on to the pages, not checked here
 *   address   the module's address text, shown in the caption; NULL = empty
 *   language  0 follow the system language, 1 built-in texts, 2 language
 *             file 2 (<program folder>/Lang/ZALConfig2.txt), 3 and above
 *             built-in texts, negative: built-in texts
 * Works in a program that runs a Qt application and in one that does not
 * (one is created for the call). Always returns 0.
 */
QMR_API int QMR_CALL qmrConfig(DeviceHandle handle, const char *address, int language);

#ifdef __cplusplus
}
#endif

#endif /* QMR_CONFIG_H */
