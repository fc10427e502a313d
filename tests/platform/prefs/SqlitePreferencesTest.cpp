// What the SQLite store does with its file: what a reopen sees, unusable files, failed saves.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <regex>

#include <unistd.h>

#include "PrefsTestSupport.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SqlitePreferences.h"

using namespace engine;
using prefs_test::RawDb;
using prefs_test::readBytes;
using prefs_test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Fixed-width stamp of 14 digits, year first, so comparing two of them as strings orders them by
// time. It has the same shape as the stamp in a moved-aside file's name, and gmtime_r keeps it in
// UTC whatever the machine's time zone.
std::string utcNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

// The level has to be Error as well: the same words logged as a warning do not count.
bool hasErrorContaining(const LogCapture& log, const std::string& part) {
    for (auto& l : log.lines())
        if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
    return false;
}

// Names without their folder, so a test can compare them with plain strings. Leftover journals and
// moved copies are listed too, which lets a count or a full comparison catch them.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    // Directory iteration has no promised order, so the list is sorted before anyone compares it.
    std::sort(out.begin(), out.end());
    return out;
}

// dir_ must stay declared before file_, whose initializer uses it. Nothing is created at file_
// here, so each test starts from a missing file unless it or a derived fixture's SetUp writes one.
class SqlitePreferencesTest : public ::testing::Test {
protected:
    prefs_test::TempDir dir_;
    fs::path file_ = dir_ / "prefs.sqlite";
};

// Two saves go through one open store, then three changes are left unsaved when the block closes
// it. The reopened store must show the state of the second save, which proves that destruction
// does not write pending changes.
TEST_F(SqlitePreferencesTest, ReopenSeesSavedChangesOnly) {
    {
        SqlitePreferences p(file_);
        ASSERT_TRUE(p.isOpen());
        EXPECT_TRUE(fs::exists(file_)) << "a missing file is created at open";
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        p.SetString("c", "x");
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(p.pendingChanges(), 0u);

        p.SetInt("d", 4);
        // "b" is already in the file from the first save, so this save has to remove a stored row
        // and not just forget a value in memory.
        p.DeleteKey("b");
        ASSERT_TRUE(p.Save());

        p.SetInt("a", 100);  // changed after the last save
        p.SetInt("e", 5);    // never saved
        p.DeleteKey("c");    // deletion never saved
    }
    SqlitePreferences p(file_);
    EXPECT_EQ(p.GetInt("a", 0), 1);
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_EQ(p.GetString("c", ""), "x");
    EXPECT_EQ(p.GetInt("d", 0), 4);
    EXPECT_FALSE(p.HasKey("e"));
    EXPECT_EQ(p.pendingChanges(), 0u);
    EXPECT_FALSE(fs::exists(file_.string() + "-journal")) << "rollback journal, removed after each commit";
}

// The order counts: k3 is set after DeleteAll, so the second save must clear the 20 stored rows
// and still keep the new k3. One row is left, holding 33 and not the old 3.
TEST_F(SqlitePreferencesTest, SavedDeleteAllEmptiesTheFile) {
    {
        SqlitePreferences p(file_);
        for (int i = 0; i < 20; ++i) p.SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(p.Save());
        p.DeleteAll();
        p.SetInt("k3", 33);
        ASSERT_TRUE(p.Save());
    }
    // A raw connection looks at the rows themselves, so values cached by a store cannot hide rows
    // that were left behind.
    RawDb raw(file_);
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM prefs"), "1");
    EXPECT_EQ(raw.scalar("SELECT ival FROM prefs WHERE key = 'k3'"), "33");
}

TEST_F(SqlitePreferencesTest, WriteCutShortByACrashIsUndoneAtOpen) {
    {
        SqlitePreferences p(file_);
        // 300 values of 200 bytes come to 60,000 bytes, far more than the killed writer's two-page
        // cache can hold, so its UPDATE has to spill changed pages into the file before any
        // COMMIT.
        for (int i = 0; i < 300; ++i) p.SetString("key" + std::to_string(i), std::string(200, 'o'));
        ASSERT_TRUE(p.Save());
    }
    const std::string saved = readBytes(file_);
    prefs_test::killWriterMidTransaction(file_);
    // These two checks prove the crash was really staged. Without changed bytes and a journal, the
    // reopen below would pass with nothing to undo.
    ASSERT_NE(readBytes(file_), saved) << "the crash should leave a half-written file behind";
    ASSERT_TRUE(fs::exists(file_.string() + "-journal"));

    LogCapture log;
    SqlitePreferences p(file_);
    EXPECT_TRUE(p.movedAsideTo().empty());
    // Rolling back from the journal is ordinary recovery: no copy is moved aside and nothing is
    // logged.
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
    for (int i = 0; i < 300; ++i) ASSERT_EQ(p.GetString("key" + std::to_string(i), ""), std::string(200, 'o')) << i;
}

