// Everything that freezes the game, overlapping in every order: the app's pause, focus and ads, the
// quests window and the upgrade window. The game stands still while any is on, is muted while any of
// those that mute is on, and moves again at full speed once the last has ended. Holders that go away
// mid-freeze give their freeze back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/audio/PelkAudioSource.h"
#include "core/audio/PelkSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/FreezeHold.h"
#include "tests/mall/upgrades/UpgradeFixture.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/quests/QuestsCanvas.h"

using namespace engine;

namespace {

// One source of a freeze, reduced to a start and an end call, so the sweep can drive app events
// and windows through the same loop.
struct Freezer {
    std::string name;
    std::function<void()> on, off;
    bool mutes;
};

class FreezeOverlapTest : public windows_test::WindowsTest {
protected:
    // The order matters: the upgrade templates have to be in the resources before MakePopup loads
    // one of them, and the box with its three upgrades gives the upgrade window an owner to show.
    void SetUp() override {
        Start({{"FreezeOnUI", "true"}});
        for (const std::string p : {"UI/UpgradeSlot", "UI/PlayerUpgradePopup"})
            resources.Write(p, upgrades_test::Shipped(p));
        MakePopup();
        GameObject* ownerObject = world.CreateObject("Box");
        owner = ownerObject->AddComponent<upgrades_test::TestOwner>();
        for (auto [id, type] : {std::pair{"Speed", UpgradeType::Speed}, std::pair{"Stacking", UpgradeType::Stacking},
                                std::pair{"StackingSpeed", UpgradeType::StackingSpeed}})
            owner->upgrades.push_back(upgrades_test::MakeUpgrade(id, type, {0, 100}, {0, 1}));
        music = Wrapper("Music", true);
    }
    // The shipped player upgrade window, hidden as the game scene has it.
    UpgradePopup* MakePopup() {
        GameObject* popupObject = Instantiate(*Resources::LoadTemplate("UI/PlayerUpgradePopup"), nullptr);
        popupObject->SetActive(false);
        // The fixture's popup now points at the newest window. A test that still needs the earlier
        // one has to take its pointer before calling this again.
        popup.reset(popupObject->GetComponent<UpgradePopup>());
        return popup.get();
    }
    PelkAudioSource* Wrapper(const char* name, bool isMusic) {
        GameObject* g = world.CreateObject(name);
        // The object stays inactive while it is put together, so playOnAwake and isMusic are
        // already set when it is switched on.
        g->SetActive(false);
        g->AddComponent<AudioSource>()->playOnAwake = false;
        auto* w = g->AddComponent<PelkAudioSource>();
        w->isMusic = isMusic;
        g->SetActive(true);
        return w;
    }
    // Focus and pause have opposite senses: false starts the focus freeze, while true starts the
    // pause freeze. Both ads are driven straight through the game manager's callbacks.
    std::vector<Freezer> AppFreezers() {
        return {
            {"focus", [this] { world.SendApplicationFocus(false); }, [this] { world.SendApplicationFocus(true); }, true},
            {"pause", [this] { world.SendApplicationPause(true); }, [this] { world.SendApplicationPause(false); }, true},
            {"interstitial", [this] { gm->OnInterstitialOpened(); }, [this] { gm->OnInterstitialClosed(true); }, true},
            {"rewarded", [this] { gm->OnRewardedOpened(); }, [this] { gm->OnRewardedClosed(false); }, true},
        };
    }
    // The window is looked up when it is closed, not when the freezer is built, because it exists
    // only between an opening and a closing. With no window open the end does nothing.
    Freezer QuestsWindow() {
        return {"quests window", [] { QuestsCanvas::show(); },
                [] {
                    if (QuestsCanvas* w = QuestsCanvas::Current()) w->onCloseClick();
                },
                false};
    }
    // The lambdas read the popup through the fixture at the time of the call, so they follow a
    // popup that was made anew.
    Freezer UpgradeWindow() {
        return {"upgrade window", [this] { popup->showClass(*owner); }, [this] { popup->hideClass(); }, true};
    }

