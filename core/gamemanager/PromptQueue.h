#pragma once
// The mall's reward prompts, one at a time. A prompt asked for while another is open waits its turn and
// opens a moment after the one before it has closed, so a tap meant for the first never lands on the
// second. While something covers the mall (a mini-game visit, the store window) the queue is held by
// it: what comes meanwhile opens once the last holder lets go and the mall shows again, so no prompt
// opens, and is answered, where the player cannot see it.
#include <deque>
#include <functional>
#include <memory>
#include <set>

class PromptQueue {
public:
    // Real seconds between one prompt closing (or a visit ending) and the next one opening.
    static constexpr float Gap = 0.5f;

    // Opens a prompt and calls `closed` once its answer has been given; an opener that cannot show
    // anything answers its caller and calls `closed` at once.
    using Opener = std::function<void(std::function<void()> closed)>;
    // How the queue asks its owner to call Pump again after some real seconds.
    using Wake = std::function<void(float delay)>;

    PromptQueue();
    void SetWake(Wake wake);

    // Opens it now when nothing is open or held and the moment has passed, or queues it.
    void Enqueue(Opener open);
    // Holds the queue on behalf of `holder` (any address that names it), or lets go of it.
    void SetHeld(bool held, const void* holder);
    // Opens what waits, if its turn has come.
    void Pump();

    bool held() const { return !_s->holders.empty(); }
    bool showing() const { return _s->open; }
    size_t waiting() const { return _s->waiting.size(); }

private:
    struct State {
        std::deque<Opener> waiting;
        Wake wake;
        std::set<const void*> holders;
        bool open = false;
        bool opening = false;  // inside an opener
        bool pumping = false;
        float readyAt = 0;     // real time from which the next prompt may open
        unsigned long long showing = 0;
    };
    // Shared with the `closed` callbacks handed out, which outlive nothing: once the queue is gone
    // they do nothing.
    std::shared_ptr<State> _s;

    static void Closed(const std::weak_ptr<State>& weak, unsigned long long showing);
    static void ScheduleWake(State& s);
};
