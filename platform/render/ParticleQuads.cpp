/*
 * Flattens the visible particles of several effects into one list sorted across effects, so
 * overlapping squares of different effects blend in order too.
 */
#include "platform/render/ParticleQuads.h"

#include <algorithm>

#include "platform/anim/ParticleSystem.h"

namespace engine::render {

void CollectParticleQuads(const std::vector<ParticleSystem*>& effects, const Vec3& eye, const Vec3& forward,
                          std::vector<ParticleQuad>& out) {
    out.clear();
    for (const ParticleSystem* ps : effects) {
        const Color c = ps->main.startColor;
        const float size = ps->main.startSize;
        if (size <= 0 || c.a <= 0) continue;
        for (const Particle& p : ps->particles()) {
            const float alpha = c.a * p.alpha();
            if (alpha > 0) out.push_back({p.position, size, Color(c.r, c.g, c.b, alpha)});
        }
    }
    // Depth is the distance along forward, not the straight-line distance: of squares at depths 2
    // and 9, the one at 9 comes first.
    std::sort(out.begin(), out.end(), [&](const ParticleQuad& a, const ParticleQuad& b) {
        return Vec3::Dot(a.center - eye, forward) > Vec3::Dot(b.center - eye, forward);
    });
}

}  // namespace engine::render
