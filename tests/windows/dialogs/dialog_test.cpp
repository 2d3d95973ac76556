// ui::Dialog on Win32: each kind of control driven by the messages a user's
// clicks and typing send, read back through the interface.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "resources/resource_ids.h"
#include "ui/application_scope.h"
#include "ui/dialog.h"
#include "ui/testing/dialog_readers.h"
#include "ui/testing/unknown_id.h"
#include "ui/win32/utf16.h"
#include "window_driver.h"

namespace {

// The ids run in sequence from 10: kEdit is 10, and each later name is one higher, up to kNotes at
// 19. The OK button below uses 1.
enum : int { kEdit = 10, kCheck, kList, kCombo, kTree, kRows, kAddress, kButton, kLabel, kNotes };

const ui::DialogTemplate &EveryKind() {
    using enum ui::ControlKind;
    // This static is built on the first call only, so every Probe uses the same template.
    static const ui::DialogTemplate dialog{
        4000,
        ui::DialogStyle::Popup,
        "控件",
        "MS Shell Dlg",
        8,
        300,
        200,
        {
            {kEdit, Edit, "", 5, 5, 80, 12},
            {kCheck, CheckBox, "选中", 90, 5, 60, 10},
            {kList, DropDownList, "", 5, 22, 80, 60, ui::kNone, {"常开", "常闭"}},
            {kCombo, DropDownCombo, "", 90, 22, 60, 60},
            {kTree, Tree, "", 5, 40, 80, 80, ui::kBorder | ui::kLinesAtRoot | ui::kShowSelAlways},
            {kRows, ListViewReport, "", 90, 40, 200, 80, ui::kBorder | ui::kShowSelAlways},
            {kAddress, Ipv4Address, "", 110, 125, 90, 13},
            {kButton, PushButton, "保存", 210, 125, 40, 14},
            {kLabel, StaticLeft, "提示", 5, 150, 100, 10},
            {kNotes, Edit, "", 160, 145, 130, 30, ui::kMultiLine | ui::kReadOnly},
            {1, DefPushButton, "OK", 245, 180, 50, 14},
        }};
    return dialog;
}

// A dialog whose OnInitDialog the test writes.
class Probe : public ui::Dialog {
public:
    // With no init given, OnInitDialog does nothing but return true.
    explicit Probe(std::function<void(Probe &)> init = {})
        : ui::Dialog(EveryKind(), nullptr), m_init(std::move(init)) {}
    // OnDestroy sets this from whether kEdit still answers as enabled at that moment.
    bool destroyed = false;

protected:
    bool OnInitDialog() override {
        if (m_init) m_init(*this);
        return true;
    }
    void OnDestroy() override { destroyed = ui::testing::IsItemEnabled(*this, kEdit); }

private:
    std::function<void(Probe &)> m_init;
};

class Win32Dialog : public testing::Test {
protected:
    ui::ApplicationScope m_scope;
    Probe m_dialog;
    // Each test gets a new modeless dialog, and the test stops if Create fails.
    void SetUp() override { ASSERT_TRUE(m_dialog.Create()); }
};

TEST_F(Win32Dialog, TextsCrossAsUtf8) {
    // Non-ASCII UTF-8 text must come back unchanged after passing through the window as UTF-16.
    m_dialog.SetCaption("报警主机 192.168.1.2");
    EXPECT_EQ(m_dialog.Caption(), "报警主机 192.168.1.2");
    m_dialog.SetItemText(kEdit, "端子1");
    EXPECT_EQ(m_dialog.ItemText(kEdit), "端子1");
    // Reading through the window directly, not the interface, checks that the template text itself
    // was converted.
    EXPECT_EQ(wintest::ItemText(static_cast<HWND>(m_dialog.NativeWindow()), kButton), "保存");
    std::vector<int> unknown;
    // The handler is replaced for the test and restored afterwards; it collects every id reported
    // as unknown.
    const auto previous = ui::SetUnknownIdHandler([&unknown](const ui::Dialog &, int id) { unknown.push_back(id); });
    EXPECT_EQ(m_dialog.ItemText(4242), "");
    EXPECT_FALSE(m_dialog.HasControl(4242));
    ui::SetUnknownIdHandler(previous);
    EXPECT_EQ(unknown, std::vector<int>{4242}) << "HasControl asks; ItemText names a control it lacks";
}

TEST_F(Win32Dialog, AMultiLineEditShowsEachLineOfTheTextOnALineOfItsOwn) {
    HWND window = static_cast<HWND>(m_dialog.NativeWindow());
    // The text mixes "\n", "\r\n" and an empty line, which gives four displayed lines.
    m_dialog.SetItemText(kNotes, "#: 1\n报警事件: 布防事件\r\n\n通道号: 3");
    EXPECT_EQ(SendDlgItemMessageW(window, kNotes, EM_GETLINECOUNT, 0, 0), 4);
    std::vector<std::string> lines;
    for (WPARAM line = 0; line < 4; ++line) {
        wchar_t text[64]     = {};
        text[0]              = 64; // the buffer's size, as EM_GETLINE asks
        // EM_GETLINE returns the number of characters copied and adds no terminator, so the view
        // is cut to that length.
        const LRESULT length = SendDlgItemMessageW(window, kNotes, EM_GETLINE, line, reinterpret_cast<LPARAM>(text));
        lines.push_back(ui::win32::Utf8(std::wstring_view(text, static_cast<std::size_t>(length))));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"#: 1", "报警事件: 布防事件", "", "通道号: 3"}));
    // The "\r\n" written in comes back as "\n".
    EXPECT_EQ(m_dialog.ItemText(kNotes), "#: 1\n报警事件: 布防事件\n\n通道号: 3")
        << "read back as the dialogs write it";
    m_dialog.SetItemText(kEdit, "a\nb");
    EXPECT_EQ(m_dialog.ItemText(kEdit), "a\nb") << "a one-line edit box keeps what it is given";
}

