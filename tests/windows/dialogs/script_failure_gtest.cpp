// In the dialog tests, a modal script whose steps did not all run fails the
// test that ran it.
#include <gtest/gtest.h>

#include "window_driver.h"

namespace wintest {

void ReportScriptFailure(const std::string &what) { ADD_FAILURE() << what; }

} // namespace wintest
