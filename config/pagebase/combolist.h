// Fills a page's drop-down list from its table of entries, each entry
// carrying its record value as item data. As a Windows list, the filled list
// shows no selection until the page picks one: a page that could not read its
// record must not show (and save) values the module never reported.
#pragma once

#include <span>

#include "config/pagebase/listentries.h"

namespace ui {
class Dialog;
}

void FillList(ui::Dialog &dialog, int listId, std::span<const ListEntry> entries);
