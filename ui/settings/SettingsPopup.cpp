/*
 * Builds the settings window from its template, flips the three switches and closes it again.
 * Static registration ties the field and click names to the class and gives the game manager a
 * link that ends in show(), which creates the object and hands over to Open(). The switch handlers
 * write to PelkSounds or CurrentGame and then redraw from there, so the window keeps no copy of
 * those settings. Closing goes through hideClass(), and OnDestroy() balances the Opened() report
 * made in Open().
 */
#include "ui/settings/SettingsPopup.h"

#include <string>

#include "core/audio/PelkSounds.h"
#include "core/gamemanager/CurrentGame.h"
#include "core/gamemanager/GameManager.h"
#include "store/ShopController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PersistentCall.h"
#include "services/core/PelkCore.h"
#include "ui/common/GameSceneWindow.h"
#include "ui/common/OpenWindows.h"

using namespace engine;

namespace {

constexpr float kSettingsPanelDuration = 0.3f;

// The game manager's settings button reaches the window through its link.
struct SettingsLink : IManagedSettingsWindow {
    void Show() override { SettingsPopup::show(); }
};

// Runs during static initialisation; the bool exists only to trigger the lambda.
const bool settingsPopupRegistered = [] {
    RegisterComponent<SettingsPopup, Component>("SettingsPopup", [](auto& t) {
        t.field("insideBgr", &SettingsPopup::insideBgr);
        t.field("noAdsButtonObject", &SettingsPopup::noAdsButtonObject);
        t.field("musicOnImage", &SettingsPopup::musicOnImage);
        t.field("musicOffImage", &SettingsPopup::musicOffImage);
        t.field("soundOnImage", &SettingsPopup::soundOnImage);
        t.field("soundOffImage", &SettingsPopup::soundOffImage);
        t.field("vibrateOnImage", &SettingsPopup::vibrateOnImage);
        t.field("vibrateOffImage", &SettingsPopup::vibrateOffImage);
    });
    UiActions::Register<SettingsPopup>("SettingsPopup", "onMusicClick", &SettingsPopup::onMusicClick);
    UiActions::Register<SettingsPopup>("SettingsPopup", "onSoundClick", &SettingsPopup::onSoundClick);
    UiActions::Register<SettingsPopup>("SettingsPopup", "onVibrateClick", &SettingsPopup::onVibrateClick);
    UiActions::Register<SettingsPopup>("SettingsPopup", "OnNoAdsClick", &SettingsPopup::OnNoAdsClick);
    UiActions::Register<SettingsPopup>("SettingsPopup", "hideClass", &SettingsPopup::hideClass);
    // Static because its address is handed out and must outlive this lambda.
    static SettingsLink link;
    GameManagerLinks::SetSettingsWindow(&link, nullptr);
    return true;
}();

// Each reference is checked separately, so a missing image does not stop its partner from
// updating.
void ShowPair(const Ref<GameObject>& on, const Ref<GameObject>& off, bool state) {
    if (GameObject* o = on.get()) o->SetActive(state);
    if (GameObject* o = off.get()) o->SetActive(!state);
}

}  // namespace

SettingsPopup* SettingsPopup::show() {
    GameObject* go = ui::InstantiateWindow(TemplatePath, "SettingsPopup", "settings window");
    if (!go) return nullptr;
    SettingsPopup* popup = go->GetComponent<SettingsPopup>();
    // Without the component nothing could close the window, so the new object is destroyed before
    // returning null.
    if (!popup) {
        Log::Error(std::string("The template \"") + TemplatePath + "\" has no SettingsPopup");
        Destroy(go);
        return nullptr;
    }
    popup->Open();
    return popup;
}

void SettingsPopup::Open() {
    pelk::IAdManager* ads = pelk::PelkCore::AdManager();
    // The offer is hidden only when a manager exists and reports no-ads as enabled; with no
    // manager it stays visible.
    if (GameObject* noAds = noAdsButtonObject.get()) noAds->SetActive(!(ads && ads->NoAdsEnabled()));
    UpdateSwitches();
    if (Transform* panel = insideBgr.get()) {
        panel->setLocalScale(Vec3::one() * 0.9f);
        DOScale(*panel, 1.f, kSettingsPanelDuration).SetEase(Ease::OutBack).SetUpdate(true).SetLink(this);
    }
    ui::OpenWindows::Opened(gameObject());
}

void SettingsPopup::UpdateSwitches() {
    ShowPair(musicOnImage, musicOffImage, PelkSounds::musicState());
    ShowPair(soundOnImage, soundOffImage, PelkSounds::fxState());
    ShowPair(vibrateOnImage, vibrateOffImage, CurrentGame::hapticState());
}

void SettingsPopup::onMusicClick() {
    PelkSounds::setMusicState(!PelkSounds::musicState());
    UpdateSwitches();
}

void SettingsPopup::onSoundClick() {
    PelkSounds::setFxState(!PelkSounds::fxState());
    UpdateSwitches();
}

void SettingsPopup::onVibrateClick() {
    CurrentGame::setHapticState(!CurrentGame::hapticState());
    UpdateSwitches();
}

void SettingsPopup::OnNoAdsClick() {
    // Checked here as well because hideClass() returns silently on a repeat, and a second tap
    // during the closing animation would otherwise ask for the offer again.
    if (_closing) return;
    hideClass();
    GameManager* gm = GameManager::Instance();
    const std::string offer = gm ? gm->NoAdsOfferId() : std::string();
    Log::Info("[SETTINGS] No-ads offer asked: " + offer);
    // With no game manager or an empty id the window still closes, and only the request is
    // skipped.
    if (!offer.empty()) shop::ShopController::TryGettingOffer(offer);
}

void SettingsPopup::hideClass() {
    if (_closing) return;
    // Never reset: the object lives on for the 0.3 closing animation, and further clicks in that
    // time must not restart it.
    _closing = true;
    Transform* panel = insideBgr.get();
    if (!panel) {
        Destroy(&gameObject());
        return;
    }
    // A close within 0.3 of opening finds the opening tween still running, and both would drive
    // the same scale.
    Tweens::Kill(panel);
    DOScale(*panel, 0.f, kSettingsPanelDuration).SetEase(Ease::InBack).SetUpdate(true).SetLink(this).OnComplete([this] {
        Destroy(&gameObject());
    });
}

// Placed here so that both the animated close and the immediate one without a panel are reported.
void SettingsPopup::OnDestroy() { ui::OpenWindows::Closed(gameObject()); }
