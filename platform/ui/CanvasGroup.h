#pragma once
// Fades and switches a whole UI subtree: alpha multiplies down the hierarchy, and either flag off
// below a group turns it off for everything under it (up to a group that ignores its parents).
#include "platform/runtime/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of every enabled group on `go` and above it.
    static State Effective(const GameObject& go);
};

}  // namespace engine
