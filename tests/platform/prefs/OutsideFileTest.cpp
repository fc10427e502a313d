// Files from outside the game are read whole but never without bound: a pipe with no writer, a writer
// that never finishes, a device that never ends or a file far too large ends the read with a reason, and
// what is refused leaves no text behind. A pipe whose writer has delivered (the shell's <(...)) is read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PrefsTestSupport.h"
#include "platform/runtime/OutsideFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr size_t kBound = 64;

// A pipe's read end as the shell hands it over (/dev/fd/N is a link to the pipe), its writer kept until
// the case is done.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        closeWriter();
        ::close(fds[0]);
    }
    void write(const std::string& text) { EXPECT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size())); }
    void closeWriter() {
        if (fds[1] >= 0) ::close(fds[1]);
        fds[1] = -1;
    }
    fs::path path() const { return "/proc/self/fd/" + std::to_string(fds[0]); }
};

struct Case {
    const char* name;
    bool streams;
    // Makes the thing at `file` (or hands back another path to read); `pipe` is there for the case to use.
    std::function<fs::path(const fs::path& file, Pipe& pipe)> make;
    const char* text;     // what is read, when it is read
    const char* problem;  // else why not ("" with `missing`)
    bool missing = false;
};

TEST(OutsideFileTest, ReadsWhatIsThereAndRefusesWhatWouldHangOrFloodTheGame) {
    auto bytes = [](size_t n) { return std::string(n, 'x'); };
    const std::string atBound = bytes(kBound);
    auto file = [](std::string text) {
        return [text](const fs::path& f, Pipe&) { prefs_test::writeBytes(f, text); return f; };
    };
    const Case cases[] = {
        {"a file", false, file("{\"A\": 1}"), "{\"A\": 1}", ""},
        {"a file of exactly the bound", false, file(atBound), atBound.c_str(), ""},
        {"a file one byte past the bound", false, file(bytes(kBound + 1)), nullptr, "is larger than 64 bytes"},
        {"a sparse file far past the bound", false,
         [](const fs::path& f, Pipe&) { prefs_test::writeBytes(f, ""); fs::resize_file(f, 1u << 20); return f; },
         nullptr, "is larger than 64 bytes"},
        {"a link to a file", false,
         [](const fs::path& f, Pipe&) {
             prefs_test::writeBytes(f.string() + ".real", "linked");
             fs::create_symlink(f.string() + ".real", f);
             return f;
         },
         "linked", ""},
        {"nothing", false, [](const fs::path& f, Pipe&) { return f; }, nullptr, "", true},
        {"a link to nothing", false, [](const fs::path& f, Pipe&) { fs::create_symlink(f.string() + ".gone", f); return f; },
         nullptr, "", true},
        {"a folder", true, [](const fs::path& f, Pipe&) { fs::create_directories(f); return f; }, nullptr,
         "is a directory, not a file"},
        // Opening a named pipe for reading waited for a writer that never came, for ever.
        {"a named pipe, files only", false, [](const fs::path& f, Pipe&) { ::mkfifo(f.c_str(), 0644); return f; },
         nullptr, "is a named pipe, not a file"},
        {"a named pipe with no writer", true, [](const fs::path& f, Pipe&) { ::mkfifo(f.c_str(), 0644); return f; },
         nullptr, "is a pipe with no writer (nothing came within 0.2 s)"},
        {"a link to an endless device, files only", false,
         [](const fs::path& f, Pipe&) { fs::create_symlink("/dev/zero", f); return f; }, nullptr,
         "is a device, not a file"},
        // Read whole, it ended the game with std::bad_alloc.
        {"an endless device", true, [](const fs::path&, Pipe&) { return fs::path("/dev/zero"); }, nullptr,
         "is larger than 64 bytes"},
        {"a pipe whose writer has finished", true,
         [](const fs::path&, Pipe& p) { p.write("{\"B\": 2}"); p.closeWriter(); return p.path(); }, "{\"B\": 2}", ""},
        {"a pipe whose writer has not finished", true,
         [](const fs::path&, Pipe& p) { p.write("{\"B\":"); return p.path(); }, nullptr,
         "is a pipe whose writer did not finish within 0.2 s"},
        {"a pipe whose writer sends too much", true,
         [&](const fs::path&, Pipe& p) { p.write(bytes(kBound + 1)); return p.path(); }, nullptr,
         "is larger than 64 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::TempDir dir;
        Pipe pipe;
        const fs::path path = c.make(dir / "values.json", pipe);
        const OutsideFile::Read read = OutsideFile::ReadWhole(path, {kBound, 0.2, c.streams});
        EXPECT_EQ(read.missing, c.missing);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.text, c.text ? c.text : "") << "what is refused leaves no text behind";
        EXPECT_EQ(bool(read), c.text != nullptr);
    }
}

TEST(OutsideFileTest, AFileThePlayerCannotReadSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    prefs_test::TempDir dir;
    const fs::path f = dir / "values.json";
    prefs_test::writeBytes(f, "{}");
    fs::permissions(f, fs::perms::none);
    EXPECT_EQ(OutsideFile::ReadWhole(f, {kBound, 0.2, false}).problem, "cannot be read (Permission denied)");
}

}  // namespace
