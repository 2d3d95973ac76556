/*
 * Implements MessageWindow. The constructor registers one window class and creates a message-only
 * window whose user data points back at the object. Procedure counts each message equal to the
 * chosen number and notes whether both parameters were zero. PumpUntil dispatches this thread's
 * queue until that count is reached or the deadline passes.
 */
#include "message_window.h"

namespace wintest {

MessageWindow::MessageWindow(UINT message) : message_(message) {
    // The lambda runs once, at the static's first initialisation, so the class is registered once
    // and every later window uses its name.
    static const char *const className = [] {
        WNDCLASSA c{};
        c.lpfnWndProc   = &MessageWindow::Procedure;
        c.hInstance     = ::GetModuleHandleA(nullptr);
        c.lpszClassName = "zalTestNotifications";
        ::RegisterClassA(&c);
        return c.lpszClassName;
    }();
    window_ =
        ::CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MessageWindow::~MessageWindow() {
    if (window_) ::DestroyWindow(window_);
}

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Messages that arrive before SetWindowLongPtrA has run find null user data and go to
    // DefWindowProcA.
    auto *self = reinterpret_cast<MessageWindow *>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && message == self->message_) {
        ++self->count_;
        self->parametersZero_ = self->parametersZero_ && w == 0 && l == 0;
        return 0;
    }
    return ::DefWindowProcA(window, message, w, l);
}

bool MessageWindow::PumpUntil(int count, int timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (count_ < count) {
        MSG msg;
        while (count_ < count && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
        if (count_ >= count) break;
        ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
    return count_ >= count;
}

} // namespace wintest
