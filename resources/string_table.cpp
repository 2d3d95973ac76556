/*
 * Maps string identifiers to their UTF-8 texts.
 */
#include "resources/string_table.h"

#include "resources/resource_ids.h"

namespace res {

std::string String(int id) {
    // Only IDS_ABOUTBOX has a text.
    switch (id) {
    case IDS_ABOUTBOX:
        return "&About zalAlarmHostDemo...";
    default:
        return {};
    }
}

} // namespace res