TEST_F(SqlitePreferencesTest, AMissingFileIsSimplyNew) {
    LogCapture log;
    {
        SqlitePreferences p(file_);
        EXPECT_TRUE(p.isOpen());
        EXPECT_TRUE(p.movedAsideTo().empty());
        p.SetInt("a", 1);
        EXPECT_TRUE(p.Save());
    }
    EXPECT_EQ(SqlitePreferences(file_).GetInt("a", 0), 1);
    EXPECT_TRUE(log.lines().empty());
    // The whole listing is compared, so a stray journal or a moved-aside copy would fail here.
    EXPECT_EQ(filesIn(dir_.path()), std::vector<fs::path>{"prefs.sqlite"});
}

// Each writer leaves something at the path that is not a preferences database we can use.
struct BadFile {
    // Becomes the last part of the test's name, so only letters, digits and underscores will do.
    const char* name;
    // Writers return void because the ASSERT macros need it. A failed ASSERT only leaves the
    // writer, so the test has to ask HasFatalFailure() after the call.
    void (*write)(const fs::path&);
};

// 4890 bytes of plain text, so the file is refused for what it holds and not for being short. It
// does not begin with SQLite's header string.
void writeGarbage(const fs::path& p) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += "not a database, line " + std::to_string(i) + "\n";
    writeBytes(p, bytes);
}

// Damage behind a good front: the first 4096 bytes, SQLite's header among them, stay as saved, so
// the file still looks like a database until something reads further in.
void writeDamaged(const fs::path& p) {
    {
        // The inner block closes the store before the file's bytes are read and rewritten
        // underneath it.
        SqlitePreferences good(p);
        for (int i = 0; i < 400; ++i) good.SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(good.Save());
    }
    std::string bytes = readBytes(p);
    // 400 values of 100 bytes should fill well over 12,288 bytes. The check makes sure enough file
    // lies past the first 4096 bytes to be damaged.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // A repeatable pattern that keeps the file's length: offset 4096 gives 0xA5 and offset 4097
    // gives 0xA5 ^ 0x1F = 0xBA.
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    writeBytes(p, bytes);
}

// SQLite would take it for a new database; the game's own file is never empty once opened, so the
// player's progress was emptied by something else.
void writeZeroLength(const fs::path& p) { writeBytes(p, ""); }

// A sound SQLite database with no prefs table. The raw connection closes on return, so the file is
// complete when the test reads its bytes.
void writeOtherSchema(const fs::path& p) {
    RawDb raw(p);
    ASSERT_TRUE(raw.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1)"));
}

// The table's name is right but its columns are not, so finding a table called prefs is not enough
// to accept a file.
void writePrefsTableWithoutOurColumns(const fs::path& p) {
    RawDb raw(p);
    ASSERT_TRUE(raw.exec("CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('money', '5')"));
}

// GoogleTest finds this overload through the argument's type and prints the name in its messages
// instead of the struct's raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class UnusableFileTest : public SqlitePreferencesTest, public ::testing::WithParamInterface<BadFile> {};

INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest,
                         ::testing::Values(BadFile{"Garbage", writeGarbage}, BadFile{"Damaged", writeDamaged},
                                           BadFile{"ZeroLength", writeZeroLength},
                                           BadFile{"OtherSchema", writeOtherSchema},
                                           BadFile{"PrefsTableWithoutOurColumns", writePrefsTableWithoutOurColumns}),
                         [](const auto& info) { return std::string(info.param.name); });

