// zalgate's command line: --config FILE, --check, --help.
#pragma once

#include <ostream>

namespace zalgate {

// Exit status: 0 stopped cleanly (or the check passed), 1 the gateway could
// not run, 2 bad command line or configuration (nothing started).
int RunZalgate(int argc, const char *const *argv, std::ostream &out, std::ostream &err);

} // namespace zalgate
