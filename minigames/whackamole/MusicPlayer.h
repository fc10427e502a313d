#pragma once
// The board's sound effects by name ("Whack", "Mistake"); a name it does not know plays nothing.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class MusicPlayer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;  // its own object's source when not set
    std::vector<std::string> audioClips;            // clip names
    float volume = 0.8f;
    std::map<std::string, int> clipDictionary;

    void Awake() override;
    // True when the clip is known and was started.
    bool PlayOneShot(const std::string& clipName);
    void SetVolume(bool on);
};
