// A dialog built from a template, the one interface the dialog code of
// config/ and demo/ speaks. As with the Windows dialog classes, the object
// exists before its window: Create (modeless) or DoModal builds the window
// and its controls, then runs OnInitDialog. Controls are addressed by their
// template identifiers; texts are UTF-8. The toolkit behind it is chosen at
// build time (ui/qt: Qt widgets; ui/win32: Win32 dialogs and common
// controls); nothing of it shows here.
//
// Every operation on a control takes the control's identifier and acts on
// the first control of the template with it. An identifier the template
// lacks is a mistake in the caller: it is reported (ui/testing: a test build
// fails on it) and otherwise leaves things as they are. A dialog without its
// controls, or a control of another kind than the operation wants, leaves
// things as they are and reads as empty, 0, false or -1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog_result.h"
#include "ui/dialog_template.h"
#include "ui/rect.h"

namespace ui {

// What a control tells its dialog; a handler is registered per control and kind.
enum class Event {
    Clicked,          // button: pressed (BN_CLICKED)
    Changed,          // edit box: its text changed, by the user or the code (EN_CHANGE)
    SelectionChanged, // combo box: the user picked an entry (CBN_SELCHANGE, not sent for
                      // SetCurSel); tree: the selected item changed, also by SelectTreeItem
                      // (TVN_SELCHANGED); item: the new selection's position, -1 for trees
    EditDone,         // drop-down combo: its typed text is finished, Enter pressed or the
                      // box left
    DoubleClicked,    // list view: a row was double-clicked (NM_DBLCLK); item: the row the
                      // double click began on (under the pointer at its first click), where
                      // that row is now, even when rows were inserted in between; -1 for none
};

// One item of a tree control; null stands for the root (as a parent) or for
// no item (as a result).
struct TreeNode;
using TreeItem = TreeNode *;

using Ipv4Octets = std::array<std::uint8_t, 4>; // first octet first

// List view looks, combined with | (LVS_EX_*).
enum ListViewLook : unsigned {
    kListPlain     = 0,
    kGridLines     = 1u << 0, // lines between rows and columns
    kFullRowSelect = 1u << 1, // a selected row is highlighted across every column
};

class DialogBackend;
namespace testing {
struct DialogAccess;
}

class Dialog {
public:
    // A child template makes a borderless child of `parent`, hidden until
    // shown; a popup template makes a window owned by `parent` (may be null;
    // a child dialog as owner stands for the window it sits in). The
    // template must outlive the dialog.
    Dialog(const DialogTemplate &dialogTemplate, Dialog *parent);
    virtual ~Dialog();
    Dialog(const Dialog &)            = delete;
    Dialog &operator=(const Dialog &) = delete;

    // ---- Life of the window

    // Builds the window (not shown) and its controls, then runs
    // OnInitDialog; false when the window exists already. A popup is placed
    // centred over its owner before OnInitDialog runs.
    bool Create();
    // Builds the window, runs OnInitDialog and the modal loop, runs
    // OnDestroy and destroys the window again; returns what EndDialog was
    // given (kIdOk, kIdCancel or any other code).
    int DoModal();
    // Ends the modal loop with `result`; for a modeless dialog, hides it.
    void EndDialog(int result);

    const DialogTemplate &Template() const { return m_template; }

    // ---- The dialog's own window

    void Show(bool visible);
    std::string Caption() const;
    void SetCaption(const std::string &caption);
    // The window's icon, from the icon resources (resources/resource_ids.h).
    void SetIcon(int iconId);
    // Client area in pixels, at (0, 0).
    Rect ClientRect() const;
    // A child dialog: its rectangle in its parent's client area; a popup:
    // its client area on the screen.
    void SetWindowRect(const Rect &rect);
    // A command the user reaches from the window itself, beside the
    // controls: on Windows an entry of the system menu; with Qt an entry of
    // the dialog's context menu, and F1 for the first one.
    void AddWindowCommand(const std::string &text, std::function<void()> command);
    // A strip across `rect` (client pixels) filled with a gradient from a
    // dark colour on the left to a light one on the right (Windows: the
    // system colours COLOR_APPWORKSPACE and COLOR_MENU; Qt: the palette's
    // Dark and Window), with `text` on it in the caption-text colour,
    // 2 pixels in from the left and vertically centred, as a page title.
    // Called again, it replaces the strip.
    void SetGradientStrip(const Rect &rect, const std::string &text);

    // ---- Any control

    bool HasControl(int id) const;
    // Window text: label, button, group box, edit box (single or multi-line),
    // the edit part of a drop-down combo, or the selected entry of a list.
    std::string ItemText(int id) const;
    // An edit box takes the text whole, whatever its limit (WM_SETTEXT).
    void SetItemText(int id, const std::string &text);
    void EnableItem(int id, bool enabled);
    void ShowItem(int id, bool visible);
    // Keyboard focus to the control.
    void FocusItem(int id);
    // Rectangle in the dialog's client area, in pixels.
    void SetItemRect(int id, const Rect &rect);
    // Colour of a label's text, 0xRRGGBB.
    void SetItemTextColour(int id, std::uint32_t rgb);
    // A label that shows a picture: the icon resource `iconId` at its size.
    void SetItemIcon(int id, int iconId);

    // Check boxes.
    bool IsChecked(int id) const;
    void SetCheck(int id, bool checked);

    // Edit boxes: what the user may type stops at `characters` (EM_LIMITTEXT);
    // the code's texts are not cut.
    void LimitText(int id, int characters);
    // Selects the whole text (EM_SETSEL 0, -1).
    void SelectAllText(int id);

