// Stacks that need prop heights and zones that need triggers and overlap sweeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemTestSupport.h"
#include "items/CapacityIndicator.h"
#include "items/DropZone.h"
#include "items/InteractionPoint.h"
#include "items/Shelf.h"
#include "items/SupplyZone.h"
#include "items/TriggerProxy.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Layers.h"
#include "support/ProjectLayers.h"

using namespace engine;
using namespace itemtest;

namespace {

class PhysicalFlowTest : public ::testing::Test {
protected:
    const int kPlayerLayer = testsupport::ProjectLayer("Player");
    const int kNpcLayer = testsupport::ProjectLayer("NPC");

    // A type whose props stand `height` tall.
    ResourceConfigPtr MakeTallType(const std::string& name, float height) {
        ResourceConfigPtr type = w.MakeType(name);
        GameObject* tmpl = type->itemTemplate.get();
        auto box = tmpl->AddComponent<BoxCollider>();
        box->setSize(Vec3{0.3f, height, 0.3f});
        // The stack measures a prop by this box. MakeType has already registered the type with the
        // pool, so props should be taken only after this method returns; one copied from the
        // template earlier would lack the box.
        tmpl->GetComponent<Prop>()->_stackingBounds.reset(box);
        return type;
    }
    InventoryStack* AddStack(InventoryBase* inv) {
        auto stack = inv->gameObject().AddComponent<InventoryStack>();
        // A child of the carrier, so the pile moves with it and the tests can read item positions
        // in local space.
        GameObject* anchor = w.world.CreateObject("Anchor", &inv->transform());
        stack->_stackParent.reset(&anchor->transform());
        stack->_useMaxIndicator = true;
        stack->_maxIndicator.reset(w.world.CreateObject("MAX"));
        // Starts hidden, so that a visible indicator is the result of ToggleMax.
        stack->_maxIndicator->SetActive(false);
        return stack;
    }
    // A carrier that physics sees moving: a kinematic body with a small sphere.
    DynamicInventory* Body(DynamicInventory* inv, int layer) {
        inv->gameObject().setLayer(layer);
        inv->gameObject().AddComponent<SphereCollider>()->setRadius(0.3f);
        auto rb = inv->gameObject().AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        return inv;
    }

    // A zone with a trigger box seen through one proxy on the same object.
    template <class Zone>
    Zone* MakeZone(const std::string& name, ResourceRelocator* station, Vec3 at, bool playerOnly = false) {
        GameObject* g = w.world.CreateObject(name);
        g->transform().setPosition(at);
        auto box = g->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        // Reaches 1 unit from the zone's position on each axis: a carrier at x = 0.5 is inside a
        // zone at the origin, one at x = 10 is well outside.
        box->setSize(Vec3{2, 2, 2});
        auto proxy = g->AddComponent<TriggerProxy>();
        proxy->_collider.reset(box);
        proxy->_playerOnly = playerOnly;
        // Called by hand once the fields are set, because _collider was still empty while the
        // proxy was being added.
        proxy->Activate();
        Zone* zone = g->AddComponent<Zone>();
        zone->relocators.emplace_back(station);
        zone->_collider.reset(box);
        // One proxy serves NPCs and the player alike. With playerOnly set, NPCs get nothing from
        // the trigger and can be registered by the sweep alone.
        zone->_npcColliderProxy.reset(proxy);
        zone->_playerColliderProxy.reset(proxy);
        // The link goes both ways: the zone lists the station, and the station knows the zone as
        // its interaction location.
        station->_interactionLocation.reset(zone);
        return zone;
    }

