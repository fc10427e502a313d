// The shipped site template made an advertisement site by the remote switch and a price override: the
// player standing on it is offered an advertisement through the template's own upgrade area, pays nothing,
// and the site is built when the advertisement pays out. A cash site of the same template ignores its area.
#include "core/floors/PriceConfig.h"
#include "mall/upgrades/UpgradeArea.h"
#include "tests/mall/upgrades/CapsuleFixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

class AdSiteTemplateTest : public CapsuleTest {
protected:
    ContructionSite* ShippedSite(bool rewardedOverride) {
        for (const char* path : {"Sites/ConstructionSite", "Sites/Buildings/Table"}) resources.Write(path, Shipped(path));
        MallOverride mall;
        mall._id = "m";
        ConstructionSiteOverride o;
        o._id = "Site";
        o._overridePrice = 60;
        o._overrideRewarded = rewardedOverride ? 1 : 0;
        mall._constSiteOverrides.push_back(o);
        prices->_mallOverrides.push_back(mall);
        Begin({{"UseRewardedAdsForConstruction", "true"}});
        GameObject* tmpl = Resources::LoadTemplate("Sites/ConstructionSite");
        EXPECT_NE(tmpl, nullptr);
        PlaceAt(kAway);
        GameObject* g = Instantiate(*tmpl, kOnSite, Quat::identity(), &MallRoot("m"));
        ContructionSite* site = g->GetComponent<ContructionSite>();
        site->Initialize("m");
        return site;
    }
};

TEST_F(AdSiteTemplateTest, AnAdSiteOpensByAnAdvertisementFromItsArea) {
    ContructionSite* site = ShippedSite(true);
    ASSERT_TRUE(site->OpenWithRewarded());
    ASSERT_NE(site->_upgradeArea.get(), nullptr) << "the template binds its upgrade area";
    EXPECT_EQ(Summary("sites.Site.label"), ContructionSite::FreeText);
    PlaceAt(kOnSite);
    Run(1.f);
    EXPECT_EQ(gm->Cash(), 1000) << "an ad site takes no cash";
    ASSERT_EQ(ads->rewarded.size(), 1u) << "standing on it asks for an advertisement once";
    EXPECT_EQ(ads->rewarded[0].first, "const_rewarded");
    ads->rewarded[0].second(true);
    EXPECT_TRUE(site->Constructed());
    EXPECT_EQ(gm->Cash(), 1000);
}

// Without a ready advertisement, and on a site hidden by its owner, the area takes nobody.
TEST_F(AdSiteTemplateTest, TheAreaTakesThePlayerOnlyWhileAnAdIsReadyAndTheSiteShown) {
    ContructionSite* site = ShippedSite(true);
    PlaceAt(kAway);
    ads->availability.Invoke(false);
    PlaceAt(kOnSite);
    Run(1.f);
    EXPECT_TRUE(ads->rewarded.empty()) << "no advertisement ready";
    PlaceAt(kAway);
    ads->availability.Invoke(true);
    site->Toggle(false);
    PlaceAt(kOnSite);
    Run(1.f);
    EXPECT_TRUE(ads->rewarded.empty()) << "hidden";
    EXPECT_FALSE(site->Constructed());
}

TEST_F(AdSiteTemplateTest, ACashSiteOfTheTemplateIgnoresItsArea) {
    ContructionSite* site = ShippedSite(false);
    ASSERT_FALSE(site->OpenWithRewarded());
    PlaceAt(kOnSite);
    Run(3.f);
    EXPECT_TRUE(ads->rewarded.empty());
    EXPECT_LT(gm->Cash(), 1000);
    EXPECT_LT(site->GetRemainingAmount(), 60);
}

}  // namespace
