#pragma once
// A game-wide event of one argument. Handlers are added and removed by a key (usually the subscriber).
#include <functional>

#include "platform/runtime/Event.h"

template <class T>
class PelkGameEvent {
public:
    using PelkGameEventHandler = std::function<void(T)>;

    void Subscribe(PelkGameEventHandler handler, const void* key = nullptr) { gameEvent.Add(std::move(handler), key); }
    void Unsubscribe(const void* key) { gameEvent.Remove(key); }
    // Calls every handler with the value; nothing when there is none.
    void Dispatch(T value) { gameEvent.Invoke(value); }

    engine::Event<T> gameEvent;
};
