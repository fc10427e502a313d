/*
 * Drives a game world frame by frame: Step advances the clocks, runs starts, fixed steps, updates,
 * routines and delayed calls, then frees what was marked for destruction. objects_ owns the game
 * objects, while the frame lists and the start queue borrow raw component pointers that must leave
 * before a component is freed. Callbacks may create, move or destroy objects in the middle of a
 * pass, so passes go by index or over a snapshot of Refs. Finished routines and cancelled calls
 * stay listed until compact. Code that builds a tree takes a LifecycleHold, then calls
 * runCreation.
 */
#include "platform/runtime/World.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/Clone.h"
#include "platform/runtime/FreezeHold.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RoutineState.h"
#include "platform/runtime/SceneManager.h"

namespace engine {
namespace {
World* currentWorld = nullptr;
}

World* World::Current() { return currentWorld; }

World& World::Get() {
    if (!currentWorld) {
        std::fprintf(stderr, "engine: no current world\n");
        std::abort();
    }
    return *currentWorld;
}

void World::MakeCurrent() { currentWorld = this; }

// Becomes current before anything is built, so code reached from the members' construction that
// asks for the current world gets this one. previous_ remembers whom to hand back to.
World::World() : previous_(currentWorld) {
    currentWorld = this;
    dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", -2);
    dontDestroy_->loaded_ = true;
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    // Handlers run by the teardown may use the static shortcuts, so this world is current until
    // the end. Afterwards another world that was current stays so; if it was this one, previous_
    // takes over.
    World* keep = currentWorld;
    currentWorld = this;
    // With a hold still counted, components attached by teardown handlers would be skipped by
    // componentAttached.
    lifecycleHold_ = 0;
    // Tear down in an orderly way so OnDisable/OnDestroy see a consistent world.
    quitting_ = true;
    for (auto& s : scenes_->loadedScenes()) destroyScene(*s);
    destroyScene(*dontDestroy_);
    // quitting_ makes the whole queue due here, including destroys whose delay has not run out.
    processDestroys();
    routines_.clear();
    invokes_.clear();
    // Objects go before the systems, so a system still exists while they are destructed.
    // systemOrder_ only borrows from systems_ and is emptied first.
    objects_.clear();
    systemOrder_.clear();
    systems_.clear();
    scenes_.reset();
    // Holds that outlive their world (none should) must not reach back into it.
    for (FreezeHold* hold : time_.freezes) hold->Forget();
    time_.freezes.clear();
    currentWorld = (keep == this) ? previous_ : keep;
}

// ---- objects ---------------------------------------------------------------------------------

void World::registerObject(std::unique_ptr<GameObject> go, Scene* scene, Transform* parent) {
    GameObject& g = *go;
    g.world_ = this;
    // A parent decides the scene, whatever the caller passed; a null scene without a parent means
    // the active one.
    if (parent) scene = parent->gameObject().scene();
    if (!scene) scene = scenes_->activeScenePtr();
    g.scene_ = scene;
    // worldSlot_ must equal the object's index in objects_: destroyNow uses it to remove the
    // object without a search.
    g.worldSlot_ = objects_.size();
    objects_.push_back(std::move(go));
    if (parent) {
        g.transform_->parent_ = parent;
        parent->children_.push_back(g.transform_);
        // Lets a running destroyNow notice objects made under the tree it is tearing down. New
        // roots are not counted, as they hang under nothing.
        ++hierarchyChanges_;
        refreshDestroyMarks(g);  // made under a destroyed object: it goes with it
    } else {
        scene->roots_.push_back(g.transform_);
    }
}

GameObject* World::CreateObject(const std::string& name, Transform* parent, Scene* scene) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw = go.get();
    registerObject(std::move(go), scene, parent);
    return raw;
}

