// The shipped site template works as authored: a priced label, a trigger, and a table to build.
#include <fstream>
#include <sstream>

#include "platform/runtime/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/mall/sites/SiteFixture.h"

using namespace engine;
using namespace sites_test;

namespace {

// Feeds the shipped JSON files to the fixture's resources and drives the resulting site as the
// game would. The files must be written before LoadTemplate asks for them. Each test then
// instantiates the template under the mall root and initializes it, one to follow label, progress
// and cash through to the finished table, the other to compare label directions.
std::string Shipped(const std::string& path) {
    std::ifstream f(std::string(GORVENNA_ASSETS_DIR) + "/resources/" + path + ".json");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST_F(SiteTest, ShippedTemplateShowsPriceAndBuildsItsTable) {
    for (const char* path : {"Sites/ConstructionSite", "Sites/Buildings/Table"}) resources.Write(path, Shipped(path));
    StartGame({{"ShowProgressOnConstructionSites", "true"}});
    SetCash(1000);
    GameObject* tmpl = Resources::LoadTemplate("Sites/ConstructionSite");
    ASSERT_NE(tmpl, nullptr);
    GameObject* g = Instantiate(*tmpl, &MallRoot("m"));
    ContructionSite* site = g->GetComponent<ContructionSite>();
    ASSERT_NE(site, nullptr);
    ASSERT_NE(site->inventoryAmountText.get(), nullptr);
    ASSERT_NE(site->_indicatorTrigger.get(), nullptr);
    site->Initialize("Restaurant");
    // Looks the value up anew at each call, so it follows the site through payment, hiding and
    // completion.
    auto label = [&] { return world.SummaryValues()["sites.Site.label"]; };
    EXPECT_EQ(site->inventoryAmountText->text, "100");
    EXPECT_EQ(label(), "100");
    EXPECT_FLOAT_EQ(site->_progress->fillAmount, 0.f);

    StandOn(*site);
    Run(1.f, 0.05f);
    const int remaining = site->GetRemainingAmount();
    EXPECT_LT(remaining, 100);
    // The fill is the paid share of the price of 100: with 90 remaining it is 1 - 0.9 = 0.1.
    EXPECT_FLOAT_EQ(site->_progress->fillAmount, 1.f - remaining / 100.f);
    EXPECT_EQ(site->inventoryAmountText->text, std::to_string(remaining));
    EXPECT_EQ(label(), std::to_string(remaining));
    site->Toggle(false);
    EXPECT_EQ(label(), "") << "a hidden site shows nothing";
    site->Toggle(true);
    // The player has not left the trigger, so payment goes on to the end once the site is shown
    // again.
    Run(6.f, 0.05f);
    ASSERT_TRUE(site->Constructed());
    EXPECT_EQ(label(), "");
    GameObject* table = nullptr;
    // The building is looked for under the mall root, by the start of its name, so a suffix does
    // no harm.
    for (Transform* child : MallRoot("m").children())
        if (child->gameObject().name().rfind("Table", 0) == 0) table = &child->gameObject();
    ASSERT_NE(table, nullptr);
    // 1000 - 100: the payments made frame by frame add up to exactly the price.
    EXPECT_EQ(gm->Cash(), 900);
}

// A site turned about the vertical (corridors face away from spawn) keeps its price readable: its flat label
// lies as an unturned site's does, whatever the turn, and a second set-up does not turn it again.
TEST_F(SiteTest, ATurnedSiteKeepsItsLabelUpright) {
    resources.Write("Sites/ConstructionSite", Shipped("Sites/ConstructionSite"));
    resources.Write("Sites/Buildings/Table", Shipped("Sites/Buildings/Table"));
    StartGame({});
    GameObject* tmpl = Resources::LoadTemplate("Sites/ConstructionSite");
    ASSERT_NE(tmpl, nullptr);
    auto labelUp = [&](float yaw, int setUps) {
        GameObject* g = Instantiate(*tmpl, &MallRoot("m"));
        // The turn comes before Initialize, since set-up is what has to make up for it.
        g->transform().setRotation(Quat::Euler(0, yaw, 0));
        ContructionSite* site = g->GetComponent<ContructionSite>();
        for (int i = 0; i < setUps; ++i) site->Initialize("Restaurant");
        return site->IndicatorTransform()->rotation() * Vec3::up();
    };
    const Vec3 plain = labelUp(0, 1);
    for (float yaw : {90.f, 180.f, -90.f, 180.f}) {
        // Both 180° entries are set up twice. Correcting a flat label a second time would leave it
        // half a turn off, with a dot product near -1.
        const Vec3 up = labelUp(yaw, yaw == 180.f ? 2 : 1);
        EXPECT_NEAR(Vec3::Dot(up, plain), 1.f, 1e-4f) << "turned by " << yaw;
    }
}

}  // namespace
