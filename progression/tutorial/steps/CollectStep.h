#pragma once
// Collect a pickup spawned for the tutorial: a money bag at the player, or a boost collectible; for a
// customer rush or a VIP day the step lasts until the boost has run out.
#include <string>

#include "core/gamemanager/CollectibleType.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "progression/tutorial/TutorialStep.h"

class Collectible;
class Shop;

class CollectStep : public TutorialStep {
public:
    // Seconds between spawn requests while none has answered.
    static constexpr float RetryInterval = 1.f;

    CollectibleType collectibleType = CollectibleType::MoneyBag;
    std::string _shopPath;
    engine::Vec3 _collectibleTarget{};
    bool _useCollectibleTarget = false;
    engine::Vec3 _postZoomTarget{};
    bool _usePostZoom = false;

    void StartStep() override;
    void UpdateStep() override;
    void Reminder() override;
    void ResetStep() override;
    bool TargetsThere() const override { return _shopPath.empty() || VenueThere(_shopPath); }

    Collectible* Item() const { return _collectible.get(); }
    int SpawnRequests() const { return _requests; }
    // What the game manager's spawn calls back with.
    void OnSpawned(Collectible* item);

private:
    void RequestSpawn();
    void OnPlaced();
    void OnExpired();
    void OnDespawned();
    void OnBoostFinished();
    void Disconnect();

    engine::Ref<Collectible> _collectible;
    engine::Ref<Shop> _shop;
    engine::Connection _placed, _expired, _despawned, _boostFinished;
    bool _hasItem = false;
    bool _itemExpired = false;
    bool _waitingForBoost = false;
    float _sinceRequest = 0;
    int _requests = 0;
};
