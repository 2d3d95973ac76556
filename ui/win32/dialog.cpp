// ui::Dialog on Win32: the template written out in memory, the dialog
// manager's own windows and the common controls, driven by their messages.
#include "ui/dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <map>
#include <tuple>
#include <utility>

#include "ui/win32/caption_strip.h"
#include "ui/win32/image_strip.h"
#include "ui/win32/in_memory_template.h"
#include "ui/win32/line_breaks.h"
#include "ui/win32/utf16.h"
#include "ui/win32/visual_styles.h"

namespace ui {

struct TreeNode; // a TreeItem is the HTREEITEM itself

namespace {

HTREEITEM ToHandle(TreeItem item) { return reinterpret_cast<HTREEITEM>(item); }
TreeItem ToItem(HTREEITEM item) { return reinterpret_cast<TreeItem>(item); }

COLORREF ColourRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

Rect FromRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Reads a text of unknown length through `read(buffer, capacity)`, which
// returns the characters it copied.
template <class Read>
std::string ReadText(Read read)
{
    for (int capacity = 256;; capacity *= 4) {
        std::wstring buffer(static_cast<std::size_t>(capacity), L'\0');
        const int copied = read(buffer.data(), capacity);
        if (copied < capacity - 1 || capacity >= (1 << 22)) {
            buffer.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
            return win32::Utf8(buffer);
        }
    }
}

std::string WindowText(HWND window)
{
    if (!window)
        return {};
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return win32::Utf8(text);
}

// The first is 16, the about box's command as MFC programs number it; the
// system menu's own entries start at 0xF000.
constexpr UINT kFirstWindowCommand = 0x0010;

} // namespace

struct Dialog::Native {
    explicit Native(Dialog& dialog) : self(dialog), image(dialog.Template()) {}
    ~Native()
    {
        for (auto& [id, list] : treeImages)
            ImageList_Destroy(list);
        for (auto& [id, icon] : itemIcons)
            DestroyIcon(icon);
        if (bigIcon)
            DestroyIcon(bigIcon);
        if (smallIcon)
            DestroyIcon(smallIcon);
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR native);
    static LRESULT CALLBACK TreeProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR native);
    static LRESULT CALLBACK ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR native);

    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool InitDialog();
    void Command(int id, int code, HWND control);
    bool Notify(const NMHDR& header);
    bool Paint();
    void Fire(int id, Event event, int item);
    void Ended();

    HWND Window() const { return hwnd.load(); }
    HWND Item(int id) const
    {
        HWND window = Window();
        return window ? GetDlgItem(window, id) : nullptr;
    }
    const ControlTemplate* Row(int id) const
    {
        for (const ControlTemplate& row : self.Template().controls) {
            if (row.id == id)
                return &row;
        }
        return nullptr;
    }
    bool IsKind(int id, ControlKind kind) const
    {
        const ControlTemplate* row = Row(id);
        return row && row->kind == kind;
    }
    bool IsMultiLineEdit(int id) const
    {
        const ControlTemplate* row = Row(id);
        return row && row->kind == ControlKind::Edit && (row->style & kMultiLine) != 0;
    }
    bool IsComboBox(int id) const
    {
        return IsKind(id, ControlKind::DropDownList) || IsKind(id, ControlKind::DropDownCombo);
    }
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        HWND item = Item(id);
        return item ? SendMessageW(item, message, wParam, lParam) : 0;
    }
    HWND ParentWindow() const
    {
        Dialog* parent = self.Parent();
        HWND window = parent ? static_cast<HWND>(parent->NativeWindow()) : nullptr;
        if (window && self.Template().style == DialogStyle::Popup)
            return GetAncestor(window, GA_ROOT);
        return window;
    }

    Dialog& self;
    win32::InMemoryTemplate image;
    std::atomic<HWND> hwnd{nullptr};
    bool modal = false;
    std::map<std::pair<int, Event>, std::function<void(int)>> handlers;
    std::map<UINT_PTR, std::function<void()>> timers;
    std::map<UINT, std::function<void()>> messages;
    std::vector<std::function<void()>> windowCommands;
    std::map<int, COLORREF> textColours;
    bool hasStrip = false;
    RECT strip{};
    std::wstring stripText;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::map<int, HICON> itemIcons;
    std::map<int, HIMAGELIST> treeImages;
    LPARAM nextRowTag = 1;
    std::map<int, LPARAM> pressedRowTag; // list view id: the row its last click began on
    bool treeTakingFocus = false;
};

