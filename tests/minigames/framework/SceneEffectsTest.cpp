// The effects of the mini-games' scenes: none plays before its game asks, a burst ends on its own,
// and one that lasts while a state does is gone soon after its game stops it. The window draws a
// playing effect as a flash, so one left playing floats over the game for the rest of the visit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

enum class Kind { Burst, Held };

class SceneEffectsTest : public ::testing::Test {
protected:
    SceneEffectsTest() {
        LayerTable::Load(LayerTable::PathIn(GORVENNA_ASSETS_DIR));
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    }
    ~SceneEffectsTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        StartPanel::StartButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
};

TEST_F(SceneEffectsTest, NoEffectOfAGameSceneStaysOnUnasked) {
    // Every effect the scenes author, by scene and object name: the game plays a burst and leaves
    // it; it plays a held one when a state starts and stops it when the state ends.
    const std::map<std::string, std::map<std::string, Kind>> authored = {
        {"Moto", {{"CrashFx", Kind::Burst}}},
        {"AirHockey", {{"Fx", Kind::Burst}}},
        {"WhackAMole", {{"Fx0", Kind::Burst}, {"Fx1", Kind::Burst}, {"Stun", Kind::Held}}},
        {"Basketball", {{"Confetti", Kind::Burst}}},
        {"Hoop", {{"Fire", Kind::Held}}},
        {"Skeeball", {{"ConfettiEnd", Kind::Held}}},
        {"Glide", {}},
    };
    for (const auto& [scene, effects] : authored) {
        SCOPED_TRACE(scene);
        World world;
        world.scenes().SetBuildList({"Boot", "Game", scene});
        ASSERT_NE(world.scenes().LoadSceneNow(scene), nullptr);
        world.Run(0.5f);
        for (ParticleSystem* fx : world.FindObjectsOfType<ParticleSystem>(true)) {
            const std::string& name = fx->gameObject().name();
            SCOPED_TRACE(name);
            auto it = effects.find(name);
            ASSERT_NE(it, effects.end()) << "an effect the table does not know";
            EXPECT_FALSE(fx->IsAlive()) << "playing before its game asked";
            fx->Play();
            if (it->second == Kind::Held) {
                world.Run(2.f);
                ASSERT_TRUE(fx->isPlaying()) << "a held effect lasts until it is stopped";
                fx->Stop();
            }
            world.Run(1.5f);
            EXPECT_FALSE(fx->IsAlive());
        }
    }
}

}  // namespace
