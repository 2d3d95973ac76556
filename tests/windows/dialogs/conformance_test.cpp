// The dialog layer's table of cases (tests/ui/conformance/dialog_cases.h) on
// Win32, driven by the messages a user's clicks and keys send.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "conformance/dialog_cases.h"
#include "ui/application_scope.h"
#include "ui/win32/utf16.h"
#include "window_driver.h"

namespace {

HWND Window(ui::Dialog &dialog) { return static_cast<HWND>(dialog.NativeWindow()); }

// Runs what the dialog manager posted to itself (WM_CLOSE posts its Cancel).
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Where the keys go: a combo box's edit part, or the control itself.
HWND KeyTarget(ui::Dialog &dialog, int id) {
    HWND control = GetDlgItem(Window(dialog), id);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(control, &info) && info.hwndItem ? info.hwndItem : control;
}

// A key as the program's message loop hands it to the dialog manager.
void Key(ui::Dialog &dialog, int id, WPARAM key) {
    MSG down{KeyTarget(dialog, id), WM_KEYDOWN, key, 1, 0, {}};
    if (!IsDialogMessageW(Window(dialog), &down)) {
        TranslateMessage(&down);
        DispatchMessageW(&down);
    }
    Pump();
}

class Win32Driver : public conformance::Driver {
public:
    void Click(ui::Dialog &dialog, int id) override { wintest::Click(Window(dialog), id); }
    void TypeKeys(ui::Dialog &dialog, int id, const std::string &text) override {
        HWND edit = KeyTarget(dialog, id);
        for (wchar_t key : ui::win32::Utf16(text)) SendMessageW(edit, WM_CHAR, key, 1);
    }
    void TypeAddressDigit(ui::Dialog &dialog, int id) override {
        SendMessageW(GetWindow(GetDlgItem(Window(dialog), id), GW_CHILD), WM_CHAR, L'1', 1);
    }
    void PickNext(ui::Dialog &dialog, int id) override {
        SendDlgItemMessageW(Window(dialog), id, WM_KEYDOWN, VK_DOWN, 0);
    }
    void Enter(ui::Dialog &dialog, int id) override { Key(dialog, id, VK_RETURN); }
    void Escape(ui::Dialog &dialog, int id) override { Key(dialog, id, VK_ESCAPE); }
    void CloseBox(ui::Dialog &dialog) override {
        SendMessageW(Window(dialog), WM_CLOSE, 0, 0);
        Pump();
    }
};

TEST(DialogConformance, EveryCaseOnWin32) {
    ui::ApplicationScope scope;
    Win32Driver driver;
    for (const conformance::Case &c : conformance::Cases()) {
        const auto seen = conformance::Run(c, driver, [](ui::Dialog &dialog) { dialog.Show(true); });
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

} // namespace
