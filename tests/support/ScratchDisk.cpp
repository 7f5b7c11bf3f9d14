/*
 * Forks, mounts a tmpfs in the child's own mount namespace, plays the test piece there and turns
 * the child's end into a result for the calling test. A pipe carries the reason when mounting
 * fails; the exit status carries everything else. remount and fill act on the mounted folder and
 * belong inside the played piece.
 */
#include "support/ScratchDisk.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {
// Set apart from 0 and 1, the statuses a played child exits with.
constexpr int kCannotMount = 77;
constexpr unsigned kHangSeconds = 20;
}  // namespace

std::string ScratchDisk::run(const char* options, const std::function<void()>& play) const {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return "";
    }
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return "";
    }
    if (child == 0) {
        close(fds[0]);
        // SIGALRM ends a hung child by default, which frees the parent from its wait.
        alarm(kHangSeconds);
        if (const std::string why = options ? mount(options) : ""; !why.empty()) {
            (void)!write(fds[1], why.data(), why.size());
            _exit(kCannotMount);
        }
        play();
        std::fflush(nullptr);
        // The child's recorded failures live in its own memory, so only this status tells the
        // parent. _exit also skips the exit handlers inherited from it, hence the flush by hand.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    // While the parent held a write end, the read below would never see the end of the pipe.
    close(fds[1]);
    char text[256];
    const ssize_t n = read(fds[0], text, sizeof text);
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "waitpid: " << std::strerror(errno);
        return "";
    }
    if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) == SIGALRM)
            ADD_FAILURE() << "the run hung for " << kHangSeconds << " s and was stopped";
        else
            ADD_FAILURE() << "the run died with signal " << WTERMSIG(status);
        return "";
    }
    if (WEXITSTATUS(status) == kCannotMount) return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run failed (see above)";
    return "";
}

std::string ScratchDisk::mount(const char* options) const {
    if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    // On a shared mount tree the tmpfs would spread back to the parent's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("private mounts: ") + std::strerror(errno);
    if (::mount("orbit-scratch", folder_.c_str(), "tmpfs", 0, options) != 0)
        return std::string("mount -t tmpfs: ") + std::strerror(errno);
    return "";
}

void ScratchDisk::remount(bool readOnly) const {
    ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr), 0)
        << std::strerror(errno);
}

void ScratchDisk::fill(size_t leaveKiB, const std::string& fillerFile) const {
    struct statvfs disk {};
    ASSERT_EQ(statvfs(folder_.c_str(), &disk), 0);
    const size_t room = static_cast<size_t>(disk.f_bavail) * disk.f_frsize;
    // With 1 MiB free and 64 KiB to leave, 1048576 - 65536 = 983040 bytes are written, 240 blocks.
    // When less is free than should be left, the size is 0 instead of an unsigned wrap.
    const size_t size = room > leaveKiB * 1024 ? room - leaveKiB * 1024 : 0;
    const int fd = ::open(fillerFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    for (size_t written = 0; written < size;) {
        const ssize_t n = write(fd, block.data(), std::min(block.size(), size - written));
        if (n <= 0) break;  // full already
        written += static_cast<size_t>(n);
    }
    ::close(fd);
}

}  // namespace testing_support
