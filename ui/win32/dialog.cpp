// The Win32 backend of ui::Dialog: the template written out in memory, the
// dialog manager's own windows and the common controls, driven by their
// messages.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <map>
#include <utility>

#include "ui/dialog_backend.h"
#include "ui/win32/caption_strip.h"
#include "ui/win32/image_strip.h"
#include "ui/win32/in_memory_template.h"
#include "ui/win32/line_breaks.h"
#include "ui/win32/utf16.h"
#include "ui/win32/visual_styles.h"

namespace ui {

struct TreeNode; // a TreeItem is the HTREEITEM itself

namespace {

using Row = const ControlTemplate &;

// A TreeItem and an HTREEITEM are the same pointer reinterpreted both ways, so a null TreeItem is
// a null handle and the tree's handles reach callers unchanged.
HTREEITEM ToHandle(TreeItem item) { return reinterpret_cast<HTREEITEM>(item); }
TreeItem ToItem(LRESULT item) { return reinterpret_cast<TreeItem>(item); }

// Win32 rectangles hold right and bottom edges while Rect holds width and height: {10, 20, 110,
// 70} becomes {10, 20, 100, 50}.
Rect FromRect(const RECT &r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

bool IsCombo(Row row) { return row.kind == ControlKind::DropDownList || row.kind == ControlKind::DropDownCombo; }
// Only multi-line edits get line-ending conversion in Text and SetText; a single-line edit's text
// passes as it is.
bool IsMultiLine(Row row) { return row.kind == ControlKind::Edit && (row.style & kMultiLine) != 0; }

// Reads a text of unknown length through `read(buffer, capacity)`, which
// returns the characters it copied.
template <class Read> std::string ReadText(Read read) {
    // The buffer grows 256, 1024, 4096 and so on until a copy ends short of the last usable slot.
    // A 300-character text fills 255 of 256, which may be cut, so it is read again into 1024;
    // there 300 is below 1023, so it is kept. From a capacity of 1 << 22 on, whatever was copied
    // is kept.
    for (int capacity = 256;; capacity *= 4) {
        std::wstring buffer(static_cast<std::size_t>(capacity), L'\0');
        const int copied = read(buffer.data(), capacity);
        if (copied < capacity - 1 || capacity >= (1 << 22)) {
            // A negative count from a failed read is taken as empty.
            buffer.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
            return win32::Utf8(buffer);
        }
    }
}

std::string WindowText(HWND window) {
    // A missing window, such as a control that does not exist, reads as empty.
    if (!window) return {};
    return ReadText([window](wchar_t *buffer, int capacity) { return GetWindowTextW(window, buffer, capacity); });
}

// The first is 16, the about box's command as MFC programs number it; the
// system menu's own entries start at 0xF000.
constexpr UINT kFirstWindowCommand = 0x0010;

// One per ui::Dialog, made by MakeDialogBackend. Build creates the window modeless and RunModal
// shows it modal; both use the in-memory template and pass this object as the creation parameter.
// Proc ties the window to it, and every later call finds the window through m_hwnd and each
// control through GetDlgItem by its template id. Messages come back out as calls of Notified,
// TimerFired, RunWindowCommand, MessageArrived, Ending and Ended.
class DialogWindow final : public DialogBackend {
public:
    // The template is written out in memory once, here, and reused by every Build or RunModal.
    explicit DialogWindow(Dialog &dialog) : DialogBackend(dialog), m_image(dialog.Template()) {}
    ~DialogWindow() override {
        // A window that is still open is destroyed first, so its controls stop using the image
        // lists and icons before those are freed below.
        if (HWND window = Window(); window && IsWindow(window)) DestroyWindow(window);
        for (auto &[id, list] : m_treeImages) ImageList_Destroy(list);
        for (HICON icon : m_icons) DestroyIcon(icon);
    }

    bool Build() override {
        // The scope keeps the visual styles active while the dialog and its controls are created.
        const win32::VisualStylesScope styles;
        m_modal = false;
        // By the time this returns, WM_INITDIALOG and with it InitDialog have already run inside
        // the call.
        return CreateDialogIndirectParamW(win32::ThisModule(), m_image.Get(), ParentWindow(), Proc,
                                          reinterpret_cast<LPARAM>(this)) != nullptr;
    }
    int RunModal() override {
        const win32::VisualStylesScope styles;
        m_modal              = true;
        // This blocks in the dialog manager's own loop until EndDialog and answers the value
        // handed to End. m_modal is true only for that span, which End, Focus and WM_DESTROY
        // check.
        const INT_PTR result = DialogBoxIndirectParamW(win32::ThisModule(), m_image.Get(), ParentWindow(), Proc,
                                                       reinterpret_cast<LPARAM>(this));
        m_modal              = false;
        return static_cast<int>(result);
    }
    void End(int result) override {
        // A modal dialog leaves its loop through EndDialog. A modeless one is only hidden, so its
        // window and controls stay readable.
        if (HWND window = Window(); window && m_modal)
            ::EndDialog(window, result);
        else if (window)
            ShowWindow(window, SW_HIDE);
    }
    Rect ClientRect() const override {
        RECT client{};
        // With no window, the answer is an empty rectangle.
        if (HWND window = Window()) GetClientRect(window, &client);
        return FromRect(client);
    }
    // MapDialogRect converts each of the four fields on its own, so width and height can travel in
    // the right and bottom slots. If 4 horizontal units are 6 pixels, an x of 4 and a width of 40
    // come back as 6 and 60. With no window, the values come back unchanged.
    Rect MapDialogRect(const Rect &units) const override {
        RECT r{units.x, units.y, units.width, units.height};
        if (HWND window = Window()) ::MapDialogRect(window, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    // Answers the window's frame in screen pixels, the work area from SPI_GETWORKAREA, and the
    // owner's frame only when the window has an owner whose rectangle can be read.
    Frames PlacementFrames() const override {
        RECT own{}, area{};
        GetWindowRect(Window(), &own);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        Frames frames{FromRect(own), std::nullopt, FromRect(area)};
        RECT owner{};
        if (HWND ownerWindow = GetWindow(Window(), GW_OWNER); ownerWindow && GetWindowRect(ownerWindow, &owner))
            frames.owner = FromRect(owner);
        return frames;
    }
    void MoveFrame(int x, int y) override {
        // Moves the frame without changing its size, Z order or activation.
        SetWindowPos(Window(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void AddWindowCommand() override {
        // This runs after a command has been added to WindowCommands, so the newest is the last
        // one. The first command also gets a separator between the system menu's own entries and
        // these.
        HMENU menu              = Window() ? GetSystemMenu(Window(), FALSE) : nullptr;
        const std::size_t index = WindowCommands().size() - 1;
        if (menu && index == 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        // Commands take identifiers 16 apart because WM_SYSCOMMAND's low four bits belong to the
        // system and Handle masks them off. The third command is 0x10 + 16 * 2 = 0x30.
        if (menu)
            AppendMenuW(menu, MF_STRING, kFirstWindowCommand + 16 * static_cast<UINT>(index),
                        win32::Utf16(WindowCommands()[index]).c_str());
    }
    void SetGradientStrip(const Rect &rect, const std::string &text) override {
        HWND window = Window();
        if (!window) return;
        // The old strip's area is invalidated too, so a moved or shrunk strip leaves none of its
        // old paint behind.
        if (m_hasStrip) InvalidateRect(window, &m_strip, TRUE);
        m_hasStrip  = true;
        m_strip     = {rect.x, rect.y, rect.Right(), rect.Bottom()};
        m_stripText = win32::Utf16(text);
        InvalidateRect(window, &m_strip, TRUE);
    }
    // The Win32 timer is named by timerId itself and comes back as WM_TIMER's wParam, so 0 is
    // returned and StopTimer ignores its handle.
    std::uintptr_t StartTimer(int timerId, int milliseconds) override {
        if (HWND window = Window())
            ::SetTimer(window, static_cast<UINT_PTR>(timerId), static_cast<UINT>(milliseconds), nullptr);
        return 0;
    }
    void StopTimer(int timerId, std::uintptr_t) override {
        if (HWND window = Window()) ::KillTimer(window, static_cast<UINT_PTR>(timerId));
    }
    void Post(std::uint32_t message) override {
        // The message arrives with both parameters 0 and reaches MessageArrived unless Handle
        // answers that message itself.
        if (HWND window = Window()) PostMessageW(window, message, 0, 0);
    }
    void *NativeWindow() const override { return Window(); }

    // ---- The window or a control

    bool GetState(const ControlTemplate *row, State state) const override {
        // A null row targets the dialog window. Visible reads the target's own WS_VISIBLE style,
        // so a control reads visible even while its dialog is hidden.
        HWND target = Target(row);
        switch (state) {
        case State::Enabled:
            return target && IsWindowEnabled(target);
        case State::Visible:
            return target && (GetWindowLongPtrW(target, GWL_STYLE) & WS_VISIBLE) != 0;
        case State::Checked:
            return SendMessageW(target, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
        return false;
    }
    void SetState(const ControlTemplate *row, State state, bool on) override {
        HWND target = Target(row);
        // A control that does not exist is left alone.
        if (!target) return;
        switch (state) {
        case State::Enabled:
            EnableWindow(target, on ? TRUE : FALSE);
            break;
        case State::Visible:
            ShowWindow(target, on ? SW_SHOW : SW_HIDE);
            break;
        case State::Checked:
            SendMessageW(target, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        }
    }
    std::string Text(const ControlTemplate *row) const override {
        // Multi-line edits hold CRLF line breaks; callers see LF here, and SetText turns LF back
        // into CRLF.
        const std::string text = WindowText(Target(row));
        return row && IsMultiLine(*row) ? win32::WithLf(text) : text;
    }
    void SetText(const ControlTemplate *row, const std::string &text) override {
        if (HWND target = Target(row))
            SetWindowTextW(target, win32::Utf16(row && IsMultiLine(*row) ? win32::WithCrLf(text) : text).c_str());
    }
    void SetIcon(const ControlTemplate *row, int iconId) override {
        if (row) {
            // For a control, the static is switched to the icon type, keeping its other style
            // bits, so that STM_SETICON has something to show. An icon that fails to load changes
            // nothing, and a loaded icon is kept until the dialog goes.
            HICON icon = win32::LoadIconResource(iconId, GetSystemMetrics(SM_CXICON));
            if (!icon) return;
            const LONG_PTR style = GetWindowLongPtrW(Item(*row), GWL_STYLE);
            SetWindowLongPtrW(Item(*row), GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | SS_ICON);
            Send(*row, STM_SETICON, reinterpret_cast<WPARAM>(Keep(icon)));
            return;
        }
        HWND window = Window();
        // The window gets a large and a small icon, each loaded at its own system size; a size
        // that fails to load is skipped.
        for (auto [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
            if (HICON icon = window ? win32::LoadIconResource(iconId, GetSystemMetrics(metric)) : nullptr)
                SendMessageW(window, WM_SETICON, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(Keep(icon)));
        }
    }
    Rect Bounds(const ControlTemplate *row) const override {
        HWND target = Target(row);
        RECT r{};
        // A control or a child dialog answers its window rectangle in its parent's client
        // coordinates; a popup answers its client area in screen coordinates. SetBounds takes the
        // same meaning back.
        if (target && (row || Template().style == DialogStyle::Child)) {
            GetWindowRect(target, &r);
            MapWindowPoints(HWND_DESKTOP, GetParent(target), reinterpret_cast<POINT *>(&r), 2);
        } else if (target) {
            GetClientRect(target, &r);
            MapWindowPoints(target, HWND_DESKTOP, reinterpret_cast<POINT *>(&r), 2);
        }
        return FromRect(r);
    }
    void SetBounds(const ControlTemplate *row, const Rect &rect) override {
        HWND target = Target(row);
        RECT r{rect.x, rect.y, rect.Right(), rect.Bottom()};
        // For a popup, the wanted client rectangle is grown to the frame by the window's styles,
        // with no menu, so the client area lands exactly at the given screen rectangle.
        if (target && !row && Template().style == DialogStyle::Popup)
            AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(target, GWL_STYLE)), FALSE,
                               static_cast<DWORD>(GetWindowLongPtrW(target, GWL_EXSTYLE)));
        if (target)
            SetWindowPos(target, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // ---- Any control

    void Focus(Row row) override {
        // WM_NEXTDLGCTL with TRUE in lParam names the control by handle and lets the dialog
        // manager move the default-button highlight along with the focus. It is used for the
        // dialog's direct children or while the dialog is modal; SetFocus is used otherwise.
        if (m_modal || GetParent(Item(row)) == Window())
            SendMessageW(Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(row)), TRUE);
        else
            SetFocus(Item(row));
    }
    void SetTextColour(Row row, std::uint32_t rgb) override {
        // The 0xRRGGBB value is reordered into a COLORREF, so 0x102030 becomes RGB(0x10, 0x20,
        // 0x30). The repaint leads to WM_CTLCOLORSTATIC, where Handle applies the colour.
        m_textColours[row.id] = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        InvalidateRect(Item(row), nullptr, TRUE);
    }
    void LimitText(Row row, int characters) override {
        // Combo boxes and edits take the same typing limit through different messages.
        Send(row, IsCombo(row) ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(characters));
    }
    void SelectAllText(Row row) override {
        // A selection from 0 to -1 covers the whole text in both messages.
        if (IsCombo(row))
            Send(row, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        else
            Send(row, EM_SETSEL, 0, -1);
    }

    // ---- Combo boxes

    void ClearEntries(Row row) override { Send(row, CB_RESETCONTENT); }
    int InsertEntry(Row row, int position, const std::string &text) override {
        // Answers the index where the entry landed, or a negative error from the combo box.
        return static_cast<int>(Send(row, CB_INSERTSTRING, static_cast<WPARAM>(position),
                                     reinterpret_cast<LPARAM>(win32::Utf16(text).c_str())));
    }
    void DeleteEntry(Row row, int position) override { Send(row, CB_DELETESTRING, static_cast<WPARAM>(position)); }
    int EntryCount(Row row) const override { return static_cast<int>(Send(row, CB_GETCOUNT)); }
    std::string EntryText(Row row, int position) const override {
        // CB_ERR for a bad position and 0 for an empty entry both read as an empty string. The
        // buffer has one extra slot for the terminator.
        const auto length = Send(row, CB_GETLBTEXTLEN, static_cast<WPARAM>(position));
        if (length <= 0) return {};
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const auto copied =
            Send(row, CB_GETLBTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
        return win32::Utf8(text);
    }
    void SetEntryData(Row row, int position, std::intptr_t data) override {
        Send(row, CB_SETITEMDATA, static_cast<WPARAM>(position), static_cast<LPARAM>(data));
    }
    std::intptr_t EntryData(Row row, int position) const override {
        const auto data = Send(row, CB_GETITEMDATA, static_cast<WPARAM>(position));
        // A bad position's CB_ERR reads as 0, the same value as the test readers' fallback.
        return data == CB_ERR ? 0 : static_cast<std::intptr_t>(data);
    }
    int CurSel(Row row) const override { return static_cast<int>(Send(row, CB_GETCURSEL)); }
    void SetCurSel(Row row, int position) override { Send(row, CB_SETCURSEL, static_cast<WPARAM>(position)); }

    // ---- Trees

    int SetTreeImages(Row row, int bitmapId, int size, std::uint32_t keyRgb) override {
        // The key colour comes as 0xRRGGBB and is reordered into a COLORREF. A strip that fails to
        // load leaves the tree's images as they were and answers 0.
        HIMAGELIST images =
            win32::LoadImageStrip(bitmapId, size, RGB((keyRgb >> 16) & 0xFF, (keyRgb >> 8) & 0xFF, keyRgb & 0xFF));
        if (!images) return 0;
        Send(row, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        // The new list is set first and the one it replaced is destroyed after, so the tree never
        // holds a freed list. The answer is the number of images in the strip.
        if (auto kept = m_treeImages.find(row.id); kept != m_treeImages.end()) ImageList_Destroy(kept->second);
        m_treeImages[row.id] = images;
        return ImageList_GetImageCount(images);
    }
    TreeItem InsertTreeItem(Row row, TreeItem parent, const std::string &text, int image,
                            std::uintptr_t data) override {
        std::wstring wide = win32::Utf16(text);
        TVINSERTSTRUCTW insert{};
        // A null parent inserts at the root. Each item goes after its siblings, shows the same
        // image whether selected or not, and carries `data` in its lParam. The answer is the new
        // item, or null when insertion fails.
        insert.hParent             = parent ? ToHandle(parent) : TVI_ROOT;
        insert.hInsertAfter        = TVI_LAST;
        insert.item.mask           = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText        = wide.data();
        insert.item.iImage         = image;
        insert.item.iSelectedImage = image;
        insert.item.lParam         = static_cast<LPARAM>(data);
        return ToItem(Send(row, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    TreeItemContent TreeItemOf(Row row, TreeItem item) const override {
        TreeItemContent content;
        // Image and data are taken from the read that succeeds, so a failed query leaves them at
        // TreeItemContent's defaults and the text empty.
        content.text = ReadText([&](wchar_t *buffer, int capacity) {
            TVITEMW query{};
            query.mask       = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM;
            query.hItem      = ToHandle(item);
            query.pszText    = buffer;
            query.cchTextMax = capacity;
            if (!Send(row, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) return 0;
            content.image = query.iImage;
            content.data  = static_cast<std::uintptr_t>(query.lParam);
            // TVM_GETITEMW reports no length, so the text is measured up to its terminator. A text
            // that fills the buffer makes ReadText try again with a larger one.
            return static_cast<int>(std::wstring_view(query.pszText).size());
        });
        return content;
    }
    TreeItem Related(Row row, TreeItem item, Relation relation) const override {
        // The table is indexed by the Relation's value, so it must follow that enumeration's
        // order. TVM_GETNEXTITEM answers null when there is no such item.
        static constexpr UINT kRelations[] = {TVGN_PARENT, TVGN_CHILD, TVGN_NEXT, TVGN_ROOT, TVGN_CARET};
        return ToItem(Send(row, TVM_GETNEXTITEM, kRelations[static_cast<int>(relation)],
                           reinterpret_cast<LPARAM>(ToHandle(item))));
    }
    void SelectTreeItem(Row row, TreeItem item) override {
        Send(row, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(ToHandle(item)));
    }
    int TreeItemHeight(Row row) const override { return static_cast<int>(Send(row, TVM_GETITEMHEIGHT)); }
    void SetTreeItemHeight(Row row, int pixels) override {
        // The height asked for, odd or even (the tree rounds odd ones down otherwise).
        SetWindowLongPtrW(Item(row), GWL_STYLE, GetWindowLongPtrW(Item(row), GWL_STYLE) | TVS_NONEVENHEIGHT);
        Send(row, TVM_SETITEMHEIGHT, static_cast<WPARAM>(pixels));
    }

    // ---- List views

    void SetListViewLook(Row row, unsigned looks) override {
        // Both flags are in the mask, so each look is set or cleared: looks holding only
        // kGridLines turn grid lines on and full-row selection off.
        const DWORD styles =
            ((looks & kGridLines) ? LVS_EX_GRIDLINES : 0) | ((looks & kFullRowSelect) ? LVS_EX_FULLROWSELECT : 0);
        Send(row, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, styles);
    }
    void InsertColumn(Row row, int column, const std::string &title, int widthPixels) override {
        std::wstring wide = win32::Utf16(title);
        LVCOLUMNW add{};
        // Column titles are left-aligned, and the width is taken in pixels as given.
        add.mask     = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        add.fmt      = LVCFMT_LEFT;
        add.cx       = widthPixels;
        add.pszText  = wide.data();
        add.iSubItem = column;
        Send(row, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&add));
    }
    int ColumnCount(Row row) const override {
        // Columns are counted through the list view's header control, whose items are the columns;
        // a missing header reads as 0.
        auto header = reinterpret_cast<HWND>(Send(row, LVM_GETHEADER));
        return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    }
    std::string ColumnTitle(Row row, int column) const override {
        return ReadText([&](wchar_t *buffer, int capacity) {
            LVCOLUMNW query{};
            query.mask       = LVCF_TEXT;
            query.pszText    = buffer;
            query.cchTextMax = capacity;
            if (!Send(row, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&query))) return 0;
            return static_cast<int>(std::wstring_view(query.pszText).size());
        });
    }
    void SetColumnTitle(Row row, int column, const std::string &title) override {
        std::wstring wide = win32::Utf16(title);
        LVCOLUMNW change{};
        change.mask    = LVCF_TEXT;
        change.pszText = wide.data();
        Send(row, LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&change));
    }
    int ColumnWidth(Row row, int column) const override {
        return static_cast<int>(Send(row, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
    }
    int InsertRow(Row row, int at, const std::vector<std::string> &cells) override {
        LVITEMW add{};
        add.mask           = LVIF_PARAM;
        add.iItem          = at;
        add.lParam         = m_nextRowTag++; // names the row wherever it moves
        // The row goes in with its tag only. If the insert fails, its -1 skips the cells and is
        // returned. Otherwise each cell, the first included, is set on the index the list view
        // chose, which can differ from `at`.
        const int inserted = static_cast<int>(Send(row, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&add)));
        for (std::size_t column = 0; inserted >= 0 && column < cells.size(); ++column) {
            std::wstring wide = win32::Utf16(cells[column]);
            LVITEMW change{};
            change.iSubItem = static_cast<int>(column);
            change.pszText  = wide.data();
            Send(row, LVM_SETITEMTEXTW, static_cast<WPARAM>(inserted), reinterpret_cast<LPARAM>(&change));
        }
        return inserted;
    }
    void DeleteAllRows(Row row) override { Send(row, LVM_DELETEALLITEMS); }
    int RowCount(Row row) const override { return static_cast<int>(Send(row, LVM_GETITEMCOUNT)); }
    std::string CellText(Row row, int at, int column) const override {
        return ReadText([&](wchar_t *buffer, int capacity) {
            LVITEMW query{};
            query.iSubItem   = column;
            query.pszText    = buffer;
            query.cchTextMax = capacity;
            // LVM_GETITEMTEXTW answers the number of characters copied, which is the count
            // ReadText expects.
            return static_cast<int>(
                Send(row, LVM_GETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&query)));
        });
    }
    int SelectedRow(Row row) const override {
        // Searching from -1 starts before the first row, so this finds the first selected row, or
        // -1 when none is selected.
        return static_cast<int>(Send(row, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    // ---- IPv4 address controls

    Ipv4Octets Address(Row row) const override {
        // The packed address holds the first octet in its highest byte, and blank fields read as
        // 0, so blankness is asked separately through IsAddressBlank.
        DWORD address = 0;
        Send(row, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
        return {
            static_cast<std::uint8_t>(FIRST_IPADDRESS(address)), static_cast<std::uint8_t>(SECOND_IPADDRESS(address)),
            static_cast<std::uint8_t>(THIRD_IPADDRESS(address)), static_cast<std::uint8_t>(FOURTH_IPADDRESS(address))};
    }
    void SetAddress(Row row, const std::optional<Ipv4Octets> &o) override {
        // An empty value clears every field, which leaves the control blank rather than showing
        // 0.0.0.0.
        if (o)
            Send(row, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS((*o)[0], (*o)[1], (*o)[2], (*o)[3])));
        else
            Send(row, IPM_CLEARADDRESS);
    }
    bool IsAddressBlank(Row row) const override { return Send(row, IPM_ISBLANK) != 0; }

private:
    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK TreeProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK ComboEditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR id, DWORD_PTR self);
    bool InitDialog();
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Command(int id, int code, HWND control);
    bool Notify(const NMHDR &header);
    bool Paint();

    // Null before WM_INITDIALOG and again after WM_NCDESTROY.
    HWND Window() const { return m_hwnd.load(); }
    // Controls are looked up by template identifier on each call rather than cached.
    HWND Item(Row row) const { return GetDlgItem(Window(), row.id); }
    // The control, or the window for a null row.
    HWND Target(const ControlTemplate *row) const { return row ? Item(*row) : Window(); }
    LRESULT Send(Row row, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageW(Item(row), message, wParam, lParam);
    }
    HWND ParentWindow() const {
        // A popup is owned by the top-level window that holds the parent dialog's window; a child
        // dialog sits inside the parent's window itself.
        HWND window = Parent() ? static_cast<HWND>(Parent()->NativeWindow()) : nullptr;
        return window && Template().style == DialogStyle::Popup ? GetAncestor(window, GA_ROOT) : window;
    }
    // The window keeps icons it was given until the dialog goes.
    HICON Keep(HICON icon) {
        m_icons.push_back(icon);
        return icon;
    }

    win32::InMemoryTemplate m_image;
    std::atomic<HWND> m_hwnd{nullptr};
    bool m_modal = false;
    // Control id to text colour, read when static controls are drawn.
    std::map<int, COLORREF> m_textColours;
    bool m_hasStrip = false;
    // In client coordinates, with right and bottom exclusive; it is painted only while m_hasStrip
    // is set.
    RECT m_strip{};
    std::wstring m_stripText;
    std::vector<HICON> m_icons;
    std::map<int, HIMAGELIST> m_treeImages;
    // Starts at 1 and only grows, so tags stay distinct across all of this dialog's list views.
    LPARAM m_nextRowTag = 1;
    std::map<int, LPARAM> m_pressedRowTag; // list view id: the row its last click began on
    // True only while a tree handles WM_SETFOCUS; Notify refuses selection changes during that
    // time.
    bool m_treeTakingFocus = false;
};

// ---- Window procedure

INT_PTR CALLBACK DialogWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This is the first message that carries the backend: lParam is the pointer given at creation.
    // It is stored in DWLP_USER, and m_hwnd is set before InitDialog, which needs Window and
    // GetDlgItem. Earlier messages, such as WM_SETFONT, find no backend and get the dialog
    // manager's default handling.
    if (message == WM_INITDIALOG) {
        auto *self = reinterpret_cast<DialogWindow *>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->m_hwnd = window;
        // TRUE lets the dialog manager put the focus on the control it chose.
        return self->InitDialog() ? TRUE : FALSE;
    }
    auto *self = reinterpret_cast<DialogWindow *>(GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->Handle(message, wParam, lParam) : FALSE;
}

bool DialogWindow::InitDialog() {
    for (const ControlTemplate &row : Template().controls) {
        if (row.id == kStaticId) continue;
        // Each row's items go into the control as combo-box strings in template order; rows
        // without items send nothing.
        for (const std::string &entry : row.items)
            Send(row, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::Utf16(entry).c_str()));
        const auto self = reinterpret_cast<DWORD_PTR>(this);
        const auto id   = static_cast<UINT_PTR>(row.id);
        // Each subclass stores the control id and this backend as its reference data, which the
        // subclass procedures read back. For a drop-down combo, the edit part found through
        // GetComboBoxInfo is subclassed rather than the combo itself.
        if (row.kind == ControlKind::Tree) SetWindowSubclass(Item(row), TreeProc, id, self);
        if (row.kind == ControlKind::ListViewReport) SetWindowSubclass(Item(row), ListProc, id, self);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (row.kind == ControlKind::DropDownCombo && GetComboBoxInfo(Item(row), &info) && info.hwndItem)
            SetWindowSubclass(info.hwndItem, ComboEditProc, id, self);
    }
    // Built runs only after every control is filled and subclassed, and its answer becomes
    // WM_INITDIALOG's.
    return Built();
}

INT_PTR DialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Every WM_COMMAND counts as handled.
        Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_NOTIFY:
        return Notify(*reinterpret_cast<const NMHDR *>(lParam)) ? TRUE : FALSE;
    case WM_TIMER:
        TimerFired(static_cast<int>(wParam));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // Only static controls given a colour through SetTextColour are drawn here; others get the
        // default. For this message the dialog procedure answers with the brush itself, here the
        // button-face brush that also fills behind the text.
        const auto found = m_textColours.find(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (found == m_textColours.end()) return FALSE;
        auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, found->second);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_PAINT:
        return Paint() ? TRUE : FALSE;
    case WM_SYSCOMMAND: {
        // The low four bits belong to the system. Only identifiers made by AddWindowCommand pass:
        // with two commands, 0x10 and 0x20 pass, and 0x20 runs command (0x20 - 0x10) / 16 = 1. The
        // system menu's own entries from 0xF000 fall outside and go on to default handling.
        const UINT command = static_cast<UINT>(wParam & 0xFFF0);
        if (command < kFirstWindowCommand || command >= kFirstWindowCommand + 16 * WindowCommands().size())
            return FALSE;
        RunWindowCommand((command - kFirstWindowCommand) / 16);
        return TRUE;
    }
    case WM_DESTROY:
        // Only a modal dialog reports its ending here.
        if (m_modal) Ending();
        return FALSE;
    case WM_NCDESTROY:
        // This is the window's last message. After it the backend holds no window, and the
        // per-window state, pressed rows and the strip, is dropped before Ended.
        m_hwnd = nullptr;
        m_pressedRowTag.clear();
        m_hasStrip = false;
        Ended();
        return FALSE;
    default:
        // Every other message, including ones sent through Post, goes to MessageArrived, whose
        // answer becomes the dialog procedure's.
        return MessageArrived(message) ? TRUE : FALSE;
    }
}

// OK and Cancel come from their buttons, from Enter and Escape and from the
// close box, the last three with no button when the dialog has none.
void DialogWindow::Command(int id, int code, HWND control) {
    // Enter, Escape and the close box arrive with no control handle, so a click code without a
    // control counts only for IDOK and IDCANCEL. Selection changes carry the combo's new index,
    // and a combo losing the focus ends its edit.
    if (code == BN_CLICKED && (control || id == IDOK || id == IDCANCEL))
        Notified(id, Event::Clicked);
    else if (control && code == EN_CHANGE)
        Notified(id, Event::Changed);
    else if (control && code == CBN_SELCHANGE)
        Notified(id, Event::SelectionChanged, static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0)));
    else if (control && code == CBN_KILLFOCUS)
        Notified(id, Event::EditDone);
}

bool DialogWindow::Notify(const NMHDR &header) {
    const int id = static_cast<int>(header.idFrom);
    // While a tree takes the focus, its selection change is refused through DWLP_MSGRESULT,
    // because a dialog procedure's own return value only says whether the message was handled.
    if ((header.code == TVN_SELCHANGINGW || header.code == TVN_SELCHANGINGA) && m_treeTakingFocus) {
        SetWindowLongPtrW(Window(), DWLP_MSGRESULT, TRUE); // refused
        return true;
    }
    if (header.code == TVN_SELCHANGEDW || header.code == TVN_SELCHANGEDA) {
        Notified(id, Event::SelectionChanged);
    } else if (header.code == NM_DBLCLK) {
        // The row is found again by the tag its first click recorded, so rows inserted in between
        // do not shift it. The row is -1 when the press missed the rows, when the row is gone, or
        // when the control records no presses, as with a tree's double click.
        int row = -1;
        if (auto pressed = m_pressedRowTag.find(id); pressed != m_pressedRowTag.end()) {
            LVFINDINFOW find{};
            find.flags  = LVFI_PARAM;
            find.lParam = pressed->second;
            row         = static_cast<int>(
                SendMessageW(header.hwndFrom, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
        }
        Notified(id, Event::DoubleClicked, row);
    } else {
        return false;
    }
    // Handled notifications answer 0.
    SetWindowLongPtrW(Window(), DWLP_MSGRESULT, 0);
    return true;
}

// The first click of a double click names its row: rows that arrive before
// the second click move it, and the double click still means it.
LRESULT CALLBACK DialogWindow::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR data) {
    // Each left press records, for this list, the tag of the row under it, or forgets it when the
    // press misses the rows; LVM_SUBITEMHITTEST answers -1 for no row. The coordinates go through
    // short because the client coordinates packed in lParam are signed.
    auto *self = reinterpret_cast<DialogWindow *>(data);
    if (message == WM_LBUTTONDOWN) {
        LVHITTESTINFO hit{};
        hit.pt         = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const auto row = SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        LVITEMW item{};
        item.mask  = LVIF_PARAM;
        item.iItem = static_cast<int>(row);
        if (row >= 0 && SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
            self->m_pressedRowTag[static_cast<int>(id)] = item.lParam;
        else
            self->m_pressedRowTag.erase(static_cast<int>(id));
    } else if (message == WM_NCDESTROY) {
        // The subclass is removed on the list's last message, before the window is gone.
        RemoveWindowSubclass(list, ListProc, id);
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// A tree that takes the focus with nothing selected selects its first item;
// here it stays without a selection until the user or the code picks one,
// as with the other toolkit (the configuration dialog opens with no page).
LRESULT CALLBACK DialogWindow::TreeProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR data) {
    // The flag brackets only the tree's default focus handling, so the selection that handling
    // would make is refused in Notify, while later clicks and SelectTreeItem still go through.
    auto *self = reinterpret_cast<DialogWindow *>(data);
    if (message == WM_SETFOCUS) {
        self->m_treeTakingFocus = true;
        const LRESULT result    = DefSubclassProc(tree, message, wParam, lParam);
        self->m_treeTakingFocus = false;
        return result;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(tree, TreeProc, id);
    return DefSubclassProc(tree, message, wParam, lParam);
}

// Enter in a drop-down combo's edit part finishes the typed text instead of
// pressing the default button.
LRESULT CALLBACK DialogWindow::ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR data) {
    auto *self = reinterpret_cast<DialogWindow *>(data);
    switch (message) {
    case WM_GETDLGCODE:
        // For WM_GETDLGCODE, lParam points to the key message being asked about, if there is one.
        // Claiming all keys for Enter keeps the dialog manager from pressing the default button,
        // while other keys keep the edit's own answer.
        if (lParam && reinterpret_cast<const MSG *>(lParam)->wParam == VK_RETURN)
            return DLGC_WANTALLKEYS | DefSubclassProc(edit, message, wParam, lParam);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            // Enter ends the edit under the combo's id, which is the subclass id, and is
            // swallowed; the carriage return character that follows is swallowed below.
            self->Notified(static_cast<int>(id), Event::EditDone);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L'\r') return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, ComboEditProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

bool DialogWindow::Paint() {
    // Without a strip, the dialog manager paints as usual. With one, BeginPaint and EndPaint
    // validate the area, and the strip is drawn over the background that its invalidation erased.
    if (!m_hasStrip) return false;
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Window(), &paint);
    win32::PaintCaptionStripBackground(dc, m_strip);
    win32::PaintCaptionStripText(dc, m_strip, m_stripText);
    EndPaint(Window(), &paint);
    return true;
}

} // namespace

// The Win32 backend for a ui::Dialog; the window itself is made later, by Build or RunModal.
std::unique_ptr<DialogBackend> MakeDialogBackend(Dialog &dialog) { return std::make_unique<DialogWindow>(dialog); }

} // namespace ui
