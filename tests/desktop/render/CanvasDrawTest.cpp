// The desktop renderer's font and canvas drawing, without a window: ImGui's atlas and draw lists need no
// OpenGL context.
#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/CanvasRenderer.h"
#include "platform/render/CodeTexts.h"
#include "platform/render/GameFont.h"
#include "platform/render/GlyphCheck.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTexts.h"

using namespace engine;
using engine::render::BuildGameFont;

namespace {

class ImGuiContextScope {
public:
    // No settings file: ImGui would write imgui.ini into the working directory at shutdown.
    ImGuiContextScope() {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
    }
    ~ImGuiContextScope() { ImGui::DestroyContext(); }
};

// Every text code writes, and every authored one, has its glyphs (the game's own code registers its
// texts from static initializers of the game library this binary links).
TEST(GameFont, EveryRegisteredTextHasItsGlyphs) {
    ImGuiContextScope scope;
    const auto registered = UiTexts::All();
    EXPECT_NE(std::find(registered.begin(), registered.end(), "潮流"), registered.end());
    EXPECT_NE(std::find(registered.begin(), registered.end(), "钱不够!"), registered.end());
    render::GameFont font = BuildGameFont(*ImGui::GetIO().Fonts, render::CollectAssetTexts(Resources::AssetsDir()));
    if (!font.cjk) GTEST_SKIP() << "the CJK font is not installed";
    std::string missing;
    for (char32_t cp : font.missing) missing += std::to_string(static_cast<unsigned>(cp)) + " ";
    EXPECT_TRUE(font.missing.empty()) << "no glyph for " << missing;
}

// Every string of every scene and template, as the game decodes it (\u escapes included), and every
// text the code holds, draws without a "?": the atlas is built from them all.
TEST(GameFont, EveryAssetAndCodeTextHasItsGlyphs) {
    ImGuiContextScope scope;
    render::GameFont font = BuildGameFont(*ImGui::GetIO().Fonts, render::CollectAssetTexts(Resources::AssetsDir()));
    if (!font.cjk) GTEST_SKIP() << "the CJK font is not installed";
    int checked = 0;
    auto check = [&](const std::string& where, const std::string& text) {
        ++checked;
        EXPECT_TRUE(render::MissingGlyphs(*font.font, text).empty()) << where << ": \"" << text << "\"";
    };
    std::function<void(const std::string&, const nlohmann::json&)> walk = [&](const std::string& file, const nlohmann::json& j) {
        if (j.is_string()) check(file, j.get<std::string>());
        if (j.is_object())
            for (const auto& item : j.items()) {
                check(file, item.key());
                walk(file, item.value());
            }
        if (j.is_array())
            for (const auto& value : j) walk(file, value);
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Resources::AssetsDir())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream f(entry.path());
        nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << entry.path();
        walk(entry.path().string(), j);
    }
    // Authored with escapes: the arcade machines' names on floor 0.
    EXPECT_TRUE(render::MissingGlyphs(*font.font, "\u6469\u6258\u5feb\u8dd1").empty());
    for (const render::CodeText& t : render::CodeTexts()) check(t.file, t.text);
    // A text only the code writes (a mini-game's end offer), gathered by the build step.
    const auto& code = render::CodeTexts();
    EXPECT_TRUE(std::any_of(code.begin(), code.end(), [](const render::CodeText& t) { return std::string(t.text) == "没时间了 !"; }));
    EXPECT_GT(checked, 100);
}

// A text the font cannot fully draw is named once, however often it is drawn.
TEST(GameFont, ATextWithAMissingGlyphIsLoggedOnceWhenDrawn) {
    ImGuiContextScope scope;
    ImGuiIO& io = ImGui::GetIO();
    render::GameFont font = BuildGameFont(*io.Fonts, {});
    if (!font.cjk) GTEST_SKIP() << "the CJK font is not installed";
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    io.DisplaySize = ImVec2(1080, 1920);
    io.DeltaTime = 1.f / 60;
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
    canvas->AddComponent<Canvas>();
    GameObject* label = world.CreateObject("Label");
    label->transform().SetParent(&canvas->transform(), false);
    RectTransform::Ensure(*label).setSizeDelta({400, 100});
    Text* text = label->AddComponent<Text>();
    render::CanvasRenderer renderer(font.font);
    LogCapture log;
    for (const char* shown : {"开始!", "\xF0\x9F\x98\x80 开始", "\xF0\x9F\x98\x80 开始", "开始!"}) {
        text->text = shown;
        world.Step(1.f / 60);
        ImGui::NewFrame();
        renderer.Draw(world, ImGui::GetForegroundDrawList(), {0, 0, 1080, 1920});
        ImGui::EndFrame();
    }
    EXPECT_EQ(log.count("[DESKTOP] Missing glyphs in \"\xF0\x9F\x98\x80 开始\""), 1);
    EXPECT_FALSE(log.containsSubstring("Missing glyphs in \"开始!\""));
}

TEST(GameFont, NamesCodePointsWithoutAGlyph) {
    ImGuiContextScope scope;
    LogCapture log;
    render::GameFont font = BuildGameFont(*ImGui::GetIO().Fonts, {"\xF0\x9F\x98\x80"});  // an emoji, outside the face
    if (!font.cjk) GTEST_SKIP() << "the CJK font is not installed";
    ASSERT_EQ(font.missing.size(), 1u);
    EXPECT_TRUE(log.containsSubstring("no glyph for U+1F600"));
}

