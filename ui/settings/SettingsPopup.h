#pragma once
// The settings window: music, sound-effect and vibration switches, each kept by its own setting, and
// the no-ads offer. It neither freezes the game nor touches interstitials.
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

class SettingsPopup : public engine::Component {
public:
    static constexpr const char* TemplatePath = "SettingsPopup";

    static SettingsPopup* show();

    void onMusicClick();
    void onSoundClick();
    void onVibrateClick();
    void OnNoAdsClick();
    void hideClass();

    void OnDestroy() override;

    // Authored.
    engine::Ref<engine::Transform> insideBgr;
    engine::Ref<engine::GameObject> noAdsButtonObject;
    engine::Ref<engine::GameObject> musicOnImage, musicOffImage;
    engine::Ref<engine::GameObject> soundOnImage, soundOffImage;
    engine::Ref<engine::GameObject> vibrateOnImage, vibrateOffImage;

private:
    void Open();
    void UpdateSwitches();
    bool _closing = false;
};
