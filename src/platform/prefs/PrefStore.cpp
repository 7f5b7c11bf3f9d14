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
// While saving fails, try again every this many commits (about five seconds of frames).
constexpr int kRetryEvery = 300;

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
    return it == values_.end() ? nullptr : &it->second.value;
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

void PrefStore::setInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), Entry{}).first;
    else if (it->second.value.type == PrefType::Int && it->second.value.intValue == value)
        return;
    PrefValue& v = it->second.value;
    v.type = PrefType::Int;
    v.intValue = value;
    v.floatValue = 0;
    v.stringValue.clear();
    markDirty(*it);
}

void PrefStore::setFloat(std::string_view key, float value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), Entry{}).first;
    else if (it->second.value.type == PrefType::Float && it->second.value.floatValue == value)
        return;
    PrefValue& v = it->second.value;
    v.type = PrefType::Float;
    v.intValue = 0;
    v.floatValue = value;
    v.stringValue.clear();
    markDirty(*it);
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), Entry{}).first;
    else if (it->second.value.type == PrefType::String && it->second.value.stringValue == value)
        return;
    PrefValue& v = it->second.value;
    v.type = PrefType::String;
    v.intValue = 0;
    v.floatValue = 0;
    v.stringValue.assign(value);
    markDirty(*it);
}

std::vector<std::pair<std::string, PrefValue>> PrefStore::entries() const {
    std::vector<std::pair<std::string, PrefValue>> out;
    out.reserve(values_.size());
    for (auto& [key, entry] : values_)
        out.emplace_back(key, entry.value);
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
    failing_ = false;

    std::string reason;
    const std::string folder = std::filesystem::path(file).parent_path().string();
    if (!folder.empty() && !Files::createDirectory(folder, &reason)) {
        Log::error("preferences: " + reason + "; progress of this session is kept in memory only");
        return false;
    }
    bool unreadable = false;
    if (openFile(false, reason, unreadable)) return true;
    if (unreadable) {
        moveAside(reason);
        if (!Files::exists(file_) && openFile(false, reason, unreadable)) return true;
    } else if (Files::exists(file_)) {
        // A read-only disk: show the saved progress at least, then play on in memory.
        std::string why;
        if (openFile(true, why, unreadable)) {
            closeConnection();
            Log::error("preferences: " + file_ + " can only be read (" + reason +
                       "); progress of this session is kept in memory only");
            return false;
        }
    }
    reset();
    Log::error("preferences: cannot open " + file_ + " (" + reason +
               "); progress of this session is kept in memory only");
    return false;
}

bool PrefStore::openFile(bool readOnly, std::string& reason, bool& unreadable) {
    unreadable = false;
    int rc = sqlite3_open_v2(file_.c_str(), &db_,
                             readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    auto fail = [&](int code, std::string why) {
        reason = std::move(why);
        unreadable = IsUnreadable(code);
        closeConnection();
        reset();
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
        std::string mode;
        if ((rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(db_));
        if (mode != "wal") Log::warning("preferences: " + file_ + " runs in " + mode + " mode, not WAL");
        if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(db_));
    }

    sqlite3_stmt* select = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr)) !=
        SQLITE_OK)
        return fail(IsUnreadable(rc) ? rc : SQLITE_SCHEMA,
                    std::string("wrong schema: ") + sqlite3_errmsg(db_));
    std::string badRow;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int type = sqlite3_column_int(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        if (!key) {
            badRow = "a key that is not text";
            break;
        }
        PrefValue v;
        if (type == 0 && storage == SQLITE_INTEGER) {
            const sqlite3_int64 n = sqlite3_column_int64(select, 2);
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
                badRow = std::string("\"") + key + "\" holds an int out of range";
                break;
            }
            v.type = PrefType::Int;
            v.intValue = static_cast<int32_t>(n);
        } else if (type == 1 && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            v.type = PrefType::Float;
            v.floatValue = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == 2 && storage == SQLITE_TEXT) {
            v.type = PrefType::String;
            v.stringValue = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        } else {
            badRow = std::string("\"") + key + "\" holds a value of no known type";
            break;
        }
        values_.emplace(key, Entry{std::move(v), false});
    }
    sqlite3_finalize(select);
    if (!badRow.empty()) return fail(SQLITE_MISMATCH, "wrong schema: " + badRow);
    if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db_));

    if (readOnly) return true;
    if ((rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                                 -1, &upsert_, nullptr)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db_));
    return true;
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
    if (failing_ && ++commitsSinceFailure_ < kRetryEvery) return false;
    std::string error;
    if (!writePending(error)) {
        if (!failing_)
            Log::error("preferences: cannot save to " + file_ + " (" + error +
                       "); progress is kept in memory and saving is tried again later");
        failing_ = true;
        commitsSinceFailure_ = 0;
        return false;
    }
    if (failing_) Log::info("preferences: saving to " + file_ + " again");
    failing_ = false;
    for (Map::value_type* item : dirty_)
        item->second.dirty = false;
    dirty_.clear();
    return true;
}

void PrefStore::close() {
    if (db_) {
        commitsSinceFailure_ = kRetryEvery;  // one last try, whatever the back-off
        commit();
    }
    closeConnection();
}

}  // namespace platform
