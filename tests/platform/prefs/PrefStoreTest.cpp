/*
 * Takes a PrefStore through its life: values are set in memory, committed to an SQLite file and
 * loaded again by a later open. Tests of saving reopen the same path, or look at it through a
 * second raw SQLite connection, to see what truly reached the disk. Raw connections also plant
 * foreign tables and bad rows, while a page limit on the store's own connection plays the full
 * disk. Log::Capture has to start before the step whose messages it checks. The last test uses the
 * shared instance behind Prefs, so it resets it before and after.
 */
#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/system/Files.h"

#include <gmock/gmock.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and store path, and a view of the file that does not pass through
// PrefStore.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orbit-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is only removed, not made, so opening a store here also shows that it makes
        // its own folder. A test that puts a file there by other means has to create the folder
        // first.
        fs::remove_all(dir);
        file = (dir / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // What another connection sees in the file right now.
    static std::vector<std::string> keysOnDisk(const std::string& path) {
        // The connection is separate, so it sees committed rows only. An empty list comes back for
        // a table with no rows and also when the file or the table cannot be read.
        sqlite3* db = nullptr;
        std::vector<std::string> keys;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, "SELECT key FROM prefs ORDER BY key",
                [](void* out, int, char** row, char**) {
                    // SQLite takes a plain function here, so the list arrives through the untyped
                    // pointer. Returning 0 asks for the next row.
                    static_cast<std::vector<std::string>*>(out)->push_back(row[0]);
                    return 0;
                },
                &keys, nullptr);
        }
        // SQLite usually hands out a handle even when the open fails, and that handle has to be
        // closed too.
        sqlite3_close(db);
        return keys;
    }

    fs::path dir;
    std::string file;
};

TEST_F(PrefStoreTest, MissingKeysAndKeysOfAnotherTypeReadAsTheDefault) {
    // Never opened: setting and reading work in memory without a file.
    PrefStore store;
    store.setInt("i", 7);
    store.setFloat("f", 2.5f);
    store.setString("s", "hello");
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    };
    // Each stored key answers through the getter of its own type and gives the default through the
    // other two. Nothing is converted, so the int 7 does not read as 7.0.
    const Case cases[] = {
        {"i", 7, 0.0f, ""},
        {"f", 0, 2.5f, ""},
        {"s", 0, 0.0f, "hello"},
        {"missing", 0, 0.0f, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.getInt(c.key), c.asInt) << c.key;
        EXPECT_EQ(store.getFloat(c.key), c.asFloat) << c.key;
        EXPECT_EQ(store.getString(c.key), c.asString) << c.key;
    }
    store.setString("i", "now text");
    EXPECT_EQ(store.getInt("i"), 0) << "a key takes the type of its last write";
    EXPECT_EQ(store.getString("i"), "now text");
}

TEST_F(PrefStoreTest, CommittedValuesReadBackExactlyAfterReopening) {
    const std::string text = "quote \" back\\slash ünïcode \n newline";
    {
        PrefStore store;
        ASSERT_TRUE(store.open(file));
        store.setInt("max", std::numeric_limits<int32_t>::max());
        store.setInt("min", std::numeric_limits<int32_t>::min());
        store.setInt("zero", 0);
        // Smaller than the smallest normal float, about 1.18e-38, so it survives only if the full
        // precision is kept. One third and -0.1 have no exact binary form either, and the checks
        // below compare without tolerance.
        store.setFloat("tiny", 1e-38f);
        store.setFloat("third", 1.0f / 3.0f);
        store.setFloat("negative", -0.1f);
        store.setString("text", text);
        store.setString("empty", "");
        store.setInt("retyped", 5);
        ASSERT_TRUE(store.commit());
        // The key is already in the file as an int. This write stays pending, so the close has to
        // save both the new value and the new type.
        store.setFloat("retyped", 5.5f);
        store.close();  // commits what is pending
    }
    PrefStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<int32_t>::min());
    ASSERT_NE(store.find("zero"), nullptr) << "a key written with the default value still exists";
    EXPECT_EQ(store.getFloat("tiny"), 1e-38f);
    EXPECT_EQ(store.getFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store.getFloat("negative"), -0.1f);
    EXPECT_EQ(store.getString("text"), text);
    // A missing key would also read as an empty string, so only find can show that the key was
    // saved.
    ASSERT_NE(store.find("empty"), nullptr);
    EXPECT_EQ(store.find("empty")->type, PrefType::String);
    EXPECT_EQ(store.getFloat("retyped"), 5.5f);
    EXPECT_EQ(store.getInt("retyped"), 0);
    // Nine different names were written. The retyped key counts once, although it was saved first
    // as an int and then as a float.
    EXPECT_EQ(store.entries().size(), 9u);
}

