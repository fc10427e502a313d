// Saving preferences: one transaction of 500 changed keys to a file (the periodic save), and the
// per-frame read path through PlayerPrefs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SqlitePreferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Times three uses of an SQLite-backed preference store: saving 500 changes, saving none, and
// reading single ints through the static PlayerPrefs. Each benchmark makes its own temporary
// directory, fills a store in it from the same generated keys, and removes the directory on
// leaving. The directory object is declared before the store, so it is destroyed after the local
// store handle. The process id and a random number keep concurrent runs apart.
struct BenchDir {
    fs::path path;
    BenchDir() {
        path = fs::temp_directory_path() /
               ("gorvenna-prefs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~BenchDir() {
        // The error_code overload reports failure without a filesystem_error, which must not
        // escape a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> makeKeys(int n) {
    std::vector<std::string> keys;
    // Key 27 is "Venue2_upgrade27"; the running number at the end keeps all keys distinct although
    // the 25 prefixes repeat.
    for (int i = 0; i < n; ++i) keys.push_back("Venue" + std::to_string(i % 25) + "_upgrade" + std::to_string(i));
    return keys;
}

// Every iteration changes all 500 keys (a third each of ints, floats and texts), then saves.
void BM_Save500ChangedKeys(benchmark::State& state) {
    BenchDir dir;
    SqlitePreferences prefs(dir.path / SqlitePreferences::DefaultFileName);
    const auto keys = makeKeys(500);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            switch (i % 3) {
                // A key's index fixes its type for good, and the round makes its value new: key 3
                // goes from 1003 to 2003, so each save has 500 real changes.
                case 0: prefs.SetInt(keys[i], round * 1000 + static_cast<int>(i)); break;
                case 1: prefs.SetFloat(keys[i], static_cast<float>(round) + 0.25f); break;
                default: prefs.SetString(keys[i], "{\"round\":" + std::to_string(round) + "}"); break;
            }
        }
        state.ResumeTiming();
        if (!prefs.Save()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
// Real time includes waiting for the disk, which CPU time would miss.
BENCHMARK(BM_Save500ChangedKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

// A save with nothing changed: what a periodic save costs when the player did nothing.
void BM_SaveNothingChanged(benchmark::State& state) {
    BenchDir dir;
    SqlitePreferences prefs(dir.path / SqlitePreferences::DefaultFileName);
    for (const auto& k : makeKeys(500)) prefs.SetInt(k, 1);
    // Writes the 500 new keys before timing, so the loop starts with nothing pending.
    prefs.Save();
    for (auto _ : state) benchmark::DoNotOptimize(prefs.Save());
}
BENCHMARK(BM_SaveNothingChanged);

void BM_PlayerPrefsGetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = std::make_shared<SqlitePreferences>(dir.path / SqlitePreferences::DefaultFileName);
    const auto keys = makeKeys(500);
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    PlayerPrefs::SetStore(store);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerPrefs::GetInt(keys[i], -1));
        i = (i + 1) % keys.size();
    }
    // Detaches the static PlayerPrefs, so that later benchmarks in the process do not read through
    // this store.
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_PlayerPrefsGetInt);

}  // namespace
