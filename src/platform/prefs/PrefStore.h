#pragma once

// The preference store: int32, float32 and string values by key, kept in memory and saved to an
// SQLite file. A write changes memory at once; commit() saves every change since the last one in a
// single transaction (the app commits at the end of every frame and at quit), so a killed process
// loses at most the frame it was in. The file runs in WAL mode with synchronous=NORMAL.
//
// Faults keep every value that can be read:
// - a file that cannot be read at all (not a database, corrupt, another schema) is moved aside,
//   never deleted, and the store starts empty;
// - a row that cannot be read (wrong type, unknown type tag) is skipped and reported; the file and
//   every other key are kept, and the row stays in the file until the game writes that key again;
// - a file that can be read but not written (read-only folder, no room for the journal) is read
//   without writing anything, and play goes on in memory;
// - a path that is not a regular file (a FIFO, a folder, a device) is left alone: it is not ours to
//   move, and reading a FIFO would block the start;
// - a commit that fails (full disk) keeps its changes pending, checkpoints the journal to free room
//   and is tried again with back-off until it goes through.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

enum class PrefType { Int, Float, String };
const char* PrefTypeName(PrefType type);

struct PrefValue {
    PrefType type = PrefType::Int;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool operator==(const PrefValue&) const = default;
};

class PrefStore {
public:
    // The game's store (Prefs reads and writes it).
    static PrefStore& instance();

    PrefStore();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Reads the file into memory, creating it when missing. False when the store runs in memory only;
    // the reason is logged either way.
    bool open(const std::string& file);
    // Commits what is pending and closes the file; the values stay readable in memory.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& file() const { return file_; }
    // Where an unreadable file was moved by the last open, or empty.
    const std::string& movedAsideTo() const { return movedAside_; }
    // The keys of rows the last open could not read, in file order.
    const std::vector<std::string>& skippedKeys() const { return skipped_; }
    // True when the last open could read the file but never write it.
    bool readOnly() const { return readOnly_; }

    // The default of the asked type (0, 0.0, "") when the key is missing or holds another type.
    int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    const PrefValue* find(std::string_view key) const;

    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    // Makes room for a key written later (a count saved once play first changes it), so that its
    // first write allocates nothing. Until then the key stays missing: it reads as the default and is
    // left out of the entries, the reports and the file.
    void reserve(std::string_view key);

    // Saves every change since the last commit in one transaction. False when the file cannot take
    // it: the changes stay pending and are tried again by later commits, less often while it fails.
    bool commit();
    size_t pendingCount() const { return dirty_.size(); }
    bool failing() const { return failing_; }

    // Every key in order, for reports and tests.
    std::vector<std::pair<std::string, PrefValue>> entries() const;
    // {"key": {"type": "int", "value": 3}, ...}
    void dump(nlohmann::json& out) const;
    // Forgets every value in memory without touching the file (tests).
    void reset();

    // The open connection, for tools and tests; null when in memory only.
    sqlite3* connection() const { return db_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct Entry {
        PrefValue value;
        bool dirty = false;
        bool present = true;  // false while only reserved
    };
    using Map = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;
    void markDirty(Map::value_type& item);
    // The key's entry, made when missing; `unset` tells that it held no value before.
    Map::value_type& slot(std::string_view key, bool& unset);
    bool openFile(const std::string& name, bool readOnly, std::string& reason, bool& unreadable);
    bool openReadOnly(const std::string& reason);
    int loadRows(sqlite3_stmt* select, std::vector<std::string>& problems);
    void checkpoint();
    void closeConnection();
    void moveAside(const std::string& reason);
    bool writePending(std::string& error);

    Map values_;
    std::vector<Map::value_type*> dirty_;  // nodes of the map stay put and keys are never removed
    std::string file_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::vector<std::string> skipped_;
    bool readOnly_ = false;
    bool failing_ = false;
    bool saidFailing_ = false;
    bool saidSavingAgain_ = false;
    int commitsSinceFailure_ = 0;
    int retryAfter_ = 0;  // commits to wait before the next try while failing
};

}  // namespace platform
