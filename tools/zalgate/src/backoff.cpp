/*
 * Returns the current wait, then doubles the stored one up to the ceiling.
 */
#include "backoff.h"

#include <algorithm>

namespace zalgate {

Milliseconds Backoff::Next() {
    const Milliseconds wait = next_;
    next_                   = std::min(next_ * 2, ceiling_);
    return wait;
}

} // namespace zalgate