TEST_F(Win32Dialog, WindowCommandsAreSystemMenuEntriesFromSixteenOn) {
    HWND window = static_cast<HWND>(m_dialog.NativeWindow());
    std::vector<int> ran;
    // The two commands get ids 16 and 32 after a separator, in the order they were added.
    m_dialog.AddWindowCommand("关于", [&] { ran.push_back(1); });
    m_dialog.AddWindowCommand("帮助", [&] { ran.push_back(2); });
    HMENU menu      = GetSystemMenu(window, FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 3);
    EXPECT_EQ(GetMenuItemID(menu, count - 3), 0u) << "a separator first";
    EXPECT_EQ(GetMenuItemID(menu, count - 2), 16u);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 32u);
    // The low four bits are the system's own.
    SendMessageW(window, WM_SYSCOMMAND, 16 | 3, 0);
    SendMessageW(window, WM_SYSCOMMAND, 32, 0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(Win32Dialog, EventsComeFromTheUsersMessagesOnly) {
    HWND window = static_cast<HWND>(m_dialog.NativeWindow());
    std::vector<std::string> seen;
    m_dialog.On(kEdit, ui::Event::Changed, [&] { seen.push_back("changed " + m_dialog.ItemText(kEdit)); });
    m_dialog.On(kButton, ui::Event::Clicked, [&] { seen.push_back("clicked"); });
    m_dialog.On(kCheck, ui::Event::Clicked, [&] { seen.push_back(m_dialog.IsChecked(kCheck) ? "on" : "off"); });
    m_dialog.On(kList, ui::Event::SelectionChanged,
                [&](int item) { seen.push_back("picked " + std::to_string(item)); });

    // The edit, button and check box are driven only through window messages, as a user would
    // drive them.
    wintest::Type(window, kEdit, "12");
    wintest::Click(window, kButton);
    wintest::Click(window, kCheck);
    // After the silent select of entry 0, VK_DOWN moves to entry 1, which gives "picked 1".
    m_dialog.SetCurSel(kList, 0); // the code's selection tells nobody
    SendDlgItemMessageW(window, kList, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"changed 12", "clicked", "on", "picked 1"}));
    // For a drop-down list, ItemText reads the text of the selected entry.
    EXPECT_EQ(m_dialog.ItemText(kList), "常闭");
}

