#pragma once
// Draws the world's enabled Shape components with one directional light, and a ground grid (not in an
// orthographic view, where it would be edge on); the lowest quality level (QualitySettings) drops the
// grid and the lighting.
#include <array>
#include <cstdint>

#include "platform/graphics/Shape.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/render/Mat4.h"

namespace engine {
class World;
}

namespace engine::render {

struct ViewPose {
    Vec3 position{0, 14, -12};
    Quat rotation = Quat::Euler(50, 0, 0);
    float fieldOfView = 50;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height, world units
    float nearClip = 0.3f, farClip = 500;
};

class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Draws into the current framebuffer's viewport.
    void Draw(World& world, const ViewPose& view, int width, int height);
    Mat4 lastViewProjection() const { return viewProj_; }
    int drawnShapes() const { return drawn_; }
    // Whether the last frame was drawn at the lowest quality level.
    bool drewLowQuality() const { return lowQuality_; }

private:
    void drawMesh(ShapeKind kind, const Mat4& model, Color color);
    uint32_t program_ = 0, gridProgram_ = 0;
    int uMvp_ = -1, uModel_ = -1, uColor_ = -1;
    std::array<uint32_t, 6> vao_{}, vbo_{};
    std::array<int, 6> counts_{};
    uint32_t gridVao_ = 0, gridVbo_ = 0;
    int gridCount_ = 0;
    Mat4 viewProj_;
    int drawn_ = 0;
    bool lowQuality_ = false;
};

}  // namespace engine::render
