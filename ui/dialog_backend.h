// What a toolkit supplies to ui::Dialog: the window and its controls and the
// few operations on them that differ per toolkit. The dialog (dialog.cpp)
// keeps the rest: the handler, timer and message tables, which event each
// kind of control sends, the OK and Cancel routing, list search, placement.
// It calls a control's operation only while the controls exist (from Built
// to Ended) and only with a row of the template of a kind the operation is
// for, with positions in range, so a backend checks none of these. A backend reports what happens to the window through
// the protected functions here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace ui {

class DialogBackend {
public:
    explicit DialogBackend(Dialog &dialog) : m_dialog(dialog) {}
    virtual ~DialogBackend()                        = default;
    DialogBackend(const DialogBackend &)            = delete;
    DialogBackend &operator=(const DialogBackend &) = delete;

    // ---- The window

    // Makes the window and its controls (hidden) and reports Built; false
    // when they could not be made.
    virtual bool Build() = 0;
    // Builds, reports Built, runs the modal loop, reports Ending while the
    // controls exist, then destroys them; what End was given.
    virtual int RunModal() = 0;
    // A modal loop ends with `result`; a modeless window hides.
    virtual void End(int result)                              = 0;
    virtual Rect ClientRect() const                           = 0;
    virtual Rect MapDialogRect(const Rect &dialogUnits) const = 0;
    // Where a popup opens: its frame, and the frame of the window that owns
    // it (empty without one) and the work area it lies on.
    struct Frames {
        Rect own;
        std::optional<Rect> owner;
        Rect workArea;
    };
    virtual Frames PlacementFrames() const = 0;
    virtual void MoveFrame(int x, int y)   = 0;
    // The dialog has a new window command, the last of WindowCommands(); a
    // toolkit that offers them from a menu of its own reads them there.
    virtual void AddWindowCommand() {}
    virtual void SetGradientStrip(const Rect &rect, const std::string &text) = 0;
    // A timer that reports TimerFired(timerId) until stopped; what it
    // returns names the timer to StopTimer.
    virtual std::uintptr_t StartTimer(int timerId, int milliseconds) = 0;
    virtual void StopTimer(int timerId, std::uintptr_t timer)        = 0;
    // Safe from any thread; comes back through MessageArrived.
    virtual void Post(std::uint32_t message) = 0;
    virtual void *NativeWindow() const       = 0;

    // ---- The window or one of its controls: a null row is the window

    // Checked: buttons and check boxes only.
    enum class State { Enabled, Visible, Checked };
    virtual bool GetState(const ControlTemplate *row, State state) const    = 0;
    virtual void SetState(const ControlTemplate *row, State state, bool on) = 0;
    // The window's caption or the control's text.
    virtual std::string Text(const ControlTemplate *row) const                = 0;
    virtual void SetText(const ControlTemplate *row, const std::string &text) = 0;
    // The window's icon, or the picture of a label, at its size.
    virtual void SetIcon(const ControlTemplate *row, int iconId) = 0;
    // A control or a child window: its rectangle in its parent's client
    // area; a popup: its client area on the screen.
    virtual Rect Bounds(const ControlTemplate *row) const                = 0;
    virtual void SetBounds(const ControlTemplate *row, const Rect &rect) = 0;

    // ---- Any control

    virtual void Focus(const ControlTemplate &row)                            = 0;
    virtual void SetTextColour(const ControlTemplate &row, std::uint32_t rgb) = 0;
    // Edit boxes and combo boxes.
    virtual void LimitText(const ControlTemplate &row, int characters) = 0;
    virtual void SelectAllText(const ControlTemplate &row)             = 0;

    // ---- Combo boxes

    virtual void ClearEntries(const ControlTemplate &row) = 0;
    // Before `position`, from 0 to the count; its position.
    virtual int InsertEntry(const ControlTemplate &row, int position, const std::string &text) = 0;
    virtual void DeleteEntry(const ControlTemplate &row, int position)                         = 0;
    virtual int EntryCount(const ControlTemplate &row) const                                   = 0;
    virtual std::string EntryText(const ControlTemplate &row, int position) const              = 0;
    virtual void SetEntryData(const ControlTemplate &row, int position, std::intptr_t data)    = 0;
    virtual std::intptr_t EntryData(const ControlTemplate &row, int position) const            = 0;
    virtual int CurSel(const ControlTemplate &row) const                                       = 0;
    virtual void SetCurSel(const ControlTemplate &row, int position)                           = 0;

