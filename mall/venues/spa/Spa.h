#pragma once
// The spa: a restaurant kind whose tables are therapy places (jacuzzis, massage beds, swim places at
// the pool). It also watches its pool for the player: a player walking in swims and loses what it
// carries; walking out ends the swim.
#include "mall/venues/Restaurant.h"
#include "platform/runtime/Event.h"

class TriggerProxy;

class Spa : public Restaurant {
public:
    engine::Ref<TriggerProxy> _poolProxy;

    TriggerProxy* PoolTrigger() const { return _poolProxy.get(); }
    // Whether the player is in this spa's pool now.
    bool PlayerInPool() const { return _playerInPool; }

    void Awake() override;
    void SetupShop() override;
    void OnDestroy() override;
    // The restaurant's arrival; a place that already holds the item starts the customer's service at once.
    void CustomerArrivalCallback(DropZone* zone, const ResourceConfigPtr& kind, CustomerController* customer) override;

private:
    void OnPoolEnter(engine::Collider& other);
    void OnPoolExit(engine::Collider& other);

    engine::Connection _poolEnter;
    engine::Connection _poolExit;
    bool _playerInPool = false;
};
