#include "platform/runtime/Launcher.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/DataDirectory.h"
#include "platform/runtime/DataDirectoryLock.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/SessionLog.h"
#include "platform/runtime/SqlitePreferences.h"
#include "platform/runtime/World.h"
#include "platform/vendors/LocalNotifications.h"

namespace engine {
namespace {
std::filesystem::path dataDir;
std::shared_ptr<ManualClock> simulated;
std::string firstScene;

}  // namespace

std::optional<std::string> Launcher::Prepare(const LaunchOptions& o) {
    if (!o.assetsDir.empty()) {
        if (!std::filesystem::is_directory(o.assetsDir)) return "assets folder not found: " + o.assetsDir;
        Resources::SetAssetsDir(o.assetsDir);
    }
    // Scenes name their layers, so the table comes before any scene.
    if (auto e = LayerTable::Load(LayerTable::PathIn(Resources::AssetsDir()))) return e;
    DataDirectory::Set(o.dataDir);
    auto dir = DataDirectory::Get();
    if (!dir) return "no usable data directory (see the log line above)";
    dataDir = *dir;
    // Before anything in the directory is opened: a second game on it stops here and touches nothing,
    // the running game's log included.
    const DataDirectoryLock::Outcome lock = DataDirectoryLock::Acquire(dataDir);
    if (lock.status == DataDirectoryLock::Status::Refused) return lock.message;
    // Without the lock another game may be writing the log: it is added to, not moved aside.
    SessionLog::Open(dataDir, lock.status == DataDirectoryLock::Status::Held);
    if (!lock.message.empty()) Log::Warning(lock.message);

    if (!o.now.empty() || o.simulatedClock) {
        DateTime start = DateTime::UtcNow();
        if (!o.now.empty() && !DateTime::TryParseIso8601(o.now, start))
            return "--now: not an ISO-8601 date-time: " + o.now;
        // The game counts days and hours ahead of now (reminders, boosts, rotations): a clock within a
        // year of the calendar's ends would run off it.
        if (start < DateTime(2, 1, 1) || start > DateTime(9998, 12, 31))
            return "--now: " + o.now + " is too close to the calendar's ends; use a date from 0002-01-01 to 9998-12-31";
        simulated = std::make_shared<ManualClock>(start);
        Clock::SetCurrent(simulated);
    }
    if (o.seed) Random::InitState(*o.seed);
    firstScene = o.firstScene;
    LocalNotifications::Instance().SetOpenedFromNotification(o.openedFromNotification);

    auto store = std::make_shared<SqlitePreferences>(dataDir / SqlitePreferences::DefaultFileName);
    // Played on, a save that could not be read would be a new player's game, and its first save would
    // write that over the stored one once the other program lets go: the launch stops before play.
    if (store->heldByAnotherProgram())
        return "the save \"" + store->path().string() + "\" is held by another program; close it and launch again";
    if (!store->cannotOpenReason().empty())
        return "the save \"" + store->path().string() + "\" cannot be opened (" + store->cannotOpenReason() +
               "); nothing in it was read or changed: put that right and launch again";
    PlayerPrefs::SetStore(store);
    return std::nullopt;
}

const std::filesystem::path& Launcher::DataDir() { return dataDir; }
ManualClock* Launcher::SimulatedClock() { return simulated.get(); }

bool Launcher::LoadFirstScene(World& world) {
    auto& scenes = world.scenes();
    if (scenes.sceneCountInBuildSettings() == 0) {
        Log::Error("The build list is empty: " + Resources::AssetsDir() + "/scenes/build.json");
        return false;
    }
    const std::string name = firstScene.empty() ? scenes.BuildList().front() : firstScene;
    if (scenes.LoadSceneNow(name)) return true;
    Log::Error("The first scene '" + name + "' could not be loaded");
    return false;
}

std::optional<std::string> Launcher::Shutdown(World& world) {
    world.Quit();
    if (PlayerPrefs::Save()) return std::nullopt;
    const std::string line = "this session's progress was not saved: " + PlayerPrefs::LastSaveFailure().detail;
    Log::Error("Saving the preferences failed at shutdown: " + line);
    return line;
}

}  // namespace engine
