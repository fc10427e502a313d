/*
 * Holds an animator's parameters, the name of its current state and the time spent there, plus a
 * bounded record of changes. Parameters are identified by the hash of their name, so the string
 * and id overloads meet in the same set and find calls. Reads and writes pass through sync first,
 * which rebuilds everything when a different controller has been assigned. While enabled, an
 * animator is listed in its world's AnimatorSystem, whose pass advances the state time and then
 * clears the triggers.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/runtime/WorldSystem.h"

namespace engine {

namespace {
using PType = AnimatorControllerParameterType;

// Shared by all animators, hence the mutex. It maps an id back to readable text for warnings and
// records.
struct HashNames {
    std::mutex mutex;
    std::unordered_map<int, std::string> names;
};
// Built on first use, so hashing a name during another file's static initialization works.
HashNames& hashNames() {
    static HashNames h;
    return h;
}

const char* typeName(PType t) {
    switch (t) {
        case PType::Float: return "Float";
        case PType::Int: return "Int";
        case PType::Bool: return "Bool";
        case PType::Trigger: return "Trigger";
    }
    return "?";
}

// 32-bit FNV-1a. Unsigned arithmetic makes the overflow wrap predictably, and the final cast can
// give a negative id.
int fnv(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Runs the animation pass of every enabled animator after Update and the routines.
class AnimatorSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void Add(Animator& a) { animators_.emplace_back(&a); }
    void Remove(Animator& a) {
        // Only empties the slot: erasing here during OnPostUpdate would shift the later entries
        // and make the loop skip one.
        for (auto& r : animators_)
            if (r.get() == &a) r.reset();
    }
    void OnPostUpdate() override {
        float dt = Time::deltaTime();
        // Indexing survives a reallocation caused by Add, and the size is read again each turn, so
        // an animator added during the pass is still reached in it.
        for (size_t i = 0; i < animators_.size(); ++i)  // an animator may enable another one meanwhile
            if (Animator* a = animators_[i].get(); a && a->isActiveAndEnabled()) a->Evaluate(dt);
        std::erase_if(animators_, [](const Ref<Animator>& r) { return r.get() == nullptr; });
    }

private:
    std::vector<Ref<Animator>> animators_;
};
}  // namespace

int Animator::StringToHash(std::string_view name) {
    int id = fnv(name);
    auto& t = hashNames();
    std::lock_guard lock(t.mutex);
    // If two names collide on one id, the first one registered stays.
    t.names.try_emplace(id, name);
    return id;
}

// The pointer outlives the lock because rehashing an unordered_map does not move its elements.
const std::string* Animator::NameOfHash(int hash) {
    auto& t = hashNames();
    std::lock_guard lock(t.mutex);
    auto it = t.names.find(hash);
    return it == t.names.end() ? nullptr : &it->second;  // entries are never removed
}

// Template objects live in no world: their changes are recorded at frame 0.
int Animator::frame() const {
    World* w = gameObject().world();
    return w ? w->time().frameCount : 0;
}

// Each key is reported once per animator. The list survives a controller swap, so a repeated
// problem stays silent afterwards.
void Animator::warnOnce(const std::string& key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning(text);
}

// A capacity of 0 turns recording off. Lowering it takes effect at the next entry: with 5 entries
// and a capacity of 3, three old ones go before the new one is added.
void Animator::addRecord(AnimatorRecordKind kind, const std::string& name, float value) const {
    if (recordCapacity == 0) return;
    while (record_.size() >= recordCapacity) record_.pop_front();
    record_.push_back({frame(), name, kind, value});
}

// Compares the assigned controller with the one last applied, so code may change the field
// directly. A change discards every parameter value, including those set while there was no
// controller, and restarts from the declared defaults.
void Animator::sync() const {
    if (synced_ && applied_ == runtimeAnimatorController) return;
    bool swapped = synced_ && applied_;  // the first controller is no swap
    synced_ = true;
    applied_ = runtimeAnimatorController;
    params_.clear();
    state_.clear();
    stateTime_ = 0;
    if (!applied_) return;
    for (auto& p : applied_->parameters) {
        AnimatorParameter a;
        a.name = p.name;
        a.hash = fnv(p.name);
        a.type = p.type;
        a.floatValue = p.defaultFloat;
        a.intValue = p.defaultInt;
        // A trigger starts unset whatever default the controller gives it.
        a.boolValue = p.type == PType::Trigger ? false : p.defaultBool;
        a.declared = true;
        params_.push_back(std::move(a));
    }
    state_ = applied_->EntryState();
    if (swapped) addRecord(AnimatorRecordKind::Controller, applied_->displayName(), 0);
}

// The result points into params_, so it holds only until a parameter is added or a new controller
// is applied.
AnimatorParameter* Animator::find(int hash) const {
    sync();
    for (auto& p : params_)
        if (p.hash == hash) return &p;
    return nullptr;
}

// A type mismatch yields null and the caller drops the write. An unknown parameter is created even
// after the warning, so its value can be read back later.
AnimatorParameter* Animator::findOrCreate(int hash, const std::string* name, PType type) {
    if (AnimatorParameter* p = find(hash)) {
        if (p->type != type) {
            warnOnce("type:" + p->name, "Animator '" + gameObject().name() + "': parameter '" + p->name + "' is a " +
                                            typeName(p->type) + ", not a " + typeName(type));
            return nullptr;
        }
        return p;
    }
    // An id whose name was never registered is shown as its number, for example "#42".
    std::string n = name ? *name : (NameOfHash(hash) ? *NameOfHash(hash) : "#" + std::to_string(hash));
    if (applied_)
        warnOnce("missing:" + n, "Animator '" + gameObject().name() + "': parameter '" + n +
                                     "' does not exist in controller '" + applied_->displayName() + "'");
    AnimatorParameter a;
    a.name = std::move(n);
    a.hash = hash;
    a.type = type;
    params_.push_back(std::move(a));
    return &params_.back();
}

// Writes all three value fields; the setters pass zero or false for the two their type does not
// use.
void Animator::set(int hash, const std::string* name, PType type, float f, int i, bool b, AnimatorRecordKind kind,
                   float recordValue) {
    AnimatorParameter* p = findOrCreate(hash, name, type);
    if (!p) return;
    p->floatValue = f;
    p->intValue = i;
    p->boolValue = b;
    p->lastSetFrame = frame();
    addRecord(kind, p->name, recordValue);
}

// The string overloads hash without registering the name, and pass it along for the case where the
// parameter has to be created.
void Animator::SetFloat(const std::string& name, float v) { set(fnv(name), &name, PType::Float, v, 0, false, AnimatorRecordKind::Float, v); }
void Animator::SetFloat(int id, float v) { set(id, nullptr, PType::Float, v, 0, false, AnimatorRecordKind::Float, v); }
// The record stores the value as a float, so integers beyond 2^24 may be rounded there; the
// parameter keeps the exact one.
void Animator::SetInteger(const std::string& name, int v) { set(fnv(name), &name, PType::Int, 0, v, false, AnimatorRecordKind::Int, static_cast<float>(v)); }
void Animator::SetInteger(int id, int v) { set(id, nullptr, PType::Int, 0, v, false, AnimatorRecordKind::Int, static_cast<float>(v)); }
void Animator::SetBool(const std::string& name, bool v) { set(fnv(name), &name, PType::Bool, 0, 0, v, AnimatorRecordKind::Bool, v ? 1.f : 0.f); }
void Animator::SetBool(int id, bool v) { set(id, nullptr, PType::Bool, 0, 0, v, AnimatorRecordKind::Bool, v ? 1.f : 0.f); }
void Animator::SetTrigger(const std::string& name) { set(fnv(name), &name, PType::Trigger, 0, 0, true, AnimatorRecordKind::Trigger, 1); }
void Animator::SetTrigger(int id) { set(id, nullptr, PType::Trigger, 0, 0, true, AnimatorRecordKind::Trigger, 1); }
void Animator::ResetTrigger(const std::string& name) { set(fnv(name), &name, PType::Trigger, 0, 0, false, AnimatorRecordKind::ResetTrigger, 0); }
void Animator::ResetTrigger(int id) { set(id, nullptr, PType::Trigger, 0, 0, false, AnimatorRecordKind::ResetTrigger, 0); }

float Animator::GetFloat(const std::string& name) const { return GetFloat(fnv(name)); }
float Animator::GetFloat(int id) const {
    auto p = find(id);
    // A missing parameter or one of another type reads as 0, with no warning and nothing created.
    return p && p->type == PType::Float ? p->floatValue : 0.f;
}
int Animator::GetInteger(const std::string& name) const { return GetInteger(fnv(name)); }
int Animator::GetInteger(int id) const {
    auto p = find(id);
    return p && p->type == PType::Int ? p->intValue : 0;
}
bool Animator::GetBool(const std::string& name) const { return GetBool(fnv(name)); }
bool Animator::GetBool(int id) const {
    auto p = find(id);
    // A trigger reads as true from SetTrigger until it is reset or the next Evaluate clears it.
    return p && (p->type == PType::Bool || p->type == PType::Trigger) && p->boolValue;
}

bool Animator::HasParameter(const std::string& name) const { return find(fnv(name)) != nullptr; }
bool Animator::HasParameter(int id) const { return find(id) != nullptr; }
const AnimatorParameter* Animator::FindParameter(int id) const { return find(id); }
const std::vector<AnimatorParameter>& Animator::parameters() const {
    sync();
    return params_;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    sync();
    // Names are checked only against a controller that lists states; with no controller or an
    // empty list, any name is accepted.
    if (applied_ && !applied_->states.empty() && !applied_->HasState(stateName)) {
        warnOnce("state:" + stateName, "Animator '" + gameObject().name() + "': state '" + stateName +
                                           "' does not exist in controller '" + applied_->displayName() + "'");
        return;
    }
    state_ = stateName;
    stateTime_ = 0;
    addRecord(AnimatorRecordKind::Play, stateName, normalizedTime);
}

const std::string& Animator::GetCurrentState() const {
    sync();
    return state_;
}

float Animator::currentStateTime() const {
    sync();
    return stateTime_;
}

// Time is scaled by speed: dt 0.02 at speed 0.5 adds 0.01. Triggers go last and last at most one
// pass, but a disabled animator is skipped and keeps its own.
void Animator::Evaluate(float dt) {
    sync();
    stateTime_ += dt * speed;
    for (auto& p : params_)
        if (p.type == PType::Trigger) p.boolValue = false;
}

void Animator::Awake() { sync(); }
void Animator::OnEnable() { world().system<AnimatorSystem>().Add(*this); }
void Animator::OnDisable() {
    // Looked up without assuming that the system exists, so disabling does nothing when there is
    // none.
    if (auto s = world().findSystem<AnimatorSystem>()) s->Remove(*this);
}

namespace {
// The constant exists to run the registration during static initialization.
const bool animatorRegistered = RegisterComponent<Animator, Component>("Animator", [](auto& t) {
    t.field("runtimeAnimatorController", &Animator::runtimeAnimatorController);
    t.field("speed", &Animator::speed);
});
}  // namespace

}  // namespace engine
