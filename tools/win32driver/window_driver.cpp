/*
 * Finds, reads and drives this thread's dialogs by sending them the same messages that user input
 * would. ModalScript holds a queue of steps. Run sets a thread timer and then makes a call that
 * blocks in a modal loop. Tick fires inside that loop and runs the front step once its find
 * returns a window. g_running points Tick at the innermost running script, so a step can start a
 * nested script and the outer one resumes when it returns. At the deadline every dialog is
 * cancelled so the blocked call can return.
 */
#include "window_driver.h"

#include "ui/win32/utf16.h"

namespace wintest {
namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr int kMessageBoxText    = 0xFFFF; // the message box's text label

// The class name is read into 16 characters; a longer name is cut short and so never equals the
// dialog class.
bool IsDialog(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring_view(name) == kDialogClass;
}

struct Search {
    std::string caption;
    HWND found = nullptr;
};

// Skipping disabled dialogs passes over any owner that a modal child has disabled. An empty
// caption accepts the first dialog found.
BOOL CALLBACK Consider(HWND window, LPARAM data) {
    auto *search = reinterpret_cast<Search *>(data);
    if (!IsDialog(window) || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    if (!search->caption.empty() && WindowText(window) != search->caption) return TRUE;
    search->found = window;
    return FALSE; // top-level windows come topmost first
}

BOOL CALLBACK CloseOne(HWND window, LPARAM) {
    if (IsDialog(window)) PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
}

thread_local ModalScript *g_running = nullptr;

} // namespace

// GetWindowTextLengthW may report more than is copied, so the string is resized to the count that
// GetWindowTextW returns. A window with no text gives "".
std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return ui::win32::Utf8(text);
}

std::string ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

HWND ActiveDialog(const std::string &caption) {
    Search search{caption};
    EnumThreadWindows(GetCurrentThreadId(), Consider, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Returns the first visible dialog child in z-order, which is the page currently on show.
HWND ShownPage(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsDialog(child) && IsWindowVisible(child)) return child;
    }
    return nullptr;
}

// Returns false when there is no static text under the message-box id, so any other dialog is
// rejected.
bool ReadMessageBox(HWND window, MessageBoxSeen &seen) {
    HWND text = GetDlgItem(window, kMessageBoxText);
    if (!window || !text) return false;
    seen.text    = WindowText(text);
    seen.caption = WindowText(window);
    seen.icon.clear();
    for (HWND icon = GetWindow(window, GW_CHILD); icon; icon = GetWindow(icon, GW_HWNDNEXT)) {
        if ((GetWindowLongPtrW(icon, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
        auto shown                                  = reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0));
        const std::pair<WORD, const char *> icons[] = {
            {32513, "error"}, {32515, "warning"}, {32516, "information"}, {32514, "question"}}; // IDI_HAND...
        // LoadIconW with a null instance returns the shared system icon, so comparing handles
        // tells which standard icon the box shows; if nothing matches, icon stays "".
        for (const auto &[name, label] : icons) {
            if (shown && shown == LoadIconW(nullptr, MAKEINTRESOURCEW(name))) seen.icon = label;
        }
    }
    // The buttons are inferred from which ids exist, checking Yes first and then Cancel.
    if (GetDlgItem(window, IDYES))
        seen.buttons = "yesno";
    else if (GetDlgItem(window, IDCANCEL))
        seen.buttons = "okcancel";
    else
        seen.buttons = "ok";
    return true;
}

std::string IconName(ui::MessageIcon icon) {
    switch (icon) {
    case ui::MessageIcon::Error:
        return "error";
    case ui::MessageIcon::Warning:
        return "warning";
    case ui::MessageIcon::Information:
        return "information";
    case ui::MessageIcon::Question:
        return "question";
    case ui::MessageIcon::None:
        break;
    }
    return "";
}

// WM_SETTEXT replaces the whole text in one message, unlike TypeKeys.
void Type(HWND dialog, int id, const std::string &text) {
    SendDlgItemMessageW(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ui::win32::Utf16(text).c_str()));
}

