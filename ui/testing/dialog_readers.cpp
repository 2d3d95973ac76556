/*
 * Reads a dialog's window and controls for tests through the dialog's backend. DialogAccess
 * reaches the dialog's built flag and its Read, which finds the control by id and accepted kinds,
 * hands its template row to a reader and otherwise gives the fallback. Readers of any control pass
 * no kinds; the others name the kinds they accept.
 */
#include "ui/testing/dialog_readers.h"

#include "ui/dialog_backend.h"

namespace ui::testing {

// The only way these readers reach the dialog's own members; the product code never goes through
// it.
struct DialogAccess {
    static bool Built(const Dialog &dialog) { return dialog.m_built; }
    template <class Result, class Read>
    static Result Control(const Dialog &dialog, int id, std::initializer_list<ControlKind> kinds, Result fallback,
                          Read read) {
        // Wraps the caller's reader so that it also receives the dialog's backend, which Read
        // itself does not pass.
        return dialog.Read(id, kinds, fallback,
                           [&](const ControlTemplate &row) { return read(dialog.Backend(), row); });
    }
};

namespace {

using Backend = DialogBackend;
using Row     = const ControlTemplate &;

// A null item answers the fallback without asking the tree, after the id and kind checks still
// run.
template <class Result, class Read>
Result TreeRead(const Dialog &dialog, int id, TreeItem item, Result fallback, Read read) {
    return DialogAccess::Control(dialog, id, {ControlKind::Tree}, fallback,
                                 [&](const Backend &b, Row row) { return item != nullptr ? read(b, row) : fallback; });
}

} // namespace

bool IsCreated(const Dialog &dialog) { return DialogAccess::Built(dialog); }

// A null row means the dialog window itself rather than a control.
bool IsVisible(const Dialog &dialog) { return dialog.Backend().GetState(nullptr, Backend::State::Visible); }

Rect WindowRect(const Dialog &dialog) { return dialog.Backend().Bounds(nullptr); }

// Scales a rectangle given in dialog units into pixels by the dialog's font.
Rect MapDialogRect(const Dialog &dialog, const Rect &dialogUnits) {
    return dialog.Backend().MapDialogRect(dialogUnits);
}

bool IsItemEnabled(const Dialog &dialog, int id) {
    return DialogAccess::Control(dialog, id, {}, false,
                                 [](const Backend &b, Row row) { return b.GetState(&row, Backend::State::Enabled); });
}

bool IsItemVisible(const Dialog &dialog, int id) {
    return DialogAccess::Control(dialog, id, {}, false,
                                 [](const Backend &b, Row row) { return b.GetState(&row, Backend::State::Visible); });
}

Rect ItemRect(const Dialog &dialog, int id) {
    return DialogAccess::Control(dialog, id, {}, Rect{}, [](const Backend &b, Row row) { return b.Bounds(&row); });
}

std::intptr_t ListItemData(const Dialog &dialog, int id, int position) {
    // Only the two combo-box kinds hold entry data; any other control answers 0.
    return DialogAccess::Control(dialog, id, {ControlKind::DropDownList, ControlKind::DropDownCombo}, std::intptr_t(0),
                                 [&](const Backend &b, Row row) { return b.EntryData(row, position); });
}

std::string TreeItemText(const Dialog &dialog, int id, TreeItem item) {
    return TreeRead(dialog, id, item, std::string(),
                    [&](const Backend &b, Row row) { return b.TreeItemOf(row, item).text; });
}

int TreeItemImage(const Dialog &dialog, int id, TreeItem item) {
    // -1 stands for no image, for a null item or a control that is not a tree.
    return TreeRead(dialog, id, item, -1, [&](const Backend &b, Row row) { return b.TreeItemOf(row, item).image; });
}

TreeItem TreeParent(const Dialog &dialog, int id, TreeItem item) {
    return TreeRead(dialog, id, item, TreeItem(nullptr),
                    [&](const Backend &b, Row row) { return b.Related(row, item, Backend::Relation::Parent); });
}

TreeItem TreeNextSibling(const Dialog &dialog, int id, TreeItem item) {
    return TreeRead(dialog, id, item, TreeItem(nullptr),
                    [&](const Backend &b, Row row) { return b.Related(row, item, Backend::Relation::NextSibling); });
}

std::string ColumnTitle(const Dialog &dialog, int id, int column) {
    return DialogAccess::Control(
        dialog, id, {ControlKind::ListViewReport}, std::string(), [&](const Backend &b, Row row) {
            // A column outside the header's count answers an empty title without asking the list
            // view.
            return column >= 0 && column < b.ColumnCount(row) ? b.ColumnTitle(row, column) : std::string();
        });
}

int ColumnWidth(const Dialog &dialog, int id, int column) {
    return DialogAccess::Control(dialog, id, {ControlKind::ListViewReport}, 0,
                                 [&](const Backend &b, Row row) { return b.ColumnWidth(row, column); });
}

int RowCount(const Dialog &dialog, int id) {
    return DialogAccess::Control(dialog, id, {ControlKind::ListViewReport}, 0,
                                 [](const Backend &b, Row row) { return b.RowCount(row); });
}

int SelectedRow(const Dialog &dialog, int id) {
    // -1 is also the answer for an id that is not a report list view.
    return DialogAccess::Control(dialog, id, {ControlKind::ListViewReport}, -1,
                                 [](const Backend &b, Row row) { return b.SelectedRow(row); });
}

bool IsAddressBlank(const Dialog &dialog, int id) {
    // An id that is not an address control reads as blank.
    return DialogAccess::Control(dialog, id, {ControlKind::Ipv4Address}, true,
                                 [](const Backend &b, Row row) { return b.IsAddressBlank(row); });
}

} // namespace ui::testing
