#pragma once
// How a run sets up the outside-service stand-ins, from the command line of either executable.
#include <optional>
#include <string>

namespace engine {

struct VendorSettings {
    std::string remoteConfigFile;  // empty: <data dir>/remote-config.json
    // Served when no file is named and the data directory holds none: the values the live game's backend
    // serves (the desktop build's). Empty: nothing is served then (the headless build).
    std::string liveRemoteConfigFile;
    std::string remoteConfig;      // fetch/activation outcomes and latency, e.g. "fetch=fail,latency=2"
    std::string ads;               // e.g. "fill=0.5,latency=1,outcome=close-early"
    std::string analytics;         // e.g. "ready-frames=30" or "never-ready"
    std::string social;
    std::string gameAnalytics;
    std::string attribution;       // e.g. "enabled-frames=60"
    std::string billboards;        // e.g. "playback-after=2,aspect=1.6x0.9"
    std::string review;            // e.g. "request=error,launch=ok,latency-frames=30"
    std::string secretsFile;       // the ad SDK key and attribution secret live outside the repository
    bool journal = true;           // write <data dir>/analytics.jsonl

    // The file whose values the remote-configuration stand-in serves: the one named, else the data
    // directory's when it is there, else the live values' file. Empty when there is none.
    std::string RemoteConfigSource() const;
    // Applies everything once the data directory is known. Returns the first problem, if any.
    std::optional<std::string> Apply() const;
};

}  // namespace engine
