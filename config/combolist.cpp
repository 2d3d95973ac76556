/*
 * Adds each entry's text with its value as item data, then leaves nothing selected.
 */
#include "config/combolist.h"

#include <QComboBox>

void FillList(QComboBox* list, std::span<const ListEntry> entries)
{
    for (const ListEntry& entry : entries)
        list->addItem(QString::fromUtf8(entry.text.data(), static_cast<qsizetype>(entry.text.size())), entry.value);
    list->setCurrentIndex(-1);
}
