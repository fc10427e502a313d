/*
 * Carries a pickup from its appearance to its removal. Ageing in Update and contact with the
 * player each raise an event for the listeners to act on; running out of time may also lead
 * straight to Despawn, which shrinks the visual and then destroys the object. Handlers may destroy
 * the pickup or change its marks while an event is being raised, so marks are set before the event
 * and the object is checked again after it.
 */
#include "items/Collectible.h"

#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool collectibleRegistered = [] {
    RegisterEnum<CollectibleType>({{"MoneyBag", CollectibleType::MoneyBag},
                                   {"VIPDay", CollectibleType::VIPDay},
                                   {"CustomerRush", CollectibleType::CustomerRush},
                                   {"DoubleIncome", CollectibleType::DoubleIncome},
                                   {"FillShelves", CollectibleType::FillShelves}});
    RegisterComponent<Collectible, Component>("Collectible", [](auto& t) {
        t.field("_rigidbody", &Collectible::_rigidbody);
        t.field("_visualParent", &Collectible::_visualParent);
        t.field("_selfDestroy", &Collectible::_selfDestroy);
        t.field("_animator", &Collectible::_animator);
        t.field("_type", &Collectible::_type);
        t.field("_collectibleTitle", &Collectible::_collectibleTitle);
        t.field("_collectibleImgIndex", &Collectible::_collectibleImgIndex);
        t.field("_spawnPunchScale", &Collectible::_spawnPunchScale);
        t.field("_spawnPunchScaleDuration", &Collectible::_spawnPunchScaleDuration);
        t.field("_spawnPunchDelay", &Collectible::_spawnPunchDelay);
        t.field("_despawnScaleCurve", &Collectible::_despawnScaleCurve);
    });
    return true;
}();

// The carrier of the player: the player's object, or a part of it.
bool CarriesPlayer(const Collider& other) {
    static const int playerLayer = LayerMask::NameToLayer("Player");
    // The collider that touches may sit on a child of the player, so the layer is looked for all
    // the way up the parents.
    for (const Transform* t = &other.transform(); t; t = t->parent())
        if (t->gameObject().layer() == playerLayer) return true;
    return false;
}
}  // namespace

void Collectible::Update() {
    // Being collected does not stop the clock; PauseTimer does.
    if (!Ages() || !_tick || _expired) return;
    _lifeTime += Time::deltaTime();
    GameManager* gm = GameManager::Instance();
    const GlobalConfig* config = gm ? gm->Config() : nullptr;
    // Without a lifetime authored the pickup stays until collected.
    if (!config || config->MoneyBagTimer() <= 0 || _lifeTime < config->MoneyBagTimer()) return;
    // Marked before the event so that a pickup that stays in the world expires only once. It can
    // still be collected afterwards.
    _expired = true;
    // A handler may destroy this pickup, so its members are read after the event only if the
    // reference still holds.
    Ref<Collectible> self(this);
    Expired.Invoke(*this);
    if (self && _selfDestroy) Despawn();
}

Collider* Collectible::Trigger() const {
    // A pickup may also have solid colliders, which let it land on the floor; only the first
    // trigger matters here.
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (c->isTrigger()) return c;
    return nullptr;
}

void Collectible::WaitForFreshEntry() {
    _waitsForEntry = true;
    if (Collider* trigger = Trigger()) _entryGate.HoldUntilClear(*this, *trigger, 0.f);
}

// The gate's watch stops with the object; back in the world, it waits again if it is under the player.
void Collectible::OnEnable() {
    if (Collider* trigger = _waitsForEntry ? Trigger() : nullptr) _entryGate.HoldIfUnderPlayer(*this, *trigger);
}

void Collectible::OnDisable() { _entryGate.Release(); }

void Collectible::OnTriggerEnter(Collider& other) {
    // The mark holds until ResetCollected, so a second collider of the player or a repeated entry
    // raises no further event while the first is being answered.
    if (_collected || _despawning || !CarriesPlayer(other)) return;
    // Marked first: an answer that comes back at once may clear the mark again.
    _collected = true;
    Collected.Invoke(*this);
}

void Collectible::OnCollisionEnter(const Collision& collision) {
    static const int floorLayer = LayerMask::NameToLayer("NavMeshFloor");
    // Contacts with anything but the floor are ignored, while each new contact with the floor
    // raises Placed again.
    if (!collision.gameObject || collision.gameObject->layer() != floorLayer) return;
    if (Animator* animator = _animator.get()) animator->SetTrigger("Open");
    Placed.Invoke();
}

void Collectible::SpawnAnimation() {
    Transform* visual = _visualParent.get();
    if (!visual) return;
    const float s = _spawnPunchScale;
    DOPunchScale(*visual, Vec3{s, s, s}, _spawnPunchScaleDuration, 1, 1.f).SetDelay(_spawnPunchDelay).SetLink(this);
}

void Collectible::Despawn() {
    if (_despawning) return;
    _despawning = true;
    Ref<Collectible> self(this);
    // The shrink ends half a second later, so the callback holds a checked reference rather than a
    // bare pointer. It checks once more after Despawned, whose handlers may have destroyed the
    // object themselves.
    auto finish = [self] {
        Collectible* c = self.get();
        if (!c) return;
        c->Despawned.Invoke();
        c = self.get();
        if (!c) return;
        c->Collected.Clear();
        c->Expired.Clear();
        c->Placed.Clear();
        c->Despawned.Clear();
        Destroy(&c->gameObject());
    };
    Transform* visual = _visualParent.get();
    // With nothing to shrink, the pickup goes at once, within this call.
    if (!visual) {
        finish();
        return;
    }
    // A spawn punch still running on the visual would work against the shrink.
    Tweens::Kill(visual);
    Tween shrink = DOScale(*visual, 0.f, DespawnDuration).SetLink(this).OnComplete(finish);
    // Without keys in the authored curve the tween keeps its default easing.
    if (!_despawnScaleCurve.keys().empty()) shrink.SetEase(_despawnScaleCurve);
}

void Collectible::OnDestroy() {
    _entryGate.Release();
    // Raised here rather than in Despawn, because a pickup destroyed with its floor never passes
    // through that method.
    Gone.Invoke(*this);
}