// The returned function captures this world and the scene by pointer, so it must not outlive
// either.
NodeFactory World::nodeFactory(Scene* scene) {
    return [this, scene](const std::string& name, Transform* parent) { return CreateObject(name, parent, scene); };
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* copy = nullptr;
    {
        // Keeps Awake from running on a half-built copy. The hold ends before runCreation, so
        // components added by an Awake there get their own calls at once.
        LifecycleHold hold(*this);
        copy = CloneTree(original, nodeFactory(), parent, worldPositionStays);
    }
    if (copy) runCreation(*copy);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* copy = nullptr;
    {
        LifecycleHold hold(*this);
        copy = CloneTree(original, nodeFactory(), parent, false);
        // Placed while the hold is still on, so Awake and OnEnable already see the final position
        // and rotation.
        if (copy) copy->transform().SetPositionAndRotation(position, rotation);
    }
    if (copy) runCreation(*copy);
    return copy;
}

// Moves the whole subtree, because a child carries the scene of its parent. The root lists change
// only for an object without a parent and with asRoot set; otherwise they are left to the caller.
void World::moveToScene(GameObject& go, Scene* scene, bool asRoot) {
    if (!scene || go.scene_ == scene) return;
    std::vector<GameObject*> sub;
    collectSubtree(go, sub);
    if (asRoot && !go.transform_->parent_) {
        // Has to come before the loop below overwrites scene_, which still names the list to
        // leave.
        if (go.scene_) std::erase(go.scene_->roots_, go.transform_);
        scene->roots_.push_back(go.transform_);
    }
    for (GameObject* g : sub) g->scene_ = scene;
}

// Acts on the root even when given a child, since only whole trees can change scene.
void World::DontDestroyOnLoad(GameObject& go) {
    Transform* root = go.transform().root();
    moveToScene(root->gameObject(), dontDestroy_.get(), true);
}

// Lists parents before their children. runCreation and destroyNow take their call order from this.
void World::collectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform_->children_) collectSubtree(c->gameObject(), out);
}

std::vector<GameObject*> World::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        GameObject& g = t->gameObject();
        // Returning here drops the whole subtree, which carries the same mark. The activeSelf_
        // test works the same way: the walk comes down from the roots, so an object reached has
        // only active ones above it.
        if (g.destroyRequested()) return;
        if (!includeInactive && !g.activeSelf_) return;
        out.push_back(&g);
        for (Transform* c : t->children_) walk(c);
    };
    for (auto& s : scenes_->loadedScenes())
        for (Transform* r : s->roots_) walk(r);
    for (Transform* r : dontDestroy_->roots_) walk(r);
    return out;
}

GameObject* World::Find(const std::string& name) const {
    // A path with "/" walks from a root, as the engine's Find does.
    auto slash = name.find('/');
    // For "Canvas/Panel/Title" the root must be named "Canvas", and its transform then looks up
    // "Panel/Title". If that fails, the loop goes on to other roots of the same name.
    for (GameObject* g : AllObjects()) {
        if (slash == std::string::npos) {
            if (g->name() == name) return g;
        } else if (!g->transform().parent() && g->name() == name.substr(0, slash)) {
            // The list holds active objects only, but the path lookup starts from the transform
            // and may land on an inactive one, hence the extra test.
            if (Transform* t = g->transform().Find(name.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
    }
    return nullptr;
}

// ---- lifecycle -------------------------------------------------------------------------------

void World::componentAttached(Component& c) {
    if (c.gameObject().destroyRequested()) c.markDestroyRequested();  // added to an object on its way out
    // Whoever holds the lifecycle calls runCreation afterwards, which picks this component up.
    if (lifecycleHold_ > 0) return;
    if (c.gameObject().activeInHierarchy()) awakeAndEnable(c);
}

void World::awakeAndEnable(Component& c) {
    if (c.destroyRequested()) return;
    if (!c.awoken_) {
        // Set before the call, so an Awake that toggles its own object or component does not get a
        // second Awake.
        c.awoken_ = true;
        c.Awake();
    }
    // All of this is tested after Awake, which may have disabled, deactivated or destroyed the
    // component, or already caused the enable. A component with enabled_ off still gets its Awake,
    // just no OnEnable.
    if (c.enabled_ && !c.enabledCalled_ && c.gameObject().activeInHierarchy() && !c.destroyRequested()) enable(c);
}

void World::enable(Component& c) {
    // Set before OnEnable runs, so an OnEnable that switches itself off again gets the matching
    // OnDisable.
    c.enabledCalled_ = true;
    for (int k = 0; k < kFrameLists; ++k) {
        // Bit k selects list k: frameCalls_ of binary 101 joins lists 0 and 2 and skips 1. A slot
        // of 0 or more means it is already listed.
        if (!(c.frameCalls_ & (1 << k)) || c.frameSlots_[k] >= 0) continue;
        c.frameSlots_[k] = static_cast<int>(frameLists_[k].size());
        frameLists_[k].push_back(&c);
    }
    // startQueued_ prevents a second entry when a component is switched off and on again before
    // its Start.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    c.OnEnable();
}

// Does nothing unless an enable went before, so OnEnable and OnDisable stay paired and the destroy
// paths can call it freely.
void World::disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    leaveFrameLists(c);
    c.OnDisable();
}

void World::runCreation(GameObject& root) {
    std::vector<GameObject*> sub;
    collectSubtree(root, sub);
    // Refs rather than pointers, because an Awake may destroy components further down the list;
    // those then read as null. Each component gets Awake and OnEnable before the next one gets its
    // Awake.
    std::vector<Ref<Component>> comps;
    for (GameObject* g : sub)
        for (auto& c : g->components_) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->gameObject().activeInHierarchy()) awakeAndEnable(*c);
}

// wasActive is the hierarchy state the caller read before its change. When a parent is still
// inactive, both values are false and no handler runs.
void World::activeStateMayHaveChanged(GameObject& go, bool wasActive) {
    if (lifecycleHold_ > 0) return;
    bool now = go.activeInHierarchy();
    if (now == wasActive) return;
    std::vector<GameObject*> sub;
    collectSubtree(go, sub);
    std::vector<Ref<Component>> comps;
    for (GameObject* g : sub)
        for (auto& c : g->components_) comps.emplace_back(c.get());
    // The state is read again for each component, because an earlier handler may have switched the
    // object back or moved it.
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        if (now) {
            if (c->gameObject().activeInHierarchy()) awakeAndEnable(*c);
        } else if (!c->gameObject().activeInHierarchy()) {
            disable(*c);
            StopAllRoutines(*c);  // routines end when their object goes inactive
        }
    }
}

