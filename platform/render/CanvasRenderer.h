#pragma once
// Draws the canvases' draw list (images as coloured shapes, texts with the CJK font, fills, alpha)
// with ImGui's 2D draw lists, inside the game's viewport of the window. A text with a character the
// font lacks is logged once.
#include "platform/render/GlyphCheck.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class World;
}

namespace engine::render {

struct Viewport {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top left
};

class CanvasRenderer {
public:
    explicit CanvasRenderer(ImFont* font);
    ~CanvasRenderer();
    void Draw(World& world, ImDrawList* list, const Viewport& vp);
    int drawnItems() const { return drawn_; }

private:
    ImFont* font_;
    MissingGlyphLog missingGlyphs_;
    int drawn_ = 0;
};

}  // namespace engine::render