    // Combo boxes (drop-down list or drop-down combo). Positions from 0.
    void ClearListItems(int id);
    // At the end, unsorted; its position.
    int AddListItem(int id, const std::string &text);
    // Before `position` (at the end for -1); its position.
    int InsertListItem(int id, int position, const std::string &text);
    void DeleteListItem(int id, int position);
    int ListItemCount(int id) const;
    std::string ListItemText(int id, int position) const;
    // A value kept with an entry (CB_SETITEMDATA); 0 until set.
    void SetListItemData(int id, int position, std::intptr_t data);
    // -1: no selection. Setting sends no SelectionChanged.
    int CurSel(int id) const;
    void SetCurSel(int id, int position);
    // Position of the entry whose text is exactly `text`; -1 when none.
    int FindListItem(int id, const std::string &text) const;

    // Tree controls.
    // Cuts the bitmap resource `bitmapId` into square images `size` pixels
    // wide, `keyRgb` (0xRRGGBB) transparent, and gives them to the tree;
    // the number of images (0 when the bitmap could not be had).
    int SetTreeImages(int id, int bitmapId, int size, std::uint32_t keyRgb);
    // The last child of `parent` (null: at the root); `image` (-1: none) for
    // both the normal and the selected state; `data` kept with the item.
    TreeItem InsertTreeItem(int id, TreeItem parent, const std::string &text, int image, std::uintptr_t data);
    std::uintptr_t TreeItemData(int id, TreeItem item) const;
    // First child of `item` (null: the first root item).
    TreeItem TreeChild(int id, TreeItem item) const;
    TreeItem SelectedTreeItem(int id) const;
    // Null clears the selection.
    void SelectTreeItem(int id, TreeItem item);
    // Height of every row in pixels.
    int TreeItemHeight(int id) const;
    void SetTreeItemHeight(int id, int pixels);

    // List views in report view. Columns and rows from 0.
    void SetListViewLook(int id, unsigned looks);
    void InsertColumn(int id, int column, const std::string &title, int widthPixels);
    int ColumnCount(int id) const;
    void SetColumnTitle(int id, int column, const std::string &title);
    // A row with `cells` (one per column, missing ones empty) before `row`:
    // 0 puts it on top, -1 at the end; its position.
    int InsertRow(int id, int row, const std::vector<std::string> &cells);
    void DeleteAllRows(int id);
    std::string CellText(int id, int row, int column) const;

    // IPv4 address controls.
    Ipv4Octets Address(int id) const; // blank fields read as 0
    void SetAddress(int id, const Ipv4Octets &octets);
    void ClearAddress(int id);

    // ---- Events, timers, messages

    // `handler` runs on the dialog's thread when control `id` reports
    // `event`; one handler per control and kind, a later one replaces it.
    // Registered in OnInitDialog, they last as long as the window. A
    // Clicked handler on kIdOk or kIdCancel takes the place of OnOK or
    // OnCancel, for the button, Enter, Escape and the close box alike.
    void On(int id, Event event, std::function<void()> handler);
    void On(int id, Event event, std::function<void(int item)> handler);
    // Runs `tick` every `milliseconds` until KillTimer or the window ends.
    void SetTimer(int timerId, int milliseconds, std::function<void()> tick);
    void KillTimer(int timerId);
    // `handler` runs on the dialog's thread for each Post of `message`.
    void OnMessage(std::uint32_t message, std::function<void()> handler);
    // Safe from any thread, never blocks; a message posted to a dialog
    // without a window, or whose window ends first, is dropped.
    void Post(std::uint32_t message);
    // The toolkit's window (the HWND on Windows) for an API that posts
    // window messages to it; null without a window.
    void *NativeWindow() const;

    // The toolkit's side of the dialog.
    DialogBackend &Backend() const { return *m_backend; }

protected:
    virtual bool OnInitDialog() { return true; }
    // Button kIdOk, Enter on the default button.
    virtual void OnOK() { EndDialog(kIdOk); }
    // Button kIdCancel, Escape, the close box.
    virtual void OnCancel() { EndDialog(kIdCancel); }
    // The modal loop has ended; the controls still exist.
    virtual void OnDestroy() {}

private:
    friend class DialogBackend;
    friend struct testing::DialogAccess;

    // The template's row for `id`; null, and reported, when it has none.
    const ControlTemplate *Row(int id) const;
    // The row for `id` while the controls exist and it is one of `kinds`.
    const ControlTemplate *Live(int id, std::initializer_list<ControlKind> kinds = {}) const;
    template <class Result, class Reader>
    Result Read(int id, std::initializer_list<ControlKind> kinds, Result fallback, Reader read) const {
        const ControlTemplate *row = Live(id, kinds);
        return row != nullptr ? read(*row) : fallback;
    }

    // What the backend reports.
    bool Built();
    void Notified(int id, Event event, int item);
    void TimerFired(int timerId);
    bool MessageArrived(std::uint32_t message);
    void RunWindowCommand(std::size_t index);
    void Ended();

    const DialogTemplate &m_template;
    Dialog *m_parent;
    bool m_built = false; // the window and its controls exist
    std::map<std::pair<int, Event>, std::function<void(int)>> m_handlers;
    struct Timer {
        std::function<void()> tick;
        std::uintptr_t running = 0; // the backend's name for it
    };
    std::map<int, Timer> m_timers;
    std::map<std::uint32_t, std::function<void()>> m_messages;
    std::vector<std::function<void()>> m_windowCommands;
    std::vector<std::string> m_windowCommandTexts;
    std::unique_ptr<DialogBackend> m_backend;
};

} // namespace ui
