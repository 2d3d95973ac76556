// A program the tests run beside them, its standard error piped back to the
// test and its other standard streams on /dev/null: not the test's own
// output, which a child outliving a crashed test would hold open while CTest
// waits for it to close.
#pragma once

#include <sys/types.h>

namespace zalgate::test {

// Starts argv[0] (looked up on the PATH when it names no folder) with
// `argv`. Its pid, and in `stderrRead` the read end of its standard error;
// -1 when it could not be started.
pid_t SpawnWithStderrPipe(const char *const argv[], int &stderrRead);

} // namespace zalgate::test
