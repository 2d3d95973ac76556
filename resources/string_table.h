// The string resources, found by their identifier (resource_ids.h).
#pragma once

#include <QString>

namespace res {

// An empty text for an identifier that has no string.
QString String(int id);

} // namespace res