TEST_F(Win32Dialog, ComboBoxesHoldTheirEntriesAndData) {
    EXPECT_EQ(m_dialog.ListItemCount(kList), 2); // from the template
    // Nothing is selected at the start, so CurSel returns -1.
    EXPECT_EQ(m_dialog.CurSel(kList), -1);
    EXPECT_EQ(m_dialog.AddListItem(kCombo, "b"), 0);
    EXPECT_EQ(m_dialog.AddListItem(kCombo, "a"), 1); // unsorted
    // "b" and "a" were appended at 0 and 1; inserting "A" at 0 moves them to 1 and 2, so the data
    // 77 goes on "a".
    EXPECT_EQ(m_dialog.InsertListItem(kCombo, 0, "A"), 0);
    m_dialog.SetListItemData(kCombo, 2, 77);
    EXPECT_EQ(ui::testing::ListItemData(m_dialog, kCombo, 2), 77);
    // "a" is found at 2 rather than at "A"'s 0, because the match is exact and case-sensitive.
    EXPECT_EQ(m_dialog.FindListItem(kCombo, "a"), 2); // exactly, case and all
    EXPECT_EQ(m_dialog.ListItemText(kCombo, 1), "b");
    // Removing index 0 leaves "b" at 0 and "a" at 1.
    m_dialog.DeleteListItem(kCombo, 0);
    EXPECT_EQ(m_dialog.ListItemCount(kCombo), 2);
    m_dialog.SetItemText(kCombo, "typed");
    EXPECT_EQ(m_dialog.ItemText(kCombo), "typed");
    m_dialog.ClearListItems(kCombo);
    EXPECT_EQ(m_dialog.ListItemCount(kCombo), 0);
}

TEST_F(Win32Dialog, TreeItemsCarryTextImageAndData) {
    EXPECT_EQ(m_dialog.SetTreeImages(kTree, res::IDB_TREE_IMAGES, 16, 0xFF00FF), 27);
    int selections = 0;
    m_dialog.On(kTree, ui::Event::SelectionChanged, [&] { ++selections; });
    // A nullptr parent makes a root item. The child is given image -1.
    ui::TreeItem first  = m_dialog.InsertTreeItem(kTree, nullptr, "串口", 16, 1);
    ui::TreeItem second = m_dialog.InsertTreeItem(kTree, nullptr, "报警", 16, 2);
    ui::TreeItem child  = m_dialog.InsertTreeItem(kTree, second, "子", -1, 3);
    EXPECT_EQ(m_dialog.TreeChild(kTree, nullptr), first);
    EXPECT_EQ(ui::testing::TreeNextSibling(m_dialog, kTree, first), second);
    EXPECT_EQ(m_dialog.TreeChild(kTree, second), child);
    EXPECT_EQ(ui::testing::TreeParent(m_dialog, kTree, child), second);
    EXPECT_EQ(ui::testing::TreeItemText(m_dialog, kTree, second), "报警");
    EXPECT_EQ(ui::testing::TreeItemImage(m_dialog, kTree, first), 16);
    EXPECT_EQ(m_dialog.TreeItemData(kTree, child), 3u);
    // Inserting items selects nothing. Selecting one from code then fires SelectionChanged exactly
    // once, unlike SetCurSel on a list.
    EXPECT_EQ(m_dialog.SelectedTreeItem(kTree), nullptr);
    m_dialog.SelectTreeItem(kTree, second);
    EXPECT_EQ(m_dialog.SelectedTreeItem(kTree), second);
    EXPECT_EQ(selections, 1);
    const int height = m_dialog.TreeItemHeight(kTree);
    m_dialog.SetTreeItemHeight(kTree, height + 7);
    EXPECT_EQ(m_dialog.TreeItemHeight(kTree), height + 7);
}

