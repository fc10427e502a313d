#pragma once
// Clearances of an older job-step worker: the interaction points it may pass. Nothing consults them.
#include <vector>

#include "platform/runtime/Component.h"

class InteractionPoint;

class InteractionPass : public engine::Component {
public:
    void AddClearance(InteractionPoint* point);
    void RemoveClearance(InteractionPoint* point);
    bool HasPassForPoint(InteractionPoint* point) const;

    std::vector<engine::Ref<InteractionPoint>> pointsWithClearance;
};
