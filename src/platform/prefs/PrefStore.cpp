#include "platform/prefs/PrefStore.h"

#include "platform/log/Log.h"
#include "platform/system/DateTime.h"
#include "platform/system/Files.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace platform {

namespace {

// "ORBC" in the file header: tells our store from any other SQLite file.
constexpr int kApplicationId = 0x4F524243;
constexpr int kSchemaVersion = 1;
// While saving fails, the next try waits this many commits, doubling from a quarter of a second of
// frames to eight seconds: a full disk is not hammered, and saving resumes soon after room returns.
constexpr int kRetryFirst = 15;
constexpr int kRetryMost = 480;
// The journal is checkpointed every 256 pages and cut back to 1 MiB after, so a phone short of room
// never holds more than about a megabyte of it.
constexpr const char* kJournalBounds = "PRAGMA wal_autocheckpoint=256; PRAGMA journal_size_limit=1048576";
// At most this many skipped rows are named in the log, one a line; the rest are counted.
constexpr size_t kSkippedNamed = 10;

bool IsUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

// Runs a statement that yields at most one value; the first column of its first row as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// What stands where the store should be, when it is not a regular file (nor missing).
const char* NotARegularFile(const std::string& path) {
    std::error_code error;
    switch (std::filesystem::status(path, error).type()) {
        case std::filesystem::file_type::none:  // cannot be told: SQLite will say why
        case std::filesystem::file_type::not_found:
        case std::filesystem::file_type::regular:
            return nullptr;
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        default:
            return "not a regular file";
    }
}

// An SQLite URI for the file with the given query parameters.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

const char* StorageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "NULL";
    }
}

double ShortestDouble(float f) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, f);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "int";
}

PrefStore& PrefStore::instance() {
    static PrefStore store;
    return store;
}

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() {
    closeConnection();
}

// --- values ---------------------------------------------------------------------------------------

const PrefValue* PrefStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() || !it->second.present ? nullptr : &it->second.value;
}

int32_t PrefStore::getInt(std::string_view key) const {
    const PrefValue* v = find(key);
    return v && v->type == PrefType::Int ? v->intValue : 0;
}

float PrefStore::getFloat(std::string_view key) const {
    const PrefValue* v = find(key);
    return v && v->type == PrefType::Float ? v->floatValue : 0.0f;
}

std::string PrefStore::getString(std::string_view key) const {
    const PrefValue* v = find(key);
    return v && v->type == PrefType::String ? v->stringValue : std::string();
}

void PrefStore::markDirty(Map::value_type& item) {
    if (item.second.dirty) return;
    item.second.dirty = true;
    dirty_.push_back(&item);
}

PrefStore::Map::value_type& PrefStore::slot(std::string_view key, bool& unset) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), Entry{}).first;
    else if (it->second.present)
        return *it;
    unset = true;
    it->second.present = true;
    return *it;
}

void PrefStore::reserve(std::string_view key) {
    if (values_.find(key) != values_.end()) return;
    values_.emplace(std::string(key), Entry{PrefValue{}, false, false});
    // No more keys can change in a frame than there are; grown by halves, not one key at a time.
    if (dirty_.capacity() < values_.size()) dirty_.reserve(values_.size() + values_.size() / 2);
}

void PrefStore::setInt(std::string_view key, int32_t value) {
    bool unset = false;
    Map::value_type& item = slot(key, unset);
    if (!unset && item.second.value.type == PrefType::Int && item.second.value.intValue == value) return;
    PrefValue& v = item.second.value;
    v.type = PrefType::Int;
    v.intValue = value;
    v.floatValue = 0;
    v.stringValue.clear();
    markDirty(item);
}

void PrefStore::setFloat(std::string_view key, float value) {
    bool unset = false;
    Map::value_type& item = slot(key, unset);
    if (!unset && item.second.value.type == PrefType::Float && item.second.value.floatValue == value) return;
    PrefValue& v = item.second.value;
    v.type = PrefType::Float;
    v.intValue = 0;
    v.floatValue = value;
    v.stringValue.clear();
    markDirty(item);
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    bool unset = false;
    Map::value_type& item = slot(key, unset);
    if (!unset && item.second.value.type == PrefType::String && item.second.value.stringValue == value)
        return;
    PrefValue& v = item.second.value;
    v.type = PrefType::String;
    v.intValue = 0;
    v.floatValue = 0;
    v.stringValue.assign(value);
    markDirty(item);
}

