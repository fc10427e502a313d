#pragma once
// Draws the canvases' draw list (images as coloured shapes, texts with the CJK font, fills, alpha)
// with ImGui's 2D draw lists, inside the game's viewport of the window. A text with a character the
// font lacks is logged once.
//
// World-space canvases can go into a list of their own, each vertex with the window depth (0 near, 1
// far) its point of the canvas has under the world's view-projection, so that the list is drawn against
// the world's depth (SceneDepth); screen-space canvases always go into the main list, over it.
#include <vector>

#include "platform/render/GlyphCheck.h"
#include "platform/render/Mat4.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class World;
}

namespace engine::render {

struct Viewport {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top left
};

// Where world-space canvases are drawn, and the view-projection the world was drawn with.
struct WorldCanvasList {
    ImDrawList* list = nullptr;
    Mat4 viewProjection;
};

class CanvasRenderer {
public:
    explicit CanvasRenderer(ImFont* font);
    ~CanvasRenderer();
    // Without `worldCanvases`, world-space canvases are drawn into `list` too, in their order.
    void Draw(World& world, ImDrawList* list, const Viewport& vp, const WorldCanvasList* worldCanvases = nullptr);
    int drawnItems() const { return drawn_; }
    // A window depth per vertex of the world-space list, as the last Draw left it.
    const std::vector<float>& worldDepths() const { return worldDepths_; }

private:
    ImFont* font_;
    MissingGlyphLog missingGlyphs_;
    std::vector<float> worldDepths_;
    int drawn_ = 0;
};

}  // namespace engine::render