void World::parentChanged(GameObject& go) {
    ++hierarchyChanges_;
    refreshDestroyMarks(go);
}

// Expects enabled_ to hold the new value already. On an inactive object nothing happens now; the
// flag is looked at when the object becomes active.
void World::componentEnabledChanged(Component& c) {
    if (lifecycleHold_ > 0 || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled_) awakeAndEnable(c);
    else disable(c);
}

void World::processStarts() {
    // Components enabled during a Start get their Start in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // unqueue leaves null in place of a freed component.
        if (!c) continue;
        // Cleared before the checks, so a component passed over while disabled can queue again at
        // its next enable.
        c->startQueued_ = false;
        if (c->started_ || c->destroyRequested() || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

// Writes null instead of erasing: the slots of the others stay right, and a runUpdate pass in
// progress keeps its indices. compact closes the gaps later.
void World::leaveFrameLists(Component& c) {
    for (int k = 0; k < kFrameLists; ++k) {
        if (c.frameSlots_[k] < 0) continue;
        frameLists_[k][c.frameSlots_[k]] = nullptr;
        c.frameSlots_[k] = -1;
        frameListsDirty_ = true;
    }
}

// Components enabled during the pass wait for the next one.
void World::runUpdate(FrameCall call, void (Component::*fn)()) {
    // A call is a single bit, and its count of trailing zeros is the list index: value 4 gives
    // list 2.
    const std::vector<Component*>& list = frameLists_[std::countr_zero(static_cast<unsigned>(call))];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // A component enabled after this frame's processStarts is listed but not started, so its
        // first update waits until its Start has run.
        if (!c || !c->started_ || c->destroyRequested()) continue;
        (c->*fn)();
    }
}

// Reaches components that are enabled on active objects. They are gathered first, so a callback
// may destroy others without upsetting the walk.
void World::forEachComponent(const std::function<void(Component&)>& fn) {
    std::vector<Ref<Component>> comps;
    for (GameObject* g : AllObjects())
        for (auto& c : g->components_)
            if (c->enabledCalled_) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get()) fn(*c);
}