// ---- Window procedure

INT_PTR CALLBACK Dialog::Native::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* native = reinterpret_cast<Native*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        native->hwnd = window;
        return native->InitDialog() ? TRUE : FALSE;
    }
    auto* native = reinterpret_cast<Native*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!native)
        return FALSE;
    return native->Handle(message, wParam, lParam);
}

bool Dialog::Native::InitDialog()
{
    HWND window = Window();
    for (const ControlTemplate& row : self.Template().controls) {
        if (row.id == kStaticId)
            continue;
        for (const std::string& entry : row.items)
            Send(row.id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::Utf16(entry).c_str()));
        if (row.kind == ControlKind::Tree)
            SetWindowSubclass(Item(row.id), TreeProc, static_cast<UINT_PTR>(row.id), reinterpret_cast<DWORD_PTR>(this));
        if (row.kind == ControlKind::ListViewReport)
            SetWindowSubclass(Item(row.id), ListProc, static_cast<UINT_PTR>(row.id), reinterpret_cast<DWORD_PTR>(this));
        if (row.kind == ControlKind::DropDownCombo) {
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (GetComboBoxInfo(Item(row.id), &info) && info.hwndItem)
                SetWindowSubclass(info.hwndItem, ComboEditProc, static_cast<UINT_PTR>(row.id),
                                  reinterpret_cast<DWORD_PTR>(this));
        }
    }
    if (self.Template().style == DialogStyle::Popup) {
        // Centred over the owner, or over the work area without one.
        RECT area{};
        HWND owner = GetWindow(window, GW_OWNER);
        if (owner)
            GetWindowRect(owner, &area);
        else
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        RECT own{};
        GetWindowRect(window, &own);
        const int width = own.right - own.left, height = own.bottom - own.top;
        SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                     area.top + (area.bottom - area.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return self.OnInitDialog();
}

INT_PTR Dialog::Native::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_NOTIFY: return Notify(*reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
    case WM_TIMER:
        if (auto found = timers.find(wParam); found != timers.end()) {
            const std::function<void()> tick = found->second;
            tick();
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORSTATIC: {
        const auto found = textColours.find(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (found == textColours.end())
            return FALSE;
        auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, found->second);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_PAINT: return Paint() ? TRUE : FALSE;
    case WM_SYSCOMMAND: {
        const UINT command = static_cast<UINT>(wParam & 0xFFF0);
        if (command >= kFirstWindowCommand && command < kFirstWindowCommand + 16 * windowCommands.size()) {
            const std::function<void()> run = windowCommands[(command - kFirstWindowCommand) / 16];
            run();
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        if (modal)
            self.OnDestroy();
        return FALSE;
    case WM_NCDESTROY: Ended(); return FALSE;
    default: break;
    }
    if (auto found = messages.find(message); found != messages.end()) {
        const std::function<void()> handler = found->second;
        handler();
        return TRUE;
    }
    return FALSE;
}

void Dialog::Native::Command(int id, int code, HWND control)
{
    if (code == BN_CLICKED && (id == kIdOk || id == kIdCancel) && !handlers.count({id, Event::Clicked})) {
        if (id == kIdOk)
            self.OnOK();
        else
            self.OnCancel();
        return;
    }
    if (!control)
        return;
    switch (code) {
    case BN_CLICKED:
        if (IsKind(id, ControlKind::PushButton) || IsKind(id, ControlKind::DefPushButton) ||
            IsKind(id, ControlKind::CheckBox))
            Fire(id, Event::Clicked, -1);
        break;
    case EN_CHANGE:
        if (IsKind(id, ControlKind::Edit) || IsKind(id, ControlKind::Ipv4Address))
            Fire(id, Event::Changed, -1);
        break;
    case CBN_SELCHANGE:
        if (IsComboBox(id))
            Fire(id, Event::SelectionChanged, static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0)));
        break;
    case CBN_KILLFOCUS:
        if (IsKind(id, ControlKind::DropDownCombo))
            Fire(id, Event::EditDone, -1);
        break;
    default: break;
    }
}

bool Dialog::Native::Notify(const NMHDR& header)
{
    const int id = static_cast<int>(header.idFrom);
    if ((header.code == TVN_SELCHANGINGW || header.code == TVN_SELCHANGINGA) && treeTakingFocus) {
        SetWindowLongPtrW(Window(), DWLP_MSGRESULT, TRUE); // refused
        return true;
    }
    if ((header.code == TVN_SELCHANGEDW || header.code == TVN_SELCHANGEDA) && IsKind(id, ControlKind::Tree)) {
        Fire(id, Event::SelectionChanged, -1);
        SetWindowLongPtrW(Window(), DWLP_MSGRESULT, 0);
        return true;
    }
    if (header.code == NM_DBLCLK && IsKind(id, ControlKind::ListViewReport)) {
        int row = -1;
        if (auto pressed = pressedRowTag.find(id); pressed != pressedRowTag.end()) {
            LVFINDINFOW find{};
            find.flags = LVFI_PARAM;
            find.lParam = pressed->second;
            row = static_cast<int>(SendMessageW(header.hwndFrom, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(&find)));
        }
        Fire(id, Event::DoubleClicked, row);
        SetWindowLongPtrW(Window(), DWLP_MSGRESULT, 0);
        return true;
    }
    return false;
}

// The first click of a double click names its row: rows that arrive before
// the second click move it, and the double click still means it.
LRESULT CALLBACK Dialog::Native::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR data)
{
    auto* native = reinterpret_cast<Native*>(data);
    if (message == WM_LBUTTONDOWN) {
        LVHITTESTINFO hit{};
        hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const auto row = SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (row >= 0) {
            LVITEMW item{};
            item.mask = LVIF_PARAM;
            item.iItem = static_cast<int>(row);
            SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            native->pressedRowTag[static_cast<int>(id)] = item.lParam;
        } else {
            native->pressedRowTag.erase(static_cast<int>(id));
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(list, ListProc, id);
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// A tree that takes the focus with nothing selected selects its first item;
// here it stays without a selection until the user or the code picks one,
// as with the other toolkit (the configuration dialog opens with no page).
LRESULT CALLBACK Dialog::Native::TreeProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR data)
{
    auto* native = reinterpret_cast<Native*>(data);
    if (message == WM_SETFOCUS) {
        native->treeTakingFocus = true;
        const LRESULT result = DefSubclassProc(tree, message, wParam, lParam);
        native->treeTakingFocus = false;
        return result;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(tree, TreeProc, id);
    return DefSubclassProc(tree, message, wParam, lParam);
}

// Enter in a drop-down combo's edit part finishes the typed text instead of
// pressing the default button.
LRESULT CALLBACK Dialog::Native::ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                               DWORD_PTR data)
{
    auto* native = reinterpret_cast<Native*>(data);
    switch (message) {
    case WM_GETDLGCODE:
        if (lParam && reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN)
            return DLGC_WANTALLKEYS | DefSubclassProc(edit, message, wParam, lParam);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            native->Fire(static_cast<int>(id), Event::EditDone, -1);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L'\r')
            return 0;
        break;
    case WM_NCDESTROY: RemoveWindowSubclass(edit, ComboEditProc, id); break;
    default: break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

bool Dialog::Native::Paint()
{
    if (!hasStrip)
        return false;
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Window(), &paint);
    win32::PaintCaptionStripBackground(dc, strip);
    win32::PaintCaptionStripText(dc, strip, stripText);
    EndPaint(Window(), &paint);
    return true;
}

void Dialog::Native::Fire(int id, Event event, int item)
{
    const auto found = handlers.find({id, event});
    if (found == handlers.end())
        return;
    const std::function<void(int)> handler = found->second; // it may replace itself
    handler(item);
}

// The window is gone: what belonged to it goes too.
void Dialog::Native::Ended()
{
    hwnd = nullptr;
    handlers.clear();
    timers.clear();
    messages.clear();
    windowCommands.clear();
    pressedRowTag.clear();
    hasStrip = false;
}

// ---- Life of the window

Dialog::Dialog(const DialogTemplate& dialogTemplate, Dialog* parent)
    : m_template(dialogTemplate), m_parent(parent), m_native(std::make_unique<Native>(*this))
{
}

Dialog::~Dialog()
{
    HWND window = m_native->Window();
    if (window && IsWindow(window))
        DestroyWindow(window);
}

bool Dialog::Create()
{
    if (IsCreated())
        return false;
    const win32::VisualStylesScope styles;
    m_native->modal = false;
    HWND window = CreateDialogIndirectParamW(win32::ThisModule(), m_native->image.Get(), m_native->ParentWindow(),
                                             Native::Proc, reinterpret_cast<LPARAM>(m_native.get()));
    return window != nullptr;
}

int Dialog::DoModal()
{
    const win32::VisualStylesScope styles;
    m_native->modal = true;
    const INT_PTR result = DialogBoxIndirectParamW(win32::ThisModule(), m_native->image.Get(),
                                                   m_native->ParentWindow(), Native::Proc,
                                                   reinterpret_cast<LPARAM>(m_native.get()));
    m_native->modal = false;
    return static_cast<int>(result);
}

bool Dialog::IsCreated() const { return m_native->Window() != nullptr; }

void Dialog::EndDialog(int result)
{
    HWND window = m_native->Window();
    if (!window)
        return;
    if (m_native->modal)
        ::EndDialog(window, result);
    else
        ShowWindow(window, SW_HIDE);
}

// ---- The dialog's own window

void Dialog::Show(bool visible)
{
    if (HWND window = m_native->Window())
        ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

bool Dialog::IsVisible() const
{
    HWND window = m_native->Window();
    return window && (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string Dialog::Caption() const { return WindowText(m_native->Window()); }

void Dialog::SetCaption(const std::string& caption)
{
    if (HWND window = m_native->Window())
        SetWindowTextW(window, win32::Utf16(caption).c_str());
}

void Dialog::SetIcon(int iconId)
{
    HWND window = m_native->Window();
    if (!window)
        return;
    for (auto [which, metric, kept] : {std::tuple{ICON_BIG, SM_CXICON, &m_native->bigIcon},
                                       std::tuple{ICON_SMALL, SM_CXSMICON, &m_native->smallIcon}}) {
        HICON icon = win32::LoadIconResource(iconId, GetSystemMetrics(metric));
        if (!icon)
            continue;
        SendMessageW(window, WM_SETICON, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(icon));
        if (*kept)
            DestroyIcon(*kept);
        *kept = icon;
    }
}

Rect Dialog::ClientRect() const
{
    RECT client{};
    if (HWND window = m_native->Window())
        GetClientRect(window, &client);
    return FromRect(client);
}

Rect Dialog::WindowRect() const
{
    HWND window = m_native->Window();
    if (!window)
        return {};
    RECT r{};
    if (m_template.style == DialogStyle::Child) {
        GetWindowRect(window, &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    } else {
        GetClientRect(window, &r);
        MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    }
    return FromRect(r);
}

void Dialog::SetWindowRect(const Rect& rect)
{
    HWND window = m_native->Window();
    if (!window)
        return;
    RECT r{rect.x, rect.y, rect.Right(), rect.Bottom()};
    if (m_template.style == DialogStyle::Popup)
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect Dialog::MapDialogRect(const Rect& dialogUnits) const
{
    RECT r{dialogUnits.x, dialogUnits.y, dialogUnits.width, dialogUnits.height};
    if (HWND window = m_native->Window())
        ::MapDialogRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void Dialog::AddWindowCommand(const std::string& text, std::function<void()> command)
{
    HWND window = m_native->Window();
    HMENU menu = window ? GetSystemMenu(window, FALSE) : nullptr;
    if (!menu)
        return;
    if (m_native->windowCommands.empty())
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const UINT id = kFirstWindowCommand + 16 * static_cast<UINT>(m_native->windowCommands.size());
    AppendMenuW(menu, MF_STRING, id, win32::Utf16(text).c_str());
    m_native->windowCommands.push_back(std::move(command));
}

void Dialog::SetGradientStrip(const Rect& rect, const std::string& text)
{
    HWND window = m_native->Window();
    if (!window)
        return;
    if (m_native->hasStrip)
        InvalidateRect(window, &m_native->strip, TRUE);
    m_native->hasStrip = true;
    m_native->strip = {rect.x, rect.y, rect.Right(), rect.Bottom()};
    m_native->stripText = win32::Utf16(text);
    InvalidateRect(window, &m_native->strip, TRUE);
}

// ---- Any control

bool Dialog::HasControl(int id) const { return m_native->Item(id) != nullptr; }

std::string Dialog::ItemText(int id) const
{
    const std::string text = WindowText(m_native->Item(id));
    return m_native->IsMultiLineEdit(id) ? win32::WithLf(text) : text;
}

void Dialog::SetItemText(int id, const std::string& text)
{
    if (HWND item = m_native->Item(id)) {
        const std::string shown = m_native->IsMultiLineEdit(id) ? win32::WithCrLf(text) : text;
        SetWindowTextW(item, win32::Utf16(shown).c_str());
    }
}

void Dialog::EnableItem(int id, bool enabled)
{
    if (HWND item = m_native->Item(id))
        EnableWindow(item, enabled ? TRUE : FALSE);
}

bool Dialog::IsItemEnabled(int id) const
{
    HWND item = m_native->Item(id);
    return item && IsWindowEnabled(item);
}

void Dialog::ShowItem(int id, bool visible)
{
    if (HWND item = m_native->Item(id))
        ShowWindow(item, visible ? SW_SHOW : SW_HIDE);
}

bool Dialog::IsItemVisible(int id) const
{
    HWND item = m_native->Item(id);
    return item && (GetWindowLongPtrW(item, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Dialog::FocusItem(int id)
{
    HWND item = m_native->Item(id);
    if (!item)
        return;
    HWND window = m_native->Window();
    if (m_native->modal || GetParent(item) == window)
        SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    else
        SetFocus(item);
}

bool Dialog::HasFocus(int id) const
{
    HWND item = m_native->Item(id);
    HWND focus = GetFocus();
    return item && focus && (focus == item || IsChild(item, focus));
}

Rect Dialog::ItemRect(int id) const
{
    HWND item = m_native->Item(id);
    if (!item)
        return {};
    RECT r{};
    GetWindowRect(item, &r);
    MapWindowPoints(HWND_DESKTOP, m_native->Window(), reinterpret_cast<POINT*>(&r), 2);
    return FromRect(r);
}

void Dialog::SetItemRect(int id, const Rect& rect)
{
    if (HWND item = m_native->Item(id))
        SetWindowPos(item, nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::SetItemTextColour(int id, std::uint32_t rgb)
{
    m_native->textColours[id] = ColourRef(rgb);
    if (HWND item = m_native->Item(id))
        InvalidateRect(item, nullptr, TRUE);
}

void Dialog::SetItemIcon(int id, int iconId)
{
    HWND item = m_native->Item(id);
    if (!item)
        return;
    HICON icon = win32::LoadIconResource(iconId, GetSystemMetrics(SM_CXICON));
    if (!icon)
        return;
    const LONG_PTR style = GetWindowLongPtrW(item, GWL_STYLE);
    SetWindowLongPtrW(item, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | SS_ICON);
    SendMessageW(item, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    if (auto kept = m_native->itemIcons.find(id); kept != m_native->itemIcons.end())
        DestroyIcon(kept->second);
    m_native->itemIcons[id] = icon;
}

// ---- Check boxes and edit boxes

bool Dialog::IsChecked(int id) const { return m_native->Send(id, BM_GETCHECK) == BST_CHECKED; }

void Dialog::SetCheck(int id, bool checked) { m_native->Send(id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }

void Dialog::LimitText(int id, int characters)
{
    m_native->Send(id, m_native->IsComboBox(id) ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(characters));
}

void Dialog::SelectAllText(int id)
{
    if (m_native->IsComboBox(id))
        m_native->Send(id, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    else
        m_native->Send(id, EM_SETSEL, 0, -1);
}

// ---- Combo boxes

void Dialog::ClearListItems(int id) { m_native->Send(id, CB_RESETCONTENT); }

int Dialog::AddListItem(int id, const std::string& text) { return InsertListItem(id, -1, text); }

int Dialog::InsertListItem(int id, int position, const std::string& text)
{
    return static_cast<int>(m_native->Send(id, CB_INSERTSTRING, static_cast<WPARAM>(position),
                                           reinterpret_cast<LPARAM>(win32::Utf16(text).c_str())));
}

void Dialog::DeleteListItem(int id, int position) { m_native->Send(id, CB_DELETESTRING, static_cast<WPARAM>(position)); }

int Dialog::ListItemCount(int id) const
{
    HWND item = m_native->Item(id);
    return item ? static_cast<int>(SendMessageW(item, CB_GETCOUNT, 0, 0)) : 0;
}

std::string Dialog::ListItemText(int id, int position) const
{
    HWND item = m_native->Item(id);
    if (!item)
        return {};
    const auto length = SendMessageW(item, CB_GETLBTEXTLEN, static_cast<WPARAM>(position), 0);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied =
        SendMessageW(item, CB_GETLBTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
    return win32::Utf8(text);
}

void Dialog::SetListItemData(int id, int position, std::intptr_t data)
{
    m_native->Send(id, CB_SETITEMDATA, static_cast<WPARAM>(position), static_cast<LPARAM>(data));
}

std::intptr_t Dialog::ListItemData(int id, int position) const
{
    const auto data = m_native->Send(id, CB_GETITEMDATA, static_cast<WPARAM>(position));
    return data == CB_ERR ? 0 : static_cast<std::intptr_t>(data);
}

int Dialog::CurSel(int id) const
{
    HWND item = m_native->Item(id);
    return item ? static_cast<int>(SendMessageW(item, CB_GETCURSEL, 0, 0)) : -1;
}

void Dialog::SetCurSel(int id, int position) { m_native->Send(id, CB_SETCURSEL, static_cast<WPARAM>(position)); }

int Dialog::FindListItem(int id, const std::string& text) const
{
    HWND item = m_native->Item(id);
    if (!item)
        return -1;
    // CB_FINDSTRINGEXACT ignores case; the entries are compared as they are.
    const int count = ListItemCount(id);
    for (int i = 0; i < count; ++i) {
        if (ListItemText(id, i) == text)
            return i;
    }
    return -1;
}

// ---- Tree controls

int Dialog::SetTreeImages(int id, int bitmapId, int size, std::uint32_t keyRgb)
{
    HWND tree = m_native->Item(id);
    if (!tree)
        return 0;
    HIMAGELIST images = win32::LoadImageStrip(bitmapId, size, ColourRef(keyRgb));
    if (!images)
        return 0;
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    if (auto kept = m_native->treeImages.find(id); kept != m_native->treeImages.end())
        ImageList_Destroy(kept->second);
    m_native->treeImages[id] = images;
    return ImageList_GetImageCount(images);
}

TreeItem Dialog::InsertTreeItem(int id, TreeItem parent, const std::string& text, int image, std::uintptr_t data)
{
    std::wstring wide = win32::Utf16(text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent ? ToHandle(parent) : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = wide.data();
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    insert.item.lParam = static_cast<LPARAM>(data);
    return ToItem(reinterpret_cast<HTREEITEM>(
        m_native->Send(id, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert))));
}

std::string Dialog::TreeItemText(int id, TreeItem item) const
{
    if (!item)
        return {};
    return ReadText([&](wchar_t* buffer, int capacity) {
        TVITEMW query{};
        query.mask = TVIF_TEXT;
        query.hItem = ToHandle(item);
        query.pszText = buffer;
        query.cchTextMax = capacity;
        if (!m_native->Send(id, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)))
            return 0;
        return static_cast<int>(std::wstring_view(query.pszText).size());
    });
}

int Dialog::TreeItemImage(int id, TreeItem item) const
{
    TVITEMW query{};
    query.mask = TVIF_IMAGE;
    query.hItem = ToHandle(item);
    if (!item || !m_native->Send(id, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)))
        return -1;
    return query.iImage;
}

std::uintptr_t Dialog::TreeItemData(int id, TreeItem item) const
{
    TVITEMW query{};
    query.mask = TVIF_PARAM;
    query.hItem = ToHandle(item);
    if (!item || !m_native->Send(id, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)))
        return 0;
    return static_cast<std::uintptr_t>(query.lParam);
}

namespace {

TreeItem Related(HWND tree, TreeItem item, UINT relation)
{
    if (!tree)
        return nullptr;
    return ToItem(reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(ToHandle(item)))));
}

} // namespace

TreeItem Dialog::TreeParent(int id, TreeItem item) const
{
    return item ? Related(m_native->Item(id), item, TVGN_PARENT) : nullptr;
}

TreeItem Dialog::TreeChild(int id, TreeItem item) const
{
    return Related(m_native->Item(id), item, item ? TVGN_CHILD : TVGN_ROOT);
}

TreeItem Dialog::TreeNextSibling(int id, TreeItem item) const
{
    return item ? Related(m_native->Item(id), item, TVGN_NEXT) : nullptr;
}

TreeItem Dialog::SelectedTreeItem(int id) const { return Related(m_native->Item(id), nullptr, TVGN_CARET); }

void Dialog::SelectTreeItem(int id, TreeItem item)
{
    m_native->Send(id, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(ToHandle(item)));
}

int Dialog::TreeItemHeight(int id) const { return static_cast<int>(m_native->Send(id, TVM_GETITEMHEIGHT)); }

void Dialog::SetTreeItemHeight(int id, int pixels)
{
    HWND tree = m_native->Item(id);
    if (!tree)
        return;
    // The height asked for, odd or even (the tree rounds odd ones down otherwise).
    SetWindowLongPtrW(tree, GWL_STYLE, GetWindowLongPtrW(tree, GWL_STYLE) | TVS_NONEVENHEIGHT);
    SendMessageW(tree, TVM_SETITEMHEIGHT, static_cast<WPARAM>(pixels), 0);
}

// ---- List views

void Dialog::SetListViewLook(int id, unsigned looks)
{
    DWORD styles = 0;
    if (looks & kGridLines)
        styles |= LVS_EX_GRIDLINES;
    if (looks & kFullRowSelect)
        styles |= LVS_EX_FULLROWSELECT;
    m_native->Send(id, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, styles);
}

void Dialog::InsertColumn(int id, int column, const std::string& title, int widthPixels)
{
    std::wstring wide = win32::Utf16(title);
    LVCOLUMNW add{};
    add.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    add.fmt = LVCFMT_LEFT;
    add.cx = widthPixels;
    add.pszText = wide.data();
    add.iSubItem = column;
    m_native->Send(id, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&add));
}

int Dialog::ColumnCount(int id) const
{
    auto header = reinterpret_cast<HWND>(m_native->Send(id, LVM_GETHEADER));
    return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

std::string Dialog::ColumnTitle(int id, int column) const
{
    return ReadText([&](wchar_t* buffer, int capacity) {
        LVCOLUMNW query{};
        query.mask = LVCF_TEXT;
        query.pszText = buffer;
        query.cchTextMax = capacity;
        if (!m_native->Send(id, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&query)))
            return 0;
        return static_cast<int>(std::wstring_view(query.pszText).size());
    });
}

void Dialog::SetColumnTitle(int id, int column, const std::string& title)
{
    std::wstring wide = win32::Utf16(title);
    LVCOLUMNW change{};
    change.mask = LVCF_TEXT;
    change.pszText = wide.data();
    m_native->Send(id, LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&change));
}

int Dialog::ColumnWidth(int id, int column) const
{
    return static_cast<int>(m_native->Send(id, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

int Dialog::InsertRow(int id, int row, const std::vector<std::string>& cells)
{
    HWND list = m_native->Item(id);
    if (!list)
        return -1;
    std::wstring first = cells.empty() ? std::wstring() : win32::Utf16(cells[0]);
    LVITEMW add{};
    add.mask = LVIF_TEXT | LVIF_PARAM;
    add.iItem = row < 0 ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : row;
    add.pszText = first.data();
    add.lParam = m_native->nextRowTag++; // names the row wherever it moves
    const int at = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&add)));
    for (std::size_t column = 1; at >= 0 && column < cells.size(); ++column)
        SetCellText(id, at, static_cast<int>(column), cells[column]);
    return at;
}

void Dialog::DeleteAllRows(int id) { m_native->Send(id, LVM_DELETEALLITEMS); }

int Dialog::RowCount(int id) const { return static_cast<int>(m_native->Send(id, LVM_GETITEMCOUNT)); }

std::string Dialog::CellText(int id, int row, int column) const
{
    return ReadText([&](wchar_t* buffer, int capacity) {
        LVITEMW query{};
        query.iSubItem = column;
        query.pszText = buffer;
        query.cchTextMax = capacity;
        return static_cast<int>(
            m_native->Send(id, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&query)));
    });
}

void Dialog::SetCellText(int id, int row, int column, const std::string& text)
{
    std::wstring wide = win32::Utf16(text);
    LVITEMW change{};
    change.iSubItem = column;
    change.pszText = wide.data();
    m_native->Send(id, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&change));
}

int Dialog::SelectedRow(int id) const
{
    HWND list = m_native->Item(id);
    return list ? static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) : -1;
}

void Dialog::SelectRow(int id, int row)
{
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    m_native->Send(id, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    if (row < 0)
        return;
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    m_native->Send(id, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&selected));
    m_native->Send(id, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// ---- Tab controls

int Dialog::TabCount(int id) const { return static_cast<int>(m_native->Send(id, TCM_GETITEMCOUNT)); }

void Dialog::InsertTab(int id, int position, const std::string& text)
{
    std::wstring wide = win32::Utf16(text);
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = wide.data();
    m_native->Send(id, TCM_INSERTITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&tab));
}

std::string Dialog::TabText(int id, int position) const
{
    return ReadText([&](wchar_t* buffer, int capacity) {
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = buffer;
        tab.cchTextMax = capacity;
        if (!m_native->Send(id, TCM_GETITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&tab)))
            return 0;
        return static_cast<int>(std::wstring_view(tab.pszText).size());
    });
}

void Dialog::SetTabText(int id, int position, const std::string& text)
{
    std::wstring wide = win32::Utf16(text);
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = wide.data();
    m_native->Send(id, TCM_SETITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&tab));
}

// ---- IPv4 address controls

Ipv4Octets Dialog::Address(int id) const
{
    DWORD address = 0;
    m_native->Send(id, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return {static_cast<std::uint8_t>(FIRST_IPADDRESS(address)), static_cast<std::uint8_t>(SECOND_IPADDRESS(address)),
            static_cast<std::uint8_t>(THIRD_IPADDRESS(address)), static_cast<std::uint8_t>(FOURTH_IPADDRESS(address))};
}

void Dialog::SetAddress(int id, const Ipv4Octets& octets)
{
    m_native->Send(id, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(octets[0], octets[1], octets[2], octets[3])));
}

void Dialog::ClearAddress(int id) { m_native->Send(id, IPM_CLEARADDRESS); }

bool Dialog::IsAddressBlank(int id) const
{
    return !m_native->Item(id) || m_native->Send(id, IPM_ISBLANK) != 0;
}

// ---- Events, timers, messages

void Dialog::On(int id, Event event, std::function<void()> handler)
{
    On(id, event, std::function<void(int)>([handler = std::move(handler)](int) { handler(); }));
}

void Dialog::On(int id, Event event, std::function<void(int item)> handler)
{
    m_native->handlers[{id, event}] = std::move(handler);
}

void Dialog::SetTimer(int timerId, int milliseconds, std::function<void()> tick)
{
    HWND window = m_native->Window();
    if (!window)
        return;
    m_native->timers[static_cast<UINT_PTR>(timerId)] = std::move(tick);
    ::SetTimer(window, static_cast<UINT_PTR>(timerId), static_cast<UINT>(milliseconds), nullptr);
}

void Dialog::KillTimer(int timerId)
{
    if (HWND window = m_native->Window())
        ::KillTimer(window, static_cast<UINT_PTR>(timerId));
    m_native->timers.erase(static_cast<UINT_PTR>(timerId));
}

void Dialog::OnMessage(std::uint32_t message, std::function<void()> handler)
{
    m_native->messages[message] = std::move(handler);
}

void Dialog::Post(std::uint32_t message)
{
    if (HWND window = m_native->Window())
        PostMessageW(window, message, 0, 0);
}

void* Dialog::NativeWindow() const { return m_native->Window(); }

} // namespace ui
