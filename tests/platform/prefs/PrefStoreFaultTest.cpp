// The store on a misbehaving disk: read-only folders, disks with no room, things that are not files.
// The disks are small tmpfs mounts made in a mount namespace of a child process, so a mount never
// outlives its test, however the test ends.

#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/system/Files.h"
#include "support/ScratchDisk.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// How the game left the store before the fault.
enum class Left { Closed, Killed, KilledWithoutIndex };

// Gives each test a folder of its own and the tools to damage it. A test calls makeStore to build
// a known store, spoils the disk or the paths around it, then opens a PrefStore on file and
// compares storeFiles before and after.
class PrefStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side apart. A folder left by an
        // earlier process with the same id is removed first.
        dir = fs::temp_directory_path() / ("orbit-prefs-fault-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs play in a child on a small tmpfs mounted on dir (none when options is null); skips the
    // test when this machine allows no mount.
    void inChild(const char* options, const std::function<void()>& play) {
        // run answers with an empty string when the play took place, else with the reason it could
        // not. GTEST_SKIP returns from inChild alone, so a test keeps its whole body in play and
        // calls this last.
        if (const std::string why = disk().run(options, play); !why.empty())
            GTEST_SKIP() << "no small disk can be mounted here (" << why
                         << "); the injected faults below cover the same paths";
    }
    // Built anew from dir on each call, so remount and fill share no object with the run that made
    // the mount. They act on whatever is mounted at dir and belong inside inChild.
    testing_support::ScratchDisk disk() const { return testing_support::ScratchDisk(dir); }
    void remount(bool readOnly) const { disk().remount(readOnly); }
    void fill(size_t leaveKiB) const { disk().fill(leaveKiB, filler()); }
    // Lies beside the store, so it takes room on the same disk. Removing it is how a test gives
    // the room back.
    std::string filler() const { return (dir / "filler").string(); }

    // The progress of a player: 100 coins saved and closed, then 120 coins saved in the journal.
    void makeStore(Left left) {
        // Empties the folder instead of removing it, because dir may be the mount point and a
        // mount point cannot be removed. This also clears the filler of an earlier round.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        {
            // This close puts the 100 coins into the main file. They are what a reader falls back
            // to when the journal cannot be used.
            PrefStore store;
            ASSERT_TRUE(store.open(file));
            store.setInt("TotalCoins", 100);
            store.setInt("ActiveLevel", 2);
            store.setFloat("Task0Amount", 1.5f);
            store.setString("0LAST_SESSION", "6/5/2024 3:04:05 PM");
            store.close();
        }
        // Unwritten stdio output would be copied into the child and could be printed twice.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The second save needs its own process so that it can end without closing the store:
        // _exit runs no destructors. The child reports by exit code, 2 when the store did not open
        // and 3 when the commit failed, and the parent accepts only 0.
        if (child == 0) {
            PrefStore store;
            if (!store.open(file)) _exit(2);
            store.setInt("TotalCoins", 120);
            if (!store.commit()) _exit(3);
            if (left != Left::Closed) _exit(0);  // as if killed: the journal is not checkpointed
            store.close();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Proves that the wanted state was reached. A clean close leaves no journal, while a kill
        // leaves one holding the 120 coins.
        ASSERT_EQ(Files::exists(file + "-wal"), left != Left::Closed);
        // SQLite can rebuild this index from the journal, but only where it may create files, so
        // its absence matters once the folder is read-only.
        if (left == Left::KilledWithoutIndex) fs::remove(file + "-shm");
    }

    // Every file of the store and its bytes.
    std::map<std::string, std::string> storeFiles() const {
        // A path that readText gives nothing for is left out of the map, so comparing two maps
        // also notices a file that appeared or vanished.
        std::map<std::string, std::string> files;
        for (const char* suffix : {"", "-wal", "-shm"})
            if (auto bytes = Files::readText(file + suffix)) files[suffix] = *bytes;
        return files;
    }

    // Only the coins differ between the two saves of makeStore, so they tell which save was read:
    // 100 from the main file alone, 120 with the journal. The other three values must be there
    // either way.
    static void expectProgress(const PrefStore& store, int coins) {
        EXPECT_EQ(store.getInt("TotalCoins"), coins);
        EXPECT_EQ(store.getInt("ActiveLevel"), 2);
        EXPECT_EQ(store.getFloat("Task0Amount"), 1.5f);
        EXPECT_EQ(store.getString("0LAST_SESSION"), "6/5/2024 3:04:05 PM");
    }

    fs::path dir;
    std::string file;
};

