/*
 * Builds animation controllers in code, answers lookups on their parameters and states, and
 * registers them for loading from data. Lookups are plain scans over the authored vectors with no
 * cache, so an edit to the public fields shows in the next call. Registration is a side effect of
 * initialising a file-level constant, so nothing has to call it.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/runtime/Serialize.h"

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name,
                                                               std::vector<AnimatorControllerParameter> parameters,
                                                               std::vector<std::string> states,
                                                               std::string defaultState) {
    auto c = std::make_shared<AnimatorController>();
    // Copies the name, because the next line moves it away.
    c->setName(name);
    c->controllerName = std::move(name);
    c->parameters = std::move(parameters);
    c->states = std::move(states);
    c->defaultState = std::move(defaultState);
    return c;
}

// The first match wins when names repeat. The pointer leads into the parameters vector, so
// changing that vector can leave it dangling.
const AnimatorControllerParameter* AnimatorController::FindParameter(const std::string& parameterName) const {
    for (auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

bool AnimatorController::HasState(const std::string& state) const {
    for (auto& s : states)
        if (s == state) return true;
    return false;
}

// defaultState is returned without being checked against states. With it empty, the states Idle
// and Walk give Idle, and no states give an empty string.
std::string AnimatorController::EntryState() const {
    if (!defaultState.empty()) return defaultState;
    return states.empty() ? std::string() : states.front();
}

namespace {
const bool animatorControllerRegistered = [] {
    using T = AnimatorControllerParameterType;
    RegisterEnum<T>({{"Float", T::Float}, {"Int", T::Int}, {"Bool", T::Bool}, {"Trigger", T::Trigger}});
    RegisterRecord<AnimatorControllerParameter>("AnimatorControllerParameter", [](auto& t) {
        t.field("name", &AnimatorControllerParameter::name);
        t.field("type", &AnimatorControllerParameter::type);
        t.field("defaultFloat", &AnimatorControllerParameter::defaultFloat);
        t.field("defaultInt", &AnimatorControllerParameter::defaultInt);
        t.field("defaultBool", &AnimatorControllerParameter::defaultBool);
    });
    RegisterAsset<AnimatorController>("AnimatorController", [](auto& t) {
        t.field("name", &AnimatorController::controllerName);
        t.field("parameters", &AnimatorController::parameters);
        t.field("states", &AnimatorController::states);
        t.field("defaultState", &AnimatorController::defaultState);
    });
    return true;
}();
}  // namespace

}  // namespace engine
