/*
 * Runs what every NPC has in common: `Start` subscribes to the stack and the movement, `Update`
 * feeds the walking animation before the subclass's own step, and the stack's events switch the
 * carrying pose. `LeaveShop` only starts the walk and stores the callback; the end of the walk
 * comes back through the movement's arrival event to `OnArrivedTarget`. Pickups and emojis go
 * through the game manager, and without an instance they are skipped.
 */
#include "characters/npc/AIControllerBase.h"

#include "core/floors/MallParts.h"
#include "core/gamemanager/GameManager.h"
#include "core/utils/Vec3Ext.h"
#include "items/ResourceRelocator.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

const bool aIControllerBaseRegistered = RegisterComponent<AIControllerBase, Component>("AIControllerBase", [](auto& t) {
    t.field("_inventory", &AIControllerBase::_inventory);
    t.field("_character", &AIControllerBase::_character);
    t.field("_movementSystem", &AIControllerBase::_movementSystem);
    t.field("_stackVisualizer", &AIControllerBase::_stackVisualizer);
    t.field("_vipShineParticle", &AIControllerBase::_vipShineParticle);
    t.field("_vipIndicator", &AIControllerBase::_vipIndicator);
    t.field("_vipIndicatorSprite", &AIControllerBase::_vipIndicatorSprite);
    t.field("_switchSkinParticle", &AIControllerBase::_switchSkinParticle);
});

constexpr float kEmojiHeight = 2.f;
constexpr float kAngryEmojiScale = 0.75f;

Animator* AnimatorOf(const Ref<::Character>& character) { return character ? character->Animator() : nullptr; }

}  // namespace

bool AIControllerBase::_showCustomerTimers() {
    return pelk::PelkCore::RemoteConfigManager()->GetBool("ShowCustomerTimers", true);
}

void AIControllerBase::Start() {
    if (_stackVisualizer) {
        Listen(_stackVisualizer->ItemAdded, [this](Prop* prop, int count) { OnItemAdded(prop, count); });
        Listen(_stackVisualizer->ItemRemoved, [this](Prop* prop, int count) { OnItemRemoved(prop, count); });
    }
    StartInternal();
    // Subscribed after `StartInternal`, so an arrival raised during the subclass's setup would not
    // reach `OnArrivedTarget`.
    if (_movementSystem) Listen(_movementSystem->ArrivedAtTarget, [this] { OnArrivedTarget(); });
}

void AIControllerBase::Update() {
    // Toggling the movement off disables its agent, which also stops this feed; the animator then
    // keeps the last speed and weights it was given.
    if (_movementSystem && _movementSystem->Agent() && _movementSystem->Agent()->enabled()) _movementSystem->Move();
    UpdateInternal();
}

void AIControllerBase::OnDestroy() { OnDestroyInternal(); }

void AIControllerBase::Setup(MallShop* owner, bool updateStats) {
    // The owner has to be set before `UpdateStats`, which returns at once without one.
    _owner.reset(owner);
    if (_character) _character->gameObject().SetActive(true);
    if (updateStats) UpdateStats();
}

void AIControllerBase::UpdateStats() {
    if (!_owner) return;
    // This rescales the animation as well: the movement plays it at a fifth of the speed, so a
    // worker speed of 7.5 gives a playback speed of 1.5.
    if (_movementSystem) _movementSystem->SetMaxSpeed(_owner->WorkerSpeed());
    // No item type: the capacity of every kind.
    if (_inventory) _inventory->SetCapacity(nullptr, _owner->WorkerStack());
}

void AIControllerBase::OnItemAdded(Prop*, int) {
    if (Animator* animator = AnimatorOf(_character)) {
        animator->SetBool("Carrying", true);
        animator->SetFloat("CarryWeight", 1.f);
    }
}

void AIControllerBase::OnItemRemoved(Prop*, int count) {
    // The pose ends only when the event reports a count of zero; until then the NPC goes on
    // carrying.
    if (count != 0) return;
    if (Animator* animator = AnimatorOf(_character)) {
        animator->SetBool("Carrying", false);
        animator->SetFloat("CarryWeight", 0.f);
    }
}

