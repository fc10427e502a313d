#pragma once
// Draws a frame's ImGui draw data in place of the backend's renderer. Shapes (every triangle that
// samples only the atlas's white pixel, where the texture gives exactly 1) go through a shader without
// a texture, glyphs through the textured one: under software GL most of the interface's area is shapes,
// and sampling the atlas for them is wasted work. Runs of each kind are regrouped into few draws where
// they do not overlap (RunBatches), so blending stays right.
#include <cstdint>
#include <vector>

#include "platform/render/RunBatches.h"

struct ImDrawData;

namespace engine::render {

class DrawListRenderer {
public:
    DrawListRenderer();
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Draws into the bound framebuffer, whose size is the display's times its framebuffer scale.
    void Draw(const ImDrawData& data);

private:
    struct Run {
        uint32_t first = 0, count = 0;  // indices into the list's index buffer
        bool textured = false;
    };
    uint32_t textured_ = 0, plain_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int texturedProjection_ = -1, plainProjection_ = -1, texturedAtlas_ = -1;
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