    ItemWorld w;
};

// ---- stack geometry -----------------------------------------------------------------------------

TEST_F(PhysicalFlowTest, PileStandsPropOnPropWithTheCursorAndMaxAbove) {
    ResourceConfigPtr A = MakeTallType("A", 0.2f);
    DynamicInventory* c = w.MakeCarrier("c", 5);
    InventoryStack* stack = AddStack(c);
    w.Step(0.02f);
    // The third argument is false, so the props land at once instead of flying in.
    for (int i = 0; i < 3; ++i) stack->AddItem(PropPool::GetProp(A), nullptr, false, false);
    w.Step(0.02f, 6);  // standing still: the speed ring is all zeros
    for (int i = 0; i < 3; ++i) {
        Vec3 p = stack->Items()[static_cast<size_t>(i)].obj->transform().localPosition();
        EXPECT_NEAR(p.y, 0.2f * i, 1e-5f);
        EXPECT_NEAR(p.z, 0.f, 1e-6f);
    }
    // Three props of 0.2 put the cursor at 0.6, where the next one would stand; the MAX marker
    // checked below sits 0.5 above that, at 1.1.
    EXPECT_NEAR(stack->StackCursor()->localPosition().y, 0.6f, 1e-5f);
    int key = 0;
    stack->ToggleMax(true, &key);
    EXPECT_NEAR(stack->_maxIndicator->transform().localPosition().y, 1.1f, 1e-5f);
}

TEST_F(PhysicalFlowTest, RunningAtTopSpeedLeansThePileFully) {
    ResourceConfigPtr A = MakeTallType("A", 0.2f);
    StackingConfig& cfg = w.host->stacking;
    cfg.MaxSpeed = 5.f;
    cfg.MaxLean = 0.4f;
    // A straight line from 0 to 1 keeps the expected lean proportional to an item's place in the
    // pile.
    cfg.StackLeanCurve = AnimationCurve::Linear(0, 0, 1, 1);
    DynamicInventory* c = w.MakeCarrier("c", 5);
    InventoryStack* stack = AddStack(c);
    for (int i = 0; i < 4; ++i) stack->AddItem(PropPool::GetProp(A), nullptr, false, false);
    w.Step(0.1f);
    float x = 0.f;
    // Six moving frames run before the check, giving the speed ring time to lose its standing
    // samples.
    for (int frame = 0; frame < 6; ++frame) {
        x += 1.f;  // 10 units a second, capped at MaxSpeed
        c->transform().setPosition(Vec3{x, 0, 0});
        w.Step(0.1f);
    }
    EXPECT_FLOAT_EQ(stack->Speed, 5.f);
    // Item 3 of 4 is at 3 / 4 = 0.75 of the pile, and at full speed that share of MaxLean is 0.75
    // * 0.4 = 0.3. The lean is along the carrier's local -z even though it moves along x, and item
    // 0 gets a share of 0 and stays put.
    EXPECT_NEAR(stack->Items()[3].obj->transform().localPosition().z, -0.75f * 0.4f, 1e-5f);
    EXPECT_NEAR(stack->Items()[0].obj->transform().localPosition().z, 0.f, 1e-6f);
}

TEST_F(PhysicalFlowTest, FlyingPropCountsForTheCursorButNotForThePile) {
    ResourceConfigPtr A = MakeTallType("A", 0.25f);
    DynamicInventory* c = w.MakeCarrier("c", 5);
    InventoryStack* stack = AddStack(c);
    w.Step(0.02f);
    stack->AddItem(PropPool::GetProp(A), nullptr, false, false);
    Prop* flying = PropPool::GetProp(A);
    flying->transform().setPosition(Vec3{4, 0, 0});
    stack->AddItem(flying, nullptr, true, false);
    stack->AddItem(PropPool::GetProp(A), nullptr, false, false);  // lands at once, above the flying one's room
    // A step this short leaves the second prop in the air, which the checks below rely on.
    w.Step(0.02f);
    // The cursor makes room for all three props, 3 * 0.25 = 0.75, while the third prop stands on
    // the single one that has landed, at 0.25.
    EXPECT_NEAR(stack->StackCursor()->localPosition().y, 0.75f, 1e-5f);
    EXPECT_NEAR(stack->Items()[2].obj->transform().localPosition().y, 0.25f, 1e-5f);  // the pile skips the flyer
    EXPECT_FALSE(stack->AllItemsPlaced());
}

TEST_F(PhysicalFlowTest, DividingDropsTheTopItemsAndTheirUnits) {
    ResourceConfigPtr A = MakeTallType("A", 0.2f);
    DynamicInventory* c = w.MakeCarrier("c", 10);
    InventoryStack* stack = AddStack(c);
    // Units and props are added separately here, so both counts have to be 7 for the division to
    // take the same number from each.
    c->AddResource(nullptr, A, 7);
    for (int i = 0; i < 7; ++i) stack->AddItem(PropPool::GetProp(A), nullptr, false, false);
    Prop* bottom = stack->Items()[0].obj.get();
    Prop* second = stack->Items()[1].obj.get();
    Prop* top = stack->Items()[6].obj.get();
    // Integer division leaves 7 / 3 = 2 units, and the two lowest props stay with them.
    c->DivideResources(3);  // 7 - 7 / 3 = 5 fall
    EXPECT_EQ(c->GetAmount(A), 2);
    ASSERT_EQ(stack->ItemCount(), 2);
    EXPECT_EQ(stack->Items()[0].obj.get(), bottom);
    EXPECT_EQ(top->OwnerInventory, nullptr);
    // A dropped prop no longer belongs to a stack and has gained a rigidbody, so it can fall on
    // its own.
    EXPECT_NE(top->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NEAR(stack->StackCursor()->localPosition().y, 0.4f, 1e-5f);
    // Forty steps are 4 s, enough for the 3.4 s until the prop is back in the pool. It can still
    // be read through top, because it is released and not destroyed.
    w.Step(0.1f, 40);  // 3 s, then a 0.4 s shrink
    EXPECT_FALSE(top->InUse);
    EXPECT_TRUE(second->InUse);
}

// ---- zones: triggers and the sweep ---------------------------------------------------------------

TEST_F(PhysicalFlowTest, PlayerEnteringAndLeavingTheZoneRegistersAndUnregisters) {
    ResourceConfigPtr A = w.MakeType("A");
    auto d = w.MakeDispenser("supply", A, -1, -1);
    MakeZone<SupplyZone>("SupplyZone", d, Vec3{0, 0, 0}, true);
    DynamicInventory* player = Body(w.MakePlayer(10), kPlayerLayer);
    // Objects start at the origin, which is inside this zone, so the player is moved away before
    // the first step.
    player->transform().setPosition(Vec3{10, 0, 0});
    w.Step(0.02f, 3);
    EXPECT_FALSE(d->HasInteraction(player));
    player->transform().setPosition(Vec3{0.5f, 0, 0});
    w.Step(0.02f, 3);
    EXPECT_TRUE(d->HasInteraction(player));
    // Three steps of 0.1 s match the dispenser's default period of 0.1 s, so at least one transfer
    // falls due.
    w.Step(0.1f, 3);
    EXPECT_GT(player->GetAmount(A), 0);
    player->transform().setPosition(Vec3{10, 0, 0});
    w.Step(0.02f, 3);
    EXPECT_FALSE(d->HasInteraction(player));
}

TEST_F(PhysicalFlowTest, PlayerOnlyProxyIgnoresOtherLayers) {
    ResourceConfigPtr A = w.MakeType("A");
    auto d = w.MakeDispenser("supply", A, -1, -1);
    MakeZone<SupplyZone>("SupplyZone", d, Vec3{0, 0, 0}, true);
    // Its target is this very dispenser, so heading elsewhere cannot be the reason why it stays
    // unregistered.
    DynamicInventory* npc = Body(w.MakeNpc("npc", 10, d), 0);
    npc->transform().setPosition(Vec3{0.2f, 0, 0});
    w.Step(0.02f, 3);
    EXPECT_FALSE(d->HasInteraction(npc));  // not on the player layer, and not on "NPC" for the sweep
}

TEST_F(PhysicalFlowTest, SweepFindsAStandingNpcOnceItHeadsForTheStation) {
    ResourceConfigPtr A = w.MakeType("A");
    auto mine = w.MakeDispenser("mine", A, -1, -1);
    auto other = w.MakeDispenser("other", A, -1, -1);
    MakeZone<SupplyZone>("SupplyZone", mine, Vec3{0, 0, 0}, true);  // its trigger listens to the player only
    DynamicInventory* npc = Body(w.MakeNpc("worker", 10, other), kNpcLayer);
    npc->transform().setPosition(Vec3{0.5f, 0, 0.5f});
    w.Step(0.1f, 5);
    // It stands inside the zone on the NPC layer, so only its target keeps it from being
    // registered.
    EXPECT_FALSE(mine->HasInteraction(npc));  // walks through, heading elsewhere
    npc->GetComponent<TestNpc>()->target.reset(mine);
    int frames = 0;
    // The limit of 40 frames ends the loop if the sweep does not find the NPC, so the test fails
    // instead of hanging.
    while (!mine->HasInteraction(npc) && frames < 40) {
        w.Step(0.1f);
        ++frames;
    }
    EXPECT_TRUE(mine->HasInteraction(npc));
    // Allows 20 frames of 0.1 s, a wait of 2 s; a 21st would give 2.1 and fail. The extra 0.05
    // absorbs rounding.
    EXPECT_LE(frames * 0.1f, 2.05f);
}

TEST_F(PhysicalFlowTest, SweepResumesWhenAHiddenSupplyZoneIsShownAgain) {
    ResourceConfigPtr A = w.MakeType("A");
    auto d = w.MakeDispenser("supply", A, -1, -1);
    auto zone = MakeZone<SupplyZone>("SupplyZone", d, Vec3{0, 0, 0}, true);  // NPCs are found by the sweep only
    w.Step(0.1f);
    ASSERT_TRUE(zone->Toggle(false));
    w.Step(0.1f, 3);
    ASSERT_TRUE(zone->Toggle(true));
    w.Step(0.1f);
    // Made only after the zone is back, so a registration must come from a sweep that ran after
    // the toggle.
    DynamicInventory* npc = Body(w.MakeNpc("worker", 10, d), kNpcLayer);
    npc->transform().setPosition(Vec3{0.5f, 0, 0.5f});
    // 21 steps are 2.1 s, just past the wait of about 2 s that the test above allows the sweep.
    w.Step(0.1f, 21);
    EXPECT_TRUE(d->HasInteraction(npc));
}

// The sweep looks at the zone's position plus the collider's centre, and does not scale its volume.
struct SweepCase {
    const char* name;
    // Chooses a box of 2 x 2 x 2 or a sphere of radius 1; both reach 1 unit from their centre
    // along an axis.
    bool box;
    Vec3 centre;
    Vec3 inside;   // within the volume around position + centre
    Vec3 outside;  // within the volume around the position alone, or within the scaled volume
};

class SweepVolumeTest : public PhysicalFlowTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepVolumeTest, RegistersTheNpcsInsideItsVolumeOnly) {
    const SweepCase& c = GetParam();
    ResourceConfigPtr A = w.MakeType("A");
    auto d = w.MakeDispenser("d", A, -1, -1);
    GameObject* g = w.world.CreateObject("Zone");
    g->transform().setPosition(Vec3{1, 0, 1});
    // Large enough to expose a scaled volume: a radius of 1 would become 10 and take in the
    // outside point at (4, 0, 1), which is 3 units from the zone.
    g->transform().setLocalScale(Vec3{10, 10, 10});
    engine::Collider* volume = nullptr;
    if (c.box) {
        auto box = g->AddComponent<BoxCollider>();
        box->setSize(Vec3{2, 2, 2});
        volume = box;
    } else {
        auto sphere = g->AddComponent<SphereCollider>();
        sphere->setRadius(1.f);
        volume = sphere;
    }
    volume->setIsTrigger(true);
    volume->setCenter(c.centre);
    // No trigger proxy is attached, so the sweep called below is what registers an NPC.
    auto zone = g->AddComponent<InteractionPoint>();
    zone->relocators.emplace_back(d);
    zone->_collider.reset(volume);
    DynamicInventory* in = Body(w.MakeNpc("in", 5, d), kNpcLayer);
    in->transform().setPosition(c.inside);
    // Same layer, same target and same body as the first NPC; position is the one thing that
    // differs.
    DynamicInventory* out = Body(w.MakeNpc("out", 5, d), kNpcLayer);
    out->transform().setPosition(c.outside);
    w.Step(0.02f, 2);
    // Called directly, so the test does not depend on when the zone's own sweep falls due.
    zone->SweepForNpcs();
    EXPECT_TRUE(d->HasInteraction(in));
    EXPECT_FALSE(d->HasInteraction(out));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, SweepVolumeTest,
    ::testing::Values(SweepCase{"SphereIgnoresTheScale", false, Vec3{0, 0, 0}, Vec3{1.8f, 0, 1}, Vec3{4, 0, 1}},
                      SweepCase{"SphereAroundItsCentre", false, Vec3{4, 0, 0}, Vec3{5, 0, 1.5f}, Vec3{1, 0, 1.5f}},
                      SweepCase{"BoxIgnoresTheScale", true, Vec3{0, 0, 0}, Vec3{1.8f, 0, 1}, Vec3{4, 0, 1}},
                      SweepCase{"BoxAroundItsCentre", true, Vec3{4, 0, 0}, Vec3{5, 0, 1.5f}, Vec3{1, 0, 1.5f}}),
    [](const ::testing::TestParamInfo<SweepCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicalFlowTest, ProxyWakesAfterItsDelay) {
    GameObject* g = w.world.CreateObject("Proxy");
    auto box = g->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    // Inactive while the proxy is added, so that it does not awake before _collider and _delay are
    // set. Awaking is what switches the box off.
    g->SetActive(false);
    auto proxy = g->AddComponent<TriggerProxy>();
    proxy->_collider.reset(box);
    proxy->_delay = 0.5f;
    g->SetActive(true);  // awakes now, with its fields in place
    EXPECT_FALSE(box->enabled());
    // 0.4 s in all, short of the 0.5 s delay; the two steps further down bring it to 0.6 s.
    w.Step(0.1f, 4);
    EXPECT_FALSE(box->enabled());
    w.Step(0.1f, 2);
    EXPECT_TRUE(box->enabled());
}

// ---- the shelf ------------------------------------------------------------------------------------

// A player with a capsule, and a 2 x 1 x 1 shelf built over it; the shelf starts on the next step.
struct ShelfOnPlayer {
    // Plain pointers to objects that the world owns; they are no longer valid once a test has
    // destroyed those objects and stepped.
    DynamicInventory* player;
    CharacterController* cc;
    GameObject* g;
    BoxCollider* solid;
    Shelf* shelf;
};

class ShelfTest : public PhysicalFlowTest {
protected:
    // Player and shelf both stay at the origin, so the player starts inside the box. That overlap
    // is what makes the shelf hold the collision off.
    ShelfOnPlayer BuildShelfOnPlayer() {
        ShelfOnPlayer s;
        s.player = w.MakePlayer(5);
        s.player->gameObject().setLayer(kPlayerLayer);
        s.cc = s.player->gameObject().AddComponent<CharacterController>();
        s.g = w.world.CreateObject("Shelf");
        s.solid = s.g->AddComponent<BoxCollider>();
        s.solid->setSize(Vec3{2, 1, 1});
        s.shelf = s.g->AddComponent<Shelf>();
        s.shelf->_collider.reset(s.solid);
        return s;
    }
};

TEST_F(ShelfTest, ShelfLetsThePlayerWalkOutBeforeBecomingSolid) {
    auto [player, cc, g, solid, shelf] = BuildShelfOnPlayer();
    w.Step(0.02f);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*solid, *cc));
    // The box ends at x = 1. Standing at 1.5 leaves a gap of 0.5, which is still too close to
    // release; 2.2 leaves 1.2, which is past the limit of 1.
    player->transform().setPosition(Vec3{1.5f, 0, 0});  // 0.5 from the box on the ground
    w.Step(0.02f, 2);
    EXPECT_TRUE(shelf->PlayerCollisionIgnored());
    player->transform().setPosition(Vec3{2.2f, 0, 0});  // more than 1 away
    w.Step(0.02f, 2);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*solid, *cc));
    EXPECT_FALSE(shelf->PlayerCollisionIgnored());
}

