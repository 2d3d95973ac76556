// The Qt side of a ui::Dialog: its window (a DialogWidget, made with the
// dialog object) and the template's controls once built. Also how tests
// reach the widgets, to drive them as a user would.
#pragma once

#include <QPointer>
#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "ui/dialog_backend.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/image_list.h"

class QWidget;

namespace ui::qt {

class DialogWidget;

// Implements the dialog backend with Qt widgets. The DialogWidget holds a reference back to this
// object and calls Command for OK, Cancel and the close box, RunCommand for its context menu and
// F1, and Deliver for posted messages. It reads CommandTexts and GradientStrip when it handles
// input or paints.
class DialogWindow final : public DialogBackend {
public:
    explicit DialogWindow(Dialog &dialog);
    ~DialogWindow() override;

    bool Build() override;
    int RunModal() override;
    void End(int result) override;
    Rect ClientRect() const override;
    Rect MapDialogRect(const Rect &dialogUnits) const override;
    Frames PlacementFrames() const override;
    void MoveFrame(int x, int y) override;
    void SetGradientStrip(const Rect &rect, const std::string &text) override;
    std::uintptr_t StartTimer(int timerId, int milliseconds) override;
    void StopTimer(int timerId, std::uintptr_t timer) override;
    void Post(std::uint32_t message) override;
    void *NativeWindow() const override;

    bool GetState(const ControlTemplate *row, State state) const override;
    void SetState(const ControlTemplate *row, State state, bool on) override;
    std::string Text(const ControlTemplate *row) const override;
    void SetText(const ControlTemplate *row, const std::string &text) override;
    void SetIcon(const ControlTemplate *row, int iconId) override;
    Rect Bounds(const ControlTemplate *row) const override;
    void SetBounds(const ControlTemplate *row, const Rect &rect) override;

    void Focus(const ControlTemplate &row) override;
    void SetTextColour(const ControlTemplate &row, std::uint32_t rgb) override;
    void LimitText(const ControlTemplate &row, int characters) override;
    void SelectAllText(const ControlTemplate &row) override;

    void ClearEntries(const ControlTemplate &row) override;
    int InsertEntry(const ControlTemplate &row, int position, const std::string &text) override;
    void DeleteEntry(const ControlTemplate &row, int position) override;
    int EntryCount(const ControlTemplate &row) const override;
    std::string EntryText(const ControlTemplate &row, int position) const override;
    void SetEntryData(const ControlTemplate &row, int position, std::intptr_t data) override;
    std::intptr_t EntryData(const ControlTemplate &row, int position) const override;
    int CurSel(const ControlTemplate &row) const override;
    void SetCurSel(const ControlTemplate &row, int position) override;

    int SetTreeImages(const ControlTemplate &row, int bitmapId, int size, std::uint32_t keyRgb) override;
    TreeItem InsertTreeItem(const ControlTemplate &row, TreeItem parent, const std::string &text, int image,
                            std::uintptr_t data) override;
    TreeItemContent TreeItemOf(const ControlTemplate &row, TreeItem item) const override;
    TreeItem Related(const ControlTemplate &row, TreeItem item, Relation relation) const override;
    void SelectTreeItem(const ControlTemplate &row, TreeItem item) override;
    int TreeItemHeight(const ControlTemplate &row) const override;
    void SetTreeItemHeight(const ControlTemplate &row, int pixels) override;

    void SetListViewLook(const ControlTemplate &row, unsigned looks) override;
    void InsertColumn(const ControlTemplate &row, int column, const std::string &title, int widthPixels) override;
    int ColumnCount(const ControlTemplate &row) const override;
    std::string ColumnTitle(const ControlTemplate &row, int column) const override;
    void SetColumnTitle(const ControlTemplate &row, int column, const std::string &title) override;
    int ColumnWidth(const ControlTemplate &row, int column) const override;
    int InsertRow(const ControlTemplate &row, int at, const std::vector<std::string> &cells) override;
    void DeleteAllRows(const ControlTemplate &row) override;
    int RowCount(const ControlTemplate &row) const override;
    std::string CellText(const ControlTemplate &row, int at, int column) const override;
    int SelectedRow(const ControlTemplate &row) const override;