// One body for every kind of bad file: the original must survive byte for byte under a stamped
// name while an empty, working store takes its place, and the next open must be quiet.
TEST_P(UnusableFileTest, IsMovedAsideIntactAndANewFileStarts) {
    GetParam().write(file_);
    ASSERT_FALSE(HasFatalFailure());
    // Read before the store opens, since afterwards the path holds the new database.
    const std::string original = readBytes(file_);

    LogCapture log;
    // Taken just before and just after the open, the two stamps bracket the one in the file's
    // name. Equality is allowed because all three often fall in the same second.
    const std::string before = utcNow();
    {
        SqlitePreferences p(file_);
        const std::string after = utcNow();

        ASSERT_TRUE(hasErrorContaining(log, file_.string())) << ::testing::PrintToString(log.texts());
        ASSERT_TRUE(hasErrorContaining(log, "moved it to " + std::string("\"") + p.movedAsideTo().string()));

        const std::string moved = p.movedAsideTo().filename().string();
        std::smatch m;
        // The pattern must match the whole name, so nothing may follow the 14 digits. The folder
        // is fresh, so no earlier copy can claim the same stamp.
        ASSERT_TRUE(std::regex_match(moved, m, std::regex(R"(prefs\.sqlite\.corrupt-(\d{14}))"))) << moved;
        EXPECT_GE(m[1].str(), before) << "stamped in UTC";
        EXPECT_LE(m[1].str(), after) << "stamped in UTC";
        EXPECT_EQ(readBytes(p.movedAsideTo()), original) << "the bad file keeps its bytes";

        EXPECT_TRUE(p.isOpen());
        // "key1" was in the damaged file and "money" in the table with foreign columns; neither
        // may leak into the new store.
        EXPECT_FALSE(p.HasKey("key1"));
        EXPECT_FALSE(p.HasKey("money"));
        p.SetInt("money", 7);
        EXPECT_TRUE(p.Save());
    }
    // Drops the lines about the move, so the check below judges the reopen alone.
    log.clear();
    SqlitePreferences reopened(file_);
    EXPECT_EQ(reopened.GetInt("money", 0), 7);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
    // The new file and the one moved copy; a leftover journal or a second copy would make three.
    EXPECT_EQ(filesIn(dir_.path()).size(), 2u);
}

TEST_F(SqlitePreferencesTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    LogCapture log;
    std::vector<fs::path> moved;
    for (int i = 0; i < 3; ++i) {  // likely within one second, so the stamps collide
        writeBytes(file_, "garbage number " + std::to_string(i) + std::string(600, '#'));
        // The store lives for one pass only, so it is closed before the next pass writes garbage
        // over the fresh database it left at the path.
        SqlitePreferences p(file_);
        moved.push_back(p.movedAsideTo());
    }
    // Had a later move reused a name, an earlier path would now hold a higher number.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readBytes(moved[i]), "garbage number " + std::to_string(i) + std::string(600, '#'));
}

