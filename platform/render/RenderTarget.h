#pragma once
// An offscreen colour and depth buffer that a frame is drawn into at a lower resolution, then stretched
// onto the window.
#include <cstdint>

namespace engine::render {

struct PixelRect;

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers this size (kept while it stays the same) and draws into them from now on.
    void Bind(int width, int height);
    // Stretches the buffer's colour onto `rect` of the default framebuffer and draws there again.
    void BlitTo(const PixelRect& rect);

private:
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::render
