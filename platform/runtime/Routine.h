#pragma once
// Routines: C++20 coroutines run by the world, owned by the component that starts them.
//
//   Routine Blink() { while (true) { co_await WaitForSeconds(0.5f); toggle(); } }
//   handle = StartRoutine(Blink());
//
// A routine runs synchronously up to its first wait. Waits: WaitForSeconds (game time, frozen by
// timeScale 0), WaitForSecondsRealtime, NextFrame, EndOfFrame, WaitUntil / WaitWhile (a predicate,
// checked at once and then once per frame), another Routine (runs nested, under the same owner),
// and anything with an `isDone()` such as a scene-load operation (WaitFor(op)).
// Write routines as member or free functions taking parameters by value: a coroutine lambda's
// captures die with the lambda object.
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Component;
class World;
struct RoutineState;

struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Nested };
    Kind kind = Kind::None;
    double until = 0;                 // game or real time at which the wait ends
    int frame = 0;                    // frame in which the routine suspended
    std::function<bool()> done;       // for Until: true ends the wait
    std::shared_ptr<RoutineState> nested;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    ~Routine() { reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { auto h = h_; h_ = {}; return h; }

    // co_await on a Routine runs it nested under the awaiting routine's owner.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}
};
inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

// Weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    bool operator==(std::nullptr_t) const { return !running(); }
    void reset() { state_.reset(); }
    const std::weak_ptr<RoutineState>& state() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Common awaiter: sets the routine's wait and suspends.
struct WaitAwaiter {
    RoutineWait wait;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter WaitForSeconds(float seconds);
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);

// Waits for anything that reports isDone(), e.g. a scene-load operation. The target must outlive the wait.
template <class Op>
detail::WaitAwaiter WaitFor(std::shared_ptr<Op> op) {
    return WaitUntil([op] { return !op || op->isDone(); });
}

}  // namespace engine
