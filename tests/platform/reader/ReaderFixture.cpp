/*
 * Makes the test types known to the engine's reader by name and points Resources at a temporary
 * folder while a TempAssets lives. Files written there drop the resource cache, so the next load
 * sees them.
 */
#include "ReaderFixture.h"

#include <fstream>
#include <random>

#include "platform/runtime/Resources.h"

namespace reader_test {
namespace {
// The constant exists only so that its initializer runs the registrations at program start, before
// a test reads these types.
const bool registered = [] {
    using namespace engine;
    RegisterEnum<Mood>({{"Calm", Mood::Calm}, {"Busy", Mood::Busy}});
    RegisterRecord<Branch>("ReaderBranch", [](auto& t) {
        t.field("weight", &Branch::weight);
        t.field("branches", &Branch::branches);
    });
    RegisterAsset<Link>("ReaderLink", [](auto& t) {
        t.field("value", &Link::value);
        t.field("next", &Link::next);
    });
    RegisterComponent<Gauge, Component>("ReaderGauge", [](auto& t) {
        t.field("count", &Gauge::count);
        t.field("flags", &Gauge::flags);
        t.field("speed", &Gauge::speed);
        t.field("big", &Gauge::big);
        t.field("mood", &Gauge::mood);
        t.field("offset", &Gauge::offset);
        t.field("tint", &Gauge::tint);
        t.field("curve", &Gauge::curve);
        t.field("prewarm", &Gauge::prewarm, FieldRange{0, 500});
        t.field("counts", &Gauge::counts);
        t.field("careless", &Gauge::careless);
        t.field("branch", &Gauge::branch);
    });
    return true;
}();
}  // namespace

TempAssets::TempAssets() {
    std::random_device rd;
    // The random number keeps test processes running side by side out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("gorvenna-reader-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "resources");
    engine::Resources::SetAssetsDir(dir_.string());
}

TempAssets::~TempAssets() {
    // Resources goes back to the built-in folder before this one is deleted, so it is not left
    // pointing at a missing path.
    engine::Resources::SetAssetsDir(engine::Resources::BuiltInAssetsDir());
    std::error_code ec;
    // The error code form reports a failed removal without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(dir_, ec);
}

void TempAssets::write(const std::string& relative, const std::string& text) const {
    auto file = dir_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is flushed before the
    // cache is dropped.
    std::ofstream(file, std::ios::binary) << text;
    engine::Resources::UnloadAll();
}

void TempAssets::scenes(const std::vector<std::string>& buildList) const {
    engine::json j = {{"scenes", buildList}};
    write("scenes/build.json", j.dump());
}

}  // namespace reader_test
