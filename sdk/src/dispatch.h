// Which wire command and payload each parameter type code means, per direction.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame_codec.h"

namespace zal {

enum class Payload { NoExchange, None, Record };

struct Route {
    Payload payload;
    uint32_t command; // meaningless for NoExchange
    // What a reply with status 0 must carry (frame::kAnyPayload and the like):
    // a read's record where its size is fixed.
    size_t reply = frame::kAnyPayload;
};

constexpr int32_t kFirstType = 0x1000;
constexpr int32_t kLastType  = 0x1010;

// Only valid for type codes in kFirstType..kLastType.
Route SetRoute(int32_t type);
Route GetRoute(int32_t type);

inline bool TypeInRange(int32_t type) {
    return static_cast<uint32_t>(type) - static_cast<uint32_t>(kFirstType) <=
           static_cast<uint32_t>(kLastType - kFirstType);
}

} // namespace zal
