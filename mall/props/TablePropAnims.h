#pragma once
// A table punches the food that lands on it and sparkles; eating it sparkles again.
#include "mall/props/PropAnims.h"

namespace engine {
class ParticleSystem;
}

class TablePropAnims : public PropAnims {
public:
    engine::Ref<engine::ParticleSystem> _itemPlacedParticles;
    engine::Ref<engine::ParticleSystem> _itemConsumedParticles;

    void StartInternal() override;
    void OnItemPlaced(Prop* prop) override;
    void OnItemConsumed(Prop* prop, int itemCount) override;
};
