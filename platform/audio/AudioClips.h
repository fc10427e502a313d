#pragma once
// Every sound by name. The built-in clips are synthesized on first use (or all at once with
// GenerateAll at start-up); clips made in code can be added with Register. A name that is neither
// gives a short blip of that name, with one warning per name.
//
// Built-in names (scenes refer to them in AudioSource "clip" fields and in the sound fields of the
// game's scripts):
//   effects:  IdleShopCashSound, UIPurchaseSound (the till), MoneySound (a coin), moneyBagSound (coins),
//             StackingSound (a tick), FoodServeSound, ShelfDropSound (a knock), UIOpenSound (a whoosh),
//             WheelOfFortuneSpinSound (a slowing ratchet), TableUnlockSound, ShelfUnlockSound,
//             SectionUnlockSound (rising chimes), Whack, Mistake, SkeeBallHitSound,
//             SkeeBallRollSound (loops), SkeeBallScoreSound, Blip, Click, Chime, Ding, Whoosh
//   music:    GameMusic0, GameMusic1, GameMusic2, MinigameMusic (looping beds)
// Safe to call from any thread.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class AudioClips {
public:
    // The clip of that name; unknown names give a blip (warned once per name). Never null.
    static AudioClipPtr Get(const std::string& name);
    // The clip of that name, or null when it is neither registered nor built in (no warning).
    static AudioClipPtr Find(const std::string& name);
    static bool Has(const std::string& name);
    // Adds or replaces a clip under its own name.
    static void Register(AudioClipPtr clip);
    static const std::vector<std::string>& BuiltInNames();
    static bool IsMusic(const std::string& name);
    // Synthesizes every built-in clip now rather than on first use.
    static void GenerateAll();
    // Starts synthesizing the music beds on threads of their own (at launch: a bed takes several
    // milliseconds, too long for the frame that first plays it); a Get meanwhile waits for its bed.
    static void GenerateMusicInBackground();
    // Drops registered clips and the warned names; built-ins are kept (tests).
    static void Reset();
};

}  // namespace engine
