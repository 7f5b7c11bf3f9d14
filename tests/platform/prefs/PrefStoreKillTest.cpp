#include "platform/prefs/PrefStore.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 20;

// The child: frame after frame, writes every key with the frame number, commits, and reports the
// frame through the pipe only once its commit returned.
[[noreturn]] void WriteFramesUntilKilled(const std::string& file, int reportFd) {
    PrefStore store;
    if (!store.open(file)) _exit(2);
    int frame = store.getInt("frame");
    for (;;) {
        ++frame;
        for (int k = 0; k < kKeys; ++k)
            store.setInt("key" + std::to_string(k), frame);
        store.setFloat("half", frame * 0.5f);
        store.setString("text", "frame " + std::to_string(frame));
        store.setInt("frame", frame);
        if (!store.commit()) _exit(3);
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
}

TEST(PrefStoreKill, AProcessKilledMidBurstLeavesEveryCompletedFrame) {
    const fs::path dir = fs::temp_directory_path() / ("orbit-prefs-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.db").string();

    std::mt19937 random(20240615);
    std::uniform_int_distribution<int> killAfterMicros(0, 5000);
    int known = 0;  // the frame the store held after the previous kill
    int killedWhileWriting = 0;
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteFramesUntilKilled(file, fds[1]);
        }
        close(fds[1]);
        // Most runs wait for the burst to begin (a slow start under sanitizers must not eat the
        // kill); every fifth kills at any moment, opening included.
        int last = known, reported = 0, frame = 0;
        if (run % 5 != 0 && read(fds[0], &frame, sizeof frame) == sizeof frame) {
            last = frame;
            ++reported;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << WEXITSTATUS(status);

        while (read(fds[0], &frame, sizeof frame) == sizeof frame) {
            last = frame;
            ++reported;
        }
        close(fds[0]);
        if (reported > 0) ++killedWhileWriting;

        PrefStore store;
        ASSERT_TRUE(store.open(file));
        ASSERT_TRUE(store.movedAsideTo().empty()) << "the store must never be unreadable";
        const int held = store.getInt("frame");
        // The frame after the last report may have committed before the kill; nothing older is lost.
        EXPECT_TRUE(held == last || held == last + 1) << "held " << held << ", last reported " << last;
        if (held > 0) {
            for (int k = 0; k < kKeys; ++k)
                ASSERT_EQ(store.getInt("key" + std::to_string(k)), held) << "key" << k;
            EXPECT_EQ(store.getFloat("half"), held * 0.5f);
            EXPECT_EQ(store.getString("text"), "frame " + std::to_string(held));
        }
        known = held;
        store.close();
    }
    EXPECT_GE(killedWhileWriting, 40) << "most kills should land in the middle of the burst";
    fs::remove_all(dir);
}

}  // namespace
