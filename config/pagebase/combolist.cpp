/*
 * Adds each entry's text to the list in table order, stores the entry's value as that item's data,
 * then clears the selection.
 */
#include "config/pagebase/combolist.h"

#include <string>

#include "ui/dialog.h"

void FillList(ui::Dialog &dialog, int listId, std::span<const ListEntry> entries) {
    for (const ListEntry &entry : entries) {
        const int position = dialog.AddListItem(listId, std::string(entry.text));
        dialog.SetListItemData(listId, position, entry.value);
    }
    // -1 leaves no item selected until the page selects one.
    dialog.SetCurSel(listId, -1);
}
