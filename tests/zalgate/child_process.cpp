/*
 * Starts a program with posix_spawnp, with its standard error going into a new pipe and its
 * standard input and output opened on /dev/null, and hands the caller the pipe's read end.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace zalgate::test {

pid_t SpawnWithStderrPipe(const char *const argv[], int &stderrRead) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid    = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char *const *>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that reads on stderrRead end once the child's copies are
    // closed.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    stderrRead = fds[0];
    return pid;
}

} // namespace zalgate::test
