// A message-only window (HWND_MESSAGE) for the receiver to notify: no
// display needed. It counts the notifications its thread has pumped.
#pragma once

#include <windows.h>

namespace wintest {

class MessageWindow {
public:
    explicit MessageWindow(UINT message);
    ~MessageWindow();
    MessageWindow(const MessageWindow &)            = delete;
    MessageWindow &operator=(const MessageWindow &) = delete;

    HWND Handle() const { return window_; }
    // Pumps this thread's messages until `count` notifications have come in
    // or timeoutMs passed; true when they came.
    bool PumpUntil(int count, int timeoutMs = 5000);
    int Count() const { return count_; }
    // True when every notification carried 0 in both parameters.
    bool ParametersWereZero() const { return parametersZero_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);

    UINT message_;
    HWND window_         = nullptr;
    int count_           = 0;
    bool parametersZero_ = true;
};

} // namespace wintest
