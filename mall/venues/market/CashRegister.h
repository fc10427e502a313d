#pragma once
// A market checkout: shoppers queue along an authored path, the head is served for the venue's consume
// duration and pays through the shopper's handler of CheckoutProcessed. The queue is re-laid every 2 s.
#include <vector>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {
class BezierPathComponent;
class Collider;
}  // namespace engine
class MarketCustomerController;
class ProgressIndicator;
class Shop;

class CashRegister : public engine::Component {
public:
    static constexpr float kPeriodicUpdateInterval = 2.f;

    // (register, shopper) when the shopper's checkout is done; the shopper is off the queue by then.
    engine::Event<CashRegister*, MarketCustomerController*> CheckoutProcessed;

    // ---- authored ----
    engine::Ref<engine::BezierPathComponent> _path;
    int _maxNumber = 10;
    engine::Ref<ProgressIndicator> _indicator;
    float _queueIntervals = 1.f;

    int QueueLength() const;
    Shop* Owner() const { return _owner.get(); }
    // The live shopper at queue index i (none past the end).
    MarketCustomerController* QueuedAt(int index) const;
    int IndexOf(const MarketCustomerController* shopper) const;
    bool CheckoutRunning(const MarketCustomerController* shopper) const;

    void Setup(Shop* owner);
    bool AddQueue(MarketCustomerController* shopper);
    bool RemoveFromQueue(MarketCustomerController* shopper);
    // Sends every queued shopper to its place: index i stands i x _queueIntervals along the path.
    void UpdateQueue();
    // Where a queued shopper faces: against the path at its place; (0, 0, -1) when not queued here.
    engine::Vec3 GetDirectionForWorker(const MarketCustomerController* shopper) const;
    engine::Vec3 QueuePoint(int index) const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    struct Checkout {
        const MarketCustomerController* shopper = nullptr;
        engine::RoutineHandle routine;
    };
    engine::Routine PeriodicUpdate();
    engine::Routine CheckoutRoutine(engine::Ref<MarketCustomerController> shopper);
    // Starts the shopper's checkout unless one runs already: one routine per shopper and register.
    void StartCheckout(MarketCustomerController& shopper);
    bool InsideTrigger(const MarketCustomerController& shopper) const;
    void Prune() const;

    mutable std::vector<engine::Ref<MarketCustomerController>> _queue;
    engine::Ref<Shop> _owner;
    std::vector<Checkout> _checkouts;
    engine::RoutineHandle _periodic;
};
