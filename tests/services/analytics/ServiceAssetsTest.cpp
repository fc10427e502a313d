/*
 * Loads the committed templates and configuration assets through the resource loader the game
 * itself uses and checks what comes out. The fixture points the loader at the asset folder before
 * each test, so both tests read the real content instead of generated files. Templates are checked
 * by path and by the component type found on them. Configuration assets are loaded as typed
 * objects, and their fields are read directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/vendors/Secrets.h"
#include "services/ads/ALAdProvider.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/FacebookAnalyticsProvider.h"
#include "services/analytics/FacebookInitializer.h"
#include "services/analytics/FirebaseAnalyticsProvider.h"
#include "services/analytics/FirebaseInitializer.h"
#include "services/analytics/GAAnalyticsProvider.h"
#include "services/analytics/GAInitializer.h"
#include "services/attribution/AdjustAnalyticsProvider.h"
#include "services/attribution/AdjustAttribConfiguration.h"
#include "services/attribution/AdjustInitializer.h"

using namespace engine;
using namespace pelk;

// The committed content under assets/resources: every template loads with its component, and the
// secrets are placeholders.
class ServiceAssetsTest : public ::testing::Test {
protected:
    // The root is static state shared by the whole test binary, so it is set again before each
    // test in case another fixture has pointed it elsewhere.
    void SetUp() override { Resources::SetRoot(std::string(GORVENNA_ASSETS_DIR) + "/resources"); }
    template <class T>
    static bool Carries(const std::string& path) {
        // A path that does not load and a template without a T both end as false, so a failed
        // check does not say which of the two happened.
        GameObject* g = Resources::LoadTemplate(path);
        return g && g->GetComponent<T>();
    }
};

TEST_F(ServiceAssetsTest, ModuleAndProviderTemplatesLoad) {
    // The capture has to exist before the first load, because the loop at the end judges only the
    // lines logged while it is alive.
    LogCapture log;
    EXPECT_TRUE(Carries<AnalyticsManager>("Initializers/AnalyticsManager"));
    EXPECT_TRUE(Carries<AdManager>("Initializers/AdManager"));
    EXPECT_TRUE(Carries<FirebaseInitializer>("Initializers/FirebaseInitializer"));
    EXPECT_TRUE(Carries<FacebookInitializer>("Initializers/FacebookInitializer"));
    EXPECT_TRUE(Carries<GAInitializer>("Initializers/GAInitializer"));
    EXPECT_TRUE(Carries<AdjustInitializer>("Initializers/AdjustInitializer"));
    // Finding the component is not enough here: its reference to the SDK object template must
    // resolve too.
    EXPECT_TRUE(Resources::LoadComponent<AdjustInitializer>("Initializers/AdjustInitializer")->_adjustObjectTemplate);
    EXPECT_TRUE(Carries<ALAdProvider>("AdProviders/ALAdProvider"));
    // The count matches the four providers checked below, so a fifth template added to the folder
    // fails here until it gets a check of its own.
    EXPECT_EQ(Resources::LoadAllTemplates("AnalyticsProviders").size(), 4u);
    EXPECT_TRUE(Carries<FirebaseAnalyticsProvider>("AnalyticsProviders/FirebaseAnalyticsProvider"));
    EXPECT_TRUE(Carries<FacebookAnalyticsProvider>("AnalyticsProviders/FacebookAnalyticsProvider"));
    EXPECT_TRUE(Carries<GAAnalyticsProvider>("AnalyticsProviders/GAAnalyticsProvider"));
    EXPECT_TRUE(Carries<AdjustAnalyticsProvider>("AnalyticsProviders/AdjustAnalyticsProvider"));
    // Only errors fail the test; warnings logged during loading pass.
    for (auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(ServiceAssetsTest, ConfigurationAssetsHoldPlaceholdersForSecrets) {
    auto ads = Resources::Load<AdConfig>(AdConfig::ResourcePath);
    // A fatal check, since the pointer is dereferenced right after it.
    ASSERT_TRUE(ads);
    EXPECT_TRUE(Secrets::IsPlaceholder(ads->_appLovinSdkKey));
    EXPECT_FALSE(ads->AppLovinIntAdUnitAndroid().empty());
    EXPECT_FALSE(ads->AppLovinRewardedAdUnitAndroid().empty());
    EXPECT_FALSE(ads->AppLovinBannerAdUnitAndroid().empty());

    auto attrib = Resources::Load<AdjustAttribConfiguration>(AdjustAttribConfiguration::ResourcePath);
    ASSERT_TRUE(attrib);
    EXPECT_EQ(attrib->_secretId, 0);
    EXPECT_EQ(attrib->_info1, 0);
    EXPECT_EQ(attrib->_info2, 0);
    EXPECT_EQ(attrib->_info3, 0);
    EXPECT_EQ(attrib->_info4, 0);
    // The app token and the event mapping are ordinary content, so they must be filled in even in
    // the committed asset.
    EXPECT_FALSE(attrib->AppToken().empty());
    EXPECT_FALSE(attrib->AdjustEvents().empty());
}
