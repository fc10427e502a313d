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
    ImGuiLayer(SDL_Window* window, void* glContext, const std::vector<std::string>& extraText);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void BeginFrame();
    ImDrawList* drawList();
    ImFont* font() const { return font_; }
    bool hasCjkFont() const { return cjk_; }
    // Draws the frame's lists into the bound framebuffer at the window's resolution.
    void EndFrame();

private:
    ImFont* font_ = nullptr;
    bool cjk_ = false;
    DrawListRenderer drawLists_;
};

}  // namespace engine::render
