// Runs the desktop build under a virtual X server and checks that its screenshot shows the world and text.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>
#include <string>

namespace {
struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image() { if (px) stbi_image_free(px); }
    const unsigned char* at(int x, int y) const { return px + (static_cast<size_t>(y) * w + x) * 4; }
};

int distinctColours(const Image& img, int x0, int y0, int x1, int y1) {
    std::set<unsigned> seen;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto p = img.at(x, y);
            seen.insert((p[0] << 16) | (p[1] << 8) | p[2]);
            if (seen.size() > 64) return 64;
        }
    return static_cast<int>(seen.size());
}

bool samePixel(const Image& a, const Image& b, int x, int y) {
    const unsigned char *p = a.at(x, y), *q = b.at(x, y);
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

// One window run in its own directory: 720 x 1280 in a larger virtual screen, `frames` frames, then the
// last one's screenshot. `prefsSql` (if any) fills the preferences store before the run.
class WindowRun {
public:
    explicit WindowRun(const std::string& name) : dir_(std::filesystem::temp_directory_path() / ("gorvenna-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_ / "data");
    }
    ~WindowRun() { std::filesystem::remove_all(dir_); }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Empty when the run and its picture succeeded, else what went wrong.
    std::string Shoot(Image& img, int frames, const std::string& extraArgs = "", const std::string& prefsSql = "") {
        if (!prefsSql.empty()) {
            const std::string sql = "sqlite3 " + (dir_ / "data" / "preferences.sqlite").string() + " \"" + prefsSql + "\"";
            if (std::system(sql.c_str()) != 0) return "the preferences could not be written";
        }
        const std::string png = (dir_ / "shot.png").string(), out = (dir_ / "out.txt").string();
        const std::string cmd = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x1400x24' " + std::string(GORVENNA_DESKTOP_EXE) +
                                " --width 720 --height 1280 " + extraArgs + " --data-dir " + (dir_ / "data").string() + " --screenshot " + png +
                                " --frames " + std::to_string(frames) + " > " + out + " 2>&1";
        if (std::system(cmd.c_str()) != 0) return "the desktop build failed; see " + out;
        int n = 0;
        img.px = stbi_load(png.c_str(), &img.w, &img.h, &n, 4);
        return img.px ? "" : "no screenshot at " + png;
    }

    const std::filesystem::path& dir() const { return dir_; }
    // What the last run printed.
    std::string Output() const {
        std::ifstream in(dir_ / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path dir_;
};

bool haveXvfb() { return std::system("command -v xvfb-run > /dev/null") == 0; }
}  // namespace

TEST(DesktopScreenshot, ShowsTheWorldAndTheInterfaceText) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    WindowRun run("shot");
    Image img;
    const std::string failed = run.Shoot(img, 5, "--assets " + std::string(GORVENNA_TEST_FIXTURES) + "/desktop");
    ASSERT_EQ(failed, "");
    EXPECT_EQ(img.w, 720);
    EXPECT_EQ(img.h, 1280);
    EXPECT_GT(distinctColours(img, 0, 0, img.w, img.h), 16) << "the picture is blank";
    // The top band holds interface text: dark glyph pixels over the light background.
    int dark = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y)[0] < 80) ++dark;
    EXPECT_GT(dark, 200) << "no text drawn in the top band";
}

// The game scene over floor 0 with the HUD: the store button has slid in at its screen point, and the
// cash panel is drawn at the top.
TEST(DesktopScreenshot, ShowsTheHudOverFloorZero) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    WindowRun run("hud");
    Image img;
    ASSERT_EQ(run.Shoot(img, 300), "");
    // Canvas points (1080x1920, origin bottom left) to window pixels of the 720x1280 picture.
    auto at = [&](float x, float y) { return img.at(static_cast<int>(x * 720 / 1080), static_cast<int>(1280 - y * 1280 / 1920)); };
    const unsigned char* store = at(980, 1440);  // below the label, inside the blue button
    EXPECT_LT(store[0], 80);
    EXPECT_GT(store[2], 180) << "the store button is not at its screen point";
    const unsigned char* cash = at(700, 1800);  // the dark cash panel, near its right end
    EXPECT_LT(cash[0] + cash[1] + cash[2], 300) << "no cash panel at the top";
}

