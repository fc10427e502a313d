#pragma once
// The upgrade window: it stays in the scene, hidden, and slides its panel in from above for an owner
// (a venue, an idle box, the player) and out below when closed. While it is open the player stands still
// and interstitials are held back. The panel's resting place is taken once, before the first slide, so
// reopening while a slide runs never leaves the panel off its place.
#include <string>
#include <vector>

#include "core/upgrades/IUpgradePopup.h"
#include "core/upgrades/UpgradeType.h"
#include "mall/upgrades/UpgradableRef.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/tween/Tween.h"

class UpgradeSlot;
namespace engine {
class Button;
class Image;
class RectTransform;
class World;
}  // namespace engine

class UpgradePopup : public engine::Component, public IUpgradePopup {
public:
    static constexpr float SlideDistance = 500;
    static constexpr float OpenDuration = 0.4f;
    static constexpr float CloseDuration = 0.3f;

    engine::Event<> _closeAnimationFinished;
    engine::Ref<engine::RectTransform> insideRect;
    engine::Ref<engine::Button> closeButton;
    std::vector<engine::Ref<UpgradeSlot>> _upgradeSlots;
    engine::Ref<engine::Image> _mainIcon;  // optional head image

    // The popup of that object name, hidden ones included: how floor owners reach the game scene's popups.
    static engine::GameObject* FindNamed(engine::World& world, const std::string& name);

    void showClass(IUpgradable& owner) override;
    void hideClass() override;
    engine::Event<>& CloseAnimationFinished() override { return _closeAnimationFinished; }
    void LockPopup(bool locked);
    UpgradeSlot* GetSlotByType(UpgradeType type) const;
    UpgradeSlot* GetUpgradeSlotByType(UpgradeType type) const { return GetSlotByType(type); }
    const std::vector<engine::Ref<UpgradeSlot>>& UpgradeSlots() const { return _upgradeSlots; }

    void OnDestroy() override;

    IUpgradable* Owner() const { return _owner.get(); }
    bool Locked() const { return _locked; }
    bool Open() const;
    engine::Vec2 RestPosition() const { return _initialAnchoredPosition; }

private:
    void FreezePlayer(bool frozen);
    void Slide(engine::Vec2 from, engine::Vec2 to, float duration, bool in);

    UpgradableRef _owner;
    bool _locked = false;
    engine::Vec2 _initialAnchoredPosition{};
    bool _restKnown = false;
    bool _playerFrozen = false;
    engine::Tween _slide;
};
