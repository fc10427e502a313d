#pragma once
// One frame of the window, drawn in the order that keeps each layer where it belongs: the world into its
// target (at kLowQualityScale of the viewport at the low setting) and onto the window; the world-space
// canvases over it, hidden where the world's depth has something solid in front of them; then the
// screen-space canvases (the HUD, windows, prompts) and whatever the caller adds, over everything.
#include <cstdint>
#include <functional>

#include "platform/render/RenderTarget.h"
#include "platform/render/WorldRenderer.h"

struct ImDrawList;

namespace engine {
class World;
}

namespace engine::render {

class CanvasRenderer;
class ImGuiLayer;

class WindowFrame {
public:
    enum class Part { World, Copy, Canvas };
    struct Options {
        int windowWidth = 0, windowHeight = 0;  // the window's framebuffer, pixels
        PixelRect viewport;                     // the game's part of it
        uint32_t framebuffer = 0;               // the window's (0: the default one)
        bool offscreen = false;                 // no SDL window: ImGui is told the display's size
        std::function<void(ImDrawList*)> onTop;  // draws over the canvases
        std::function<void(Part)> partDone;      // after each part
    };

    WindowFrame(WorldRenderer& world, CanvasRenderer& canvas, ImGuiLayer& overlay) : world_(world), canvas_(canvas), overlay_(overlay) {}

    void Draw(World& world, const ViewPose& view, const Options& options);
    const RenderTarget& worldTarget() const { return target_; }

private:
    WorldRenderer& world_;
    CanvasRenderer& canvas_;
    ImGuiLayer& overlay_;
    RenderTarget target_;
};

}  // namespace engine::render