// The shelf's watch stops when its object goes inactive or the shelf goes while its solid collider
// stays: the player is let back against the collider at once, not left passing through it.
TEST_F(ShelfTest, AShelfCutShortMidHoldMakesItsColliderSolidAgain) {
    for (bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate ? "shelf inactive mid-hold" : "shelf destroyed mid-hold");
        auto [player, cc, g, solid, shelf] = BuildShelfOnPlayer();
        w.Step(0.02f, 2);
        ASSERT_TRUE(shelf->PlayerCollisionIgnored());
        ASSERT_TRUE(Physics::GetIgnoreCollision(*solid, *cc));
        if (deactivate) {
            g->SetActive(false);
            // Checked before any step: the hold has to end within SetActive itself, because an
            // inactive shelf gets no further updates.
            EXPECT_FALSE(shelf->PlayerCollisionIgnored());
            w.Step(0.02f, 2);
            // The player is still inside the box at this point, and the check below also shows
            // that coming back does not start a new hold.
            g->SetActive(true);
        } else {
            // Destroys the component alone. The object and its solid collider remain, so the
            // collision pair can still be queried.
            w.world.Destroy(shelf);
        }
        w.Step(0.02f, 2);
        EXPECT_FALSE(Physics::GetIgnoreCollision(*solid, *cc));
        // Clears both objects, and the step lets the removal go through, so the second pass begins
        // without a leftover shelf or player.
        w.world.Destroy(g);
        w.world.Destroy(&player->gameObject());
        w.Step(0.02f);
    }
}