void World::SendApplicationPause(bool paused) {
    paused_ = paused;
    forEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    forEachComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::Quit() {
    if (quitting_) return;
    // Runs before the flag goes up, so quitting() still reads false inside these handlers.
    forEachComponent([](Component& c) { c.OnApplicationQuit(); });
    quitting_ = true;
}

// Systems may be created while the list is walked (a first tween made from a system hook): index, don't iterate.
void World::forEachSystem(const std::function<void(WorldSystem&)>& fn) {
    for (size_t i = 0; i < systemOrder_.size(); ++i) fn(*systemOrder_[i]);
}

// ---- frame -----------------------------------------------------------------------------------

void World::Step(float realDt) {
    // Static calls made by handlers must reach the world being stepped. It stays current after the
    // frame.
    currentWorld = this;
    TimeState& t = time_;
    if (realDt < 0) realDt = 0;
    t.frameCount++;
    t.realtimeSinceStartup += realDt;
    t.unscaledDeltaTime = realDt;
    t.unscaledTime += realDt;
    // Only game time is capped and scaled. With realDt 0.5, a maximum of 0.1 and a timeScale of 2,
    // deltaTime is 0.2 while unscaledDeltaTime stays 0.5.
    t.deltaTime = std::min(realDt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    processStarts();
    // With a step of zero the loop below would never end.
    if (t.fixedDeltaTime > 0) {
        // Catches up in whole steps: at step 0.02 and time 0.05, starting from 0, it runs at 0.02
        // and 0.04 and leaves 0.01 for later frames. The small slack stops rounding from pushing a
        // step into the next frame.
        while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
            t.fixedTime += t.fixedDeltaTime;
            t.inFixedStep = true;
            runUpdate(FixedUpdateCall, &Component::FixedUpdate);
            forEachSystem([&](WorldSystem& s) { s.OnFixedStep(t.fixedDeltaTime); });
            t.inFixedStep = false;
        }
    }
    forEachSystem([&](WorldSystem& s) { s.OnPreUpdate(); });
    runUpdate(UpdateCall, &Component::Update);
    resumeRoutines(false);
    runInvokes();
    forEachSystem([&](WorldSystem& s) { s.OnPostUpdate(); });
    runUpdate(LateUpdateCall, &Component::LateUpdate);
    forEachSystem([&](WorldSystem& s) { s.OnLateUpdate(); });
    resumeRoutines(true);
    forEachSystem([&](WorldSystem& s) { s.OnEndOfFrame(); });
    // Comes after the update passes, so an object passed to Destroy during the frame stays
    // allocated for code that still holds a pointer to it.
    processDestroys();
    scenes_->processPending();
    // Runs once the frame's passes are over, because it shifts entries that those passes address
    // by index.
    compact();
    forEachSystem([&](WorldSystem& s) { s.OnFrameDone(); });
}

void World::Run(float seconds, float dt) {
    // Rounds to the nearest count instead of cutting off: 0.1 seconds at 0.03 gives 3.33, plus 0.5
    // is 3.83, so 3 frames. dt must be above zero.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::compact() {
    if (frameListsDirty_) {
        for (int k = 0; k < kFrameLists; ++k) {
            std::vector<Component*>& list = frameLists_[k];
            size_t w = 0;
            for (Component* c : list) {
                if (!c) continue;
                // Survivors keep their order and learn their new place: in [A, null, B], B moves
                // from slot 2 to 1 and the list shrinks to two.
                c->frameSlots_[k] = static_cast<int>(w);
                list[w++] = c;
            }
            list.resize(w);
        }
        frameListsDirty_ = false;
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
    std::erase_if(invokes_, [](const std::shared_ptr<InvokeEntry>& e) { return e->cancelled; });
}

std::string World::SummaryValue(const std::string& key) const {
    auto it = summary_.find(key);
    // A name registered with an empty function also yields an empty string, since calling that
    // function would throw.
    return it != summary_.end() && it->second ? it->second() : std::string();
}

std::map<std::string, std::string> World::SummaryValues() const {
    std::map<std::string, std::string> out;
    for (auto& [k, fn] : summary_) out[k] = fn ? fn() : "";
    return out;
}

// ---- routines --------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroyRequested()) {
        Log::Warning("Routine couldn't be started because the game object '" + owner.gameObject().name() + "' is inactive");
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    // The state takes over the coroutine frame from the Routine. From here resumeRoutine or
    // StopRoutine destroys it, whichever ends the routine.
    s->handle = routine.release();
    s->handle.promise().state = s.get();
    s->owner = &owner;
    // The token can outlive the owner, so resumeRoutines can ask whether the owner is gone without
    // touching its memory.
    s->ownerToken = owner.lifeToken();
    s->world = this;
    // Listed before the first run, so a StopAllRoutines made from inside that run finds it.
    routines_.push_back(s);
    resumeRoutine(s.get());  // runs up to its first wait
    return RoutineHandle(s);
}

void World::resumeRoutine(RoutineState* s) {
    if (s->done || s->running) return;
    // The wait that was just met is dropped first, so a nested routine found after the resume
    // belongs to the new wait.
    s->wait = RoutineWait{};
    // While this is set, a nested resume is refused and StopRoutine only leaves a request, because
    // a coroutine frame must not be destroyed while it is executing.
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done() || s->stopRequested) {
        // Set before the frame is destroyed, so a destructor of one of its locals that stops this
        // routine finds nothing left to do.
        s->done = true;
        auto nested = std::move(s->wait.nested);  // stopped itself at a nested wait: the nested one goes too
        s->wait = RoutineWait{};
        s->handle.destroy();
        s->handle = {};
        if (nested) StopRoutine(RoutineHandle(nested));
    }
}