// A reference-resolution canvas with one element on it, drawn into ImGui's draw list without a window.
class CanvasDraw : public ::testing::Test {
protected:
    CanvasDraw() {
        ImGuiIO& io = ImGui::GetIO();
        font = BuildGameFont(*io.Fonts, {});
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        io.DisplaySize = ImVec2(1080, 1920);
        io.DeltaTime = 1.f / 60;
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
        canvas->AddComponent<Canvas>();
        element = world.CreateObject("Element");
        element->transform().SetParent(&canvas->transform(), false);
    }

    // The vertices one frame draws, in window pixels.
    std::vector<ImVec2> Draw() {
        world.Step(1.f / 60);
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetForegroundDrawList();
        render::CanvasRenderer renderer(font.font);
        const int before = list->VtxBuffer.Size;
        renderer.Draw(world, list, {0, 0, 1080, 1920});
        std::vector<ImVec2> out;
        for (int i = before; i < list->VtxBuffer.Size; ++i) out.push_back(list->VtxBuffer[i].pos);
        ImGui::EndFrame();
        return out;
    }

    ImGuiContextScope scope;
    render::GameFont font;
    World world;
    GameObject* element = nullptr;
};

TEST_F(CanvasDraw, RotatedElementDrawsRotated) {
    RectTransform::Ensure(*element).setSizeDelta({200, 100});
    element->AddComponent<Image>();
    world.Step(1.f / 60);

    auto corners = [&](float degrees) {
        element->transform().setLocalRotation(Quat::Euler(0, 0, degrees));
        return Draw();
    };
    auto flat = corners(0);
    ASSERT_FALSE(flat.empty());
    float minX = 1e9f, maxX = -1e9f;
    for (auto v : flat) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    EXPECT_NEAR(maxX - minX, 200, 1);
    auto turned = corners(90);
    ASSERT_FALSE(turned.empty());
    float tMinX = 1e9f, tMaxX = -1e9f, tMinY = 1e9f, tMaxY = -1e9f;
    for (auto v : turned) {
        tMinX = std::min(tMinX, v.x), tMaxX = std::max(tMaxX, v.x);
        tMinY = std::min(tMinY, v.y), tMaxY = std::max(tMaxY, v.y);
    }
    EXPECT_NEAR(tMaxX - tMinX, 100, 1) << "a quarter turn stands the box on its end";
    EXPECT_NEAR(tMaxY - tMinY, 200, 1);
    // Tilted, its corners sit on four different columns; an axis-aligned box (its bounds) has two.
    auto tilted = corners(30);
    std::set<int> columns;
    for (auto v : tilted) columns.insert(static_cast<int>(std::lround(v.x)));
    EXPECT_EQ(columns.size(), 4u);
}

// A progress ring fills as a slice of its round sprite: a slice clipped to the box drew the ring's
// progress as a square with a notch.
TEST_F(CanvasDraw, ARadialFillOfARoundSpriteStaysInsideItsDisc) {
    auto atlas = std::make_shared<SpriteAtlas>();
    SpriteDef disc;
    disc.name = "TestDisc";
    disc.shape = SpriteShape::Circle;
    atlas->sprites.push_back(disc);
    SpriteLibrary::Add(atlas);
    RectTransform::Ensure(*element).setSizeDelta({200, 200});
    auto* fill = element->AddComponent<Image>();
    fill->sprite = "TestDisc";
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    for (float amount : {0.3f, 0.9f}) {
        fill->fillAmount = amount;
        const std::vector<ImVec2> drawn = Draw();
        ASSERT_FALSE(drawn.empty());
        float farthest = 0;
        for (ImVec2 v : drawn) farthest = std::max(farthest, std::hypot(v.x - 540.f, v.y - 960.f));
        EXPECT_LE(farthest, 101.f) << "fill " << amount << " reaches past the disc";
    }
}

// An icon glyph keeps to its box: a wide one ("VIP") spilled over the reward amount beside it.
TEST_F(CanvasDraw, AGlyphSpriteDrawsInsideItsBox) {
    auto atlas = std::make_shared<SpriteAtlas>();
    for (const char* glyph : {"VIP", "\u00a5"}) {
        SpriteDef icon;
        icon.name = std::string("TestGlyph") + glyph;
        icon.shape = SpriteShape::Glyph;
        icon.glyph = glyph;
        atlas->sprites.push_back(icon);
    }
    SpriteLibrary::Add(atlas);
    RectTransform::Ensure(*element).setSizeDelta({100, 100});
    auto* image = element->AddComponent<Image>();
    for (const char* glyph : {"VIP", "\u00a5"}) {
        image->sprite = std::string("TestGlyph") + glyph;
        const std::vector<ImVec2> drawn = Draw();
        ASSERT_FALSE(drawn.empty()) << glyph;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (ImVec2 v : drawn) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        EXPECT_GE(minX, 490.f) << glyph;
        EXPECT_LE(maxX, 590.f) << glyph;
        EXPECT_GT(maxX - minX, 30.f) << glyph << " should still fill much of its box";
        EXPECT_GE(minY, 910.f) << glyph;
        EXPECT_LE(maxY, 1010.f) << glyph;
    }
}

}  // namespace