TEST_F(PrefStoreFaultTest, AReadOnlyFolderShowsTheSavedProgressAndPlayGoesOnInMemory) {
    struct Case {
        const char* name;
        Left left;
        int coinsShown;
        bool journalUnread;
    };
    const Case cases[] = {
        {"closed by the game", Left::Closed, 120, false},
        {"killed, journal and index left", Left::Killed, 120, false},
        // Only the checkpointed part can be read without the index; the journal stays for later.
        {"killed, journal left without its index", Left::KilledWithoutIndex, 100, true},
    };
    inChild("size=1m", [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            remount(false);
            makeStore(c.left);
            // Taken while the disk is still writable and before the store under test opens, so any
            // later difference comes from that store.
            const auto before = storeFiles();
            remount(true);

            Log::Capture log;
            PrefStore store;
            // A false return means that saving is impossible, not that loading failed. The values
            // are still expected in memory, and readOnly tells this state apart.
            EXPECT_FALSE(store.open(file)) << "nothing can be saved";
            EXPECT_TRUE(store.readOnly());
            expectProgress(store, c.coinsShown);
            EXPECT_EQ(log.count(LogLevel::Warning), 1u);
            EXPECT_EQ(log.count(LogLevel::Error), 0u);
            EXPECT_TRUE(log.contains(file + " can only be read"));
            // Checks both ways: the journal is mentioned in the third case and not in the first
            // two. As the log may hold one line in all, the mention has to be part of the same
            // warning.
            EXPECT_EQ(log.contains(file + "-wal, cannot be read now"), c.journalUnread);

            // Memory takes the new value although the commit is refused. Neither the commit nor
            // the close may write or log anything more.
            store.setInt("TotalCoins", 130);
            EXPECT_FALSE(store.commit());
            EXPECT_EQ(store.getInt("TotalCoins"), 130);
            store.close();
            EXPECT_EQ(log.lines().size(), 1u) << "one warning, and no more while playing";
            EXPECT_EQ(storeFiles(), before) << "nothing was written";

            // With a writable folder the index can be rebuilt, so even the case that showed 100
            // coins now gives 120. The 130 lived in memory only and is gone.
            remount(false);
            PrefStore again;
            ASSERT_TRUE(again.open(file));
            expectProgress(again, 120);
            again.close();
        }
    });
}

TEST_F(PrefStoreFaultTest, ANearlyFullDiskShowsTheSavedProgressAndLosesNothing) {
    inChild("size=512k", [&] {
        for (const Left left : {Left::Closed, Left::Killed}) {
            for (const size_t freeKiB : {0, 8, 16, 24}) {
                SCOPED_TRACE((left == Left::Closed ? "closed, " : "killed, ") + std::to_string(freeKiB) +
                             " KiB free");
                makeStore(left);
                fill(freeKiB);

                Log::Capture log;
                PrefStore store;
                // Whether so little room is enough to start saving is left open. The test asks
                // only that the store is consistent: it either saves or says that it is read-only,
                // and it shows the 120 coins in both states.
                const bool saving = store.open(file);
                EXPECT_NE(saving, store.readOnly());
                expectProgress(store, 120);
                EXPECT_EQ(log.count(LogLevel::Error), 0u);
                EXPECT_EQ(log.count(LogLevel::Warning), store.readOnly() ? 1u : 0u)
                    << "warned when not saving";

                store.setInt("TotalCoins", 130);
                // The result is not checked, since this commit may go either way on such a disk.
                store.commit();
                EXPECT_EQ(store.getInt("TotalCoins"), 130);
                fs::remove(filler());
                int frames = 0;
                // A store that could not save right after a failure may let some frames pass
                // before it tries again, so commits are repeated as a game would. A store that
                // opened read-only is not waited for, and the limit keeps a failure from looping
                // forever.
                while (saving && !store.commit() && frames < 1000)
                    ++frames;
                store.close();

                PrefStore again;
                ASSERT_TRUE(again.open(file));
                // A saving store must have brought its 130 to the disk by now. For a read-only one
                // the 130 was never saved, so the old 120 must still be there.
                expectProgress(again, saving ? 130 : 120);
                again.setInt("TotalCoins", 140);
                EXPECT_TRUE(again.commit()) << "with room, the next change is saved";
                again.close();
                ASSERT_TRUE(again.open(file));
                EXPECT_EQ(again.getInt("TotalCoins"), 140);
                again.close();
            }
        }
    });
}

