// The artwork and the common controls the Windows dialogs are built with.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "ui/win32/image_strip.h"
#include "ui/win32/in_memory_template.h"
#include "ui/win32/visual_styles.h"
#include "window_driver.h"

namespace {

TEST(Artwork, TheTreeStripHoldsItsTwentySevenImages) {
    HIMAGELIST images = ui::win32::LoadImageStrip(res::IDB_TREE_IMAGES, 16, RGB(255, 0, 255));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 27);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    ImageList_Destroy(images);
    EXPECT_EQ(ui::win32::LoadImageStrip(4242, 16, RGB(255, 0, 255)), nullptr);
}

TEST(Artwork, TheProgramIconLoadsAtBothSizes) {
    for (int size : {16, 32}) {
        HICON icon = ui::win32::LoadIconResource(res::IDR_MAINFRAME, size);
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST(CommonControls, TheDialogsGetVersionSix) {
    const ui::win32::VisualStylesScope styles;
    const ui::win32::InMemoryTemplate image(res::DialogTemplate(res::IDD_CONFIG_MAIN));
    HWND dialog = CreateDialogIndirectParamW(ui::win32::ThisModule(), image.Get(), nullptr, wintest::InitOnly, 0);
    ASSERT_NE(dialog, nullptr);
    // Under the manifest's activation context the name means the comctl32 it chose.
    HMODULE comctl32 = GetModuleHandleW(L"comctl32.dll");
    // The side-by-side assembly's folder names it and its version (wine's
    // comctl32 6 reports 5.81 from DllGetVersion, so that cannot tell).
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(comctl32, path, MAX_PATH), 0u);
    std::wstring folder(path);
    CharLowerW(folder.data());
    EXPECT_NE(folder.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
        << std::string(folder.begin(), folder.end());
    DestroyWindow(dialog);
}

} // namespace
