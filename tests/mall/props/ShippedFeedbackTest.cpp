// The shipped templates carry the feedback their animations play: a template with an empty field plays
// nothing, silently.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/Character.h"
#include "characters/customers/TheaterCustomerController.h"
#include "characters/npc/AIControllerBase.h"
#include "characters/workers/HireMeWorker.h"
#include "mall/props/JakuziPropAnims.h"
#include "mall/props/SpaBedPropAnims.h"
#include "mall/props/SunbedPropAnims.h"
#include "mall/props/TablePropAnims.h"
#include "mall/upgrades/UpgradeArea.h"
#include "mall/venues/Shop.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/World.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

// Pairs a template path with a predicate over the loaded object. The predicate takes a reference,
// so the load has to be checked for null before it is called.
struct Case {
    const char* path;
    std::function<bool(GameObject&)> authored;
};

// Gives null when no T is found, which is why each predicate tests the pointer before it reads a
// field.
template <class T>
T* Find(GameObject& g) {
    return g.GetComponentInChildren<T>(true);
}

// Both effects have to be set; one alone fails the template. The && chain turns an absent
// component into a plain false instead of a null read.
bool TableSparkles(GameObject& g) {
    TablePropAnims* a = Find<TablePropAnims>(g);
    return a && a->_itemPlacedParticles && a->_itemConsumedParticles;
}

// The two effects sit on different components, so both are looked up separately: the trail on
// Character, the skin switch on AIControllerBase. A template lacking either component fails just
// as one with an empty field does.
bool CustomerTrailAndSkinSwitch(GameObject& g) {
    Character* c = Find<Character>(g);
    AIControllerBase* ai = Find<AIControllerBase>(g);
    return c && c->_walkParticles && ai && ai->_switchSkinParticle;
}

TEST(ShippedFeedbackTest, TemplatesAuthorTheirFeedbackFields) {
    testsupport::UseProjectLayers();
    // Set before the first LoadTemplate, so that the relative paths below are looked up among the
    // shipped assets.
    Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
    World world;
    const Case cases[] = {
        {"Venues/RestaurantTable", TableSparkles},
        {"Venues/ConcertSeat", TableSparkles},
        {"Venues/ConcertVipSeat", TableSparkles},
        {"Venues/SpaJakuzi",
         [](GameObject& g) {
             JakuziPropAnims* a = Find<JakuziPropAnims>(g);
             // One bottle position is enough, while the three water transforms and both particle
             // fields must all be set.
             return a && a->bottlePositions.size() >= 1 && a->_waterTransform && a->_waterEmpty && a->_waterFull &&
                    a->_waterBalloons && a->_cleanParticles;
         }},
        {"Venues/SpaMassageBed",
         [](GameObject& g) {
             SpaBedPropAnims* a = Find<SpaBedPropAnims>(g);
             return a && !a->rockPositions.empty();
         }},
        {"Venues/SpaSwimPlace",
         [](GameObject& g) {
             SunbedPropAnims* a = Find<SunbedPropAnims>(g);
             return a && a->bedTowel && a->bedTowelRestTransform && a->bedTowelInitialTransform;
         }},
        {"Characters/TheaterCustomer",
         [](GameObject& g) {
             TheaterCustomerController* c = Find<TheaterCustomerController>(g);
             // The size test comes first because it guards the two indexed reads. The theater
             // template then has to pass the same check as the other customers.
             return c && c->handProps.size() == 2 && c->handProps[0] && c->handProps[1] && CustomerTrailAndSkinSwitch(g);
         }},
        {"Characters/Customer", CustomerTrailAndSkinSwitch},
        {"Characters/ArcadeCustomer", CustomerTrailAndSkinSwitch},
        {"Characters/GymCustomer", CustomerTrailAndSkinSwitch},
        {"Characters/Shopper", CustomerTrailAndSkinSwitch},
        {"Characters/SpaCustomer", CustomerTrailAndSkinSwitch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* tmpl = Resources::LoadTemplate(c.path);
        // A template that fails to load ends the whole test, leaving the later rows unchecked. An
        // empty field only marks its own row as failed and the loop goes on; the trace gives the
        // path, not the field.
        ASSERT_NE(tmpl, nullptr);
        EXPECT_TRUE(c.authored(*tmpl));
    }
}

// "ExtraHireMe" brings the venue's hire-me offer: a template whose standing area opens its prompt.
TEST(ShippedFeedbackTest, EveryVenueThatHiresOffersAHireMeWorker) {
    testsupport::UseProjectLayers();
    Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
    World world;
    for (const char* path : {"Venues/Market", "Venues/Spa", "Venues/Gym", "Venues/ConcertHall"}) {
        SCOPED_TRACE(path);
        GameObject* venue = Resources::LoadTemplate(path);
        ASSERT_NE(venue, nullptr);
        Shop* shop = venue->GetComponent<Shop>();
        ASSERT_NE(shop, nullptr);
        ASSERT_FALSE(shop->_workerPosts.empty()) << "the offer stands at the first worker post";
        GameObject* offer = shop->_extraHireMeWorkerPrefab.get();
        ASSERT_NE(offer, nullptr);
        ASSERT_NE(offer->GetComponent<HireMeWorker>(), nullptr);
        UpgradeArea* area = offer->GetComponentInChildren<UpgradeArea>(true);
        ASSERT_NE(area, nullptr);
        // Exactly one call is allowed: none would make the indexed reads below invalid, and a
        // second would do something more than open the prompt.
        ASSERT_EQ(area->UpgradeUITriggeredCalls.size(), 1u);
        // The target is compared by identity, so a call wired to another object fails even if that
        // object carries a HireMeWorker too. The method is held as text and must match to the
        // letter.
        EXPECT_EQ(area->UpgradeUITriggeredCalls[0].target.get(), offer);
        EXPECT_EQ(area->UpgradeUITriggeredCalls[0].method, "HireMeWorker.TriggerPopup");
    }
}

}  // namespace
