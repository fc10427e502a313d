/*
 * Binds the shared command-line flags to a CommonOptions, then turns the filled struct into
 * process state. AddCommonOptions runs before the parse and keeps references into the struct, so
 * that object has to stay in place until parsing ends. PrepareProcess runs after the parse: the
 * launcher first, then sprites and music, the vendor settings last. A problem comes back as text,
 * and an empty optional means the process is ready.
 */
#include "CommonOptions.h"

#include <CLI/CLI.hpp>

#include "core/floors/FloorDebugKeys.h"
#include "core/gamemanager/PickupDebugKeys.h"
#include "platform/audio/AudioClips.h"
#include "platform/ui/SpriteAtlas.h"
#include "store/debug/AdDebugKeys.h"
#include "minigames/framework/MinigamesManager.h"

using namespace engine;

void AddCommonOptions(CLI::App& app, CommonOptions& o) {
    app.add_option("--data-dir", o.launch.dataDir, "where the preferences, log and analytics files go");
    app.add_option("--assets", o.launch.assetsDir, "assets folder");
    // Goes through a callback so that an absent flag leaves the seed unset. The desktop main tests
    // for that before it puts in 0.
    app.add_option_function<int>("--seed", [&o](int s) { o.launch.seed = s; }, "random seed");
    app.add_option("--now", o.launch.now, "the wall clock's start, ISO-8601");
    // These switches are static, so they hold for the whole process and are not part of `o`.
    app.add_flag_callback("--debug-keys", [] {
        FloorDebugKeys::enabled = true;
        AdDebugKeys::enabled = true;
        PickupDebugKeys::enabled = true;
    }, "debugging keys: F switches to the next floor, E opens the floors window, T the floor switcher, I asks for an interstitial, P places the next pickup beside the player");
    app.add_option("--minigame", MinigamesManager::DebugStartGame,
                   "with --debug-keys: open this mini-game scene once the first floor is up, as its machine would");
    app.add_option("--scene", o.launch.firstScene, "start in this scene of the build list (e.g. ItemsDemo)");
    app.add_option_function<std::string>("--opened-from-notification", [&o](const std::string& d) { o.launch.openedFromNotification = d; },
                                         "start as if opened from a notification with this data");
    // The file's existence is checked during the parse, so a wrong path stops the program before
    // any set-up. The vendor texts below have no such check here.
    app.add_option("--remote-config", o.vendors.remoteConfigFile, "remote configuration values (JSON)")->check(CLI::ExistingFile);
    app.add_option("--remote-config-backend", o.vendors.remoteConfig, "remote configuration outcomes, e.g. fetch=fail,latency=2");
    app.add_option("--ads", o.vendors.ads, "ad network stand-in, e.g. fill=0.5,latency=1,outcome=close-early");
    app.add_option("--analytics", o.vendors.analytics, "analytics backend stand-in, e.g. ready-frames=30");
    app.add_option("--social", o.vendors.social, "social network stand-in");
    app.add_option("--game-analytics", o.vendors.gameAnalytics, "game analytics stand-in");
    app.add_option("--attribution", o.vendors.attribution, "attribution stand-in, e.g. enabled-frames=60");
    app.add_option("--billboards", o.vendors.billboards, "billboard ad stand-in, e.g. playback-after=2,aspect=1.6x0.9");
    app.add_option("--review", o.vendors.review, "in-app review stand-in, e.g. request=ok,launch=error,latency-frames=30");
    app.add_option("--secrets", o.vendors.secretsFile, "settings file with the ad SDK key and attribution secret");
}

std::optional<std::string> PrepareProcess(CommonOptions& o) {
    // A failure here returns at once: no atlas is loaded, no music is generated and no vendor
    // setting is applied.
    if (auto e = Launcher::Prepare(o.launch)) return e;
    // Every scene may name these sprites, the mini-games and the items demo included, not only the
    // scenes whose components bring an atlas of their own.
    SpriteLibrary::LoadFolder("SpriteAtlases");
    // Ready before the splash is over, when the game scene starts its music.
    AudioClips::GenerateMusicInBackground();
    return o.vendors.Apply();
}
