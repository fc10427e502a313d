#pragma once
// Multicast events. Handlers may add or remove handlers (themselves included) while the event is being
// raised: a raise walks a snapshot, and a handler removed during the raise is not called afterwards.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/Object.h"

namespace engine {

namespace detail {
struct SlotState {
    bool alive = true;
};
}  // namespace detail

// Handle to one subscription. Disconnect() is safe to call more than once and after the event is gone.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect, std::weak_ptr<detail::SlotState> state)
        : disconnect_(std::move(disconnect)), state_(std::move(state)) {}
    void Disconnect() {
        if (auto s = state_.lock(); s && s->alive && disconnect_) disconnect_();
        disconnect_ = nullptr;
        state_.reset();
    }
    bool connected() const {
        auto s = state_.lock();
        return s && s->alive;
    }

private:
    std::function<void()> disconnect_;
    std::weak_ptr<detail::SlotState> state_;
};

template <class... Args>
class Event {
    struct Slot {
        std::function<void(Args...)> fn;
        const void* key = nullptr;
        std::shared_ptr<LifeToken> owner;  // when set, the handler is dropped once the owner dies
        bool hasOwner = false;
        bool once = false;
        std::shared_ptr<detail::SlotState> state = std::make_shared<detail::SlotState>();
    };
    using SlotList = std::vector<std::shared_ptr<Slot>>;

public:
    Event() : slots_(std::make_shared<SlotList>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (auto& s : *slots_) s->state->alive = false;
    }

    // Adds a handler. `key` lets a caller remove by identity later (the "-=" of a subscribe/unsubscribe pair).
    Connection Add(std::function<void(Args...)> fn, const void* key = nullptr) { return add(std::move(fn), key, nullptr, false); }
    // A handler that is called at most once, then removes itself.
    Connection AddOnce(std::function<void(Args...)> fn, const void* key = nullptr) { return add(std::move(fn), key, nullptr, true); }
    // A handler bound to an owner: it is never called once the owner has been destroyed.
    Connection AddOwned(const Object* owner, std::function<void(Args...)> fn) {
        return add(std::move(fn), owner, owner ? owner->lifeToken() : nullptr, false);
    }
    Connection operator+=(std::function<void(Args...)> fn) { return Add(std::move(fn)); }

    // Removes every handler added with this key.
    void Remove(const void* key) {
        if (!key) return;
        auto& v = *slots_;
        for (auto& s : v) if (s->key == key) s->state->alive = false;
        std::erase_if(v, [](const std::shared_ptr<Slot>& s) { return !s->state->alive; });
    }
    void Clear() {
        for (auto& s : *slots_) s->state->alive = false;
        slots_->clear();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& s : *slots_) if (usable(*s)) ++n;
        return n;
    }
    bool empty() const { return Count() == 0; }
    // Handlers held, dead ones included (those go at the next raise or removal): what a leak would grow.
    size_t SlotCount() const { return slots_->size(); }
    explicit operator bool() const { return !empty(); }

    void Invoke(Args... args) {
        if (slots_->empty()) return;
        SlotList snapshot = *slots_;
        auto keepAlive = slots_;
        bool prune = false;
        for (auto& s : snapshot) {
            if (!usable(*s)) { prune = true; continue; }
            if (s->once) { s->state->alive = false; prune = true; }
            auto fn = s->fn;  // the handler may clear the event while running
            fn(args...);
        }
        if (prune) std::erase_if(*keepAlive, [](const std::shared_ptr<Slot>& s) { return !usable(*s); });
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    static bool usable(const Slot& s) {
        return s.state->alive && (!s.hasOwner || (s.owner && s.owner->object));
    }
    Connection add(std::function<void(Args...)> fn, const void* key, std::shared_ptr<LifeToken> owner, bool once) {
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slot->key = key;
        slot->hasOwner = owner != nullptr;
        slot->owner = std::move(owner);
        slot->once = once;
        slots_->push_back(slot);
        std::weak_ptr<SlotList> list = slots_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Connection(
            [list, weakSlot] {
                auto l = list.lock();
                auto s = weakSlot.lock();
                if (!s) return;
                s->state->alive = false;
                if (l) std::erase_if(*l, [&](const std::shared_ptr<Slot>& x) { return x == s; });
            },
            slot->state);
    }

    std::shared_ptr<SlotList> slots_;
};

}  // namespace engine
