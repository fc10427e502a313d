#pragma once
// Draws a frame's ImGui draw data in place of the backend's renderer. Shapes (every triangle that
// samples only the atlas's white pixel, where the texture gives exactly 1) go through a shader without
// a texture, glyphs through the textured one: under software GL most of the interface's area is shapes,
// and sampling the atlas for them is wasted work. Runs of each kind are regrouped into few draws where
// they do not overlap (RunBatches), so blending stays right.
//
// One list may hold world-space canvases: its fragments are tested against the world's depth (read from
// the world's target, see SceneDepth) and dropped where something solid stands in front of them, with no
// depth written, so labels blend as they always did and the interface drawn after stays on top.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/RunBatches.h"

struct ImDrawData;
struct ImDrawList;

namespace engine::render {

// The world's depth buffer and how a list's vertices compare with it.
struct SceneDepth {
    const ImDrawList* list = nullptr;  // the list tested against the world
    const float* depths = nullptr;     // a window depth (0 near, 1 far) per vertex of `list`
    size_t depthCount = 0;             // drawn against the world only when it is the list's vertex count
    uint32_t texture = 0;              // the world's depth, rows top first (RenderTarget)
    // Where the world lies in the framebuffer: its left edge and top row (framebuffer pixels, origin
    // bottom left), and the world's texels per framebuffer pixel (below 1 at the low setting).
    float left = 0, top = 0, texelsPerPixel = 1;
    float nearClip = 0.3f, farClip = 500;
    bool orthographic = false;
};

class DrawListRenderer {
public:
    DrawListRenderer();
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Draws into the bound framebuffer, whose size is the display's times its framebuffer scale; the
    // list `depth` names (if any) against the world's depth.
    void Draw(const ImDrawData& data, const SceneDepth* depth = nullptr);

private:
    struct Run {
        uint32_t first = 0, count = 0;  // indices into the list's index buffer
        bool textured = false;
    };
    // One shader program: its projection and atlas, and for the depth-tested ones the world's depth.
    struct Program {
        uint32_t id = 0;
        int projection = -1, atlas = -1, sceneDepth = -1, sceneRect = -1, clip = -1;
    };
    static Program Build(bool textured, bool depthTested);
    void Use(const Program& p, const float* projection, const SceneDepth* depth) const;

    Program textured_, plain_, texturedTested_, plainTested_;
    uint32_t vao_ = 0, vbo_ = 0, ebo_ = 0, depthVbo_ = 0;
    struct Submit {  // one draw call
        int cmd = 0;
        uint32_t first = 0, count = 0;  // into indices_
        bool textured = false;
    };
    std::vector<Run> runs_;
    std::vector<uint8_t> kinds_;
    std::vector<RunBox> boxes_;
    RunBatches batches_;
    std::vector<Submit> submits_;
    std::vector<unsigned short> indices_;
};

}  // namespace engine::render
