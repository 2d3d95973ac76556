// The icon resources, found by their identifier (resource_ids.h).
#pragma once

#include <QIcon>

namespace res {

// A null icon for an identifier that has no icon.
QIcon Icon(int id);

} // namespace res
