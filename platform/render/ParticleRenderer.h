#pragma once
// Draws particle squares turned to the camera, each a soft round spot in its colour, blended over the
// world and tested against its depth without writing it (a spot behind a wall stays hidden; spots never
// hide each other). Unlit: an effect gives off its own colour.
#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/render/Mat4.h"
#include "platform/render/ParticleQuads.h"

namespace engine::render {

class ParticleRenderer {
public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // `right` and `up`: the camera's axes in the world, which span each square.
    void Draw(const std::vector<ParticleQuad>& quads, const Mat4& viewProjection, const Vec3& right, const Vec3& up);

private:
    uint32_t program_ = 0, vao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0;
    int uViewProj_ = -1, uRight_ = -1, uUp_ = -1;
    std::vector<float> batch_;
};

}  // namespace engine::render
