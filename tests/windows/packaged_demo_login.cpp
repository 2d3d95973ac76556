// Logs in with a demo that another process runs, as its user would: the demo
// of the Windows zip, started by scripts/test-packages.sh. Waits for the
// window captioned zalAlarmHostDemo, clicks its log-in button, waits until
// the log-in enables the configuration button, then closes the window.
// Exits 0 once logged in; 1, saying why, when a step did not come in time.
#include <windows.h>

#include <cstdio>
#include <functional>

#include "resources/dialogs/demo_main_ids.h"

namespace {

bool WaitFor(const std::function<bool()> &done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

} // namespace

int main() {
    using namespace res::demo_main;
    // The window, once its dialog has made its buttons and shown it.
    HWND demo        = nullptr;
    HWND login       = nullptr;
    HWND config      = nullptr;
    const bool shown = WaitFor(
        [&] {
            demo   = FindWindowW(nullptr, L"zalAlarmHostDemo");
            login  = demo ? GetDlgItem(demo, IDC_LOGIN) : nullptr;
            config = demo ? GetDlgItem(demo, IDC_CONFIG) : nullptr;
            return login && config && IsWindowVisible(demo) && IsWindowEnabled(login);
        },
        60000);
    if (!shown) {
        std::puts("packaged_demo_login: no window zalAlarmHostDemo with an enabled log-in button");
        return 1;
    }
    if (IsWindowEnabled(config)) {
        std::puts("packaged_demo_login: the demo was logged in before the click");
        return 1;
    }
    // The click runs the log-in in the demo's own thread: posted, not sent,
    // so that a demo that hangs in it cannot hang this program.
    PostMessageW(login, BM_CLICK, 0, 0);
    const bool loggedIn = WaitFor([&] { return IsWindowEnabled(config) != FALSE; }, 30000);
    PostMessageW(demo, WM_CLOSE, 0, 0);
    if (!loggedIn) {
        std::puts("packaged_demo_login: the log-in did not enable the configuration button");
        return 1;
    }
    std::puts("packaged_demo_login: logged in");
    return 0;
}