TEST_F(PrefStoreTest, AReservedKeyStaysMissingUntilItsFirstWriteEvenOfTheDefault) {
    // The default value is the one a reserved entry could be mistaken to hold already.
    struct Case {
        const char* name;
        void (*write)(PrefStore&, std::string_view);
        PrefType type;
    };
    const Case cases[] = {
        {"int", [](PrefStore& s, std::string_view k) { s.setInt(k, 0); }, PrefType::Int},
        {"float", [](PrefStore& s, std::string_view k) { s.setFloat(k, 0); }, PrefType::Float},
        {"string", [](PrefStore& s, std::string_view k) { s.setString(k, ""); }, PrefType::String},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each type starts with no file, so the key is new for its own first write.
        fs::remove_all(dir);
        {
            PrefStore store;
            ASSERT_TRUE(store.open(file));
            store.setInt("kept", 4);
            store.reserve("kept");
            store.reserve("later");
            EXPECT_EQ(store.getInt("kept"), 4) << "reserving a key that holds a value keeps it";
            EXPECT_EQ(store.find("later"), nullptr);
            // Only the write to the kept key is pending. Reserving adds no change, either for a
            // key with a value or for one without.
            EXPECT_EQ(store.pendingCount(), 1u);
            nlohmann::json dumped;
            store.dump(dumped);
            EXPECT_FALSE(dumped.contains("later"));
            ASSERT_TRUE(store.commit());
            EXPECT_THAT(keysOnDisk(file), ::testing::ElementsAre("kept")) << "nothing saved for it";

            c.write(store, "later");
            ASSERT_NE(store.find("later"), nullptr) << "the first write counts, default or not";
            EXPECT_EQ(store.find("later")->type, c.type);
            // The value equals the default, yet it is a change, because the key had no value
            // before.
            EXPECT_EQ(store.pendingCount(), 1u);
            ASSERT_TRUE(store.commit());
            EXPECT_THAT(keysOnDisk(file), ::testing::ElementsAre("kept", "later"));
            EXPECT_EQ(store.entries().size(), 2u);
        }
        // Reserved before the file is read, the key takes what was saved.
        PrefStore store;
        // The entry exists before the load, so opening has to fill it rather than pass it over as
        // already known.
        store.reserve("kept");
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(store.getInt("kept"), 4);
        ASSERT_NE(store.find("later"), nullptr);
        EXPECT_EQ(store.find("later")->type, c.type);
    }
}

TEST_F(PrefStoreTest, WritesReachTheFileOnlyAtCommitAndAllAtOnce) {
    PrefStore store;
    ASSERT_TRUE(store.open(file));
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setInt("a", 3);
    EXPECT_EQ(store.getInt("a"), 3) << "memory changes at once";
    // Pending changes are counted by key, not by write: three writes to two keys make 2.
    EXPECT_EQ(store.pendingCount(), 2u);
    // The values are in memory, but another connection must not see them before the commit.
    EXPECT_TRUE(keysOnDisk(file).empty());
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_THAT(keysOnDisk(file), ::testing::ElementsAre("a", "b"));
    // The key already holds 3 from the write before the commit, so there is nothing to save.
    store.setInt("a", 3);
    EXPECT_EQ(store.pendingCount(), 0u) << "writing the same value changes nothing";
}

TEST_F(PrefStoreTest, TheStoreRunsInWalModeWithNormalSync) {
    PrefStore store;
    ASSERT_TRUE(store.open(file));
    // Asks on the store's own connection, because the synchronous setting belongs to a connection
    // and is not kept in the file.
    auto pragma = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(store.connection(), sql, -1, &stmt, nullptr);
        sqlite3_step(stmt);
        // Copies the text before the statement is finalized, since that frees it.
        std::string out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    };
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
    // SQLite reports NORMAL as 1.
    EXPECT_EQ(pragma("PRAGMA synchronous"), "1");
}

