#include "resources/string_table.h"

#include "resources/resource_ids.h"

namespace res {

QString String(int id)
{
    switch (id) {
    case IDS_ABOUTBOX: return QStringLiteral("&About zalAlarmHostDemo...");
    default: return {};
    }
}

} // namespace res
