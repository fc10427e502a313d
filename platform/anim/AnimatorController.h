#pragma once
// The authored side of an animator: which parameters it has (with their defaults) and which states.
// As a data asset file:
//   {"type": "AnimatorController", "name": "Customer",
//    "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Sit", "type": "Bool", "defaultBool": true},
//                   {"name": "Consume", "type": "Trigger"}],
//    "states": ["Idle", "Walk", "Sit"], "defaultState": "Idle"}
// Controllers can also be built in code with Create().
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Asset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

class AnimatorController : public Asset {
public:
    std::string controllerName;  // authored as "name"; empty means the asset's file name
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<std::string> states;
    std::string defaultState;  // empty: the first of `states`, or none

    static std::shared_ptr<AnimatorController> Create(std::string name,
                                                      std::vector<AnimatorControllerParameter> parameters,
                                                      std::vector<std::string> states = {},
                                                      std::string defaultState = {});

    const std::string& displayName() const { return controllerName.empty() ? name() : controllerName; }
    const AnimatorControllerParameter* FindParameter(const std::string& parameterName) const;
    bool HasState(const std::string& state) const;
    std::string EntryState() const;
};

}  // namespace engine
