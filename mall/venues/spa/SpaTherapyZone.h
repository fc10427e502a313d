#pragma once
// A therapy place of the spa: a jacuzzi, a massage bed or a swim place at the pool. Its forced item kind
// is what every customer there needs (a towel, an oil); a swim place also names the sunbed where its
// customer rests after swimming.
#include <cstdint>

#include "items/DropZone.h"
#include "platform/runtime/Transform.h"

// Also the names of the customer's animator bools.
enum class TherapyType : int32_t { Jakuzi = 0, Massage = 1, Swim = 2 };

class SpaTherapyZone : public DropZone {
public:
    TherapyType therapyType = TherapyType::Jakuzi;
    engine::Ref<engine::Transform> sunbedOverrideTransform;

    // Work for a worker while the place holds none of its item (none without a deposit or a kind).
    bool HasJobs() const override;
    // Always hard: the next customer's order starts from an empty place.
    void ResetRequirements(bool hard) override;
    bool HoldsItem() const;
};
