/*
 * Runs one ImGui context from creation to teardown and drives its frames. Each frame goes through
 * BeginFrame, then drawing into the two lists, then EndFrame, which closes the frame and hands its
 * draw data to drawLists_. The GL context must be current throughout.
 */
#include "platform/render/ImGuiLayer.h"

#include <SDL.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <imgui/imgui.h>

#include "platform/render/GameFont.h"

namespace engine::render {

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext, const std::vector<std::string>& extraText) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    GameFont built = BuildGameFont(*io.Fonts, extraText);
    font_ = built.font;
    cjk_ = built.cjk;
    if (window) ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330");
}

ImGuiLayer::~ImGuiLayer() {
    // The backends go first, since they keep their state in the context.
    ImGui_ImplOpenGL3_Shutdown();
    if (window_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::BeginFrame(int width, int height) {
    ImGui_ImplOpenGL3_NewFrame();
    if (window_) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        io.DisplayFramebufferScale = ImVec2(1, 1);
        // No clock is read here; each frame counts as 1/60 s.
        io.DeltaTime = 1.f / 60;
    }
    ImGui::NewFrame();
}

ImDrawList* ImGuiLayer::drawList() { return ImGui::GetForegroundDrawList(); }

ImDrawList* ImGuiLayer::worldDrawList() { return ImGui::GetBackgroundDrawList(); }

void ImGuiLayer::EndFrame(const SceneDepth* depth) {
    ImGui::Render();
    drawLists_.Draw(*ImGui::GetDrawData(), depth);
}

}  // namespace engine::render