std::vector<std::pair<std::string, PrefValue>> PrefStore::entries() const {
    std::vector<std::pair<std::string, PrefValue>> out;
    out.reserve(values_.size());
    for (auto& [key, entry] : values_)
        if (entry.present) out.emplace_back(key, entry.value);
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

void PrefStore::dump(nlohmann::json& out) const {
    out = nlohmann::json::object();
    for (auto& [key, v] : entries()) {
        nlohmann::json item;
        item["type"] = PrefTypeName(v.type);
        switch (v.type) {
            case PrefType::Int:
                item["value"] = v.intValue;
                break;
            case PrefType::Float:
                item["value"] = ShortestDouble(v.floatValue);
                break;
            case PrefType::String:
                item["value"] = v.stringValue;
                break;
        }
        out[key] = std::move(item);
    }
}

void PrefStore::reset() {
    values_.clear();
    dirty_.clear();
}

// --- the file -------------------------------------------------------------------------------------

bool PrefStore::open(const std::string& file) {
    close();
    reset();
    file_ = file;
    movedAside_.clear();
    skipped_.clear();
    readOnly_ = false;
    failing_ = false;
    saidFailing_ = false;
    saidSavingAgain_ = false;
    retryAfter_ = 0;
    commitsSinceFailure_ = 0;

    std::string reason;
    const std::string folder = std::filesystem::path(file).parent_path().string();
    if (!folder.empty() && !Files::createDirectory(folder, &reason)) {
        Log::error("preferences: " + reason + "; progress of this session is kept in memory only");
        return false;
    }
    // Whatever else stands there was put there by someone else: it is neither read (a FIFO would
    // block the start) nor moved. Beside a good store, the store is still read without its journal.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const char* kind = NotARegularFile(file_ + suffix);
        if (!kind) continue;
        bool unreadable = false;
        if (*suffix && openFile(FileUri(file_, "immutable=1"), true, reason, unreadable)) {
            closeConnection();
            readOnly_ = true;
        }
        Log::error("preferences: " + file_ + suffix + " is " + kind +
                   ", not a store file; it is left as it is" +
                   (readOnly_ ? ", the saved progress is shown" : "") +
                   " and progress of this session is kept in memory only");
        return false;
    }
    bool unreadable = false;
    if (openFile(file_, false, reason, unreadable)) return true;
    if (unreadable) {
        moveAside(reason);
        if (!Files::exists(file_) && openFile(file_, false, reason, unreadable)) return true;
    } else if (Files::exists(file_) && openReadOnly(reason)) {
        return false;
    }
    reset();
    Log::error("preferences: cannot open " + file_ + " (" + reason +
               "); progress of this session is kept in memory only");
    return false;
}

bool PrefStore::openReadOnly(const std::string& reason) {
    // As any reader would (needs the journal's index file, or room to make it); then with that index
    // taken as read-only, which SQLite rebuilds in memory from the journal; last as a file nothing
    // writes to, which sees only what was checkpointed into the main file. None of them writes.
    const char* const modes[] = {"mode=ro", "mode=ro&readonly_shm=1", "immutable=1"};
    for (const char* mode : modes) {
        std::string why;
        bool unreadable = false;
        if (!openFile(FileUri(file_, mode), true, why, unreadable)) continue;
        closeConnection();
        readOnly_ = true;
        std::string unread;
        std::error_code error;
        if (mode == modes[2] && std::filesystem::file_size(file_ + "-wal", error) > 0 && !error)
            unread = "; the last saves, still in " + file_ + "-wal, cannot be read now and are left there";
        Log::warning("preferences: " + file_ + " can only be read (" + reason +
                     "); showing the saved progress, but progress of this session is kept in memory "
                     "only" +
                     unread);
        return true;
    }
    return false;
}

