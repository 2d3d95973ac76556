// Drives the dialogs of this thread as a user would, by the messages their
// clicks and typing send, while the code under test runs a modal loop.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace wintest {

// The dialog procedure of a template shown only to be looked at.
inline INT_PTR CALLBACK InitOnly(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The enabled, visible dialog window of this thread on top of the others
// (a modal dialog or message box disables its owner); with a caption, only
// one with that caption. Null when there is none.
HWND ActiveDialog(const std::string& caption = {});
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
bool ReadMessageBox(HWND window, MessageBoxSeen& seen);

std::string WindowText(HWND window);
std::string ItemText(HWND dialog, int id);
// The user types `text` over the control's text (EN_CHANGE follows).
void Type(HWND dialog, int id, const std::string& text);
// A click on a button or check box.
void Click(HWND dialog, int id);
// The user picks entry `position` of a combo box (CBN_SELCHANGE follows).
void Pick(HWND dialog, int id, int position);

// The root items of a tree control, first to last, and their texts and images.
std::vector<HTREEITEM> TreeRoots(HWND dialog, int id);
std::string TreeItemText(HWND dialog, int id, HTREEITEM item);
int TreeItemImage(HWND dialog, int id, HTREEITEM item);
// The user selects a tree item (TVN_SELCHANGED follows).
void SelectTreeItem(HWND dialog, int id, HTREEITEM item);
// The four fields of an IPv4 address control, first octet first.
std::array<int, 4> Address(HWND dialog, int id);
// The user types an address into the control (EN_CHANGE follows).
void TypeAddress(HWND dialog, int id, const std::array<int, 4>& octets);

// Steps run one after another from a timer of this thread while Run's call
// blocks in a modal loop: each waits until `find` gives a window, then acts
// on it. Steps still waiting when the time runs out fail the test, and every
// dialog of the thread is then closed so that the call returns.
class ModalScript {
public:
    ModalScript& When(std::function<HWND()> find, std::function<void(HWND)> act);
    // Waits for the active dialog with `caption` (any, if empty).
    ModalScript& OnDialog(const std::string& caption, std::function<void(HWND)> act);
    // Waits for a message box, records what it shows and presses `button`.
    ModalScript& OnMessageBox(MessageBoxSeen& seen, int button = IDOK);
    void Run(const std::function<void()>& call, int timeoutMs = 30000);

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    struct Step {
        std::function<HWND()> find;
        std::function<void(HWND)> act;
    };
    std::deque<Step> m_steps;
    DWORD m_deadline = 0;
    bool m_timedOut = false;
};

} // namespace wintest