void TypeKeys(HWND dialog, int id, const std::string &text) {
    HWND edit = GetDlgItem(dialog, id);
    for (wchar_t key : ui::win32::Utf16(text)) {
        const LRESULT length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
        // Moving the caret to the end before every key makes each character append, even if a
        // change handler moved the selection.
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(length), length); // the caret at the end
        SendMessageW(edit, WM_CHAR, key, 1);
    }
}

// EM_GETSEL returns UTF-16 positions, so the text is sliced in UTF-16 before converting it back.
// An empty or out-of-range selection gives "".
std::string SelectedText(HWND dialog, int id) {
    DWORD start = 0, end = 0;
    SendDlgItemMessageW(dialog, id, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = ui::win32::Utf16(ItemText(dialog, id));
    return start < end && end <= text.size() ? ui::win32::Utf8(text.substr(start, end - start)) : std::string();
}

void Click(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void Pick(HWND dialog, int id, int position) {
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    // CB_SETCURSEL does not send CBN_SELCHANGE, so the notification a user's pick would cause is
    // sent to the dialog here.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

HWND DropDown(HWND dialog, int id, bool open) {
    SendDlgItemMessageW(dialog, id, CB_SHOWDROPDOWN, open ? TRUE : FALSE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // Returns null when closing, and also when the list did not actually become visible.
    if (!open || !GetComboBoxInfo(GetDlgItem(dialog, id), &info) || !IsWindowVisible(info.hwndList)) return nullptr;
    return info.hwndList;
}

// Walks TVGN_ROOT and then TVGN_NEXT siblings, so child items are never included.
std::vector<HTREEITEM> TreeRoots(HWND dialog, int id) {
    std::vector<HTREEITEM> roots;
    HWND tree = GetDlgItem(dialog, id);
    for (auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;
         item      = reinterpret_cast<HTREEITEM>(
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
        roots.push_back(item);
    return roots;
}

std::string TreeItemText(HWND dialog, int id, HTREEITEM item) {
    // Text longer than 255 characters is truncated by this buffer.
    wchar_t text[256] = {};
    TVITEMW query{};
    query.mask       = TVIF_TEXT;
    query.hItem      = item;
    query.pszText    = text;
    query.cchTextMax = 256;
    SendDlgItemMessageW(dialog, id, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return ui::win32::Utf8(text);
}

int TreeItemImage(HWND dialog, int id, HTREEITEM item) {
    TVITEMW query{};
    query.mask  = TVIF_IMAGE;
    query.hItem = item;
    SendDlgItemMessageW(dialog, id, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return query.iImage;
}

void SelectTreeItem(HWND dialog, int id, HTREEITEM item) {
    SendDlgItemMessageW(dialog, id, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

int RowCount(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageW(dialog, id, LVM_GETITEMCOUNT, 0, 0)); }

std::string CellText(HWND dialog, int id, int row, int column) {
    // Cell text is read into a fixed 1024-character buffer and truncated beyond it.
    wchar_t text[1024] = {};
    LVITEMW item{};
    item.iSubItem   = column;
    item.pszText    = text;
    item.cchTextMax = 1024;
    SendDlgItemMessageW(dialog, id, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return ui::win32::Utf8(text);
}

std::array<int, 4> Address(HWND dialog, int id) {
    DWORD address = 0;
    SendDlgItemMessageW(dialog, id, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return {FIRST_IPADDRESS(address), SECOND_IPADDRESS(address), THIRD_IPADDRESS(address), FOURTH_IPADDRESS(address)};
}

void TypeAddress(HWND dialog, int id, const std::array<int, 4> &octets) {
    SendDlgItemMessageW(dialog, id, IPM_SETADDRESS, 0,
                        static_cast<LPARAM>(MAKEIPADDRESS(octets[0], octets[1], octets[2], octets[3])));
}

namespace {

// Where a user points at a row: a little inside its first cell.
LPARAM RowPoint(HWND list, int row) {
    RECT bounds{};
    // LVM_GETITEMRECT reads which part of the row to measure from the left field of the input
    // rectangle.
    bounds.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    // Five pixels in from the left edge, halfway down; a row from y 20 to 38 gives the point
    // (left+5, 29).
    return MAKELPARAM(bounds.left + 5, (bounds.top + bounds.bottom) / 2);
}

} // namespace

void ClickRow(HWND dialog, int id, int row) {
    HWND list       = GetDlgItem(dialog, id);
    const LPARAM at = RowPoint(list, row);
    // The mouse messages are sent straight to the list, so the list handles them before the call
    // returns.
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
}

void DoubleClickRow(HWND dialog, int id, int row) {
    // A real double click arrives as down, up, double-click, up, so the single click comes first.
    ClickRow(dialog, id, row);
    HWND list       = GetDlgItem(dialog, id);
    const LPARAM at = RowPoint(list, row);
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
}

// Steps run in the order they are added, and each one runs at most once.
ModalScript &ModalScript::When(std::function<HWND()> find, std::function<void(HWND)> act) {
    m_steps.push_back({std::move(find), std::move(act)});
    return *this;
}

ModalScript &ModalScript::OnDialog(const std::string &caption, std::function<void(HWND)> act) {
    return When([caption] { return ActiveDialog(caption); }, std::move(act));
}

// `seen` is captured by reference and must outlive Run.
ModalScript &ModalScript::OnMessageBox(MessageBoxSeen &seen, int button) {
    return When(
        [] {
            HWND active = ActiveDialog();
            return active && GetDlgItem(active, kMessageBoxText) ? active : nullptr;
        },
        [&seen, button](HWND box) {
            ReadMessageBox(box, seen);
            // Posted rather than sent, so the box closes from its own loop after this step has
            // returned.
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        });
}

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript *script = g_running;
    if (!script || script->m_timedOut) return;
    // The signed difference stays correct across the 32-bit tick wrap: with a deadline of 100 and
    // a current tick of 0xFFFFFFF0, the difference is negative, so the deadline has not yet
    // passed.
    if (static_cast<LONG>(GetTickCount() - script->m_deadline) > 0) {
        script->m_timedOut = true;
        // Cancelling every dialog lets the modal loops end so that Run's call can return;
        // m_timedOut stops any further steps.
        EnumThreadWindows(GetCurrentThreadId(), CloseOne, 0);
        return;
    }
    if (script->m_steps.empty()) return;
    HWND window = script->m_steps.front().find();
    if (!window) return;
    // The step is taken off the queue before it acts, so a Tick that re-enters while act pumps
    // messages never runs it twice.
    const Step step = std::move(script->m_steps.front());
    script->m_steps.pop_front();
    step.act(window);
}

bool ModalScript::Run(const std::function<void()> &call, int timeoutMs) {
    m_deadline           = GetTickCount() + static_cast<DWORD>(timeoutMs);
    m_timedOut           = false;
    // The outer script is saved so that a Run nested inside a step's act restores it on return.
    ModalScript *outer   = g_running;
    g_running            = this;
    // A timer with no window fires in whatever message loop the thread is running, including a
    // modal dialog's loop, and fires every 15 ms.
    const UINT_PTR timer = SetTimer(nullptr, 0, 15, Tick);
    call();
    KillTimer(nullptr, timer);
    g_running = outer;
    // Both failures are reported even when call returned normally.
    if (!m_steps.empty()) ReportScriptFailure(std::to_string(m_steps.size()) + " steps never found their window");
    if (m_timedOut) ReportScriptFailure("the dialogs were closed after " + std::to_string(timeoutMs) + " ms");
    return m_steps.empty() && !m_timedOut;
}

} // namespace wintest
