#pragma once
// Dear ImGui used only as a drawing layer: its font atlas (with the Chinese glyphs the game shows) and
// 2D draw lists, drawn by our DrawListRenderer (the backend keeps the atlas's texture and the input).
// No ImGui widgets are used; the interface is the game's own canvas.
#include <string>
#include <vector>

#include "platform/render/DrawListRenderer.h"
#include "platform/render/GameFont.h"

struct SDL_Window;
struct ImDrawList;
struct ImFont;

namespace engine::render {

class ImGuiLayer {
public:
    // `extraText` adds glyphs beyond ASCII that the atlas must hold (texts found in the assets, say).
    // Without a window (an offscreen context) there is no input, and BeginFrame names the display's size.
    ImGuiLayer(SDL_Window* window, void* glContext, const std::vector<std::string>& extraText);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void BeginFrame(int width = 0, int height = 0);
    // The list drawn over everything else.
    ImDrawList* drawList();
    // The list drawn first, the one world-space canvases go into.
    ImDrawList* worldDrawList();
    ImFont* font() const { return font_; }
    bool hasCjkFont() const { return cjk_; }
    // Draws the frame's lists into the bound framebuffer at the window's resolution, the one `depth`
    // names against the world's depth.
    void EndFrame(const SceneDepth* depth = nullptr);

private:
    SDL_Window* window_ = nullptr;
    ImFont* font_ = nullptr;
    bool cjk_ = false;
    DrawListRenderer drawLists_;
};

}  // namespace engine::render
