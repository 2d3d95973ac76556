// What only tests read of a dialog: the product's dialog code never asks,
// so these stay out of ui::Dialog. They check identifiers as ui::Dialog does
// and read as empty, 0, false or -1 where it would.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

namespace ui::testing {

// The window and its controls exist.
bool IsCreated(const Dialog &dialog);
bool IsVisible(const Dialog &dialog);
// A child dialog: its rectangle in its parent's client area; a popup: its
// client area on the screen.
Rect WindowRect(const Dialog &dialog);
// Dialog units of the dialog's font in pixels (MapDialogRect).
Rect MapDialogRect(const Dialog &dialog, const Rect &dialogUnits);

bool IsItemEnabled(const Dialog &dialog, int id);
bool IsItemVisible(const Dialog &dialog, int id);
// In the dialog's client area, in pixels.
Rect ItemRect(const Dialog &dialog, int id);

std::intptr_t ListItemData(const Dialog &dialog, int id, int position);

std::string TreeItemText(const Dialog &dialog, int id, TreeItem item);
int TreeItemImage(const Dialog &dialog, int id, TreeItem item);
TreeItem TreeParent(const Dialog &dialog, int id, TreeItem item);
TreeItem TreeNextSibling(const Dialog &dialog, int id, TreeItem item);

std::string ColumnTitle(const Dialog &dialog, int id, int column);
int ColumnWidth(const Dialog &dialog, int id, int column);
int RowCount(const Dialog &dialog, int id);
// -1: no selection.
int SelectedRow(const Dialog &dialog, int id);

bool IsAddressBlank(const Dialog &dialog, int id);

} // namespace ui::testing
