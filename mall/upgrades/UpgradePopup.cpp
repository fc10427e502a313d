/*
 * Shows the upgrade window for one owner at a time and hides it again. Opening holds the player,
 * may freeze the game, fills the slots from the owner and slides the panel in. Closing slides it
 * out, and only the end of that slide deactivates the object, frees the player and raises the
 * closed event. Both holds are taken in this popup's name, so closing and destruction each give
 * them back. The two directions share one tween handle, killed before a new slide starts, and one
 * remembered rest position.
 */
#include "mall/upgrades/UpgradePopup.h"

#include "core/audio/PelkAudioSource.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/WindowAds.h"
#include "mall/upgrades/UpgradeSlot.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/UiTweens.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

const bool upgradePopupRegistered = [] {
    RegisterComponent<UpgradePopup, Component>("UpgradePopup", [](auto& t) {
        t.field("insideRect", &UpgradePopup::insideRect);
        t.field("closeButton", &UpgradePopup::closeButton);
        t.field("_upgradeSlots", &UpgradePopup::_upgradeSlots);
        t.field("_mainIcon", &UpgradePopup::_mainIcon);
    });
    // Makes hideClass callable by name from calls bound in scene files.
    UiActions::Register<UpgradePopup>("UpgradePopup", "hideClass", &UpgradePopup::hideClass);
    return true;
}();

}  // namespace

GameObject* UpgradePopup::FindNamed(World& world, const std::string& name) {
    if (name.empty()) return nullptr;
    // The true includes inactive objects, which matters because a closed popup is deactivated. The
    // first match wins if names repeat.
    for (UpgradePopup* popup : world.FindObjectsOfType<UpgradePopup>(true))
        if (popup->gameObject().name() == name) return &popup->gameObject();
    return nullptr;
}

bool UpgradePopup::Open() const { return gameObject().activeSelf(); }

void UpgradePopup::FreezePlayer(bool frozen) {
    // Acts only on a change, so closing and then destroying the popup releases the player once.
    if (_playerFrozen == frozen) return;
    _playerFrozen = frozen;
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    if (auto* managed = player ? player->GetComponent<IManagedPlayer>() : nullptr) managed->ToggleMovement(!frozen, this, false);
}

void UpgradePopup::Slide(Vec2 from, Vec2 to, float duration, bool in) {
    RectTransform* panel = insideRect.get();
    if (!panel) return;
    panel->setAnchoredPosition(from);
    // SetUpdate(true) runs the slide on unscaled time, so it still moves while showClass has the
    // game frozen; SetLink ties it to the popup's life.
    _slide = DOAnchorPos(*panel, to, duration).SetEase(in ? Ease::OutBack : Ease::InBack).SetUpdate(true).SetLink(this);
}

void UpgradePopup::showClass(IUpgradable& owner) {
    WindowAds::Suspend();
    GameManager* gm = GameManager::Instance();
    if (gm) {
        if (GameManager::FreezeInUI()) gm->FreezeAndMuteGame(true, false, *this);
        if (PelkAudioSource* fx = gm->PelkAudioSourceFx()) fx->playOneShot(gm->UIOpenSound);
    }
    _owner = UpgradableRef(&owner);
    gameObject().SetActive(true);
    if (Image* icon = _mainIcon.get()) icon->sprite = owner.GetMainIcon();
    FreezePlayer(true);

    if (Button* close = closeButton.get()) {
        // The popup is reused, so the handler from the last opening goes first; otherwise one tap
        // would call hideClass several times.
        close->onClick.Remove(this);
        close->onClick.AddOwned(this, [this] { hideClass(); });
    }
    // Reopening during the closing slide has to cancel it, or its completion would hide the window
    // again.
    _slide.Kill();
    if (RectTransform* panel = insideRect.get()) {
        // Read once, before the first slide moves the panel; a later read could catch it halfway
        // and shift the rest position for good.
        if (!_restKnown) {
            _initialAnchoredPosition = panel->anchoredPosition();
            _restKnown = true;
        }
        const Vec2 rest = _initialAnchoredPosition;
        Slide(rest + Vec2{0, SlideDistance}, rest, OpenDuration, true);
        Ref<RectTransform> target(panel);
        _slide.OnComplete([target, rest] {
            if (RectTransform* p = target.get()) p->setAnchoredPosition(rest);
        });
    }
    for (const Ref<UpgradeSlot>& r : _upgradeSlots)
        if (UpgradeSlot* slot = r.get()) slot->Setup(owner);
}

void UpgradePopup::hideClass() {
    // Closed already: no slide, but the interstitials are re-armed all the same.
    if (!_locked && Open()) {
        // Open() stays true until the slide ends, so a second close also gets here and restarts
        // the slide from wherever the panel is.
        _slide.Kill();
        RectTransform* panel = insideRect.get();
        Ref<UpgradePopup> self(this);
        // Shared by the animated and the immediate close. The event comes last, so listeners find
        // the window inactive, the player free and the panel back at rest.
        auto closed = [self] {
            UpgradePopup* popup = self.get();
            if (!popup) return;
            popup->gameObject().SetActive(false);
            popup->FreezePlayer(false);
            if (RectTransform* p = popup->insideRect.get()) p->setAnchoredPosition(popup->_initialAnchoredPosition);
            popup->_closeAnimationFinished.Invoke();
        };
        if (panel) {
            if (!_restKnown) {
                _initialAnchoredPosition = panel->anchoredPosition();
                _restKnown = true;
            }
            // The exit height is absolute while the entry is relative to rest: with rest at 40 and
            // a SlideDistance of 1000, the panel enters from 1040 and leaves to -1000.
            Slide(panel->anchoredPosition(), Vec2{_initialAnchoredPosition.x, -SlideDistance}, CloseDuration, false);
            _slide.OnComplete(closed);
        } else {
            closed();
        }
    }
    // From here on nothing waits for the slide: ads and game resume as closing begins, while the
    // player stays held until it ends.
    WindowAds::Resume();
    // Ended whatever the switch reads now: a freeze taken under it must not outlive the window.
    if (GameManager* gm = GameManager::Instance()) gm->FreezeAndMuteGame(false, false, *this);
}

// While locked, hideClass leaves the window showing, so the button that would call it is hidden
// too.
void UpgradePopup::LockPopup(bool locked) {
    _locked = locked;
    if (Button* close = closeButton.get()) close->gameObject().SetActive(!locked);
}

UpgradeSlot* UpgradePopup::GetSlotByType(UpgradeType type) const {
    for (const Ref<UpgradeSlot>& r : _upgradeSlots)
        if (UpgradeSlot* slot = r.get(); slot && slot->Type() == type) return slot;
    return nullptr;
}

void UpgradePopup::OnDestroy() {
    // A popup that goes while open must not leave the player or the game held.
    FreezePlayer(false);
    if (GameManager* gm = GameManager::Instance()) gm->FreezeAndMuteGame(false, false, *this);
}