// Whatever goes first while a shelf holds the player off, the player or the whole world at a quit,
// nothing is left pointing at what has gone (run under the sanitizers).
TEST_F(ShelfTest, APlayerGoneMidHoldOrAQuitMidHoldIsSafe) {
    {
        auto [player, cc, g, solid, shelf] = BuildShelfOnPlayer();
        w.Step(0.02f, 2);
        ASSERT_TRUE(shelf->PlayerCollisionIgnored());
        // The character controller goes with the player, so after the step only the shelf's own
        // flag is read and cc is not used again.
        w.world.Destroy(&player->gameObject());
        w.Step(0.02f, 2);
        EXPECT_FALSE(shelf->PlayerCollisionIgnored()) << "the watch ends with the player";
        w.world.Destroy(g);
        w.Step(0.02f);
    }
    // This one still holds when the test's world goes, as at a quit.
    ShelfOnPlayer held = BuildShelfOnPlayer();
    w.Step(0.02f, 2);
    // No cleanup follows on purpose: the fixture destroys w after the body, with the hold still
    // active.
    ASSERT_TRUE(held.shelf->PlayerCollisionIgnored());
}

TEST_F(PhysicalFlowTest, ShelfLabelZoomsWhileThePlayerIsNear) {
    GameObject* g = w.world.CreateObject("Shelf");
    auto zoneBox = g->AddComponent<BoxCollider>();
    zoneBox->setIsTrigger(true);
    // Reaches 1.5 units along x and z, so the player is inside at the origin and outside at x =
    // 10.
    zoneBox->setSize(Vec3{3, 2, 3});
    Shelf* shelf = g->AddComponent<Shelf>();
    shelf->_interactionZone.reset(zoneBox);
    shelf->_indicator.reset(w.world.CreateObject("Label")->AddComponent<CapacityIndicator>());
    // Body adds the collider and kinematic rigidbody through which the trigger notices the player.
    DynamicInventory* player = Body(w.MakePlayer(5), kPlayerLayer);
    player->transform().setPosition(Vec3{10, 0, 0});
    w.Step(0.02f, 2);
    player->transform().setPosition(Vec3{0, 0, 0});
    // Half a second is enough for the zoom to finish, so the scale is compared with its end value
    // of 2; the way back to 1 gets the same time.
    w.Step(0.1f, 5);
    EXPECT_FLOAT_EQ(shelf->Indicator()->transform().localScale().x, 2.f);
    player->transform().setPosition(Vec3{10, 0, 0});
    w.Step(0.1f, 5);
    EXPECT_FLOAT_EQ(shelf->Indicator()->transform().localScale().x, 1.f);
}

}  // namespace