bool PrefStore::openFile(const std::string& name, bool readOnly, std::string& reason, bool& unreadable) {
    unreadable = false;
    int rc = sqlite3_open_v2(
        name.c_str(), &db_,
        readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
        nullptr);
    auto fail = [&](int code, std::string why) {
        reason = std::move(why);
        unreadable = IsUnreadable(code);
        closeConnection();
        reset();
        skipped_.clear();
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 250);

    std::string text;
    // Reads every page: a file that is not a database, or is damaged, fails here.
    if ((rc = QueryText(db_, "PRAGMA quick_check", text)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (text != "ok") return fail(SQLITE_CORRUPT, "damaged: " + text);

    std::string appId, version, tables;
    if ((rc = QueryText(db_, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = QueryText(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryText(db_, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db_));

    if (appId == "0" && version == "0" && tables == "0" && !readOnly) {
        const std::string create =
            "BEGIN; PRAGMA application_id=" + std::to_string(kApplicationId) +
            "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
            "; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
            " value) WITHOUT ROWID; COMMIT;";
        if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(db_));
    } else if (appId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion)) {
        return fail(SQLITE_MISMATCH, "not a preference store of this game (application id " + appId +
                                         ", version " + version + ")");
    }

    if (!readOnly) {
        // SQLite falls back to reading a file it may not write; saving would fail at every commit.
        if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "the file cannot be written");
        std::string mode;
        if ((rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(db_));
        if (mode != "wal") Log::warning("preferences: " + file_ + " runs in " + mode + " mode, not WAL");
        if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
            (rc = sqlite3_exec(db_, kJournalBounds, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(db_));
    }

    sqlite3_stmt* select = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr)) !=
        SQLITE_OK)
        return fail(IsUnreadable(rc) ? rc : SQLITE_SCHEMA,
                    std::string("wrong schema: ") + sqlite3_errmsg(db_));
    std::vector<std::string> problems;
    rc = loadRows(select, problems);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db_));

    if (!readOnly &&
        (rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                                 -1, &upsert_, nullptr)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db_));
    for (size_t i = 0; i < problems.size() && i < kSkippedNamed; ++i)
        Log::warning("preferences: skipped a row of " + file_ + " that cannot be read: " + problems[i] +
                     "; the row is left in the file and every other value is loaded");
    if (problems.size() > kSkippedNamed)
        Log::warning("preferences: skipped " + std::to_string(problems.size() - kSkippedNamed) +
                     " more rows of " + file_ + " that cannot be read");
    return true;
}

// Reads every row into memory; a row that cannot be read is skipped, its key kept in skipped_ and
// the reason in problems. The result of the last step.
int PrefStore::loadRows(sqlite3_stmt* select, std::vector<std::string>& problems) {
    skipped_.clear();
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string problem;
        PrefValue v;
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const std::string key = keyText ? std::string(keyText, sqlite3_column_bytes(select, 0)) : "";
        const int typeStorage = sqlite3_column_type(select, 1);
        const sqlite3_int64 type = sqlite3_column_int64(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            problem = "a row whose key is not text";
        } else if (typeStorage != SQLITE_INTEGER) {
            problem = "\"" + key + "\" has a type tag of " + StorageName(typeStorage);
        } else if (type == 0) {
            const sqlite3_int64 n = sqlite3_column_int64(select, 2);
            if (storage != SQLITE_INTEGER)
                problem = "\"" + key + "\" holds " + StorageName(storage) + " where an int is kept";
            else if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                problem = "\"" + key + "\" holds " + std::to_string(n) + ", out of range for an int";
            v.type = PrefType::Int;
            v.intValue = static_cast<int32_t>(n);
        } else if (type == 1) {
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
                problem = "\"" + key + "\" holds " + StorageName(storage) + " where a float is kept";
            v.type = PrefType::Float;
            v.floatValue = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == 2) {
            if (storage != SQLITE_TEXT)
                problem = "\"" + key + "\" holds " + StorageName(storage) + " where a string is kept";
            else
                v.stringValue = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            v.type = PrefType::String;
        } else {
            problem = "\"" + key + "\" has the unknown type tag " + std::to_string(type);
        }
        if (!problem.empty()) {
            skipped_.push_back(key);
            problems.push_back(std::move(problem));
            continue;
        }
        // A key reserved before the file was read takes the saved value.
        auto [it, added] = values_.try_emplace(key);
        if (added || !it->second.present) it->second = Entry{std::move(v), false};
    }
    return rc;
}

