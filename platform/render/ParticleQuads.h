#pragma once
// What the renderer draws of the frame's effects: one camera-facing square per living particle, in the
// effect's start colour with its alpha faded by the particle's age, its side the effect's start size.
// An effect with nothing alive draws nothing. Sorted far to near along the view, for blending.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"

namespace engine {
class ParticleSystem;
}

namespace engine::render {

struct ParticleQuad {
    Vec3 center;
    float size = 0;
    Color color;
};

void CollectParticleQuads(const std::vector<ParticleSystem*>& effects, const Vec3& eye, const Vec3& forward,
                          std::vector<ParticleQuad>& out);

}  // namespace engine::render
