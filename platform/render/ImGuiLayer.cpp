#include "platform/render/ImGuiLayer.h"

#include <SDL.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <imgui/imgui.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/Log.h"

namespace engine::render {
namespace {
const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Texts the game writes from code rather than from assets.
const char* kCodeTexts[] = {"钱不够!", "免费", "满了", "游戏结束 !", "最高分", "得分", "时间", "再来一次", "领取", "¥€…×→←↑↓✓"};
}  // namespace

std::vector<std::string> CollectAssetTexts(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::ifstream f(it->path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        std::string s = ss.str();
        for (unsigned char c : s)
            if (c >= 0x80) { out.push_back(s); break; }
    }
    return out;
}

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext, const std::vector<std::string>& extraText) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    for (const char* t : kCodeTexts) builder.AddText(t);
    for (auto& t : extraText) builder.AddText(t.c_str());
    static ImVector<ImWchar> ranges;  // must outlive the atlas build
    ranges.clear();
    builder.BuildRanges(&ranges);
    if (std::filesystem::exists(kCjkFont)) {
        font_ = io.Fonts->AddFontFromFileTTF(kCjkFont, 40.f, nullptr, ranges.Data);
        cjk_ = font_ != nullptr;
    }
    if (!font_) {
        Log::Warning(std::string("[DESKTOP] CJK font not found at ") + kCjkFont + "; Chinese texts will not show");
        ImFontConfig cfg;
        cfg.SizePixels = 26.f;
        font_ = io.Fonts->AddFontDefault(&cfg);
    }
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
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::render
