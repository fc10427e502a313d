#pragma once
// The common base of every customer kind and of the workers: binds a character to its owning venue,
// makes it a VIP, sends it out of the venue (with a VIP's leaving drop) and shows emoji effects.
// Subclasses hook in through the *Internal calls and OnArrivedTarget.
#include <functional>
#include <string>

#include "characters/Character.h"
#include "characters/movement/AIMovementSystem.h"
#include "core/gamemanager/CollectibleType.h"
#include "items/InventoryBase.h"
#include "items/InventoryStack.h"
#include "items/ItemFlow.h"
#include "items/ProgressIndicator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class MallShop;
class Prop;
class ResourceRelocator;

class AIControllerBase : public engine::Component, public INpcCarrier {
public:
    // Authored fields.
    engine::Ref<InventoryBase> _inventory;
    engine::Ref<::Character> _character;
    engine::Ref<AIMovementSystem> _movementSystem;
    engine::Ref<InventoryStack> _stackVisualizer;  // optional
    engine::Ref<engine::GameObject> _vipShineParticle;
    engine::Ref<ProgressIndicator> _vipIndicator;
    std::string _vipIndicatorSprite;
    engine::Ref<engine::ParticleSystem> _switchSkinParticle;  // optional

    // Properties.
    bool IsVIP() const { return _vip; }
    InventoryStack* InventoryVisualizer() const { return _stackVisualizer.get(); }
    ResourceRelocator* TargetRelocator() const override { return _targetRelocator.get(); }
    AIMovementSystem* MovementSystem() const { return _movementSystem.get(); }
    ::Character* Character() const { return _character.get(); }
    InventoryBase* Inventory() const { return _inventory.get(); }
    MallShop* Owner() const { return _owner.get(); }
    // Whether customers show their patience timers (remote, read at every use).
    static bool _showCustomerTimers();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void StartInternal() {}
    virtual void UpdateInternal() {}
    virtual void OnDestroyInternal() {}
    // Shows a VIP look (1 or 2 at even chance), and the shine and badge when asked to.
    virtual void SetVIP(bool useParticleAndIndicator);
    // Binds the character to its venue; with `updateStats` it takes the venue's worker speed and stack.
    virtual void Setup(MallShop* owner, bool updateStats);
    // Walks to `target` (the character's own place when none); `onArrive` is for the subclass's arrival.
    virtual void LeaveShop(engine::Transform* target, std::function<void()> onArrive);
    virtual void OnArrivedTarget() {}

    void UpdateStats();
    void ToggleVipParticleAndIndicator(bool on);
    void ShootHappyEmojis();
    void ShootAngryEmoji();

protected:
    // Where a VIP's leaving drop goes: the game manager's pickups (tests record them instead).
    virtual void DropMoneyBag(engine::Vec3 position);
    virtual void DropCollectible(CollectibleType type, engine::Vec3 position);

    void OnItemAdded(Prop* prop, int count);
    void OnItemRemoved(Prop* prop, int count);

    engine::Ref<MallShop> _owner;
    engine::Ref<ResourceRelocator> _targetRelocator;
    std::function<void()> _arriveCallback;
    std::function<void()> _finishCallback;
    bool _vip = false;
    bool _useVipIndicator = false;

private:
    void LeavingDrop();
    // Creates one of the templates 2 units above the character, under it; none for an empty list.
    engine::GameObject* ShootEmoji(const std::vector<engine::Ref<engine::GameObject>>& templates);
};