void World::StopRoutine(const RoutineHandle& handle) {
    // An empty or expired handle gives null here, which makes a late stop harmless to call.
    auto s = handle.state().lock();
    if (!s || s->done) return;
    if (s->running) {  // stopping itself: it ends at its next wait
        s->stopRequested = true;
        return;
    }
    s->done = true;
    // Taken out before the wait is reset, then stopped last. If A waits on B and B waits on C,
    // stopping A ends A, then B, then C.
    auto nested = std::move(s->wait.nested);  // the routine it waits on runs for it alone: it stops too
    s->wait = RoutineWait{};
    if (s->handle) s->handle.destroy();
    s->handle = {};
    if (nested) StopRoutine(RoutineHandle(nested));
}

void World::StopAllRoutines(const Component& owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        const RoutineState* s = routines_[i].get();  // no shared_ptr copy per entry: this runs on every deactivation
        // Comparing raw owner pointers works because both destroy paths call this before the
        // component is freed, so no live routine is left for a reused address.
        if (s->owner == &owner && !s->done) StopRoutine(RoutineHandle(routines_[i]));
    }
}

void World::resumeRoutines(bool endOfFrame) {
    const TimeState& t = time_;
    // Routines started during the pass have already run up to their first wait, so they are left
    // for a later pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // The list only grows during the pass (finished entries go in compact()), so the pointer stays valid.
        RoutineState* s = routines_[i].get();
        if (s->done || s->running) continue;
        if (!s->ownerToken->object) {  // owner destroyed
            StopRoutine(RoutineHandle(routines_[i]));
            continue;
        }
        const RoutineWait& w = s->wait;
        bool ready = false;
        using K = RoutineWait::Kind;
        if (endOfFrame) {
            // EndOfFrame waits resume in this second pass only, and the other kinds only in the
            // first.
            ready = w.kind == K::EndOfFrame;
        } else {
            switch (w.kind) {
                // The frame must be strictly past w.frame: a wait with frame 10 resumes in frame
                // 11 at the earliest, even when its time is already up. The timed kinds differ in
                // the clock they read: GameSeconds follows timeScale, RealSeconds does not.
                case K::NextFrame: ready = t.frameCount > w.frame; break;
                case K::GameSeconds: ready = t.frameCount > w.frame && t.time >= w.until - 1e-9; break;
                case K::RealSeconds: ready = t.frameCount > w.frame && t.realtimeSinceStartup >= w.until - 1e-9; break;
                case K::Until: ready = t.frameCount > w.frame && (!w.done || w.done()); break;
                // No frame test here: the outer routine goes on as soon as a pass finds the inner
                // one done.
                case K::Nested: ready = !w.nested || w.nested->done; break;
                default: break;
            }
        }
        if (ready) resumeRoutine(s);
    }
}

