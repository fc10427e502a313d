// Zones that pay or open while the player stands in them act on a new entry only: a site or an idle box
// that appears (or is shown) where the player already stands takes nothing and opens nothing until the
// player has stepped off and on again. Contacts come from the physics world, as in play.
#include "mall/idle/IdleShop.h"
#include "mall/upgrades/UpgradeArea.h"
#include "platform/physics/Physics.h"
#include "tests/mall/upgrades/CapsuleFixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

class FreshEntryTest : public CapsuleTest {
protected:
    void SetUp() override { Begin(); }
};

// However the site comes to be under the player, it waits for a step off and on; one shown elsewhere takes
// cash the moment the player walks on.
TEST_F(FreshEntryTest, ASiteUnderThePlayerTakesCashOnlyAfterANewEntry) {
    enum class How { Created, Shown, ShownAgainAfterHiding, WalkedOn };
    for (How how : {How::Created, How::Shown, How::ShownAgainAfterHiding, How::WalkedOn}) {
        SCOPED_TRACE(static_cast<int>(how));
        SetCash(1000);
        ContructionSite* site = nullptr;
        switch (how) {
            case How::Created:
                PlaceAt(kOnSite);
                site = Site();
                break;
            case How::Shown:
                PlaceAt(kAway);
                site = Site();
                site->Toggle(false);
                PlaceAt(kOnSite);
                site->Toggle(true);
                break;
            case How::ShownAgainAfterHiding:
                PlaceAt(kOnSite);
                site = Site();
                site->Toggle(false);
                Run(0.5f);
                site->Toggle(true);
                break;
            case How::WalkedOn:
                PlaceAt(kAway);
                site = Site();
                PlaceAt(kOnSite);
                break;
        }
        Run(2.f);
        if (how == How::WalkedOn) {
            EXPECT_LT(gm->Cash(), 1000) << "walked on: pays at once";
        } else {
            EXPECT_EQ(gm->Cash(), 1000) << "appeared under the player";
            EXPECT_EQ(site->GetRemainingAmount(), 100);
            EXPECT_FALSE(site->Dirty());
            PlaceAt(kOnSite + Vec3{2.f, 0, 0});  // off the site's edge, capsule clear
            PlaceAt(kOnSite);
            Run(2.f);
            EXPECT_LT(gm->Cash(), 1000) << "the new entry pays";
            EXPECT_LT(site->GetRemainingAmount(), 100);
        }
        Destroy(&site->gameObject());
        PlaceAt(kAway);
    }
}

// A site hidden with its object while it waits, shown again away from the player: the wait ended with the
// object, so the next walk on pays. One destroyed while it waits leaves the player touching zones as usual.
TEST_F(FreshEntryTest, AWaitEndsWithTheSiteObject) {
    PlaceAt(kOnSite);
    ContructionSite* site = Site();
    site->gameObject().SetActive(false);
    PlaceAt(kAway);
    site->gameObject().SetActive(true);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*site->GetComponent<BoxCollider>(), *capsule));
    PlaceAt(kOnSite);
    Run(2.f);
    EXPECT_LT(gm->Cash(), 1000);

    SetCash(1000);
    Destroy(&site->gameObject());
    PlaceAt(kAway);
    ContructionSite* next = Site();
    Run(0.1f);
    Destroy(&next->gameObject());  // destroyed while holding off the player still standing on the first
    Run(0.1f);
    SUCCEED();
}

// The shipped idle box built by a site the player stands on: its collect zone appears under the player and
// neither collects nor opens until the player steps out and back in.
TEST_F(FreshEntryTest, AnIdleBoxBuiltUnderThePlayerWaitsForANewEntry) {
    for (const char* path : {"IdleShops/Corner", "UI/IdleShopLabel", "UI/CollectPadMark", "UI/UpgradePadMark", "Configs/IdleShops/Corner", "Configs/IdleShops/Capacity",
                             "Configs/IdleShops/Generation"})
        resources.Write(path, Shipped(path));
    GameObject* box = Resources::LoadTemplate("IdleShops/Corner");
    ASSERT_NE(box, nullptr);
    ContructionSite* site = MakeSite("Idle_Corner", 300);
    site->_buildingPrefab.reset(box);
    site->Initialize("m");
    // On the site's near edge, inside the spot where the box's collect zone (1.8 m before it, on the
    // camera's side) will be.
    const Vec3 inZone = kOnSite + Vec3{0, 0, -1.2f};
    PlaceAt(inZone);
    GameObject* built = site->FinishConstruction(false);
    ASSERT_NE(built, nullptr);
    UpgradeArea* collect = built->GetComponent<IdleShop>()->_interactionZone.get();
    ASSERT_NE(collect, nullptr);
    int entered = 0;
    for (UpgradeArea* zone : built->GetComponentsInChildren<UpgradeArea>())
        zone->PlayerEnter.Add([&](PlayerController*) { ++entered; });
    Run(2.f);
    EXPECT_EQ(entered, 0) << "appeared under the player";
    PlaceAt(inZone + Vec3{0, 0, -4.f});
    PlaceAt(inZone);
    EXPECT_EQ(entered, 1) << "the new entry counts";
    EXPECT_EQ(collect->Player(), player->GetComponent<PlayerController>());
}

}  // namespace