void PrefStore::closeConnection() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PrefStore::moveAside(const std::string& reason) {
    closeConnection();
    const DateTime now = DateTime::now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year(), now.month(), now.day(),
                  now.hour(), now.minute(), now.second());
    std::string target = file_ + ".unreadable-" + stamp;
    for (int n = 2; Files::exists(target) || Files::exists(target + "-wal"); ++n)
        target = file_ + ".unreadable-" + stamp + "-" + std::to_string(n);
    // The database first: without it the journal files mean nothing to a fresh store.
    if (std::rename(file_.c_str(), target.c_str()) != 0) {
        Log::error("preferences: " + file_ + " could not be read (" + reason + ") nor moved aside to " +
                   target);
        return;
    }
    for (const char* journal : {"-wal", "-shm"})
        if (Files::exists(file_ + journal))
            std::rename((file_ + journal).c_str(), (target + journal).c_str());
    movedAside_ = target;
    Log::error("preferences: " + file_ + " could not be read (" + reason + "); moved it to " + target +
               " and starting with fresh progress");
}

// --- saving ---------------------------------------------------------------------------------------

bool PrefStore::writePending(std::string& error) {
    auto failed = [&] {
        error = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    for (const Map::value_type* item : dirty_) {
        const std::string& key = item->first;
        const PrefValue& v = item->second.value;
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(v.type));
        switch (v.type) {
            case PrefType::Int:
                sqlite3_bind_int(upsert_, 3, v.intValue);
                break;
            case PrefType::Float:
                sqlite3_bind_double(upsert_, 3, v.floatValue);
                break;
            case PrefType::String:
                sqlite3_bind_text(upsert_, 3, v.stringValue.data(), static_cast<int>(v.stringValue.size()),
                                  SQLITE_STATIC);
                break;
        }
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            sqlite3_reset(upsert_);
            return failed();
        }
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    return true;
}

bool PrefStore::commit() {
    if (dirty_.empty()) return true;
    if (!db_) {
        // Memory only: nothing to save to.
        for (Map::value_type* item : dirty_)
            item->second.dirty = false;
        dirty_.clear();
        return false;
    }
    if (failing_ && ++commitsSinceFailure_ < retryAfter_) return false;
    std::string error;
    if (!writePending(error)) {
        // Once a session: a disk that stays nearly full fails and recovers again and again.
        if (!saidFailing_)
            Log::error("preferences: cannot save to " + file_ + " (" + error +
                       "); progress is kept in memory and saving is tried again later");
        saidFailing_ = true;
        retryAfter_ = failing_ ? std::min(retryAfter_ * 2, kRetryMost) : kRetryFirst;
        failing_ = true;
        commitsSinceFailure_ = 0;
        checkpoint();
        return false;
    }
    if (failing_ && !saidSavingAgain_) Log::info("preferences: saving to " + file_ + " again");
    saidSavingAgain_ = saidSavingAgain_ || failing_;
    failing_ = false;
    for (Map::value_type* item : dirty_)
        item->second.dirty = false;
    dirty_.clear();
    return true;
}

void PrefStore::checkpoint() {
    // The journal only shrinks at a checkpoint, and SQLite checkpoints on its own only after a
    // commit that went through: on a full disk the failed commits would never make room.
    // Copying what was committed into the main file and cutting the journal to nothing frees its
    // space; when even that fails, the journal stays as it was and loses nothing.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void PrefStore::close() {
    if (db_) {
        commitsSinceFailure_ = retryAfter_;  // one last try, whatever the back-off
        commit();
    }
    closeConnection();
}

}  // namespace platform
