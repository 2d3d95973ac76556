// Waits between attempts to reach a module again: the first wait, doubled
// after each failure up to a ceiling, back to the first after a success.
// Pure.
#pragma once

#include "settings.h"

namespace zalgate {

class Backoff {
public:
    Backoff(Milliseconds first, Milliseconds ceiling) : first_(first), ceiling_(ceiling), next_(first) {}

    // The wait before the next attempt; the one after it is twice as long.
    Milliseconds Next();
    void Reset() { next_ = first_; }

private:
    Milliseconds first_;
    Milliseconds ceiling_;
    Milliseconds next_;
};

} // namespace zalgate