// ---- delayed calls ---------------------------------------------------------------------------

void World::Invoke(Component& owner, float delay, float rate, std::function<void()> fn) {
    auto e = std::make_shared<InvokeEntry>();
    e->token = owner.lifeToken();
    // Measured in scaled game time, so a timeScale of 0 holds the call back. A negative delay
    // counts as 0.
    e->due = time_.time + std::max(0.f, delay);
    e->rate = rate;
    e->fn = std::move(fn);
    invokes_.push_back(std::move(e));
}

// Only marks the entries, because runInvokes may be walking the list; compact removes them.
void World::CancelInvoke(const Component& owner) {
    for (auto& e : invokes_)
        if (e->token == owner.lifeToken()) e->cancelled = true;
}

bool World::IsInvoking(const Component& owner) const {
    for (auto& e : invokes_)
        if (e->token == owner.lifeToken() && !e->cancelled) return true;
    return false;
}

void World::runInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy, not a reference: fn may call Invoke, and the growing vector would move its
        // elements.
        auto e = invokes_[i];
        if (e->cancelled) continue;
        if (!e->token->object) { e->cancelled = true; continue; }
        if (time_.time + 1e-9 < e->due) continue;
        // Settled before fn runs, so inside a one-time call IsInvoking no longer counts it. A
        // repeating call moves on from its due time, not from now: due 2.0 with rate 0.5 becomes
        // 2.5, so late frames cause no drift. The lower bound keeps a rate of 0 moving forward.
        if (e->rate < 0) e->cancelled = true;
        else e->due += std::max(e->rate, 1e-4f);
        e->fn();
    }
}

// ---- destruction -----------------------------------------------------------------------------

void World::Destroy(Object* target, float delay) {
    if (!target || refuseDestroy(*target)) return;
    // A game object relies on its transform throughout, so a transform goes only together with its
    // object.
    if (auto* c = dynamic_cast<Component*>(target); c && dynamic_cast<Transform*>(c)) {
        Log::Error("Destroying the Transform component is not allowed; destroy the game object instead");
        return;
    }
    if (delay <= 0) {
        // Marked now; what goes at the end of the frame is what is under it then, and the marks follow re-parents.
        target->destroyTarget_ = true;
        if (auto* g = dynamic_cast<GameObject*>(target)) refreshDestroyMarks(*g);
        else target->markDestroyRequested();
    }
    // Queued by token, so an entry whose target was freed earlier is skipped. A delayed target
    // gets no mark here: with time 3 and delay 2 it goes once time reaches 5, and until then
    // lookups still find it.
    destroyQueue_.push_back({target->lifeToken(), time_.time + std::max(0.f, delay)});
}

// Templates (Resources, detached nodes) are not in this world: their world slot is some other object's.
bool World::refuseDestroy(const Object& target) const {
    const auto* c = dynamic_cast<const Component*>(&target);
    const GameObject* g = c ? c->gameObject_ : dynamic_cast<const GameObject*>(&target);
    // Such a target passes on to the queue, where it matches neither cast in processDestroys and
    // is skipped.
    if (!c && !g) return false;  // assets: nothing to free here
    if (g && g->world_ == this) return false;
    std::string name = g ? g->name() : target.name();
    std::string what = g && !g->world_ ? "the template '" + name + "'" : "'" + name + "'";
    Log::Error(std::string(c ? "Destroying a component of " : "Destroying ") + what +
               " is not allowed: it is not in the world");
    return true;
}

// Runs the whole teardown before returning, so the caller's pointer to the target is dead
// afterwards.
void World::DestroyImmediate(Object* target) {
    if (!target || refuseDestroy(*target)) return;
    if (auto* g = dynamic_cast<GameObject*>(target)) destroyNow(*g);
    else if (auto* c = dynamic_cast<Component*>(target)) destroyComponentNow(*c);
}

