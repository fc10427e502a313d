#pragma once
// The offscreen colour and depth buffer the world is drawn into, then put onto the window, which has no
// depth buffer of its own. Under software GL (llvmpipe) a colour-only window lets the canvas and the
// stretch take the driver's fast 2D path, which a bound depth buffer rules out.
//
// The colour is kept in the window's byte order (BGRA) and row order (top row first: the world is drawn
// upside down in GL's terms, see WorldRenderer::Draw), so that a copy at the window's size is a plain
// row copy; a smaller buffer (the low graphics setting) is stretched on by one nearest-sampled pass.
// The depth is a texture, so that world-space canvases drawn onto the window afterwards can be tested
// against it (SceneDepth in DrawListRenderer.h).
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
    // Puts the colour onto `rect` of the window (the default framebuffer, or the one named), which
    // stays bound: copied when the sizes match, stretched otherwise.
    void CopyTo(const PixelRect& rect, uint32_t window = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t depthTexture() const { return depth_; }

private:
    void stretchTo(const PixelRect& rect, uint32_t window);

    uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
    uint32_t stretchProgram_ = 0, stretchVao_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::render
