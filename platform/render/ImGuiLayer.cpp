#include "platform/render/ImGuiLayer.h"

#include <SDL.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <imgui/imgui.h>

#include "platform/render/GameFont.h"

namespace engine::render {

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext, const std::vector<std::string>& extraText) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    GameFont built = BuildGameFont(*io.Fonts, extraText);
    font_ = built.font;
    cjk_ = built.cjk;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330");
}

ImGuiLayer::~ImGuiLayer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

ImDrawList* ImGuiLayer::drawList() { return ImGui::GetForegroundDrawList(); }

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    drawLists_.Draw(*ImGui::GetDrawData());
}

}  // namespace engine::render
