#pragma once
// A static event whose listeners are bound to an owner: a listener is never called once its owner has
// been destroyed, so objects that subscribe to the store and die without unsubscribing are safe.
// Only the declaring class raises it.
#include <functional>
#include <utility>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace shop {

template <class Raiser, class... Args>
class OwnedEvent {
public:
    engine::Connection Add(const engine::Object& owner, std::function<void(Args...)> fn) {
        return event_.AddOwned(&owner, std::move(fn));
    }
    void Remove(const engine::Object& owner) { event_.Remove(&owner); }
    size_t Count() const { return event_.Count(); }

private:
    friend Raiser;
    void Invoke(Args... args) { event_.Invoke(std::forward<Args>(args)...); }
    void Clear() { event_.Clear(); }
    engine::Event<Args...> event_;
};

}  // namespace shop