void World::processDestroys() {
    // Destroying may queue more (OnDestroy handlers); run until nothing due is left.
    for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        std::vector<PendingDestroy> due, later;
        for (auto& p : destroyQueue_) (p.due <= time_.time + 1e-9 || quitting_ ? due : later).push_back(p);
        // Swapped out before any handler runs, so a Destroy made by an OnDestroy lands in the
        // fresh queue and is handled in the next round. Whatever is left after 64 rounds waits for
        // the next frame.
        destroyQueue_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due) {
            Object* o = p.token->object;
            // The target went earlier, for example together with its parent or through a second
            // Destroy of the same object.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) destroyNow(*g);
            else if (auto* c = dynamic_cast<Component*>(o)) destroyComponentNow(*c);
        }
    }
}

void World::destroyComponentNow(Component& c) {
    if (dynamic_cast<Transform*>(&c) || c.gameObject().tearingDown_) return;  // the object's destroy frees it
    c.markDestroyRequested();
    disable(c);
    StopAllRoutines(c);
    CancelInvoke(c);
    // OnDestroy is paired with Awake: a component that never woke, say on an object that was never
    // active, gets neither.
    if (c.awoken_) c.OnDestroy();
    for (auto& conn : c.connections_) conn.Disconnect();
    // From here on Refs to the component read null, while its memory is still valid.
    c.killLifeToken();
    unqueue(c);
    GameObject& g = c.gameObject();
    for (auto it = g.components_.begin(); it != g.components_.end(); ++it) {
        if (it->get() == &c) {
            // Moved out first, so the list no longer contains the component when its destructor
            // runs.
            std::unique_ptr<Component> doomed = std::move(*it);
            g.components_.erase(it);
            break;
        }
    }
}

void World::destroyNow(GameObject& root) {
    if (root.tearingDown_) return;  // its destroy is running already (a DestroyImmediate from an OnDestroy)
    // What is under the root goes with it, objects made or parented under it by its own OnDisable or OnDestroy
    // included; one moved out by them goes too (it has had its OnDestroy).
    std::vector<GameObject*> sub, batch;
    // batch is the set handled in the current round; sub gathers the batches of all rounds and is
    // freed at the end.
    collectSubtree(root, batch);
    for (int guard = 0; guard < 64 && !batch.empty(); ++guard) {
        for (GameObject* g : batch) {
            g->tearingDown_ = true;
            g->destroyTarget_ = true;  // stays marked wherever an OnDestroy moves it
            g->markDestroyRequested();
            for (auto& c : g->components_) c->markDestroyRequested();
        }
        // Compared after the handlers to see whether they changed the tree.
        uint64_t changes = hierarchyChanges_;
        // OnDisable then OnDestroy, parents before children. By index: a handler may add components.
        for (GameObject* g : batch)
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component& c = *g->components_[i];
                disable(c);
                StopAllRoutines(c);
                CancelInvoke(c);
            }
        // A separate loop, so the whole batch has had its OnDisable before the first OnDestroy
        // runs.
        for (GameObject* g : batch)
            for (size_t i = 0; i < g->components_.size(); ++i)
                if (g->components_[i]->awoken_) g->components_[i]->OnDestroy();
        // Systems are told while the objects are still allocated and linked, so they can look them
        // up in their own records.
        forEachSystem([&](WorldSystem& s) {
            for (GameObject* g : batch) s.OnObjectDestroyed(*g);
        });
        sub.insert(sub.end(), batch.begin(), batch.end());
        batch.clear();
        if (hierarchyChanges_ == changes) break;
        // The tree changed under the handlers: pick up what is now under the root or an object moved out.
        std::function<void(GameObject&)> collectNew = [&](GameObject& g) {
            // Objects from earlier rounds are not added again, but the walk still goes through
            // them to reach new children.
            if (!g.tearingDown_) batch.push_back(&g);
            for (Transform* c : g.transform_->children_) collectNew(c->gameObject());
        };
        // Starts only from the tops: the root, and objects whose parent is gone or is not being
        // torn down. The rest of sub is reached from those.
        for (size_t i = 0, n = sub.size(); i < n; ++i)
            if (Transform* p = sub[i]->transform_->parent_; !p || !p->gameObject().tearingDown_)
                collectNew(*sub[i]);
    }
    // Unlink from what stays: the root's parent or scene, and wherever a handler moved an object to.
    for (GameObject* g : sub) {
        Transform* t = g->transform_;
        if (t->parent_) {
            // A link between two doomed objects needs no erase, since both ends go.
            if (!t->parent_->gameObject().tearingDown_) std::erase(t->parent_->children_, t);
        } else if (g->scene_) {
            std::erase(g->scene_->roots_, t);
        }
    }
    // Tokens die for the whole set before anything is freed, so a destructor that looks at another
    // doomed object through a Ref gets null.
    for (GameObject* g : sub) {
        for (auto& c : g->components_) {
            for (auto& conn : c->connections_) conn.Disconnect();
            c->killLifeToken();
            unqueue(*c);
        }
        g->killLifeToken();
        g->transform_->children_.clear();
    }
    for (GameObject* g : sub) {
        // Read freshly in each turn, because an earlier removal may have moved this object. The
        // last object fills the hole: removing slot 1 of five moves the one in slot 4 to slot 1.
        // The doomed object is freed at the end of the turn, when objects_ is consistent again.
        size_t slot = g->worldSlot_;
        std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
        if (slot != objects_.size() - 1) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->worldSlot_ = slot;
        }
        objects_.pop_back();
    }
}