// A new player in the window meets the tutorial: without remote values of its own the window serves the
// live ones, which switch it on; an empty set of values given on the command line leaves it off.
TEST(DesktopRemoteValues, ANewPlayerMeetsTheTutorialUnlessValuesAreGiven) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* name;
        bool ownValues;
        bool tutorial;
    };
    for (const Case& c : {Case{"live-values", false, true}, Case{"own-values", true, false}}) {
        SCOPED_TRACE(c.name);
        WindowRun run(c.name);
        std::string extra;
        if (c.ownValues) {
            const std::filesystem::path none = run.dir() / "none.json";
            std::ofstream(none) << "{}";
            extra = "--remote-config " + none.string();
        }
        Image img;
        ASSERT_EQ(run.Shoot(img, 300, extra), "");
        const std::string out = run.Output();
        EXPECT_EQ(out.find("TUTSTEP:") != std::string::npos, c.tutorial) << out.substr(0, 2000);
    }
}

// The low graphics setting draws the world at half the resolution and stretches it (every aligned 2 x 2
// block of the world one colour), upright and in the same colours as at the default setting, while the
// interface is drawn at the window's resolution: the store button's label comes out pixel for pixel as
// at the default setting.
TEST(DesktopScreenshot, LowGraphicsCoarsensTheWorldButNotTheText) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::system("command -v sqlite3 > /dev/null") != 0) GTEST_SKIP() << "sqlite3 is not installed";
    WindowRun defaultRun("default-graphics"), lowRun("low-graphics");
    Image full, low;
    ASSERT_EQ(defaultRun.Shoot(full, 300), "");
    ASSERT_EQ(lowRun.Shoot(low, 300, "",
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
                           " INSERT INTO prefs(key, type, ival) VALUES('use-low-graphics', 0, 1)"),
              "");
    // Inside the store button, its label included: opaque, so no world shows through.
    int differing = 0, label = 0;
    for (int y = 252; y < 334; ++y)
        for (int x = 612; x < 696; ++x) {
            if (!samePixel(full, low, x, y)) ++differing;
            if (low.at(x, y)[0] > 200) ++label;  // white glyph pixels over the blue
        }
    EXPECT_GT(label, 50) << "no label on the store button";
    EXPECT_LT(differing, 20) << "the interface is not drawn at the window's resolution";
    // A band of the floor clear of the HUD, with a zone, a counter and the player on it: at the low
    // setting every aligned 2 x 2 block is one colour (and not every 4 x 4 one: no coarser than half),
    // at the default one the shapes' edges are finer.
    auto uniformBlocks = [](const Image& img, int block) {
        int n = 0;
        for (int y = 420; y < 660; y += block)
            for (int x = 120; x < 560; x += block) {
                const unsigned char* p = img.at(x, y);
                bool same = true;
                for (int dy = 0; dy < block; ++dy)
                    for (int dx = 0; dx < block; ++dx) {
                        const unsigned char* q = img.at(x + dx, y + dy);
                        same = same && p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
                    }
                if (same) ++n;
            }
        return n;
    };
    auto blocks = [](int block) { return (660 - 420) / block * ((560 - 120) / block); };
    EXPECT_EQ(uniformBlocks(low, 2), blocks(2)) << "the low setting's world is not stretched from half the resolution";
    EXPECT_LT(uniformBlocks(low, 4), blocks(4)) << "the low setting's world is coarser than half the resolution";
    EXPECT_LT(uniformBlocks(full, 2), blocks(2)) << "the default setting's world is as coarse as the low one's";
    // The same band in the same colours: its mean differs by no more than the coarser edges make.
    auto mean = [](const Image& img, int channel) {
        double sum = 0;
        int n = 0;
        for (int y = 420; y < 660; ++y)
            for (int x = 120; x < 560; ++x, ++n) sum += img.at(x, y)[channel];
        return sum / n;
    };
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(mean(low, channel), mean(full, channel), 3) << "channel " << channel << ": the low setting shades the world otherwise";
    // Upright at both settings: floor 0's own ground (#C9B79C, lit) at the bottom, the mall beyond its back
    // edge (the storey below, the gallery's glass) at the top.
    for (const Image* img : {&full, &low}) {
        const unsigned char* floor = img->at(360, 1150);
        EXPECT_NEAR(floor[0], 180, 4);
        EXPECT_NEAR(floor[2], 139, 4);
        const unsigned char* top = img->at(360, 130);
        EXPECT_GT(std::abs(top[0] - floor[0]) + std::abs(top[1] - floor[1]) + std::abs(top[2] - floor[2]), 40)
            << "the floor's ground at the top of the picture";
    }
}