TEST_F(PrefStoreFaultTest, ADiskThatFillsDuringPlaySavesAgainOnceThereIsRoom) {
    inChild("size=4m", [&] {
        PrefStore store;
        ASSERT_TRUE(store.open(file));
        int frame = 0;
        // Changes two keys per frame, so each commit has something to write. A note comes round
        // every eight frames with another letter: Notes1 holds b's at frame 1 and j's at frame 9.
        // Keys and sizes repeat, so it is the journal that grows.
        auto play = [&] {
            ++frame;
            store.setInt("Frame", frame);
            store.setString("Notes" + std::to_string(frame % 8), std::string(1500, 'a' + frame % 26));
            return store.commit();
        };
        // Twenty frames are enough to create all eight notes.
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(play());
        // A new start: the main file holds every key, the journal grows with each frame.
        store.close();
        ASSERT_TRUE(store.open(file));
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(play());
        const int savedBeforeFull = frame;

        // Starts before the disk is filled so that the first failure is caught too.
        Log::Capture log;
        fill(0);
        int failures = 0, savedWhileFull = 0;
        for (int i = 0; i < 200; ++i) {
            if (play()) {
                // Counts only the saves that come after a first failure.
                savedWhileFull += failures > 0;
                continue;
            }
            // A refused commit counts only while the store calls itself failing. The increment
            // sits in the condition, so the first failure sees 0, goes on to the size check and
            // leaves 1, while later ones stop here.
            if (!store.failing() || failures++ > 0) continue;
            // With an error code, file_size returns the largest value for a missing file instead
            // of throwing, so a vanished journal fails the check rather than ending the test.
            std::error_code error;
            EXPECT_EQ(fs::file_size(file + "-wal", error), 0u) << "a failed commit checkpoints the journal";
        }
        ASSERT_GT(failures, 0) << "the disk never filled";
        // An emptied journal returns its blocks to the disk, so some frames can be saved again
        // although the filler is still there.
        EXPECT_GT(savedWhileFull, 0) << "the room the journal gave back is saved into";
        // Saves and failures may take turns during these frames, yet the player's log gets a
        // single error.
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << "reported once";

        fs::remove(filler());
        int frames = 0;
        while (store.failing() && frames < 1000) {
            play();
            ++frames;
        }
        EXPECT_FALSE(store.failing()) << "saving resumed";
        EXPECT_TRUE(log.contains("saving to " + file + " again"));
        // Makes sure that the last frame is on disk, so the reader below can be held to exactly
        // that number.
        ASSERT_TRUE(play()) << "the next change is saved";
        const int last = frame;

        PrefStore reader;  // what another start would see now, the game still running
        ASSERT_TRUE(reader.open(file));
        EXPECT_EQ(reader.getInt("Frame"), last);
        EXPECT_GT(last, savedBeforeFull);
        // Asks find, because a missing note would read as an empty string and look like a value.
        for (int k = 0; k < 8; ++k)
            EXPECT_NE(reader.find("Notes" + std::to_string(k)), nullptr);
        reader.close();
        store.close();
    });
}

