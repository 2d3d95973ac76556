// zalctl as a function, so that tests run it in-process.
#pragma once

#include <ostream>

namespace zalctl {

// Exit status: 0 success, 1 the SDK or the module reported a failure, 2 bad
// command line (nothing was sent).
int RunZalctl(int argc, const char *const *argv, std::ostream &out, std::ostream &err);

} // namespace zalctl
