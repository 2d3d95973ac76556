// A name and the byte a record stores for it, e.g. {"RS485", 2}.
#pragma once

#include <cstdint>

namespace zal::records {

struct NamedValue {
    const char *name; // UTF-8
    std::uint8_t value;
};

} // namespace zal::records
