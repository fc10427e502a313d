#include "platform/runtime/SqlitePreferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <ctime>
#include <set>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlainFile.h"

// Journal: the default rollback journal (journal_mode=DELETE, synchronous=FULL), not WAL.
// Only this process writes the file and every value is read once at open, so WAL's readers-
// beside-a-writer buys nothing; in exchange the preferences stay one self-contained file at rest
// (no -wal/-shm siblings that must travel with it, nothing left to checkpoint), which keeps
// moving a bad file aside, copying or deleting the data directory simple. A committed save is on
// disk when COMMIT returns; a save cut short is rolled back from the journal at the next open.

namespace engine {
namespace fs = std::filesystem;

namespace {

// The type column holds the value's index in PreferenceValue.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;
static_assert(std::is_same_v<std::variant_alternative_t<kTypeInt, PreferenceValue>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<kTypeFloat, PreferenceValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kTypeString, PreferenceValue>, std::string>);

constexpr int kBusyTimeoutMs = 250;
constexpr std::chrono::milliseconds kHeldRetryPause{100};
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " ival INTEGER, fval REAL, sval TEXT)";

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string durationText(std::chrono::milliseconds d) {
    return d.count() % 1000 == 0 ? std::to_string(d.count() / 1000) + " s" : std::to_string(d.count()) + " ms";
}

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
// Only these say the bytes themselves are bad; a permission, an I/O error or a read-only file says nothing
// about what the file holds.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

SaveFailure::Kind failureKind(int rc) {
    if (isBusy(rc)) return SaveFailure::Kind::InUse;
    switch (rc & 0xff) {
        case SQLITE_READONLY: return SaveFailure::Kind::ReadOnly;  // the file, its directory or its mount
        case SQLITE_FULL: return SaveFailure::Kind::DiskFull;
        default: return SaveFailure::Kind::Other;
    }
}

// Runs one statement to the end, collecting the first column of each row.
int query(sqlite3* db, const char* sql, std::vector<std::string>* firstColumn = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (firstColumn) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            firstColumn->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What a value column holds, for a row that holds the wrong thing.
std::string columnKind(sqlite3_stmt* st, int column) {
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_NULL: return "NULL";
        case SQLITE_BLOB: return "a blob";
        case SQLITE_TEXT: return "a text";
        case SQLITE_FLOAT: return "a real number";
        default: return "a whole number";
    }
}

std::string describe(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg + " (code " + std::to_string(rc) + ")";
}

}  // namespace

SqlitePreferences::SqlitePreferences(fs::path path, std::chrono::milliseconds heldWait) : path_(std::move(path)) {
    open(heldWait);
}

SqlitePreferences::~SqlitePreferences() { close(); }

void SqlitePreferences::open(std::chrono::milliseconds heldWait) {
    bool existed = false;
    std::string reason = whyNotOpenable(existed);
    const OpenResult result =
        reason.empty() ? openWaitingWhileHeld(heldWait, !existed, reason) : OpenResult::CannotOpen;
    if (result == OpenResult::Ok) return;
    close();
    if (result == OpenResult::Busy) {
        heldByAnotherProgram_ = true;
        Log::Error("[PREFS] Preferences file " + quoted(path_) + " is still held by another program after " +
                   durationText(heldWait) + " (" + reason +
                   "); none of its values are read and nothing is written to it");
        return;
    }
    if (!existed && cannotOpenReason_.empty()) {
        Log::Error("[PREFS] Cannot create preferences file " + quoted(path_) + " (" + reason +
                   "); preferences will not be saved this session");
        return;
    }
    if (result == OpenResult::CannotOpen) {
        // SQLite names the file even when it was the journal that it could not open.
        std::error_code ec;
        if (cannotOpenReason_.empty() && fs::exists(fs::symlink_status(journal_, ec)) &&
            ::access(journal_.c_str(), R_OK | W_OK) != 0)
            reason += "; its journal " + quoted(journal_) + " cannot be opened (" + std::strerror(errno) + ")";
        cannotOpenReason_ = reason;
        Log::Error("[PREFS] Cannot open preferences file " + quoted(path_) + " (" + reason +
                   "); none of its values are read and nothing is written to it");
        return;
    }
    // The file is there but is not ours or is damaged: keep its bytes for whoever wants to look,
    // and carry on with empty preferences rather than failing the game.
    if (!moveAside()) {
        Log::Error("[PREFS] Preferences file " + quoted(path_) + " is unusable (" + reason +
                   ") and could not be moved aside; preferences will not be saved this session");
        return;
    }
    Log::Error("[PREFS] Preferences file " + quoted(path_) + " is unusable (" + reason + "); moved it to " +
               quoted(movedAsideTo_) + " and starting with empty preferences");
    std::string again;
    if (tryOpen(true, again) != OpenResult::Ok) {
        close();
        Log::Error("[PREFS] Cannot create preferences file " + quoted(path_) + " (" + again +
                   "); preferences will not be saved this session");
    }
}

// What sits at the file's name and its journal's, looked at before SQLite opens anything: through a link to
// nothing SQLite would make the file it names, a pipe at the journal's name would hold its first statement
// for ever, and a link or folder there would read as damage. `exists` says whether anything is at the path
// (a link counts, so a save on a drive not mounted yet is not taken for a new player's). Empty when fine.
std::string SqlitePreferences::whyNotOpenable(bool& exists) {
    struct stat st {};
    exists = ::lstat(path_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        cannotOpenReason_ = std::strerror(errno);
        return cannotOpenReason_;
    }
    journal_ = path_.string() + "-journal";
    std::string why;
    if (exists && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const std::string link = "it is a symbolic link to " + quoted(fs::read_symlink(path_, ec));
        if (::stat(path_.c_str(), &st) != 0) {
            const int err = errno;
            why = err == ENOENT || err == ENOTDIR ? link + ", which is not there"
                                                  : link + " (" + std::strerror(err) + ")";
        } else if (const fs::path target = fs::canonical(path_, ec); !ec) {
            // SQLite follows the link and keeps the journal beside the file the link names.
            journal_ = target.string() + "-journal";
        }
    }
    if (why.empty() && exists && !S_ISREG(st.st_mode)) why = "it is " + PlainFile::NotPlain(st) + ", not a file";
    if (why.empty()) {
        if (const std::string what = PlainFile::NotPlainAt(journal_); !what.empty())
            why = "its journal " + quoted(journal_) + " is " + what + ", not a file of its own";
    }
    cannotOpenReason_ = why;
    return why;
}

// A backup, a copy or the sqlite3 shell may hold the file for a moment at launch. A busy file is waited for
// rather than taken for a new player's: the values in it are there, only not readable yet.
SqlitePreferences::OpenResult SqlitePreferences::openWaitingWhileHeld(std::chrono::milliseconds heldWait,
                                                                      bool create, std::string& reason) {
    const auto giveUp = std::chrono::steady_clock::now() + heldWait;
    for (bool said = false;; said = true) {
        const OpenResult result = tryOpen(create, reason);
        if (result != OpenResult::Busy) return result;
        close();
        const auto now = std::chrono::steady_clock::now();
        if (now >= giveUp) return result;
        if (!said)
            Log::Warning("[PREFS] Preferences file " + quoted(path_) + " is locked (" + reason +
                         "); waiting for the save held by another program, up to " + durationText(heldWait));
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kHeldRetryPause, giveUp - now));
    }
}

