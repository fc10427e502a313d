/*
 * Runs the real service code against the assets the game ships, taken from GORVENNA_ASSETS_DIR, so
 * a broken asset fails here. The first test loads each asset on its own, the second lets PelkCore
 * build its modules from them, and the third goes through the Boot scene. The later tests lean on
 * what the first checks, so read its failures first.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"
#include "services/consent/ConsentInitializer.h"
#include "services/core/PelkAppConfiguration.h"
#include "services/core/PelkCore.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "services/remoteconfig/RemoteConfiguration.h"

using namespace engine;
using namespace pelk;

// The game's own assets, as the boot scene uses them.
class AuthoredAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(std::string(GORVENNA_ASSETS_DIR) + "/resources");
        // Drops saved preferences, so what one test stores, such as the session count, does not
        // reach the next.
        PlayerPrefs::SetStore(nullptr);
    }
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
};

TEST_F(AuthoredAssetsTest, ConfigurationAssetsAndModuleTemplatesLoad) {
    auto app = Resources::Load<PelkAppConfiguration>(PelkAppConfiguration::ResourcePath);
    ASSERT_NE(app, nullptr);
    // Off: nobody would answer the popup in a headless run, and the modules after consent wait for it.
    EXPECT_FALSE(app->ShowPrePermissionPopup());

    auto rc = Resources::Load<RemoteConfiguration>(RemoteConfiguration::ResourcePath);
    ASSERT_NE(rc, nullptr);
    EXPECT_FALSE(rc->DebugMode);
    ASSERT_EQ(rc->Variables.size(), 5u);
    // Make gives no value for an entry it cannot turn into a variable; the key in the message
    // names the entry at fault.
    for (const auto& v : rc->Variables)
        EXPECT_TRUE(RemoteVariable::Make(v.Key, v.StringValue, v.UpdateOnRefresh, v.Type).has_value()) << v.Key;

    auto* consent = Resources::LoadComponent<ConsentInitializer>("Initializers/ConsentInitializer");
    ASSERT_NE(consent, nullptr);
    ASSERT_NE(consent->_prePopupTemplate.get(), nullptr);
    EXPECT_NE(consent->_prePopupTemplate->_animParent.get(), nullptr);
    EXPECT_NE(Resources::LoadComponent<RemoteConfigManager>("Initializers/RemoteConfigManager"), nullptr);
}

TEST_F(AuthoredAssetsTest, TheRootStartsTheGamesModulesFromTheResourceFolder) {
    World world;
    PelkCore* core = world.CreateObject("PelkCore")->AddComponent<PelkCore>();
    EXPECT_NE(core->Configuration(), nullptr);
    // No world step comes before this check: consent has to finish while AddComponent is still
    // running, which it can do because the popup is off.
    EXPECT_TRUE(core->IsModuleFinalized(PelkModuleKey::ConsentInitializer));
    EXPECT_NE(dynamic_cast<RemoteConfigManager*>(PelkCore::RemoteConfigManager()), nullptr);
    // The caller's default is false, so a true answer can only come from the loaded configuration.
    EXPECT_EQ(PelkCore::RemoteConfigManager()->GetBool("PreventIntAfterRewarded", false), true);
}

TEST_F(AuthoredAssetsTest, TheBootSceneCreatesTheRootWhichOutlivesTheSceneChange) {
    Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
    World world;
    ASSERT_NE(world.scenes().LoadSceneNow("Boot"), nullptr);
    PelkCore* core = PelkCore::Instance();
    ASSERT_NE(core, nullptr);
    // The root has to sit in this scene, or the change to "Game" would destroy it along with the
    // boot scene.
    EXPECT_EQ(core->gameObject().scene(), world.dontDestroyScene());
    world.scenes().LoadScene("Game");
    world.Step(1.f / 60);
    world.Step(1.f / 60);
    EXPECT_EQ(PelkCore::Instance(), core);
    EXPECT_NE(PelkCore::ConsentManager(), nullptr);
    // The boot scene loaded again brings a second root, which removes itself.
    world.scenes().LoadSceneNow("Boot", LoadSceneMode::Additive);
    // The second root is gone only after a step, so the count below would be too early without it.
    world.Step(1.f / 60);
    EXPECT_EQ(PelkCore::Instance(), core);
    EXPECT_EQ(world.FindObjectsOfType<PelkCore>().size(), 1u);
}
