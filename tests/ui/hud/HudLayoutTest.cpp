// The game scene's HUD as authored, laid out at the window sizes players use (the desktop window shows
// the game in a 9:16 viewport, so a 1280 x 720 window lays out at 405 x 720): toasts stay clear of the
// HUD's counters and buttons and of the store's title, and every text of the HUD and of the reward prompts
// lies inside the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CoreTestSupport.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/hud/MessageCanvas.h"

using namespace engine;

namespace {

std::string ReadShipped(const std::string& relative) {
    std::ifstream in(std::string(GORVENNA_ASSETS_DIR) + "/" + relative);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f && b.yMin() < a.yMax() - 0.5f;
}

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.xMin()) + ", " + std::to_string(r.yMin()) + " .. " + std::to_string(r.xMax()) + ", " +
           std::to_string(r.yMax()) + "]";
}

// Layout needs no clicks, and the HUD's buttons call objects of the game scene that this one lacks.
nlohmann::json WithoutClickBindings(nlohmann::json j) {
    if (j.is_object()) {
        j.erase("onClick");
        for (auto& [key, value] : j.items()) value = WithoutClickBindings(value);
    } else if (j.is_array()) {
        for (auto& value : j) value = WithoutClickBindings(value);
    }
    return j;
}

struct WindowSize {
    int width, height;
};

class HudLayoutTest : public core_test::ServicesFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        Screen::SetResolution(GetParam().width, GetParam().height, false);
        StartServices();
        resources.Write("MessageCanvas", ReadShipped("resources/MessageCanvas.json"));
        resources.Write("Shop/ShopWindow", ReadShipped("resources/Shop/ShopWindow.json"));
        resources.Write("SpriteAtlases/HUD", ReadShipped("resources/SpriteAtlases/HUD.json"));
        // The HUD canvas of the game scene, alone in a scene of its own, every item shown.
        const nlohmann::json game = nlohmann::json::parse(ReadShipped("scenes/Game.json"));
        nlohmann::json scene = {{"objects", nlohmann::json::array()}};
        for (const auto& o : game["objects"])
            if (o.value("id", "") == "hudCanvas" || o.value("id", "") == "promptCanvas") scene["objects"].push_back(WithoutClickBindings(o));
        ASSERT_EQ(scene["objects"].size(), 2u);
        resources.WriteScene("Hud", scene.dump());
        world.scenes().SetBuildList({"Boot", "Game", "Hud"});
        world.scenes().LoadSceneNow("Hud");
        hud = world.Find("HUDCanvas");
        ASSERT_NE(hud, nullptr);
        ShowAll(*hud);
        Step();
    }
    void TearDown() override { Screen::RestoreDefaults(); }

    // The boosts' and buttons' items wait hidden for the game to show them; here all show at once, the
    // dimming backdrop of the banners' focus pop excepted.
    static void ShowAll(GameObject& g) {
        if (g.name() != "DarkBG") g.SetActive(true);
        for (size_t i = 0; i < g.transform().childCount(); ++i) ShowAll(g.transform().GetChild(i)->gameObject());
    }
    Rect ScreenRectOf(const std::string& name) {
        GameObject* g = world.Find(name);
        EXPECT_NE(g, nullptr) << name;
        return g ? g->GetComponent<RectTransform>()->screenRect() : Rect{};
    }
    Rect ScreenRect() const { return Rect::MinMaxRect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); }

    GameObject* hud = nullptr;
};

// Three toasts in a row (the grant toast's text, the longest the game shows) stand where the newest and
// the two it pushed down settle, clear of every counter, button and banner of the HUD and of the store
// window's title bar, and their texts fit their boxes.
TEST_P(HudLayoutTest, ToastsStayClearOfTheHudAndTheStoresTitle) {
    const std::vector<std::string> items = {"Money", "Customers", "Settings", "Quests", "CustomerRush", "VIPDay",
                                            "DoubleIncome", "NoAds", "Store", "Floors", "InfoDesk"};
    // The store window on a canvas scaled as the game scene's store canvas is.
    GameObject* shopCanvas = world.CreateObject("ShopCanvas");
    shopCanvas->AddComponent<RectTransform>();
    auto* scaler = shopCanvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 1;
    shopCanvas->AddComponent<Canvas>()->sortingOrder = 20;
    GameObject* shopWindow = Instantiate(*Resources::LoadTemplate("Shop/ShopWindow"), &shopCanvas->transform());
    shopWindow->SetActive(true);
    Step();
    Rect storeTitle = world.Find("Header") ? world.Find("Header")->GetComponent<RectTransform>()->screenRect() : Rect{};
    ASSERT_GT(storeTitle.height, 0);
    // The store's names with the grant toast's words, the longest last; a toast keeps to one line.
    for (const char* offer : {"Free Cash", "Starter Bundle", "x2 for 30 min and 3 Rush Tickets"}) {
        MessageCanvas::show(std::string(offer) + " Successfully Purchased", 3);
        Run(0.1f);
    }
    Run(0.4f);
    MessageCanvas* toasts = MessageCanvas::instance();
    ASSERT_NE(toasts, nullptr);
    ASSERT_EQ(toasts->transform().childCount(), 3u);
    for (size_t t = 0; t < 3; ++t) {
        auto* toast = toasts->transform().GetChild(t)->gameObject().GetComponent<RectTransform>();
        const Rect r = toast->screenRect();
        EXPECT_TRUE(Inside(r, ScreenRect())) << "toast " << t << " " << Describe(r);
        for (const std::string& item : items)
            EXPECT_FALSE(Overlap(r, ScreenRectOf(item))) << "toast " << t << " " << Describe(r) << " over " << item << " " << Describe(ScreenRectOf(item));
        EXPECT_FALSE(Overlap(r, storeTitle)) << "toast " << t << " over the store's title";
        Text* text = toast->gameObject().GetComponentInChildren<Text>();
        ASSERT_NE(text, nullptr);
        const Rect box = text->rectTransform().rect();
        const Vec2 drawn = Text::Measure(text->text, text->effectiveFontSize(), text->lineSpacing, 0);
        EXPECT_LE(drawn.x, box.width + 0.5f) << "toast " << t;
        EXPECT_LE(drawn.y, box.height + 0.5f) << "toast " << t;
        EXPECT_LE(drawn.y, text->effectiveFontSize() * 1.5f) << "toast " << t << " takes more than one line";
    }
}

// No text of the HUD or of the reward prompts runs off the screen, whatever the window.
TEST_P(HudLayoutTest, EveryHudAndPromptTextLiesInsideTheScreen) {
    GameObject* prompts = world.Find("Canvas");
    ASSERT_NE(prompts, nullptr);
    ShowAll(*prompts);
    Run(1.f);  // the prompts' panels slide in
    std::vector<Text*> all = hud->GetComponentsInChildren<Text>();
    for (Text* text : prompts->GetComponentsInChildren<Text>()) all.push_back(text);
    int texts = 0;
    for (Text* text : all) {
        ++texts;
        const Rect r = text->rectTransform().screenRect();
        EXPECT_TRUE(Inside(r, ScreenRect()))
            << text->gameObject().name() << " \"" << text->text << "\" " << Describe(r);
    }
    EXPECT_GT(texts, 30);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, HudLayoutTest,
                         ::testing::Values(WindowSize{720, 1280}, WindowSize{540, 960}, WindowSize{405, 720}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