void AIControllerBase::SetVIP(bool useParticleAndIndicator) {
    _vip = true;
    const int look = Random::Range(1, 3);
    if (_character) _character->SwitchAvatar(look);
    // Remembered so that `LeaveShop` hides the shine and badge only for a VIP that was given them.
    _useVipIndicator = useParticleAndIndicator;
    if (useParticleAndIndicator) ToggleVipParticleAndIndicator(true);
    if (_switchSkinParticle) _switchSkinParticle->Play(true);
}

void AIControllerBase::ToggleVipParticleAndIndicator(bool on) {
    if (_vipShineParticle) _vipShineParticle->SetActive(on);
    if (_vipIndicator) {
        _vipIndicator->SetIcon(_vipIndicatorSprite);
        _vipIndicator->ToggleIndicator(on);
        _vipIndicator->ToggleRequirement(on);
    }
}

void AIControllerBase::LeaveShop(Transform* target, std::function<void()> onArrive) {
    _arriveCallback = std::move(onArrive);
    // With no target the NPC is sent to its own position, so the arrival still comes through the
    // usual event instead of a separate path.
    if (!target) target = &transform();
    if (Animator* animator = AnimatorOf(_character)) animator->SetTrigger("Reset");
    if (_movementSystem) _movementSystem->SetMovementTarget(target);
    if (_useVipIndicator) ToggleVipParticleAndIndicator(false);
    // The drop is made as the VIP sets off, so it lies where the VIP stood in the venue and not at
    // the exit.
    if (_vip) LeavingDrop();
}

void AIControllerBase::LeavingDrop() {
    const float r = Random::valueBelowOne();
    const float bagShare = pelk::PelkCore::RemoteConfigManager()->GetFloat("MoneyBagDropPercentage", 0.75f);
    const Vec3 position = transform().position();
    // The draw is below 1. With a share of 0.75, a draw of 0.9 gives a collectible and 0.5 a money
    // bag, so about a quarter are collectibles. A share of 1 leaves bags only, and so does having
    // fewer than two purchased shops, whatever the draw.
    if (GameManager::ShopsPurchased() > 1 && r > bagShare) {
        // The upper bound is exclusive: the type is 1 to 4, and the value 0 is not drawn.
        DropCollectible(static_cast<CollectibleType>(Random::Range(1, 5)), position);
    } else {
        DropMoneyBag(position);
    }
}

void AIControllerBase::DropMoneyBag(Vec3 position) {
    if (GameManager* gm = GameManager::Instance()) gm->SpawnMoneyBag(position, _owner.get(), nullptr, false);
}

void AIControllerBase::DropCollectible(CollectibleType type, Vec3 position) {
    if (GameManager* gm = GameManager::Instance()) gm->SpawnCollectible(type, position, _owner.get(), nullptr, false);
}

void AIControllerBase::ShootHappyEmojis() {
    if (GameManager* gm = GameManager::Instance()) ShootEmoji(gm->EmojiFXPrefabs);
}

void AIControllerBase::ShootAngryEmoji() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // `ShootEmoji` returns null when it creates nothing, for example off screen, so the scale is
    // applied only to a real effect.
    if (GameObject* fx = ShootEmoji(gm->AngryEmojiFXPrefabs)) fx->transform().setLocalScale(Vec3::one() * kAngryEmojiScale);
}

GameObject* AIControllerBase::ShootEmoji(const std::vector<Ref<GameObject>>& templates) {
    GameManager* gm = GameManager::Instance();
    Camera* camera = gm ? gm->MainCamera() : nullptr;
    // An NPC outside the camera's view gets no effect at all, which saves creating objects nobody
    // would see.
    if (!camera || !Vec3Ext::VisibleByCamera(transform().position(), *camera)) return nullptr;
    // An empty list has to leave here, because the draw below needs at least one valid index;
    // three templates give 0, 1 or 2.
    if (templates.empty()) {
        Log::Warning("[AIControllerBase] no emoji effect templates");
        return nullptr;
    }
    GameObject* fxTemplate = templates[Random::Range(0, static_cast<int>(templates.size()))].get();
    if (!fxTemplate) return nullptr;
    // The effect is parented to the character so that it moves along with it, while its start
    // position is taken from this controller's transform.
    Transform& parent = _character ? _character->transform() : transform();
    return world().Instantiate(*fxTemplate, transform().position() + Vec3{0, kEmojiHeight, 0}, Quat::identity(),
                               &parent);
}
