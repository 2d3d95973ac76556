// The string resources, found by their identifier (resource_ids.h).
#pragma once

#include <string>

namespace res {

// An empty text for an identifier that has no string.
std::string String(int id); // UTF-8

} // namespace res
