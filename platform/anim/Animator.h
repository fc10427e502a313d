#pragma once
// Animation state driven by named parameters, the way character and prop scripts talk to an animation
// controller. There is no pose evaluation here: the animator keeps its parameters, its current state
// and, where something reads it (tests, a debugging view), a record of every change.
//
// Parameters are float, int, bool or trigger, addressed by name or by Animator::StringToHash(name).
// A parameter that the controller does not declare is created by the first Set call with that call's
// kind (a warning is logged once when a controller is assigned and lacks it); setting a parameter with
// the wrong kind logs a warning once and changes nothing. Reads of unknown parameters give 0 / false.
//
// Triggers: SetTrigger sets the trigger; it stays set until ResetTrigger or until the next animation
// pass (the world's OnPostUpdate) in which the animator is active and enabled, which consumes it. So a
// trigger set in Update is consumed later in the same frame, one set in LateUpdate in the next frame,
// and one set on a disabled animator waits until the animator runs again.
//
// Controller swap: assigning a different runtimeAnimatorController resets every parameter to the new
// controller's defaults (parameters created implicitly are dropped), pending triggers are cleared and
// the current state becomes the new controller's entry state. Disabling the animator keeps its state.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/runtime/Component.h"

namespace engine {

enum class AnimatorRecordKind { Float, Int, Bool, Trigger, ResetTrigger, Play, Controller };

// One change: Set* calls (bools and triggers as 0/1), Play (name is the state, value the normalized
// time) and controller swaps (name is the controller's name).
struct AnimatorRecordEntry {
    int frame = 0;
    std::string name;
    AnimatorRecordKind kind = AnimatorRecordKind::Float;
    float value = 0;
};

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;  // bools, and whether a trigger is set
    int lastSetFrame = -1;   // frame of the last Set/Reset call, -1 when never set
    bool declared = false;   // comes from the controller
};

class Animator : public Component {
public:
    // Stable across runs and platforms (32-bit FNV-1a of the UTF-8 bytes).
    static int StringToHash(std::string_view name);
    // The name a hash was made from, when StringToHash has seen it; null otherwise.
    static const std::string* NameOfHash(int hash);

    // Authored fields.
    std::shared_ptr<AnimatorController> runtimeAnimatorController;  // swap by assigning
    float speed = 1;

    // How many record entries are kept; older ones are dropped first. None unless a reader asks: the
    // record costs every Set call, and characters set their parameters each frame.
    size_t recordCapacity = 0;

    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name) const;
    float GetFloat(int id) const;
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name) const;
    int GetInteger(int id) const;
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const;  // for a trigger: whether it is set
    bool GetBool(int id) const;
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);

    bool HasParameter(const std::string& name) const;
    bool HasParameter(int id) const;
    const AnimatorParameter* FindParameter(int id) const;
    const std::vector<AnimatorParameter>& parameters() const;

    // Enters a state at once. With a controller that lists states, an unknown state logs a warning and
    // changes nothing; without a list any name is accepted.
    void Play(const std::string& stateName, float normalizedTime = 0);
    const std::string& GetCurrentState() const;
    // Seconds spent in the current state, scaled by speed (advanced by the animation pass).
    float currentStateTime() const;

    const std::deque<AnimatorRecordEntry>& record() const { return record_; }
    void ClearRecord() { record_.clear(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The animation pass (called by the world's animator system): advances time, consumes triggers.
    void Evaluate(float dt);

private:
    AnimatorParameter* find(int hash) const;
    AnimatorParameter* findOrCreate(int hash, const std::string* name, AnimatorControllerParameterType type);
    void set(int hash, const std::string* name, AnimatorControllerParameterType type, float f, int i, bool b,
             AnimatorRecordKind kind, float recordValue);
    void sync() const;  // applies a swapped controller
    void addRecord(AnimatorRecordKind kind, const std::string& name, float value) const;
    void warnOnce(const std::string& key, const std::string& text) const;
    int frame() const;

    // Kept in sync lazily, so const reads see a freshly assigned controller too.
    mutable std::shared_ptr<AnimatorController> applied_;
    mutable bool synced_ = false;
    mutable std::vector<AnimatorParameter> params_;
    mutable std::string state_;
    mutable float stateTime_ = 0;
    mutable std::deque<AnimatorRecordEntry> record_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