SqlitePreferences::OpenResult SqlitePreferences::tryOpen(bool create, std::string& reason) {
    auto fail = [&](int rc) {
        reason = describe(db_, rc);
        table_.clear();
        if (isBusy(rc)) return OpenResult::Busy;
        if (isDamage(rc)) return OpenResult::Unusable;
        if (const int err = db_ ? sqlite3_system_errno(db_) : 0) reason += ": " + std::string(std::strerror(err));
        return OpenResult::CannotOpen;
    };

    // A file that is there is only ever opened, never made: it may have gone since it was looked at.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // SQLite takes a zero-length file for a new database, but the game's own file always holds its table
    // once opened: an empty one was emptied by something else, and the player's progress went with it. With
    // its journal beside it, it is a first launch stopped while making it, before anything was stored, and
    // SQLite drops that journal itself.
    std::error_code ec;
    if (!create && fs::file_size(path_, ec) == 0 && !ec && !fs::exists(fs::symlink_status(journal_, ec))) {
        reason = "the file is empty";
        return OpenResult::Unusable;
    }

    // Reads every page: a file that is not SQLite fails here, a damaged one reports its faults.
    std::vector<std::string> check;
    if ((rc = query(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    if (check.empty() || check.front() != "ok") {
        reason = "integrity check: " + (check.empty() ? std::string("no answer") : check.front());
        table_.clear();
        return OpenResult::Unusable;
    }

    std::vector<std::string> tables;
    if ((rc = query(db_, "SELECT name FROM sqlite_master WHERE type='table'", &tables)) != SQLITE_OK)
        return fail(rc);
    std::set<std::string> names(tables.begin(), tables.end());
    if (!names.count("prefs")) {
        // An empty database (a zero-length file, say) is simply new; anything else belongs elsewhere.
        if (!names.empty()) {
            reason = "no prefs table";
            return OpenResult::Unusable;
        }
        if ((rc = query(db_, kCreateTable)) != SQLITE_OK) return fail(rc);
    } else {
        std::vector<std::string> columns;
        sqlite3_stmt* info = nullptr;
        if ((rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs')", -1, &info, nullptr)) !=
            SQLITE_OK)
            return fail(rc);
        while ((rc = sqlite3_step(info)) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        sqlite3_finalize(info);
        if (rc != SQLITE_DONE) return fail(rc);
        for (const char* need : {"key", "type", "ival", "fval", "sval"}) {
            if (std::find(columns.begin(), columns.end(), need) == columns.end()) {
                reason = std::string("prefs table has no column ") + need;
                return OpenResult::Unusable;
            }
        }
    }

    if ((rc = query(db_, "PRAGMA journal_mode=DELETE")) != SQLITE_OK) return fail(rc);
    if ((rc = query(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    // Each statement above was a read of its own: another program may have taken the file in between.
    if ((rc = prepareStatements()) != SQLITE_OK || (rc = loadRows()) != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db_, "main") == 1)
        Log::Warning("[PREFS] Preferences file " + quoted(path_) + " is read-only; saving will fail");
    return OpenResult::Ok;
}

int SqlitePreferences::prepareStatements() {
    struct Entry {
        sqlite3_stmt** stmt;
        const char* sql;
    } entries[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll_, "DELETE FROM prefs"},
    };
    for (auto& e : entries) {
        const int rc = sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

int SqlitePreferences::loadRows() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, ival, fval, sval FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    // A row the game did not write is left out, so the key reads as never saved, with a line naming it.
    auto skip = [this](const std::string& key, const std::string& why) {
        Log::Warning("[PREFS] Skipping key \"" + LogExcerpt(key) + "\" in " + quoted(path_) + ": " + why);
    };
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        const int type = sqlite3_column_int(st, 1);
        switch (type) {
            case kTypeInt: {
                if (sqlite3_column_type(st, 2) != SQLITE_INTEGER) {
                    skip(key, "its int is " + columnKind(st, 2));
                    continue;
                }
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                if (v < INT_MIN || v > INT_MAX) {
                    // Kept as the number's text: a reader that takes text (the wallet) still sees it and can
                    // stop it at the int's end, where an int read gives the default. The row stays as it is.
                    table_.set(key, std::to_string(v));
                    continue;
                }
                table_.set(key, static_cast<int>(v));
                break;
            }
            case kTypeFloat: {
                // The exact bits are in ival (REAL cannot hold NaN and drops the sign of zero);
                // fval is there for people reading the file, and the fallback when ival is empty.
                const int bitsType = sqlite3_column_type(st, 2), valueType = sqlite3_column_type(st, 3);
                if (bitsType != SQLITE_INTEGER && valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) {
                    skip(key, "its float is " + columnKind(st, 3));
                    continue;
                }
                const double written = sqlite3_column_double(st, 3);
                if (bitsType != SQLITE_INTEGER && std::isfinite(written) &&
                    std::fabs(written) > std::numeric_limits<float>::max()) {
                    skip(key, "float out of range");
                    continue;
                }
                float f = bitsType == SQLITE_INTEGER
                              ? std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(st, 2)))
                              : static_cast<float>(written);
                table_.set(key, f);
                break;
            }
            case kTypeString: {
                if (sqlite3_column_type(st, 4) != SQLITE_TEXT) {
                    skip(key, "its text is " + columnKind(st, 4));
                    continue;
                }
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
                table_.set(key, std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 4))));
                break;
            }
            default:
                skip(key, "unknown type " + std::to_string(type));
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqlitePreferences::moveAside() {
    std::error_code ec;
    const std::string base = path_.string() + ".corrupt-" + utcStamp();
    auto taken = [&](const fs::path& p) {
        return fs::exists(fs::symlink_status(p, ec)) || fs::exists(fs::symlink_status(p.string() + "-journal", ec));
    };
    fs::path target = base;
    // Never overwrite an earlier copy, even one moved aside in the same second.
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        Log::Error("[PREFS] Cannot move " + quoted(path_) + " to " + quoted(target) + ": " + ec.message());
        return false;
    }
    // A journal goes with its file, so that SQLite can still roll the copy back when it is opened; left here,
    // the new file would take it for its own and drop it. A link's journal lies beside the file the link
    // names, which the moved link still names.
    const fs::path journal = path_.string() + "-journal";
    if (journal_ == journal && fs::exists(fs::symlink_status(journal, ec))) {
        const fs::path targetJournal = target.string() + "-journal";
        fs::rename(journal, targetJournal, ec);
        if (ec) {
            Log::Error("[PREFS] Cannot move " + quoted(journal) + " to " + quoted(targetJournal) + ": " + ec.message());
            std::error_code back;
            fs::rename(target, path_, back);
            return false;
        }
    }
    movedAsideTo_ = target;
    journal_ = journal;
    return true;
}

void SqlitePreferences::close() {
    for (sqlite3_stmt** st : {&begin_, &commit_, &rollback_, &upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const { return table_.get(key, defaultValue); }
float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) const {
    return table_.get(key, defaultValue);
}
std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return table_.get(key, std::string(defaultValue));
}
bool SqlitePreferences::HasKey(std::string_view key) const { return table_.find(key) != nullptr; }

void SqlitePreferences::markDirty(std::string_view key) {
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqlitePreferences::SetInt(std::string_view key, int value) {
    if (table_.set(key, value)) markDirty(key);
}
void SqlitePreferences::SetFloat(std::string_view key, float value) {
    if (table_.set(key, value)) markDirty(key);
}
void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    if (table_.set(key, std::string(value))) markDirty(key);
}
void SqlitePreferences::DeleteKey(std::string_view key) {
    if (table_.erase(key)) markDirty(key);
}
void SqlitePreferences::DeleteAll() {
    table_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool SqlitePreferences::Save() {
    if (!db_) {
        lastFailure_ = {SaveFailure::Kind::NoFile, quoted(path_) + ": no usable file there"};
        Log::Error("[PREFS] Cannot save preferences: no usable file at " + quoted(path_));
        return false;
    }
    if (pendingChanges() == 0) {
        lastFailure_ = {};
        return true;
    }
    std::string reason;
    int rc = SQLITE_OK;
    if (!writePending(reason, rc)) {
        // A failed step or COMMIT may leave the transaction open; SQLite ends it itself on some I/O errors.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        lastFailure_ = {failureKind(rc), quoted(path_) + ": " + reason};
        Log::Error("[PREFS] Saving preferences to " + quoted(path_) + " failed (" + reason + "); " +
                   std::to_string(pendingChanges()) + " changes kept in memory");
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    lastFailure_ = {};
    return true;
}

bool SqlitePreferences::writePending(std::string& reason, int& failedRc) {
    auto run = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) {
            reason = describe(db_, rc);
            failedRc = rc;
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    };
    if (!run(begin_)) return false;
    if (clearAll_ && !run(removeAll_)) return false;
    for (const std::string& key : dirty_) {
        const PreferenceValue* value = table_.find(key);
        if (!value) {
            sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (!run(remove_)) return false;
            continue;
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(value->index()));
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int64(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f));
            sqlite3_bind_double(upsert_, 4, *f);
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (!run(upsert_)) return false;
    }
    return run(commit_);
}

}  // namespace engine