    Ref<UpgradePopup> popup;
    upgrades_test::TestOwner* owner = nullptr;
    PelkAudioSource* music = nullptr;
};

// Every interleaving of three freezers' starts and ends, each starting before it ends: event k < 3 starts
// freezer k, k >= 3 ends freezer k - 3.
std::vector<std::vector<int>> Interleavings() {
    std::vector<std::vector<int>> out;
    // The list must start sorted, since next_permutation stops once it wraps round to the sorted
    // order. Of the 720 orders of six events, each of the three start-before-end conditions keeps
    // half, which leaves 720 / 8 = 90.
    std::vector<int> events{0, 1, 2, 3, 4, 5};
    do {
        bool valid = true;
        for (int k = 0; k < 3; ++k)
            valid = valid && std::find(events.begin(), events.end(), k) < std::find(events.begin(), events.end(), k + 3);
        if (valid) out.push_back(events);
    } while (std::next_permutation(events.begin(), events.end()));
    return out;
}

// Four app freezers times 90 orders run in one world with no restart between them, so a hold left
// over from one order would show up in the next. The trace names the steps so far, to make a
// failing order readable.
TEST_F(FreezeOverlapTest, TheGameMovesAgainOnlyWhenTheLastFreezeHasEndedInEveryOrder) {
    const std::vector<std::vector<int>> orders = Interleavings();
    ASSERT_EQ(orders.size(), 90u);
    for (const Freezer& app : AppFreezers()) {
        const std::vector<Freezer> freezers{app, QuestsWindow(), UpgradeWindow()};
        for (const std::vector<int>& order : orders) {
            std::string trace = app.name + ":";
            bool active[3] = {false, false, false};
            for (int e : order) {
                // The remainder pairs a start with its end: events 1 and 4 both mean freezer 1,
                // and only 1 is below 3, so 4 ends it. In the order 0, 1, 3, 2, 4, 5 the third
                // step leaves just the quests window on: frozen, but not muted.
                const Freezer& f = freezers[e % 3];
                active[e % 3] = e < 3;
                trace += std::string(e < 3 ? " +" : " -") + f.name;
                (e < 3 ? f.on : f.off)();
                Run(0.35f);  // the windows' tweens run on real time
                const bool frozen = active[0] || active[1] || active[2];
                // Index 1 is left out because the quests window stops time without silencing the
                // music.
                const bool muted = active[0] || active[2];
                ASSERT_EQ(Time::timeScale(), frozen ? 0.f : 1.f) << trace;
                ASSERT_EQ(music->mute(), muted) << trace;
            }
            ASSERT_FALSE(gm->frozen()) << trace;
            ASSERT_TRUE(TimeFreeze::Reasons().empty()) << trace;
            ASSERT_EQ(QuestsCanvas::Current(), nullptr) << trace;
            // A time scale of 1 is not enough on its own, so the world clock is measured too.
            const float before = Time::time();
            Run(0.5f);
            ASSERT_NEAR(Time::time() - before, 0.5f, 0.02f) << trace << ": the world moves at full speed";
        }
    }
}

TEST_F(FreezeOverlapTest, AWindowDestroyedMidFreezeGivesItBackWhileTheAppKeepsItsOwn) {
    const std::vector<std::pair<const char*, std::function<void()>>> windows = {
        {"quests window", [] { QuestsCanvas::show(); }},
        {"upgrade window", [this] { popup->showClass(*owner); }},
    };
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name);
        world.SendApplicationFocus(false);
        open();
        Run(0.1f);
        ASSERT_EQ(TimeFreeze::Reasons().size(), 2u);
        // On the first pass the quests window is the open one. On the second it is already gone,
        // so the choice falls to the upgrade window.
        GameObject* window = QuestsCanvas::Current() ? &QuestsCanvas::Current()->gameObject() : &popup->gameObject();
        Destroy(window);
        Run(0.1f);
        EXPECT_EQ(Time::timeScale(), 0.f) << "focus is still away";
        EXPECT_TRUE(music->mute());
        world.SendApplicationFocus(true);
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_FALSE(music->mute());
        // Destroying the upgrade window empties the reference, so the fixture gets a fresh one.
        if (!popup) MakePopup();
    }
}

// The game scene holds one upgrade window per kind of owner: one that is closed, or goes, leaves the
// open one's freeze alone.
TEST_F(FreezeOverlapTest, AnotherUpgradeWindowClosedOrDestroyedLeavesTheOpenOneHolding) {
    // Taken before MakePopup points the fixture's popup at the second window.
    UpgradePopup* open = popup.get();
    UpgradePopup* other = MakePopup();
    open->showClass(*owner);
    // This window was not opened, so hiding it has no freeze of its own to give back and must not
    // release the other's.
    other->hideClass();
    Destroy(&other->gameObject());
    Run(0.1f);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(music->mute());
    EXPECT_EQ(TimeFreeze::Reasons(), std::vector<std::string>{open->gameObject().name()});
    open->hideClass();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(music->mute());
}

TEST_F(FreezeOverlapTest, AFreezeHeldOverAFloorSwitchEndsOnTheNewFloor) {
    world.SendApplicationPause(true);
    QuestsCanvas::show();
    ASSERT_TRUE(gm->SwitchFloor(1, 1, [] {}));
    // The switch has to finish while the time scale is 0, as both the pause and the quests window
    // are holding it.
    Run(1.f);
    ASSERT_EQ(world.scenes().GetActiveScene()->name(), "FloorB");
    EXPECT_EQ(Time::timeScale(), 0.f);
    world.SendApplicationPause(false);
    EXPECT_EQ(Time::timeScale(), 0.f) << "the quests window is still open";
    QuestsCanvas::Current()->onCloseClick();
    Run(0.4f);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(FreezeOverlapTest, TheGameManagerGoneMidFreezeLeavesTheGameMovingAndSounding) {
    world.SendApplicationFocus(false);
    gm->OnRewardedOpened();
    popup->showClass(*owner);
    ASSERT_TRUE(music->mute());
    // The upgrade window is still open here, and no frame runs before the checks: the manager's
    // going must itself release the focus, ad and window holds.
    world.DestroyImmediate(&gm->gameObject());
    gm = nullptr;
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(music->mute());
}

}  // namespace