// Destroy marks: an object is marked while it, or an object above it, waits for its end-of-frame destroy;
// its components with it. Recomputed for `go`'s subtree from its parent's mark.
void World::refreshDestroyMarks(GameObject& go) {
    Transform* p = go.transform_->parent_;
    std::vector<Ref<Component>> revived;
    // Marks are settled for the whole subtree before anything is revived, because reviving runs
    // handlers that may read them or move objects again.
    markSubtree(go, p && p->gameObject().destroyRequested(), revived);
    for (auto& r : revived)
        if (Component* c = r.get()) revive(*c);
}

void World::markSubtree(GameObject& g, bool doomedAbove, std::vector<Ref<Component>>& revived) {
    // A child moved out from under a destroyed parent has neither reason left and loses its mark;
    // one that was destroyed itself keeps it wherever it goes.
    bool doomed = doomedAbove || g.destroyTarget_;
    if (g.destroyRequested_ == doomed) return;  // the marks below already follow this one
    g.destroyRequested_ = doomed;
    for (auto& c : g.components_) {
        bool was = c->destroyRequested_;
        // A component destroyed on its own stays marked even when its object is spared.
        c->destroyRequested_ = doomed || c->destroyTarget_;
        if (was && !c->destroyRequested_) revived.emplace_back(c.get());
    }
    for (Transform* t : g.transform_->children_) markSubtree(t->gameObject(), doomed, revived);
}

// A component moved out from under a destroyed object catches up on what it missed while marked.
void World::revive(Component& c) {
    // Nothing is lost by leaving: the end of the hold or the object's next activation brings the
    // missed calls.
    if (lifecycleHold_ > 0 || !c.gameObject().activeInHierarchy()) return;
    awakeAndEnable(c);
    if (c.enabledCalled_ && !c.started_ && !c.startQueued_) {  // the frame's starts passed over it
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

// A component about to be freed leaves the per-frame lists, which hold raw pointers.
void World::unqueue(Component& c) {
    leaveFrameLists(c);
    // The entry becomes null and is not erased, since processStarts may be walking the queue by
    // index.
    if (c.startQueued_) {
        std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
        c.startQueued_ = false;
    }
}

// Works from a snapshot of the roots, because destroyNow erases from roots_ as it goes.
void World::destroyScene(Scene& scene) {
    // Until empty: an OnDestroy may make new objects in the scene that is going.
    for (int guard = 0; guard < 64 && !scene.roots_.empty(); ++guard) {
        std::vector<Ref<GameObject>> roots;  // a root's OnDestroy may take another root with it
        for (Transform* r : scene.roots_) roots.emplace_back(&r->gameObject());
        for (auto& r : roots)
            if (GameObject* g = r.get()) destroyNow(*g);
    }
}

// ---- shortcuts -------------------------------------------------------------------------------

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // These shortcuts go through Get, so calling one with no current world ends the program with a
    // message.
    return World::Get().Instantiate(original, parent, worldPositionStays);
}
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return World::Get().Instantiate(original, position, rotation, parent);
}
void Destroy(Object* target, float delay) { World::Get().Destroy(target, delay); }
void DontDestroyOnLoad(GameObject& go) { World::Get().DontDestroyOnLoad(go); }

}  // namespace engine