    // ---- Trees; an item is never null where one is asked for

    virtual int SetTreeImages(const ControlTemplate &row, int bitmapId, int size, std::uint32_t keyRgb) = 0;
    virtual TreeItem InsertTreeItem(const ControlTemplate &row, TreeItem parent, const std::string &text, int image,
                                    std::uintptr_t data)                                                = 0;
    struct TreeItemContent {
        std::string text;
        int image           = -1;
        std::uintptr_t data = 0;
    };
    virtual TreeItemContent TreeItemOf(const ControlTemplate &row, TreeItem item) const = 0;
    enum class Relation { Parent, FirstChild, NextSibling, FirstRoot, Selected };
    // `item` is null for FirstRoot and Selected.
    virtual TreeItem Related(const ControlTemplate &row, TreeItem item, Relation relation) const = 0;
    // Null clears the selection.
    virtual void SelectTreeItem(const ControlTemplate &row, TreeItem item) = 0;
    virtual int TreeItemHeight(const ControlTemplate &row) const           = 0;
    virtual void SetTreeItemHeight(const ControlTemplate &row, int pixels) = 0;

    // ---- List views

    virtual void SetListViewLook(const ControlTemplate &row, unsigned looks)                                     = 0;
    virtual void InsertColumn(const ControlTemplate &row, int column, const std::string &title, int widthPixels) = 0;
    virtual int ColumnCount(const ControlTemplate &row) const                                                    = 0;
    virtual std::string ColumnTitle(const ControlTemplate &row, int column) const                                = 0;
    virtual void SetColumnTitle(const ControlTemplate &row, int column, const std::string &title)                = 0;
    virtual int ColumnWidth(const ControlTemplate &row, int column) const                                        = 0;
    // Before `at`, from 0 to the count; its position.
    virtual int InsertRow(const ControlTemplate &row, int at, const std::vector<std::string> &cells) = 0;
    virtual void DeleteAllRows(const ControlTemplate &row)                                           = 0;
    virtual int RowCount(const ControlTemplate &row) const                                           = 0;
    virtual std::string CellText(const ControlTemplate &row, int at, int column) const               = 0;
    virtual int SelectedRow(const ControlTemplate &row) const                                        = 0;

    // ---- IPv4 address controls

    virtual Ipv4Octets Address(const ControlTemplate &row) const = 0;
    // Nothing: every field blank.
    virtual void SetAddress(const ControlTemplate &row, const std::optional<Ipv4Octets> &octets) = 0;
    virtual bool IsAddressBlank(const ControlTemplate &row) const                                = 0;

protected:
    Dialog &Owner() const { return m_dialog; }
    const DialogTemplate &Template() const { return m_dialog.Template(); }
    Dialog *Parent() const { return m_dialog.m_parent; }
    // Between Built and Ended.
    bool IsBuilt() const { return m_dialog.m_built; }
    // The window and its controls exist: the dialog places a popup and runs
    // OnInitDialog; what that returned (false: it set the focus itself).
    bool Built() { return m_dialog.Built(); }
    // A control told something. Each toolkit reports what its controls tell
    // (a button pressed, a text changed, an entry picked by the user, a typed
    // text finished, a tree selection changed, a row double-clicked); the
    // dialog passes on what the control's kind sends. kIdOk and kIdCancel
    // Clicked come also from Enter, Escape and the close box, with or
    // without a button.
    void Notified(int id, Event event, int item = -1) { m_dialog.Notified(id, event, item); }
    void TimerFired(int timerId) { m_dialog.TimerFired(timerId); }
    // False when the dialog has no handler for `message`.
    bool MessageArrived(std::uint32_t message) { return m_dialog.MessageArrived(message); }
    void RunWindowCommand(std::size_t index) { m_dialog.RunWindowCommand(index); }
    const std::vector<std::string> &WindowCommands() const { return m_dialog.m_windowCommandTexts; }
    // The modal loop has ended; the controls still exist.
    void Ending() { m_dialog.OnDestroy(); }
    // The controls are gone: the window's timers stop and what was
    // registered for them goes too.
    void Ended() { m_dialog.Ended(); }

private:
    Dialog &m_dialog;
};

// The toolkit's backend for `dialog`; each backend defines it.
std::unique_ptr<DialogBackend> MakeDialogBackend(Dialog &dialog);

} // namespace ui
