#pragma once
// Draws the world's enabled Shape components with one directional light, instanced by mesh:
//   1. opaque solids front to back, unblended, back faces culled (the depth test then skips most of
//      what lies behind them);
//   2. flat sheets (planes, quads: floors, zones, pads, plots) in layers: lower and larger ones get the
//      lower layers, each one lifted over coplanar ones it overlaps with a growing polygon offset, so
//      stacked surfaces never fight over depth at any distance; opaque sheets are drawn top layer first
//      (the depth test skips what they cover), translucent ones bottom layer first;
//   3. translucent shapes back to front, blended;
//   4. the effects' living particles, as soft spots turned to the camera (ParticleRenderer).
// A level opaque plane under everything else that fills the whole view is not drawn: the view is cleared
// to its colour (see Backdrop.h).
// The lowest quality level (QualitySettings) draws without effects, lit as at the others (and the
// window draws the world at kLowQualityScale of its resolution, the canvas at the full one).
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/graphics/Shape.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/render/DrawnComponents.h"
#include "platform/render/Mat4.h"
#include "platform/render/ParticleQuads.h"
#include "platform/render/ParticleRenderer.h"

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

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // framebuffer pixels, origin bottom left
};

class WorldRenderer {
public:
    // The share of the window's width and height the lowest quality level draws the world at. Half:
    // blocks of 2 x 2 pixels keep the shapes' edges readable, and the frame still costs about a fifth
    // less than at full resolution (the stretch onto the window costs the same at any scale, so only
    // the world's own drawing shrinks).
    static constexpr float kLowQualityScale = 0.5f;
    // The most polygon offset steps a flat sheet is lifted by over the sheets under it.
    static constexpr int kMaxSheetLayer = 8;
    // What the view is cleared to where nothing is drawn.
    static constexpr Color kSkyColor{0.78f, 0.82f, 0.86f, 1.f};

    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Clears `viewport` of the bound framebuffer to the sky and draws the world into it. `rowsTopFirst`
    // draws it upside down in GL's terms, the row order of the window (see RenderTarget).
    void Draw(World& world, const ViewPose& view, const PixelRect& viewport, bool rowsTopFirst = false);
    Mat4 lastViewProjection() const { return viewProj_; }
    int drawnShapes() const { return drawn_; }
    int drawCalls() const { return drawCalls_; }
    // Whether the last frame was drawn at the lowest quality level.
    bool drewLowQuality() const { return lowQuality_; }

    struct Instance {
        float model[16];
        float color[4];
    };

private:
    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct Item {
        int mesh = 0;
        float depth = 0;       // along the view direction
        float height = 0;      // flat sheets: where they lie; their area breaks ties (larger below)
        float area = 0;
        float bottom = 0;      // the lowest point of its drawn extent
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        int layer = 0;          // flat sheets: polygon offset steps over what they overlap
        bool translucent = false;
        bool closed = true;
        Instance instance;
    };
    void collect(World& world, const Vec3& eye, const Vec3& forward);
    void assignLayers();
    bool takeBackdrop(const ViewPose& view, float aspect, Color& clear);
    void drawItems(const std::vector<Item*>& order);
    int meshFor(ShapeKind kind, const Mat4& model);
    GpuMesh upload(ShapeKind kind, float capsuleAspect);

    uint32_t program_ = 0, instanceVbo_ = 0;
    int uViewProj_ = -1;
    std::vector<GpuMesh> meshes_;          // one per kind, then capsules by aspect
    std::map<int, int> capsuleMeshes_;     // aspect x 10 -> mesh index
    DrawnComponents scene_;
    std::vector<Item> items_;
    std::vector<Item*> solids_, flats_, translucent_;
    std::vector<Instance> batch_;
    std::vector<ParticleQuad> particleQuads_;
    ParticleRenderer particles_;
    Mat4 viewProj_;
    int drawn_ = 0, drawCalls_ = 0;
    bool lowQuality_ = false;
};

}  // namespace engine::render
