// Every control of every dialog template sits where the template puts it, in
// the pixels the dialog's own font makes of dialog units, at 96 DPI.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "ui/win32/in_memory_template.h"
#include "ui/win32/visual_styles.h"
#include "window_driver.h"

namespace {

// The rectangles the dialog manager asks for as it creates the controls:
// a combo box then shrinks itself to its closed height, the template's being
// that of the box with its list dropped down.
// The first window created is the dialog; its controls' own parts (a combo
// box's list, a list view's header) are not its children.
HWND g_created = nullptr;
std::vector<RECT> g_requested;

LRESULT CALLBACK RecordCreation(int code, WPARAM window, LPARAM info) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW *create = reinterpret_cast<CBT_CREATEWNDW *>(info)->lpcs;
        if (!g_created)
            g_created = reinterpret_cast<HWND>(window);
        else if (create->hwndParent == g_created)
            g_requested.push_back({create->x, create->y, create->x + create->cx, create->y + create->cy});
    }
    return CallNextHookEx(nullptr, code, window, info);
}

// A page template is a child window: it needs a parent to be created in.
HWND CreateHost() {
    ui::DialogTemplate host;
    host.fontFace = "MS Shell Dlg";
    host.cx       = 600;
    host.cy       = 400;
    const ui::win32::InMemoryTemplate image(host);
    return CreateDialogIndirectParamW(ui::win32::ThisModule(), image.Get(), nullptr, wintest::InitOnly, 0);
}

RECT InDialog(HWND dialog, RECT screen) {
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT *>(&screen), 2);
    return screen;
}

// Position and size are each converted, as the dialog manager places controls.
RECT ToPixels(HWND dialog, int x, int y, int cx, int cy) {
    RECT units{x, y, cx, cy};
    MapDialogRect(dialog, &units);
    return {units.left, units.top, units.left + units.right, units.top + units.bottom};
}

std::string Text(const RECT &r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

bool IsComboBox(const ui::ControlTemplate &row) {
    return row.kind == ui::ControlKind::DropDownList || row.kind == ui::ControlKind::DropDownCombo;
}

class TemplateLayout : public testing::TestWithParam<int> {};

TEST_P(TemplateLayout, EveryControlHasItsTemplateRectangleInPixels) {
    const ui::DialogTemplate &dialogTemplate = res::DialogTemplate(GetParam());
    const ui::win32::VisualStylesScope styles;
    HWND host = dialogTemplate.style == ui::DialogStyle::Child ? CreateHost() : nullptr;
    const ui::win32::InMemoryTemplate image(dialogTemplate);
    g_created = nullptr;
    g_requested.clear();
    HHOOK hook  = SetWindowsHookExW(WH_CBT, RecordCreation, nullptr, GetCurrentThreadId());
    HWND dialog = CreateDialogIndirectParamW(ui::win32::ThisModule(), image.Get(), host, wintest::InitOnly, 0);
    UnhookWindowsHookEx(hook);
    ASSERT_NE(dialog, nullptr) << "error " << GetLastError();

    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(Text(client), Text(ToPixels(dialog, 0, 0, dialogTemplate.cx, dialogTemplate.cy)));

    // Controls are created in template order, each window after the one before.
    ASSERT_EQ(g_requested.size(), dialogTemplate.controls.size());
    HWND control = GetWindow(dialog, GW_CHILD);
    for (std::size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
        const ui::ControlTemplate &row = dialogTemplate.controls[i];
        const std::string what         = "control " + std::to_string(row.id) + " \"" + row.text + "\"";
        ASSERT_NE(control, nullptr) << what;
        EXPECT_EQ(GetDlgCtrlID(control), row.id) << what;
        const std::string expected = Text(ToPixels(dialog, row.x, row.y, row.cx, row.cy));
        EXPECT_EQ(Text(g_requested[i]), expected) << what;
        RECT placed{};
        GetWindowRect(control, &placed);
        placed = InDialog(dialog, placed);
        if (IsComboBox(row)) {
            const RECT template_ = ToPixels(dialog, row.x, row.y, row.cx, row.cy);
            EXPECT_EQ(placed.left, template_.left) << what;
            EXPECT_EQ(placed.top, template_.top) << what;
            EXPECT_EQ(placed.right, template_.right) << what;
        } else {
            EXPECT_EQ(Text(placed), expected) << what;
        }
        control = GetWindow(control, GW_HWNDNEXT);
    }
    EXPECT_EQ(control, nullptr) << "more windows than template rows";

    DestroyWindow(dialog);
    if (host) DestroyWindow(host);
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, TemplateLayout,
                         testing::Values(res::IDD_ABOUTBOX, res::IDD_DEMO_MAIN, res::IDD_ALARM_INFO,
                                         res::IDD_ALARM_DETAIL, res::IDD_CONFIG_MAIN, res::IDD_SEL_CHANNEL,
                                         res::IDD_SERIAL, res::IDD_ALARMHOST_CMD, res::IDD_ALARMHOST_NET,
                                         res::IDD_ALARMHOST_STATE, res::IDD_PROGRAM_DATA, res::IDD_ALARMHOST_SET),
                         [](const testing::TestParamInfo<int> &info) { return std::to_string(info.param); });

TEST(Display, HasNinetySixDotsPerInch) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
}

} // namespace