TEST_F(PrefStoreTest, TheJournalStaysSmallThroughALongSession) {
    PrefStore store;
    ASSERT_TRUE(store.open(file));
    std::uintmax_t largest = 0;
    // Each frame rewrites eight notes of 1500 bytes, about 12 KB, so the session writes some 7 MB.
    // A journal that was never reused would go far past the limit. The letter moves on with each
    // frame, so no write is dropped as unchanged.
    for (int frame = 0; frame < 600; ++frame) {
        for (int k = 0; k < 8; ++k)
            store.setString("Notes" + std::to_string(k), std::string(1500, 'a' + (frame + k) % 26));
        ASSERT_TRUE(store.commit());
        // Measured after each commit, as the journal may shrink again and a look at the end would
        // miss its peak.
        largest = std::max(largest, fs::file_size(file + "-wal"));
    }
    EXPECT_LE(largest, 1300u * 1024) << "bounded near a megabyte";
}

TEST_F(PrefStoreTest, DumpListsEveryKeyWithTypeAndValue) {
    PrefStore store;
    store.setInt("TotalCoins", 120);
    store.setFloat("1_TankFill_0", 0.1f);
    store.setString("0LAST_SESSION", "6/5/2024 3:04:05 PM");
    nlohmann::json out;
    store.dump(out);
    // The parsed 0.1 is a double. The float 0.1f simply widened would be about 0.10000000149 and
    // not equal, so the dump has to give the short decimal form.
    EXPECT_EQ(out, nlohmann::json::parse(R"({
        "TotalCoins": {"type": "int", "value": 120},
        "1_TankFill_0": {"type": "float", "value": 0.1},
        "0LAST_SESSION": {"type": "string", "value": "6/5/2024 3:04:05 PM"}})"));
}

