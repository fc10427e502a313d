// One HUD frame with every banner and button shown: the world step (the bar's and the counters'
// updates, the slides' tweens), the canvas draw list the renderer asks for, and the three countdown
// texts written as each frame writes them.
#include <benchmark/benchmark.h>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/hud/HudTexts.h"
#include "ui/hud/NotificationsHUD.h"

using namespace engine;

namespace {
RectTransform* Item(GameObject& parent, const char* name, Vec2 at) {
    GameObject* g = GameObject::Create(name, &parent.transform());
    auto& rt = RectTransform::Ensure(*g);
    rt.setSizeDelta({200, 150});
    rt.setAnchoredPosition(at);
    g->AddComponent<Image>();
    GameObject* label = GameObject::Create("Text", &g->transform());
    RectTransform::Ensure(*label).StretchToParent();
    label->AddComponent<Text>()->text = "0:00";
    g->SetActive(false);
    return &rt;
}
}  // namespace

// Every banner and button shown, their slides done.
struct HudScene {
    World world;
    NotificationsHUD* hud = nullptr;
    HudScene() {
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
        canvas->AddComponent<Canvas>();
        GameObject* root = GameObject::Create("Notifications", &canvas->transform());
        RectTransform::Ensure(*root).StretchToParent();
        hud = root->AddComponent<NotificationsHUD>();
        hud->_customerRushNotification.reset(Item(*root, "Rush", {130, -330}));
        hud->_vipDayNotification.reset(Item(*root, "Vip", {130, -530}));
        hud->_doubleIncomeNotification.reset(Item(*root, "Double", {130, -730}));
        hud->_infoDeskRT.reset(Item(*root, "Desk", {-100, -800}));
        hud->_shopButtonRT.reset(Item(*root, "Shop", {-100, -440}));
        hud->_escalatorButtonRT.reset(Item(*root, "Floors", {-100, -620}));
        hud->_noAdsButton.reset(Item(*root, "NoAds", {100, -920}));
        auto timer = [](RectTransform* banner) { return banner->transform().GetChild(0)->gameObject().GetComponent<Text>(); };
        hud->_customerRushTimer.reset(timer(hud->_customerRushNotification.get()));
        hud->_vipDayTimer.reset(timer(hud->_vipDayNotification.get()));
        hud->_doubleIncomeTimer.reset(timer(hud->_doubleIncomeNotification.get()));
        hud->ToggleAll(true, 0.4f, {}, {}, {});
        hud->ToggleShopButton(true, 0.4f);
        hud->ToggleNoAdsButton(true, 0.4f, false);
        for (int i = 0; i < 60; ++i) world.Step(1.f / 60.f);
    }
};

static void BM_HudFrameEveryBanner(benchmark::State& state) {
    HudScene scene;
    World& world = scene.world;
    NotificationsHUD* hud = scene.hud;
    int64_t seconds = 3 * 3600;
    const auto& layout = world.system<CanvasSystem>().layoutCounters();
    const uint64_t boxesBefore = layout.boxesLaidOut;
    for (auto _ : state) {
        world.Step(1.f / 60.f);
        const TimeSpan left = TimeSpan::FromSeconds(static_cast<double>(--seconds));
        hud->_customerRushTimer->text = hud::MinutesSecondsText(left);
        hud->_vipDayTimer->text = hud::MinutesSecondsText(left);
        hud->_doubleIncomeTimer->text = hud::HoursMinutesSecondsText(left);
        UiDrawList list = world.system<CanvasSystem>().BuildDrawList();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations());
    // Boxes the canvas laid out again per frame: the sliding banners, not the whole HUD.
    state.counters["boxes/frame"] =
        benchmark::Counter(static_cast<double>(layout.boxesLaidOut - boxesBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HudFrameEveryBanner)->Unit(benchmark::kMicrosecond);

// The layout pass alone on the settled HUD: as the canvas runs it (0), and laying out every box (1),
// as every pass did before the canvas kept track of what changed.
static void BM_HudLayoutPass(benchmark::State& state) {
    HudScene scene;
    CanvasSystem& canvas = scene.world.system<CanvasSystem>();
    const bool whole = state.range(0) != 0;
    const uint64_t boxesBefore = canvas.layoutCounters().boxesLaidOut;
    for (auto _ : state) {
        if (whole) canvas.RequestFullLayout();
        canvas.UpdateLayout();
    }
    state.counters["boxes/pass"] = benchmark::Counter(static_cast<double>(canvas.layoutCounters().boxesLaidOut - boxesBefore),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HudLayoutPass)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);
