/*
 * Turns each co_await in a routine into a RoutineWait stored on its RoutineState. The factory
 * functions build an awaiter holding a duration or a predicate, and its await_suspend adds the
 * current frame and makes the duration absolute. Awaiting another Routine starts it through the
 * world and ties the parent's wait to the child's state.
 */
#include "platform/runtime/Routine.h"

#include <exception>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RoutineState.h"
#include "platform/runtime/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // This runs inside the coroutine's own catch block, so a bare throw rethrows the escaping
        // exception and its type picks the handler. Returning normally takes the routine to its
        // final suspend point.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

// Returning false resumes the parent at once. That happens when it has no owner to start the child
// under, or when the child already ran to its end inside StartRoutine.
bool Routine::NestedAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    RoutineState* ps = parent.promise().state;
    if (!ps || !ps->owner) return false;
    RoutineHandle h = ps->world->StartRoutine(*ps->owner, std::move(child));
    auto childState = h.state().lock();
    if (!childState || childState->done) return false;  // finished without waiting: carry on at once
    ps->wait = RoutineWait{};
    ps->wait.kind = RoutineWait::Kind::Nested;
    ps->wait.nested = std::move(childState);
    ps->wait.frame = ps->world->time().frameCount;
    return true;
}

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->done && !s->stopRequested;
}

namespace detail {
void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    const TimeState& t = s->world->time();
    RoutineWait w = std::move(wait);
    w.frame = t.frameCount;
    // A duration becomes a deadline on its own clock: 0.5 awaited at game time 12.0 gives until =
    // 12.5.
    if (w.kind == RoutineWait::Kind::GameSeconds) w.until += t.time;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until += t.realtimeSinceStartup;
    s->wait = std::move(w);
}
}  // namespace detail

namespace {
detail::WaitAwaiter make(RoutineWait::Kind kind, double seconds = 0) {
    detail::WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.until = seconds;
    return a;
}
}  // namespace

detail::WaitAwaiter WaitForSeconds(float seconds) { return make(RoutineWait::Kind::GameSeconds, seconds); }
detail::WaitAwaiter WaitForSecondsRealtime(float seconds) { return make(RoutineWait::Kind::RealSeconds, seconds); }
detail::WaitAwaiter NextFrame() { return make(RoutineWait::Kind::NextFrame); }
detail::WaitAwaiter EndOfFrame() { return make(RoutineWait::Kind::EndOfFrame); }
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    auto a = make(RoutineWait::Kind::Until);
    // Called before the move below empties predicate; a true result makes await_ready skip the
    // suspension.
    a.ready = predicate();
    a.wait.done = std::move(predicate);
    return a;
}
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

}  // namespace engine
