#include "core/gamemanager/PromptQueue.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/Time.h"

namespace {
float Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

PromptQueue::PromptQueue() : _s(std::make_shared<State>()) {}

void PromptQueue::SetWake(Wake wake) { _s->wake = std::move(wake); }

void PromptQueue::Enqueue(Opener open) {
    if (!open) return;
    _s->waiting.push_back(std::move(open));
    Pump();
}

void PromptQueue::SetHeld(bool held, const void* holder) {
    State& s = *_s;
    if (held) {
        s.holders.insert(holder);
        return;
    }
    if (s.holders.erase(holder) == 0 || !s.holders.empty()) return;
    // The mall is back in view: what waited opens a moment later, not under the fade.
    s.readyAt = std::max(s.readyAt, Now() + Gap);
    ScheduleWake(s);
}

void PromptQueue::Pump() {
    std::shared_ptr<State> keep = _s;
    State& s = *keep;
    if (s.pumping) return;  // an opener or an answer asked again: the loop below goes on
    s.pumping = true;
    while (s.holders.empty() && !s.open && !s.waiting.empty()) {
        if (Now() < s.readyAt) {
            ScheduleWake(s);
            break;
        }
        Opener open = std::move(s.waiting.front());
        s.waiting.pop_front();
        s.open = true;
        const unsigned long long showing = ++s.showing;
        s.opening = true;
        open([weak = std::weak_ptr<State>(keep), showing] { Closed(weak, showing); });
        s.opening = false;
    }
    s.pumping = false;
}

void PromptQueue::Closed(const std::weak_ptr<State>& weak, unsigned long long showing) {
    std::shared_ptr<State> s = weak.lock();
    if (!s || !s->open || s->showing != showing) return;
    s->open = false;
    // A prompt that never showed leaves no moment to wait for.
    if (!s->opening) {
        s->readyAt = Now() + Gap;
        ScheduleWake(*s);
    }
}

void PromptQueue::ScheduleWake(State& s) {
    if (s.waiting.empty() || !s.holders.empty() || !s.wake) return;
    const float delay = s.readyAt - Now();
    s.wake(delay > 0 ? delay : 0.f);
}