TEST_F(PrefStoreFaultTest, WhatIsNotARegularFileIsLeftAloneAndPlayGoesOn) {
    struct Case {
        const char* name;
        const char* suffix;  // what stands at the store's path plus this
        bool fifo;           // else a folder
        bool goodStore;      // a store the game saved is there too
    };
    const Case cases[] = {
        {"a FIFO as the store", "", true, false},
        {"a folder as the store", "", false, false},
        {"a FIFO as the journal", "-wal", true, true},
        {"a folder as the journal's index", "-shm", false, true},
    };
    inChild(nullptr, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Nothing is mounted here, so the folder itself can be removed and made again.
            fs::remove_all(dir);
            fs::create_directories(dir);
            // A closed store leaves no journal or index behind, so the odd thing below can take
            // either of those names.
            if (c.goodStore) makeStore(Left::Closed);
            const std::string odd = file + c.suffix;
            if (c.fifo)
                ASSERT_EQ(mkfifo(odd.c_str(), 0644), 0);
            else
                fs::create_directory(odd);
            const auto before = storeFiles();

            Log::Capture log;
            PrefStore store;
            EXPECT_FALSE(store.open(file));
            EXPECT_EQ(log.count(LogLevel::Error), 1u);
            // The message must name the path that is in the way, which is the journal or the index
            // in the last two cases, not the store.
            EXPECT_TRUE(log.contains(odd + (c.fifo ? " is a FIFO" : " is a folder")));
            EXPECT_TRUE(store.movedAsideTo().empty());
            EXPECT_EQ(c.fifo ? fs::is_fifo(odd) : fs::is_directory(odd), true) << "left where it was";
            // Two entries are the good store and the odd thing beside it. Without a good store,
            // the odd thing stands at the store's own path and is the only entry.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
                      c.goodStore ? 2 : 1)
                << "nothing moved aside or made";
            EXPECT_EQ(storeFiles(), before);
            // A blocked journal or index must not hide what the main file holds.
            if (c.goodStore)
                expectProgress(store, 120);
            else
                EXPECT_TRUE(store.entries().empty());
            store.setInt("TotalCoins", 5);
            EXPECT_FALSE(store.commit());
            EXPECT_EQ(store.getInt("TotalCoins"), 5);
            store.close();
        }
    });
}

// The same read-only folder on any machine: a file system layer that opens every file read-only
// and makes none, as a read-only mount does.
class ReadOnlyFiles {
public:
    // Copies the default file layer and replaces only xOpen, so locking, paths and the size of the
    // file object stay those of the real one. The pointer to the real layer travels in pAppData
    // because the lambda can capture nothing.
    ReadOnlyFiles() {
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        shim_.zName = "orbit-read-only";
        shim_.pAppData = real_;
        shim_.xOpen = [](sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* out, int flags,
                         int* outFlags) {
            auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
            // SQLite passes no name for temporary files, and those stay writable. A missing named
            // file is refused, so no journal can be created. For an existing one the create flag
            // goes together with the write flag, as it has no meaning in a read-only open.
            if (name && (flags & SQLITE_OPEN_READWRITE)) {
                if (access(name, F_OK) != 0) return SQLITE_CANTOPEN;
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            }
            // The real layer gets its own object, not the copy, since the copy's pAppData no
            // longer holds what the real one keeps there.
            return real->xOpen(real, name, out, flags, outFlags);
        };
        // The 1 makes this the default layer, so a store that names no layer opens through it.
        sqlite3_vfs_register(&shim_, 1);
    }
    ~ReadOnlyFiles() {
        // The real layer is made the default again for the stores opened afterwards.
        sqlite3_vfs_unregister(&shim_);
        sqlite3_vfs_register(real_, 1);
    }
    // SQLite keeps the address of shim_, so the object must stay where it was registered.
    ReadOnlyFiles(const ReadOnlyFiles&) = delete;
    ReadOnlyFiles& operator=(const ReadOnlyFiles&) = delete;

private:
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs shim_{};
};

TEST_F(PrefStoreFaultTest, AStoreOpenedThroughReadOnlyFilesShowsTheSavedProgress) {
    // Runs before the layer is installed, as building the store needs real writes.
    makeStore(Left::Closed);
    const auto before = storeFiles();
    Log::Capture log;
    {
        // Declared before the store so that it is destroyed after it: the connection must not
        // outlive the layer it was opened through.
        ReadOnlyFiles readOnly;
        PrefStore store;
        EXPECT_FALSE(store.open(file));
        EXPECT_TRUE(store.readOnly());
        expectProgress(store, 120);
        store.setInt("TotalCoins", 130);
        EXPECT_FALSE(store.commit());
        EXPECT_EQ(store.getInt("TotalCoins"), 130);
        store.close();
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    EXPECT_TRUE(log.contains(file + " can only be read"));
    EXPECT_EQ(storeFiles(), before);
    PrefStore again;
    ASSERT_TRUE(again.open(file));
    expectProgress(again, 120);
}

}  // namespace