TEST_F(PrefStoreTest, AnUnreadableFileIsMovedAsideAndTheGameStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // Builds a valid SQLite file without a PrefStore. Such a file opens without complaint, so the
    // store has to notice that the tables are not its own.
    auto writeDb = [](const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    const Case cases[] = {
        {"not a database", [](const std::string& path) { Files::writeText(path, std::string(5000, 'x')); }},
        {"another program's database",
         [&](const std::string& path) { writeDb(path, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
        {"damaged pages",
         [&](const std::string& path) {
             {
                 // Two thousand values of 100 bytes spread over many pages, so there is plenty to
                 // damage past the start of the file. The close brings them into the main file,
                 // which is read as bytes next.
                 PrefStore s;
                 s.open(path);
                 for (int i = 0; i < 2000; ++i)
                     s.setString("key" + std::to_string(i), std::string(100, 'v'));
                 s.close();
             }
             std::string bytes = Files::readText(path).value_or(std::string());
             // The first 4096 bytes stay whole, with the SQLite header in them, so the file still
             // looks like a database and the damage shows only further in. After that every
             // seventh byte is overwritten.
             for (size_t i = 4096; i < bytes.size(); i += 7)
                 bytes[i] = static_cast<char>(0xA5);
             Files::writeText(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        // Neither writing a text file nor opening SQLite makes a missing folder.
        fs::create_directories(dir);
        c.make(file);
        // Read before the store opens, to be compared with the file that was moved aside.
        const std::string original = *Files::readText(file);

        Log::Capture log;
        PrefStore store;
        // Opening succeeds, since a fresh file takes the old one's place and can be saved to.
        EXPECT_TRUE(store.open(file));
        const std::string aside = store.movedAsideTo();
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(log.contains("moved it to " + aside)) << "the message names the new file";
        EXPECT_EQ(Files::readText(aside), original) << "the old file is kept as it was";
        EXPECT_TRUE(store.entries().empty());
        store.setInt("fresh", 1);
        store.close();
        // The second start must find a healthy file and move nothing, or the player would lose the
        // progress on each start.
        PrefStore again;
        ASSERT_TRUE(again.open(file));
        EXPECT_TRUE(again.movedAsideTo().empty());
        EXPECT_EQ(again.getInt("fresh"), 1);
    }
}

TEST_F(PrefStoreTest, ARowThatCannotBeReadIsSkippedAndEveryOtherValueLoads) {
    struct Case {
        const char* row;  // (key, type, value)
        const char* key;
        const char* said;
    };
    // The tags follow from the messages: 0 is an int, 1 a float and 2 a string. The rows cover a
    // value of the wrong kind, an int past 2147483647, an unknown tag and a tag that is not a
    // number.
    const Case cases[] = {
        {"('TotalCoins', 0, 'abc')", "TotalCoins", "\"TotalCoins\" holds text where an int is kept"},
        {"('TotalCoins', 0, 2.5)", "TotalCoins", "\"TotalCoins\" holds a real where an int is kept"},
        {"('TotalCoins', 0, x'00ff')", "TotalCoins", "\"TotalCoins\" holds a blob where an int is kept"},
        {"('TotalCoins', 0, NULL)", "TotalCoins", "\"TotalCoins\" holds NULL where an int is kept"},
        {"('TotalCoins', 0, 5000000000)", "TotalCoins", "holds 5000000000, out of range for an int"},
        {"('TotalCoins', 7, 120)", "TotalCoins", "\"TotalCoins\" has the unknown type tag 7"},
        {"('TotalCoins', 'int', 120)", "TotalCoins", "\"TotalCoins\" has a type tag of text"},
        {"('Task0Amount', 1, 'half')", "Task0Amount", "\"Task0Amount\" holds text where a float is kept"},
        {"('0LAST_SESSION', 2, 17)", "0LAST_SESSION",
         "\"0LAST_SESSION\" holds an integer where a string is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        fs::remove_all(dir);
        {
            PrefStore s;
            ASSERT_TRUE(s.open(file));
            s.setInt("ActiveLevel", 2);
            s.setFloat("Task0Amount", 1.5f);
            s.setString("0LAST_SESSION", "6/5/2024 3:04:05 PM");
            s.close();
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Replaces the good row of the same key where there is one, so the bad row is the only one
        // for it.
        const std::string insert = std::string("INSERT OR REPLACE INTO prefs VALUES ") + c.row;
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);

        Log::Capture log;
        PrefStore store;
        ASSERT_TRUE(store.open(file));
        EXPECT_TRUE(store.movedAsideTo().empty()) << "one bad row keeps the file";
        EXPECT_THAT(store.skippedKeys(), ::testing::ElementsAre(c.key));
        EXPECT_TRUE(log.contains(c.said));
        EXPECT_EQ(log.count(LogLevel::Warning), 1u);
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
        // A skipped key counts as missing, not as a key holding the default.
        EXPECT_EQ(store.find(c.key), nullptr);
        const std::string key = c.key;
        EXPECT_EQ(store.getInt("ActiveLevel"), 2);
        // The two checks expect the default only for the key that was spoiled, and the saved value
        // in the other cases.
        EXPECT_EQ(store.getFloat("Task0Amount"), key == "Task0Amount" ? 0.0f : 1.5f);
        EXPECT_EQ(store.getString("0LAST_SESSION"), key == "0LAST_SESSION" ? "" : "6/5/2024 3:04:05 PM");

        // The row stays until the game writes its key, and that write replaces it.
        store.close();
        EXPECT_THAT(keysOnDisk(file), ::testing::Contains(key));
        // Closing did not touch the bad row, so it is met and skipped again.
        ASSERT_TRUE(store.open(file));
        EXPECT_THAT(store.skippedKeys(), ::testing::ElementsAre(c.key));
        // Writes an int even where a float or a string was kept, so the new row has to replace the
        // type tag as well as the value.
        store.setInt(key, 9);
        store.close();
        ASSERT_TRUE(store.open(file));
        EXPECT_TRUE(store.skippedKeys().empty());
        EXPECT_EQ(store.getInt(key), 9);
        EXPECT_EQ(store.getInt("ActiveLevel"), 2);
    }
}

TEST_F(PrefStoreTest, AFullDiskIsReportedOnceAndPlayGoesOnInMemory) {
    PrefStore store;
    ASSERT_TRUE(store.open(file));
    store.setInt("before", 1);
    ASSERT_TRUE(store.commit());
    // Cap the file at the pages it has: the next growth fails as on a full disk.
    ASSERT_EQ(sqlite3_exec(store.connection(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);

    // Every try at saving opens a transaction.
    int tries = 0;
    // Counts attempts from outside the store, as commit returns false both for a failed try and
    // for a frame that only waits.
    sqlite3_trace_v2(
        store.connection(), SQLITE_TRACE_STMT,
        [](unsigned, void* count, void*, void* sql) {
            // For this event SQLite passes the statement text as the last argument. The match is
            // exact, so only the start of a transaction counts.
            if (std::string_view(static_cast<const char*>(sql)) == "BEGIN") ++*static_cast<int*>(count);
            return 0;
        },
        &tries);

    Log::Capture log;
    constexpr int kFrames = 600;  // ten seconds
    for (int frame = 0; frame < kFrames; ++frame) {
        // Fifty keys take turns. A key comes round after 50 frames with another letter, as 50 is
        // no multiple of 26, so there is always something new to save.
        store.setString("big" + std::to_string(frame % 50), std::string(3000, 'a' + frame % 26));
        EXPECT_FALSE(store.commit());
    }
    EXPECT_TRUE(store.failing());
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("cannot save"));
    // Frame 599 is the last to write this key, since 599 % 50 is 49. Its letter is b, since 599 %
    // 26 is 1.
    EXPECT_EQ(store.getString("big49"), std::string(3000, 'a' + 599 % 26)) << "memory keeps every value";
    // Out of 600 commits only 3 to 10 may reach the disk, so the waits between tries have to grow.
    EXPECT_GE(tries, 3) << "saving is tried again";
    EXPECT_LE(tries, 10) << "a full disk is tried less and less often";

    // Room returns: a later frame saves everything, without waiting for the quit.
    ASSERT_EQ(sqlite3_exec(store.connection(), "PRAGMA max_page_count = 1000000", nullptr, nullptr, nullptr),
              SQLITE_OK);
    int frames = 0;
    // No value changes here, so the calls to commit alone must bring the next try nearer.
    while (!store.commit() && frames < 1000)
        ++frames;
    // With 600 frames as ten seconds, 480 are eight seconds.
    EXPECT_LE(frames, 480) << "saving resumes within the longest wait";
    EXPECT_FALSE(store.failing());
    EXPECT_TRUE(log.contains("saving to " + file + " again"));
    EXPECT_THAT(keysOnDisk(file), ::testing::Contains("big49"));
    store.setInt("after", 2);
    EXPECT_TRUE(store.commit()) << "the next change is saved at once";
    store.close();
    PrefStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("before"), 1);
    EXPECT_EQ(again.getInt("after"), 2);
    EXPECT_EQ(again.getString("big49"), std::string(3000, 'a' + 599 % 26));
}

TEST_F(PrefStoreTest, AQuitWhileSavingFailsTriesOnceMore) {
    PrefStore store;
    ASSERT_TRUE(store.open(file));
    ASSERT_EQ(sqlite3_exec(store.connection(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Needs more pages than the file may have, so this first save fails and the value stays
    // pending.
    store.setString("big", std::string(5000, 'x'));
    EXPECT_FALSE(store.commit());
    // Room returns right after the failure, when the next regular try may still be some frames
    // off. The close has to try at once, because nothing else will save the value.
    ASSERT_EQ(sqlite3_exec(store.connection(), "PRAGMA max_page_count = 1000000", nullptr, nullptr, nullptr),
              SQLITE_OK);
    store.close();
    PrefStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getString("big"), std::string(5000, 'x'));
}

TEST_F(PrefStoreTest, AFolderThatCannotBeMadeLeavesTheStoreInMemory) {
    Log::Capture log;
    PrefStore store;
    // The kernel lets nobody create a folder under /proc, not even root, so this fails whatever
    // rights the test runs with.
    EXPECT_FALSE(store.open("/proc/orbitcafe-no-such-place/prefs.db"));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    store.setInt("TotalCoins", 5);
    // The failed open was already reported, so a refused commit adds no second error.
    EXPECT_FALSE(store.commit());
    EXPECT_EQ(store.getInt("TotalCoins"), 5);
    EXPECT_EQ(log.count(LogLevel::Error), 1u) << "reported once";
}

TEST_F(PrefStoreTest, TheGameReadsAndWritesThroughPrefs) {
    // The instance is shared by the whole process, so values from elsewhere would spoil the count
    // of pending keys. It is not opened here, and the three writes stay in memory.
    PrefStore::instance().reset();
    Prefs::setInt("ActiveLevel", 2);
    Prefs::setFloat("Task0Amount", 1.5f);
    Prefs::setString("0LAST_SESSION", "x");
    EXPECT_EQ(Prefs::getInt("ActiveLevel"), 2);
    EXPECT_EQ(Prefs::getFloat("Task0Amount"), 1.5f);
    EXPECT_EQ(Prefs::getString("0LAST_SESSION"), "x");
    // The key holds a float, and the rule that types are not converted holds through Prefs too.
    EXPECT_EQ(Prefs::getInt("Task0Amount"), 0);
    EXPECT_EQ(PrefStore::instance().pendingCount(), 3u);
    PrefStore::instance().reset();
}

}  // namespace
