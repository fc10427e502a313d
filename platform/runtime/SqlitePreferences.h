#pragma once
// Preferences kept in memory and written to an SQLite file on Save(), all changes in one
// transaction, so a crash leaves either the previous save or the new one, never a mix.
#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "platform/runtime/PreferencesStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferences final : public PreferencesStore {
public:
    // The file name the game uses inside its data directory.
    static constexpr const char* DefaultFileName = "preferences.sqlite";

    // How long the open waits for a file that another program holds locked.
    static constexpr std::chrono::milliseconds DefaultHeldWait{5000};

    // Opens or creates the file and reads every value. A file that SQLite finds damaged or that is not a
    // preferences database is moved aside to "<path>.corrupt-<UTC yyyyMMddHHmmss>", with its journal, and a
    // new one is started. A file that is there but cannot be opened (no permission, a link to a folder that
    // is not there, an I/O error, something other than a journal at its journal's name) is neither read nor
    // touched and cannotOpenReason() says why: like a held file, the caller must not play on as if new.
    // If no new file can be made the store still works, in memory, and Save() reports false.
    // A file another program holds locked is waited for up to `heldWait`; still held then, nothing is
    // read or touched and heldByAnotherProgram() says so: the values in it exist but are not here, so
    // the caller must not play on as if the store were new.
    // A row the game did not write is skipped with a warning, except a whole number past the int range,
    // which is kept as its decimal text (an int read of it gives the default).
    explicit SqlitePreferences(std::filesystem::path path, std::chrono::milliseconds heldWait = DefaultHeldWait);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Writes every changed and deleted key since the last successful save in one transaction.
    // On failure the transaction is rolled back, the changes stay pending and an error is logged.
    bool Save() override;
    SaveFailure LastSaveFailure() const override { return lastFailure_; }

    const std::filesystem::path& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }
    // The file was still locked by another program when the wait at open ran out.
    bool heldByAnotherProgram() const { return heldByAnotherProgram_; }
    // Why the file that is there, or the thing at its journal's name, kept it from being opened; empty when
    // it opened or was made new.
    const std::string& cannotOpenReason() const { return cannotOpenReason_; }
    // Where an unusable file was moved at open; empty when nothing was moved.
    const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }
    // Keys changed or deleted since the last successful save.
    std::size_t pendingChanges() const { return dirty_.size() + (clearAll_ ? 1 : 0); }

private:
    // Unusable: damaged or not ours, so moved aside. CannotOpen: whatever is in it is left as it is.
    enum class OpenResult { Ok, Busy, Unusable, CannotOpen };
    void open(std::chrono::milliseconds heldWait);
    std::string whyNotOpenable(bool& exists);
    OpenResult openWaitingWhileHeld(std::chrono::milliseconds heldWait, bool create, std::string& reason);
    OpenResult tryOpen(bool create, std::string& reason);
    bool moveAside();
    int prepareStatements();
    int loadRows();
    void close();
    void markDirty(std::string_view key);
    bool writePending(std::string& reason, int& failedRc);

    std::filesystem::path path_;
    std::filesystem::path journal_;  // where SQLite keeps the file's rollback journal: beside a link's target
    std::filesystem::path movedAsideTo_;
    std::string cannotOpenReason_;
    PreferenceTable table_;
    std::unordered_set<std::string, PreferenceTable::KeyHash, std::equal_to<>> dirty_;
    bool clearAll_ = false;  // DeleteAll since the last save: the next save empties the table first
    bool heldByAnotherProgram_ = false;
    SaveFailure lastFailure_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
};

}  // namespace engine
