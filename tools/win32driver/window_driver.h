// Drives the dialogs of this thread as a user would, by the messages their
// clicks and typing send, while the code under test runs a modal loop. The
// Windows dialog tests and the Windows pictures (tools/screenshots) use it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/message_box.h"

namespace wintest {

// The dialog procedure of a template shown only to be looked at.
inline INT_PTR CALLBACK InitOnly(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The enabled, visible dialog window of this thread on top of the others
// (a modal dialog or message box disables its owner); with a caption, only
// one with that caption. Null when there is none.
HWND ActiveDialog(const std::string &caption = {});
// A child dialog (a page) of `dialog` that is shown, or null.
HWND ShownPage(HWND dialog);

// What a message box shows.
struct MessageBoxSeen {
    std::string text;
    std::string caption;
    std::string icon;    // "error", "warning", "information", "question" or ""
    std::string buttons; // "ok", "okcancel", "yesno"
};
// False when `window` is not a message box.
bool ReadMessageBox(HWND window, MessageBoxSeen &seen);
// The name MessageBoxSeen::icon gives `icon`.
std::string IconName(ui::MessageIcon icon);

std::string WindowText(HWND window);
std::string ItemText(HWND dialog, int id);
// The user types `text` over the control's text (EN_CHANGE follows).
void Type(HWND dialog, int id, const std::string &text);
// The user presses the keys of `text` one by one in an edit box, after what
// it holds: each key is a character message, which its limits and its
// change handlers see (EN_CHANGE follows each).
void TypeKeys(HWND dialog, int id, const std::string &text);
// The selected characters of an edit box.
std::string SelectedText(HWND dialog, int id);
// A click on a button or check box.
void Click(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);
// The user picks entry `position` of a combo box (CBN_SELCHANGE follows).
void Pick(HWND dialog, int id, int position);
// The user opens (or closes) a drop-down list; the open list's window, or null.
HWND DropDown(HWND dialog, int id, bool open);

// The root items of a tree control, first to last, and their texts and images.
std::vector<HTREEITEM> TreeRoots(HWND dialog, int id);
std::string TreeItemText(HWND dialog, int id, HTREEITEM item);
int TreeItemImage(HWND dialog, int id, HTREEITEM item);
// The user selects a tree item (TVN_SELCHANGED follows).
void SelectTreeItem(HWND dialog, int id, HTREEITEM item);
int RowCount(HWND dialog, int id);
// The text of one cell of a report list.
std::string CellText(HWND dialog, int id, int row, int column);

// The four fields of an IPv4 address control, first octet first.
std::array<int, 4> Address(HWND dialog, int id);
// The user types an address into the control (EN_CHANGE follows).
void TypeAddress(HWND dialog, int id, const std::array<int, 4> &octets);
// The user clicks a list view's row, or double-clicks it.
void ClickRow(HWND dialog, int id, int row);
void DoubleClickRow(HWND dialog, int id, int row);

// How a script whose steps did not all run in time is told: each program
// that links the driver defines it (the tests fail the running test).
void ReportScriptFailure(const std::string &what);

// Steps run one after another from a timer of this thread while Run's call
// blocks in a modal loop: each waits until `find` gives a window, then acts
// on it. Steps still waiting when the time runs out are reported through
// ReportScriptFailure, and every dialog of the thread is then closed so that
// the call returns.
class ModalScript {
public:
    ModalScript &When(std::function<HWND()> find, std::function<void(HWND)> act);
    // Waits for the active dialog with `caption` (any, if empty).
    ModalScript &OnDialog(const std::string &caption, std::function<void(HWND)> act);
    // Waits for a message box, records what it shows and presses `button`.
    ModalScript &OnMessageBox(MessageBoxSeen &seen, int button = IDOK);
    // True when every step ran in time.
    bool Run(const std::function<void()> &call, int timeoutMs = 30000);

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    struct Step {
        std::function<HWND()> find;
        std::function<void(HWND)> act;
    };
    std::deque<Step> m_steps;
    DWORD m_deadline = 0;
    bool m_timedOut  = false;
};

} // namespace wintest