TEST_F(SqlitePreferencesTest, MissingDirectoryGivesAMemoryOnlyStore) {
    const fs::path nowhere = dir_ / "no" / "such" / "dir" / "prefs.sqlite";
    LogCapture log;
    SqlitePreferences p(nowhere);
    EXPECT_FALSE(p.isOpen());
    EXPECT_TRUE(hasErrorContaining(log, nowhere.string()));
    p.SetInt("a", 1);
    EXPECT_EQ(p.GetInt("a", 0), 1);
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(p.LastSaveFailure().kind, SaveFailure::Kind::NoFile);
    EXPECT_EQ(p.LastSaveFailure().detail, "\"" + nowhere.string() + "\": no usable file there");
    // The first missing folder is still missing, so neither the open nor the save made any part of
    // the path.
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

// Another program holds the whole file (an exclusive lock: not even a read gets through) while the store opens.
class HeldAtOpenTest : public SqlitePreferencesTest {
protected:
    // Stores a known value, then takes the exclusive lock through a raw connection that outlives
    // SetUp, so each test opens its own store on a held file. The bytes kept here are what the
    // file must still hold later.
    void SetUp() override {
        SqlitePreferences p(file_);
        p.SetInt("money", 4321);
        ASSERT_TRUE(p.Save());
        other_ = std::make_unique<RawDb>(file_);
        ASSERT_TRUE(other_->exec("BEGIN EXCLUSIVE"));
        bytes_ = readBytes(file_);
    }
    // `wait` as the store says it: "300 ms", "60 s".
    int waitingLines(const LogCapture& log, const std::string& wait) const {
        int n = 0;
        // The whole line is compared, path, SQLite's reason and wait included, so a line with a
        // different wait is not counted.
        for (const std::string& t : log.texts())
            n += t == "[PREFS] Preferences file \"" + file_.string() +
                          "\" is locked (database is locked (code 5)); waiting for the save held by another program, up to " +
                          wait;
        return n;
    }
    // A pointer because RawDb opens its file on construction, which has to wait until SetUp has
    // saved one.
    std::unique_ptr<RawDb> other_;
    std::string bytes_;
};

// The minute only bounds a hang: the other program lets go on the store's word, whenever its first try
// ends, and the store's next try finds the file free.
TEST_F(HeldAtOpenTest, IsReadOnceTheOtherProgramLetsGo) {
    LogCapture log;
    // The store waits inside its constructor, so the test body cannot release the lock meanwhile.
    // The sink does it when the waiting line is logged. It captures the fixture, so it is removed
    // before the test ends.
    const int sink = Log::AddSink([this](const LogLine& line) {
        if (line.text.find("waiting for the save held by another program") != std::string::npos) other_->exec("COMMIT");
    });
    SqlitePreferences p(file_, std::chrono::minutes(1));
    Log::RemoveSink(sink);
    EXPECT_TRUE(p.isOpen());
    EXPECT_FALSE(p.heldByAnotherProgram());
    EXPECT_EQ(p.GetInt("money", 0), 4321) << "a held save was taken for a new one";
    EXPECT_EQ(waitingLines(log, "60 s"), 1) << ::testing::PrintToString(log.texts());
    p.SetInt("money", 5000);
    EXPECT_TRUE(p.Save());
}

// Two seconds hold several tries (each a quarter second of SQLite's own wait and a tenth's pause), and
// leave room for a first try slowed by a busy machine: the wait is said once all the same.
TEST_F(HeldAtOpenTest, StillHeldAfterTheWaitIsNeitherReadNorTouched) {
    LogCapture log;
    SqlitePreferences p(file_, std::chrono::seconds(2));
    EXPECT_FALSE(p.isOpen());
    EXPECT_TRUE(p.heldByAnotherProgram());
    EXPECT_TRUE(p.movedAsideTo().empty()) << "a busy file is not a bad file";
    EXPECT_FALSE(p.HasKey("money"));
    EXPECT_EQ(waitingLines(log, "2 s"), 1) << "said once however many tries: " << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(hasErrorContaining(log, "[PREFS] Preferences file \"" + file_.string() +
                                            "\" is still held by another program after 2 s"))
        << ::testing::PrintToString(log.texts());
    // A change is made and a save tried on the refused store, so the byte comparison below also
    // shows that such a save does not reach the file.
    p.SetInt("money", 0);
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(p.LastSaveFailure().kind, SaveFailure::Kind::NoFile);
    // The lock has to go before the last line opens a new store, which would otherwise find the
    // file held as well.
    ASSERT_TRUE(other_->exec("COMMIT"));
    EXPECT_EQ(readBytes(file_), bytes_);
    EXPECT_EQ(SqlitePreferences(file_).GetInt("money", 0), 4321);
}

// A file that is only being read or written by another program opens at once: its saves wait their turn.
TEST_F(SqlitePreferencesTest, AFileWithAnotherWriterOpensWithoutWaiting) {
    {
        SqlitePreferences p(file_);
        p.SetInt("a", 1);
        ASSERT_TRUE(p.Save());
    }
    RawDb other(file_);
    // BEGIN IMMEDIATE reserves the right to write but still lets others read, unlike the BEGIN
    // EXCLUSIVE in HeldAtOpenTest. That is why this open need not wait.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    LogCapture log;
    SqlitePreferences p(file_, std::chrono::milliseconds(60000));
    EXPECT_TRUE(p.isOpen());
    EXPECT_EQ(p.GetInt("a", 0), 1);
    EXPECT_FALSE(log.containsSubstring("waiting for the save")) << ::testing::PrintToString(log.texts());
    ASSERT_TRUE(other.exec("COMMIT"));
}

// Another connection holds a lock while we save: a reader makes COMMIT fail, a writer makes
// BEGIN IMMEDIATE fail. Either way nothing reaches the file and every change waits for the next save.
struct Blocker {
    const char* name;
    // Must leave its transaction open, since the test ends it with COMMIT. A plain BEGIN takes no
    // lock until something is read, so the reader's SELECT is what blocks.
    const char* lockSql;
};

void PrintTo(const Blocker& b, std::ostream* os) { *os << b.name; }

class FailedSaveTest : public SqlitePreferencesTest, public ::testing::WithParamInterface<Blocker> {};

INSTANTIATE_TEST_SUITE_P(Locks, FailedSaveTest,
                         ::testing::Values(Blocker{"ReaderBlocksCommit", "BEGIN; SELECT count(*) FROM prefs;"},
                                           Blocker{"WriterBlocksBegin", "BEGIN IMMEDIATE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FailedSaveTest, RollsBackAndKeepsChangesForTheNextSave) {
    SqlitePreferences p(file_);
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    ASSERT_TRUE(p.Save());

    // The pending changes mix a clear, a key set again after it and a new key with non-ASCII text.
    // Losing any of them in the failed save would show after the retry.
    p.DeleteAll();
    p.SetInt("b", 20);
    p.SetString("c", "丙");
    RawDb other(file_);
    ASSERT_TRUE(other.exec(GetParam().lockSql));
    {
        LogCapture log;
        EXPECT_FALSE(p.Save());
        EXPECT_TRUE(hasErrorContaining(log, "Saving preferences to \"" + file_.string() + "\" failed"))
            << ::testing::PrintToString(log.texts());
    }
    // What the game tells the player and the exit line: the file and the system's reason.
    EXPECT_EQ(p.LastSaveFailure().kind, SaveFailure::Kind::InUse);
    // rfind with position 0 tests for a prefix; whatever follows the reason is left open.
    EXPECT_EQ(p.LastSaveFailure().detail.rfind("\"" + file_.string() + "\": database is locked", 0), 0u)
        << p.LastSaveFailure().detail;
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetInt("b", 0), 20);
    EXPECT_EQ(p.GetString("c", ""), "丙");
    // Ends the blocker's transaction, so the retry below has no lock in its way.
    ASSERT_TRUE(other.exec("COMMIT"));

    // The failed save left the file as the last good save had it.
    EXPECT_EQ(other.scalar("SELECT group_concat(key || '=' || ival) FROM (SELECT * FROM prefs ORDER BY key)"),
              "a=1,b=2");

    // Nothing is set again before this retry, so the store must have kept the DeleteAll too;
    // without it "a" would still be in the file.
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(p.LastSaveFailure().kind, SaveFailure::Kind::None) << "a good save clears the fault";
    SqlitePreferences reopened(file_);
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetInt("b", 0), 20);
    EXPECT_EQ(reopened.GetString("c", ""), "丙");
}

TEST_F(SqlitePreferencesTest, SaveFailsWhenTheDirectoryIsGone) {
    SqlitePreferences p(file_);
    p.SetInt("a", 1);
    ASSERT_TRUE(p.Save());
    p.SetInt("a", 2);
    p.SetString("s", "kept");
    // On POSIX, removing an open file only takes away its name and the store's handle stays valid.
    // The save must still fail instead of writing to a file that nobody can find.
    fs::remove_all(dir_.path());

    LogCapture log;
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(hasErrorContaining(log, file_.string()));
    EXPECT_EQ(p.GetInt("a", 0), 2);
    EXPECT_EQ(p.GetString("s", ""), "kept");
    // "a" and "s" both still count as unsaved, so a failed save does not drop its changes.
    EXPECT_EQ(p.pendingChanges(), 2u);
}

TEST_F(SqlitePreferencesTest, RowsTheGameDidNotWriteAreSkippedWithAWarningNamingTheKey) {
    {
        SqlitePreferences p(file_);
        p.SetInt("good", 1);
        p.SetFloat("speed", 2.5f);
        p.SetString("name", "x");
        ASSERT_TRUE(p.Save());
    }
    struct Row {
        const char* key;
        const char* values;  // type, ival, fval, sval
        const char* why;
    };
    // Type 0 reads ival, 1 reads fval and 2 reads sval. Each row but the first has a known type
    // with a missing or unfit value in that column; 1e300, for one, is a valid double but far past
    // a float's largest, about 3.4e38.
    const std::vector<Row> rows = {
        {"future", "9, 1, NULL, NULL", "unknown type 9"},
        {"money", "0, NULL, NULL, NULL", "its int is NULL"},
        {"blobMoney", "0, x'00ff', NULL, NULL", "its int is a blob"},
        {"halfMoney", "0, 1.5, NULL, NULL", "its int is a real number"},
        {"wordMoney", "0, 'lots', NULL, NULL", "its int is a text"},
        {"noFloat", "1, NULL, NULL, NULL", "its float is NULL"},
        {"blobFloat", "1, NULL, x'01', NULL", "its float is a blob"},
        {"hugeFloat", "1, NULL, 1e300, NULL", "float out of range"},
        {"noText", "2, NULL, NULL, NULL", "its text is NULL"},
        {"blobText", "2, NULL, NULL, x'41'", "its text is a blob"},
    };
    {
        RawDb raw(file_);
        // Keys and values are pasted into the SQL as they stand, so values must be SQL literals
        // and keys must hold no quote.
        for (const Row& r : rows)
            ASSERT_TRUE(raw.exec(std::string("INSERT INTO prefs(key, type, ival, fval, sval) VALUES('") + r.key + "', " +
                                 r.values + ")"))
                << r.key;
        // A float written by hand, without its exact bits, is still read from its number.
        ASSERT_TRUE(raw.exec("INSERT INTO prefs(key, type, ival, fval, sval) VALUES('handFloat', 1, NULL, 0.25, NULL)"));
    }
    LogCapture log;
    SqlitePreferences p(file_);
    EXPECT_TRUE(p.movedAsideTo().empty());
    EXPECT_EQ(p.GetInt("good", 0), 1);
    EXPECT_EQ(p.GetFloat("speed", 0), 2.5f);
    EXPECT_EQ(p.GetString("name", ""), "x");
    EXPECT_EQ(p.GetFloat("handFloat", 0), 0.25f);
    for (const Row& r : rows) {
        EXPECT_FALSE(p.HasKey(r.key)) << r.key;
        EXPECT_EQ(log.count("[PREFS] Skipping key \"" + std::string(r.key) + "\" in \"" + file_.string() + "\": " + r.why), 1)
            << r.key << ": " << ::testing::PrintToString(log.texts());
    }
    // One line for each bad row and no more, so the good rows and handFloat were read without a
    // warning.
    EXPECT_EQ(log.lines().size(), rows.size());
}

// A whole number past the int's range is kept as its text, so a reader of text sees the number (the wallet
// stops it at the int's end) and an int read gives the default; the row itself is left as it is.
TEST_F(SqlitePreferencesTest, AWholeNumberPastTheIntRangeIsKeptAsItsText) {
    {
        SqlitePreferences p(file_);
        // Run before the raw INSERTs so that the prefs table is there to take them.
        ASSERT_TRUE(p.Save());
    }
    // Values one step outside the int range on either side, one in between, and both ends of
    // SQLite's 64-bit integers.
    const std::vector<std::pair<const char*, const char*>> numbers = {
        {"justPast", "2147483648"}, {"twoToThe40", "1099511627776"}, {"top", "9223372036854775807"},
        {"justBelow", "-2147483649"}, {"bottom", "-9223372036854775808"}};
    {
        RawDb raw(file_);
        // The number goes in without quotes, so SQLite stores an integer and not a text.
        for (const auto& [key, number] : numbers)
            ASSERT_TRUE(raw.exec(std::string("INSERT INTO prefs(key, type, ival) VALUES('") + key + "', 0, " + number + ")"));
    }
    LogCapture log;
    SqlitePreferences p(file_);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
    for (const auto& [key, number] : numbers) {
        EXPECT_EQ(p.GetString(key, "none"), number) << key;
        // The default is 7 because a cut-off value could pass for 0: the low 32 bits of
        // 1099511627776 are all zero.
        EXPECT_EQ(p.GetInt(key, 7), 7) << key;
    }
    EXPECT_EQ(p.pendingChanges(), 0u) << "nothing to write back until the game sets it";
    // Only "top" is set, to the largest int. The save must rewrite that row and leave twoToThe40,
    // which the store holds as text, an integer row with its full value.
    p.SetInt("top", 2147483647);
    ASSERT_TRUE(p.Save());
    RawDb raw(file_);
    EXPECT_EQ(raw.scalar("SELECT type || ':' || ival FROM prefs WHERE key = 'top'"), "0:2147483647");
    EXPECT_EQ(raw.scalar("SELECT type || ':' || ival FROM prefs WHERE key = 'twoToThe40'"), "0:1099511627776");
}

}  // namespace