TEST_F(Win32Dialog, ADoubleClickOpensTheRowItBeganOnThoughRowsArrivedBetween) {
    HWND list = GetDlgItem(static_cast<HWND>(m_dialog.NativeWindow()), kRows);
    m_dialog.SetListViewLook(kRows, ui::kGridLines | ui::kFullRowSelect);
    m_dialog.InsertColumn(kRows, 0, "时间", 80);
    m_dialog.InsertColumn(kRows, 1, "事件", 120);
    EXPECT_EQ(m_dialog.ColumnCount(kRows), 2);
    EXPECT_EQ(ui::testing::ColumnTitle(m_dialog, kRows, 1), "事件");
    EXPECT_EQ(ui::testing::ColumnWidth(m_dialog, kRows, 0), 80);
    // Each insert at row 0 pushes older rows down, so row 1 now holds "1"/"警报清除".
    m_dialog.InsertRow(kRows, 0, {"1", "警报清除"});
    m_dialog.InsertRow(kRows, 0, {"2", "状态报告"});
    EXPECT_EQ(m_dialog.CellText(kRows, 1, 1), "警报清除");
    int opened = -2;
    m_dialog.On(kRows, ui::Event::DoubleClicked, [&](int row) { opened = row; });

    RECT second{};
    // LVM_GETITEMRECT takes, in left, which part of the row to measure.
    second.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // The point is 5 pixels in from the row's left edge, halfway down row 1.
    const LPARAM at = MAKELPARAM(second.left + 5, (second.top + second.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    // The single click selects row 1.
    EXPECT_EQ(ui::testing::SelectedRow(m_dialog, kRows), 1);
    // The inserted row pushes "警报清除" down to row 2, but the pointer stays where row 1 was. The
    // double click must still open row 2, the row the click began on.
    m_dialog.InsertRow(kRows, 0, {"3", "状态报告"}); // slides the rows under the pointer
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(m_dialog.CellText(kRows, opened, 1), "警报清除");
}

TEST_F(Win32Dialog, AddressesAndLabels) {
    EXPECT_TRUE(ui::testing::IsAddressBlank(m_dialog, kAddress));
    m_dialog.SetAddress(kAddress, {192, 168, 78, 170});
    EXPECT_EQ(m_dialog.Address(kAddress), (ui::Ipv4Octets{192, 168, 78, 170}));
    m_dialog.ClearAddress(kAddress);
    EXPECT_TRUE(ui::testing::IsAddressBlank(m_dialog, kAddress));
    // A cleared address shows blank but reads back as four zeros.
    EXPECT_EQ(m_dialog.Address(kAddress), (ui::Ipv4Octets{0, 0, 0, 0}));

    m_dialog.EnableItem(kEdit, false);
    EXPECT_FALSE(ui::testing::IsItemEnabled(m_dialog, kEdit));
    m_dialog.ShowItem(kLabel, false);
    EXPECT_FALSE(ui::testing::IsItemVisible(m_dialog, kLabel));
    m_dialog.SetItemRect(kLabel, {10, 20, 30, 40});
    EXPECT_EQ(ui::testing::ItemRect(m_dialog, kLabel), (ui::Rect{10, 20, 30, 40}));
    // The x value and the width both come from 4 dialog units, so they must map to the same pixel
    // count.
    EXPECT_EQ(ui::testing::MapDialogRect(m_dialog, {4, 8, 4, 8}).x,
              ui::testing::MapDialogRect(m_dialog, {4, 8, 4, 8}).width);
}

TEST(Win32Modal, APostFromAnotherThreadEndsTheLoopWithItsCode) {
    ui::ApplicationScope scope;
    // Init registers a handler for message 1225 and starts a detached thread that posts it. The
    // handler ends the dialog with 42, which DoModal must return.
    Probe dialog([](Probe &self) {
        self.OnMessage(1225, [&self] { self.EndDialog(42); });
        std::thread([&self] { self.Post(1225); }).detach();
    });
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_TRUE(dialog.destroyed); // OnDestroy ran while the controls still existed
    // Once DoModal has returned, the dialog's window no longer exists.
    EXPECT_FALSE(ui::testing::IsCreated(dialog));
}

} // namespace
