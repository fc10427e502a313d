#pragma once
// Draws a frame's ImGui draw data in place of the backend's renderer. Shapes (every triangle that
// samples only the atlas's white pixel, where the texture gives exactly 1) go through a shader without
// a texture, glyphs through the textured one, in the lists' order so blending stays right: under
// software GL most of the interface's area is shapes, and sampling the atlas for them is wasted work.
#include <cstdint>
#include <vector>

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
    std::vector<Run> runs_;
};

}  // namespace engine::render
