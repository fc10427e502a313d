// Runs the desktop build under a virtual X server and checks that its screenshot shows the world and text.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <string>

namespace {
struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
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
}  // namespace

TEST(DesktopScreenshot, ShowsTheWorldAndTheInterfaceText) {
    if (std::system("command -v xvfb-run > /dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto dir = std::filesystem::temp_directory_path() / ("gorvenna-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string png = (dir / "shot.png").string();
    std::string cmd = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x1400x24' " + std::string(GORVENNA_DESKTOP_EXE) +
                      " --width 720 --height 1280 --assets " + std::string(GORVENNA_TEST_FIXTURES) + "/desktop --data-dir " + (dir / "data").string() + " --screenshot " + png +
                      " --frames 5 > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the desktop build failed; see " << (dir / "out.txt");
    Image img;
    int n = 0;
    img.px = stbi_load(png.c_str(), &img.w, &img.h, &n, 4);
    ASSERT_NE(img.px, nullptr);
    EXPECT_EQ(img.w, 720);
    EXPECT_EQ(img.h, 1280);
    EXPECT_GT(distinctColours(img, 0, 0, img.w, img.h), 16) << "the picture is blank";
    // The top band holds interface text: dark glyph pixels over the light background.
    int dark = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y)[0] < 80) ++dark;
    EXPECT_GT(dark, 200) << "no text drawn in the top band";
    std::filesystem::remove_all(dir);
}

// The game scene over floor 0 with the HUD: the store button has slid in at its screen point, and the
// cash panel is drawn at the top.
TEST(DesktopScreenshot, ShowsTheHudOverFloorZero) {
    if (std::system("command -v xvfb-run > /dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto dir = std::filesystem::temp_directory_path() / ("gorvenna-hud-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string png = (dir / "hud.png").string();
    std::string cmd = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x1400x24' " + std::string(GORVENNA_DESKTOP_EXE) +
                      " --width 720 --height 1280 --data-dir " + (dir / "data").string() + " --screenshot " + png +
                      " --frames 300 > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the desktop build failed; see " << (dir / "out.txt");
    Image img;
    int n = 0;
    img.px = stbi_load(png.c_str(), &img.w, &img.h, &n, 4);
    ASSERT_NE(img.px, nullptr);
    // Canvas points (1080x1920, origin bottom left) to window pixels of the 720x1280 picture.
    auto at = [&](float x, float y) { return img.at(static_cast<int>(x * 720 / 1080), static_cast<int>(1280 - y * 1280 / 1920)); };
    const unsigned char* store = at(980, 1440);  // below the label, inside the blue button
    EXPECT_LT(store[0], 80);
    EXPECT_GT(store[2], 180) << "the store button is not at its screen point";
    const unsigned char* cash = at(700, 1800);  // the dark cash panel, near its right end
    EXPECT_LT(cash[0] + cash[1] + cash[2], 300) << "no cash panel at the top";
    std::filesystem::remove_all(dir);
}
