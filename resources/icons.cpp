/*
 * Maps icon identifiers to icons from the Qt resource system.
 */
#include "resources/icons.h"

#include "resources/resource_ids.h"

namespace res {

QIcon Icon(int id)
{
    // Only IDR_MAINFRAME is listed.
    switch (id) {
    case IDR_MAINFRAME: return QIcon(QStringLiteral(":/zal/icons/demo_icon.png"));
    default: return {};
    }
}

} // namespace res
