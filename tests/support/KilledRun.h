#pragma once
// A run of the program killed at a chosen call that changes a file (each
// write, cut to length, flush, rename, move, removal and taking of room,
// as FailingFileOps counts them), in a process of its own: what a crash
// at that moment leaves on disk.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>

#include "platform/FileSystem.h"

// Runs `work` in a child process killed at its `kill`th such call (0:
// never), each write taking at most `maxWriteBytes` (so that a file is
// written in several calls). True when it ran to its end and `work`
// answered true.
inline bool RunKilledAt(int kill, size_t maxWriteBytes, const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        FailingFileOps ops;
        ops.maxWriteBytes = maxWriteBytes;
        ops.killAtCall = kill;
        SetFileOpsForTesting(&ops);
        ::_exit(work() ? 0 : 3);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(ended || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
    return ended;
}
