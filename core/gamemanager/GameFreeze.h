#pragma once
// The game manager's freezes, one per party: the app's pause and focus, ads, and the windows that freeze
// through the manager. Each keeps game time still and, unless it leaves the sounds alone, the mix muted.
// A second request of the same party is ignored, but parties overlap: the app losing focus while an ad
// plays ends only when both have ended. Its owner ends every hold (EndAll) before it goes, so the mix is
// unmuted too; a hold left at destruction still gives game time back.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/FreezeHold.h"

// The app's and the ads' own reasons to freeze the game.
enum class FreezeReason { Pause, Focus, Ad };

class GameFreeze {
public:
    // `key` names the party: any address that stays its own while it holds. `reason` is what the hold
    // is listed as. False when the party was already in that state.
    bool Set(const void* key, const std::string& reason, bool on, bool ignoreSounds);
    bool Holds(const void* key) const;
    bool Frozen() const { return !_holds.empty(); }
    void EndAll();

private:
    struct Entry {
        const void* key;
        std::unique_ptr<engine::FreezeHold> time;
        bool mutes;  // this party muted the mix when it began
    };
    void Mute();
    void Unmute();

    std::vector<Entry> _holds;
    int _muting = 0;
    // The player's switches as the first muting party found them: a kind switched off stays muted.
    bool _tempSound = true;
    bool _tempMusic = true;
};