    Ipv4Octets Address(const ControlTemplate &row) const override;
    void SetAddress(const ControlTemplate &row, const std::optional<Ipv4Octets> &octets) override;
    bool IsAddressBlank(const ControlTemplate &row) const override;

    // For the window and the tests.
    Dialog &Owner() const { return DialogBackend::Owner(); }
    // Null once the DialogWidget has been deleted, since m_widget is a QPointer.
    DialogWidget *Widget() const { return m_widget.data(); }
    QWidget *Control(int id) const;
    // Returns a reference to the member, so a caller holding it sees any later change to the
    // vector.
    const std::vector<QWidget *> &Controls() const { return m_controls; }
    const ImageList *TreeImages(int id) const;
    // DialogWidget lists these in its context menu and runs the first on F1; when the list is
    // empty, both the context menu and F1 fall back to QDialog's own handling.
    const std::vector<std::string> &CommandTexts() const { return WindowCommands(); }
    // rect is in the window's pixels: paintEvent fills it with a left-to-right gradient from the
    // palette's Dark colour to its Window colour, then draws text on one line, 2 pixels in and
    // vertically centred.
    struct Strip {
        Rect rect;
        QString text;
    };
    // Empty means paintEvent draws no strip.
    const std::optional<Strip> &GradientStrip() const { return m_strip; }
    // Raises a Clicked event for id; DialogWidget's accept and reject pass kIdOk and kIdCancel
    // through here.
    void Command(int id) { Notified(id, Event::Clicked); }
    // index is a position in CommandTexts: the context menu passes its action's position, and F1
    // passes 0.
    void RunCommand(std::size_t index) { RunWindowCommand(index); }
    // Called from DialogWidget::customEvent on the window's thread, once the event queued by
    // PostFromAnyThread is dispatched.
    void Deliver(std::uint32_t message) { MessageArrived(message); }

private:
    QWidget *At(const ControlTemplate &row) const;
    // The control, or the window for a null row.
    QWidget *Target(const ControlTemplate *row) const;
    // A static_cast with no type check: the caller must pass a row whose kind MakeControl builds
    // as a T, for example Tree for TreeView or ListViewReport for ListView. Item uses qobject_cast
    // instead.
    template <class T> T *As(const ControlTemplate &row) const { return static_cast<T *>(At(row)); }
    void Connect(QWidget *control, int id);
    void DestroyControls();

    // A QPointer, so it turns null when the window is deleted rather than dangling.
    QPointer<DialogWidget> m_widget;
    DialogWidget *m_postTarget = nullptr; // the window, for other threads
    // Converts template positions to pixels: X multiplies by BaseX over 4, and Y multiplies by
    // BaseY over 8, rounding half away from zero. With BaseX 7, 50 units across give 350/4 = 87.5,
    // so 88 pixels.
    DialogUnits m_units;
    std::vector<QWidget *> m_controls; // template order
    std::map<int, ImageList> m_treeImages;
    std::optional<Strip> m_strip;
};

// The dialog's window; it exists as long as the dialog object.
DialogWidget *Widget(const Dialog &dialog);
// The control with this identifier, or null (no such control, or the
// controls are not built).
QWidget *Control(const Dialog &dialog, int id);
// qobject_cast yields null both when no control has this identifier and when the control is not a
// T, so the result must be checked.
template <class T> T *Item(const Dialog &dialog, int id) { return qobject_cast<T *>(Control(dialog, id)); }
// The template's controls, in template order.
const std::vector<QWidget *> &Controls(const Dialog &dialog);
// The dialog whose window `window` is; null for any other widget.
Dialog *DialogOf(const QWidget *window);
// The images SetTreeImages gave tree `id`; null when none.
const ImageList *TreeImages(const Dialog &dialog, int id);

} // namespace ui::qt
