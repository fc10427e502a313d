#pragma once
// A pickup lying in the mall: the player walks into it to open its reward prompt. It ages while it
// lies there and despawns (shrinks away and is destroyed) once its lifetime runs out, unless told
// otherwise. The game manager places it and answers its prompt.
#include <optional>
#include <string>

#include "core/gamemanager/CollectibleType.h"
#include "core/wallet/IPromptCollectible.h"
#include "items/FreshEntryGate.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace engine

class Collectible : public engine::Component, public IPromptCollectible {
public:
    static constexpr float DespawnDuration = 0.5f;

    // Authored.
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Transform> _visualParent;  // the part that is scaled
    bool _selfDestroy = true;
    engine::Ref<engine::Animator> _animator;
    CollectibleType _type = CollectibleType::MoneyBag;
    std::string _collectibleTitle;
    int _collectibleImgIndex = 0;
    float _spawnPunchScale = 0.3f;
    float _spawnPunchScaleDuration = 0.4f;
    float _spawnPunchDelay = 0.f;
    engine::AnimationCurve _despawnScaleCurve;

    engine::Event<Collectible&> Collected;
    engine::Event<Collectible&> Expired;
    engine::Event<> Placed;
    engine::Event<> Despawned;
    // Raised when the object goes, however it goes (a despawn, or its floor unloaded); not one of the
    // events a despawn clears, so whoever keeps books on pickups always hears it.
    engine::Event<Collectible&> Gone;

    engine::Rigidbody* Rigidbody() const { return _rigidbody.get(); }
    CollectibleType Type() const { return _type; }
    const std::string& PopupTitle() const { return _collectibleTitle; }
    // Never below 0: the prompt's pictures are counted from 0.
    int PopupImgIndex() const { return _collectibleImgIndex < 0 ? 0 : _collectibleImgIndex; }
    bool collected() const { return _collected; }
    bool expired() const { return _expired; }
    bool despawning() const { return _despawning; }
    float lifeTime() const { return _lifeTime; }

    void ResetCollected() { _collected = false; }
    void PauseTimer() { _tick = false; }
    void SpawnAnimation();
    // Shrinks away along the curve and destroys the object; a second call does nothing.
    void Despawn();
    // For a pickup placed where the player stands: contact with the player counts only once the two have
    // been apart, so it opens on a new entry rather than the moment it appears.
    void WaitForFreshEntry();

    // The prompt's view.
    std::string CollectibleTitle() const override { return PopupTitle(); }
    int CollectibleImageIndex() const override { return PopupImgIndex(); }
    std::optional<int> MoneyBagIndex() const override { return std::nullopt; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

protected:
    // Whether the lifetime runs down at all; a money bag with a preset reward stays until collected.
    virtual bool Ages() const { return true; }

private:
    engine::Collider* Trigger() const;

    FreshEntryGate _entryGate;
    bool _waitsForEntry = false;  // placed to wait for a new entry, also when it comes back into the world
    float _lifeTime = 0;
    bool _expired = false;
    bool _tick = true;
    bool _collected = false;
    bool _despawning = false;
};
