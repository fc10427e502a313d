// The furniture animations react to the station's drop zone and visualizer.
#include <gtest/gtest.h>

#include "items/DropZone.h"
#include "items/InventoryVisualizer.h"
#include "items/Prop.h"
#include "mall/props/GymPropAnims.h"
#include "mall/props/JakuziPropAnims.h"
#include "mall/props/SpaBedPropAnims.h"
#include "mall/props/SunbedPropAnims.h"
#include "mall/props/TablePropAnims.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

// No shopper or delivery is simulated here: the tests raise the drop zone's and the visualizer's
// events by hand and then step the world. The animation under test sits beside both under one
// station object, and a short Run after set-up lets its start code find them.
class PropAnimsTest : public ::testing::Test {
protected:
    // A station: a drop zone and (optionally) a visualizer beside the animation.
    template <class Kind>
    Kind* MakeStation(bool withVisualizer = true) {
        station = world.CreateObject("Station");
        zone = world.CreateObject("Zone", &station->transform())->AddComponent<DropZone>();
        // Without one, the visualizer pointer stays null, so such a test must not raise item
        // events through it.
        if (withVisualizer) {
            GameObject* v = world.CreateObject("Visualizer", &station->transform());
            v->transform().setPosition(Vec3{0, 1, 0});
            visualizer = v->AddComponent<InventoryVisualizer>();
        }
        // Added last, when the zone and the visualizer are already in place for it to find.
        return world.CreateObject("Anims", &station->transform())->AddComponent<Kind>();
    }
    // A delivered item with `parts` child parts at the origin.
    Prop* MakeProp(int parts) {
        // The item and its parts start at the origin and are not children of the station, so they
        // survive when the station is destroyed.
        GameObject* g = world.CreateObject("Item");
        Prop* prop = g->AddComponent<Prop>();
        for (int i = 0; i < parts; ++i)
            prop->_childObjects.emplace_back(&world.CreateObject("Part", &g->transform())->transform());
        return prop;
    }
    std::vector<Ref<Transform>> Targets(int n) {
        std::vector<Ref<Transform>> out;
        for (int i = 0; i < n; ++i) {
            GameObject* t = world.CreateObject("Target", &station->transform());
            // Targets stand at x = 1, 2, 3 and so on, all well away from the origin, so the
            // distance to a part shows whether it has flown.
            t->transform().setPosition(Vec3{1.f + i, 0.5f, 2});
            out.emplace_back(&t->transform());
        }
        return out;
    }
    Transform* Pose(Vec3 position, Vec3 scale) {
        Transform& t = world.CreateObject("Pose", &station->transform())->transform();
        t.setPosition(position);
        t.setLocalScale(scale);
        return &t;
    }
    // The flag is set before the event, so a handler that reads it sees the customer. It stays
    // set, which lets an item delivered later find the customer present.
    void Arrive() {
        zone->_hasCustomer = true;
        zone->CustomerArrived.Invoke(nullptr);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.05 s gives 3 frames and 0.7 s gives 42.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Step(1.f / 60.f);
    }
    static float Distance(const Transform& a, const Transform& b) { return (a.position() - b.position()).magnitude(); }

    World world;
    GameObject* station = nullptr;
    DropZone* zone = nullptr;
    InventoryVisualizer* visualizer = nullptr;
};

class JakuziTest : public PropAnimsTest {
protected:
    void SetUp() override {
        // Has to come first, because Targets and Pose hang their objects under the station it
        // creates.
        jakuzi = MakeStation<JakuziPropAnims>();
        jakuzi->bottlePositions = Targets(2);
        jakuzi->_bottleAnimCurve = AnimationCurve::Linear(0, 0, 1, 1);
        water = world.CreateObject("Water", &station->transform());
        jakuzi->_waterTransform.reset(&water->transform());
        jakuzi->_waterEmpty.reset(Pose(Vec3{0, -1, 0}, Vec3{1, 0.1f, 1}));
        jakuzi->_waterFull.reset(Pose(Vec3{0, 0.4f, 0}, Vec3{1, 1, 1}));
        // The first frames run only after all fields are assigned, so the start code sees the
        // water and hides it.
        Run(0.05f);
    }
    JakuziPropAnims* jakuzi = nullptr;
    GameObject* water = nullptr;
};

TEST_F(JakuziTest, ItemWaitsForTheCustomer) {
    EXPECT_FALSE(water->activeSelf());  // hidden at start
    Prop* item = MakeProp(2);
    visualizer->ItemAddAnimFinished.Invoke(item);
    Run(1.5f);
    EXPECT_FALSE(water->activeSelf());
    // The first target is at (1, 0.5, 2), about 2.3 from the origin, so a bottle that has not
    // moved is clearly more than 1 away.
    EXPECT_GT(Distance(*item->Children()[0], *jakuzi->bottlePositions[0]), 1.f);
    Arrive();
    // Read before the next frame: the arrival itself must start the animation. The 1.3 s that
    // follow cover both the water's rise to the full pose and the bottles' flight.
    EXPECT_TRUE(water->activeSelf());
    Run(1.3f);
    EXPECT_NEAR(water->transform().position().y, 0.4f, 1e-4f);
    EXPECT_NEAR(water->transform().localScale().y, 1.f, 1e-4f);
    for (int i = 0; i < 2; ++i) EXPECT_LT(Distance(*item->Children()[i], *jakuzi->bottlePositions[i]), 1e-4f);
}

// The reverse order of the test above: the customer comes first and the item triggers the start,
// so both events have to check for the other half.
TEST_F(JakuziTest, ItemPlacedWithCustomerStartsAtOnce) {
    Arrive();
    EXPECT_FALSE(water->activeSelf());  // no item yet
    Prop* item = MakeProp(2);
    visualizer->ItemAddAnimFinished.Invoke(item);
    EXPECT_TRUE(water->activeSelf());
    Run(0.7f);
    EXPECT_LT(Distance(*item->Children()[1], *jakuzi->bottlePositions[1]), 1e-4f);
}

TEST_F(JakuziTest, ConsumedMidAnimationDrainsAndStops) {
    Arrive();
    Prop* item = MakeProp(2);
    visualizer->ItemAddAnimFinished.Invoke(item);
    Run(0.2f);
    // Removal must clear the item and hide the water within the call. The bottle's position is
    // then noted, and it may not change any more.
    visualizer->ItemRemoved.Invoke(item, 0);
    EXPECT_EQ(jakuzi->CurrentProp(), nullptr);
    EXPECT_FALSE(water->activeSelf());
    const Vec3 where = item->Children()[0]->position();
    // Together with the first 0.2 s this makes 0.8 s, longer than the 0.7 s within which an
    // undisturbed flight ends.
    Run(0.6f);
    EXPECT_LT((item->Children()[0]->position() - where).magnitude(), 1e-5f);  // the bottles stopped flying
}

// There are no expectations here: the test passes if nothing touches a destroyed object. The item
// and one target go in mid-flight, then the animation itself, and last both events are raised with
// no animation left to answer them.
TEST_F(JakuziTest, PropOrAnimationDestroyedMidAnimation) {
    Arrive();
    Prop* item = MakeProp(2);
    visualizer->ItemAddAnimFinished.Invoke(item);
    Run(0.2f);
    Destroy(&item->gameObject());
    Destroy(jakuzi->bottlePositions[0].get());
    Run(0.3f);
    Destroy(&jakuzi->gameObject());
    Run(0.1f);
    visualizer->ItemAddAnimFinished.Invoke(MakeProp(2));
    zone->CustomerArrived.Invoke(nullptr);
    Run(1.5f);
}

TEST_F(PropAnimsTest, SpaBedCustomerWithoutStonesDoesNothing) {
    SpaBedPropAnims* bed = MakeStation<SpaBedPropAnims>();
    bed->rockPositions = Targets(3);
    Run(0.05f);
    Arrive();
    // An arrival without an item must not start placing. The item that comes afterwards starts it
    // at once, since the customer is still there.
    EXPECT_FALSE(bed->Placing());
    Prop* stones = MakeProp(3);
    visualizer->ItemAddAnimFinished.Invoke(stones);
    EXPECT_TRUE(bed->Placing());
    Run(0.7f);
    EXPECT_LT(Distance(*stones->Children()[2], *bed->rockPositions[2]), 1e-4f);
}

TEST_F(PropAnimsTest, GymSwapsItemForEquipmentOnlyWhileOn) {
    GymPropAnims* gym = MakeStation<GymPropAnims>();
    GameObject* equipment = world.CreateObject("Equipment", &station->transform());
    gym->animator.reset(equipment->AddComponent<Animator>());
    Run(0.05f);
    // Start has run with a visualizer present, which turns the swap on and hides the equipment
    // until an item comes.
    EXPECT_TRUE(gym->toggledOn);
    EXPECT_FALSE(equipment->activeSelf());

    Prop* item = MakeProp(0);
    visualizer->ItemAddAnimFinished.Invoke(item);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_TRUE(equipment->activeSelf());
    // The removal puts the equipment away again, so the second half starts from the same state as
    // the first.
    visualizer->ItemRemoved.Invoke(item, 0);
    EXPECT_FALSE(equipment->activeSelf());

    // With the switch off the delivered item must stay visible and the equipment hidden.
    gym->toggledOn = false;
    Prop* next = MakeProp(0);
    visualizer->ItemAddAnimFinished.Invoke(next);
    EXPECT_TRUE(next->gameObject().activeSelf());
    EXPECT_FALSE(equipment->activeSelf());
}

TEST_F(PropAnimsTest, WithoutVisualizerOnlyCustomersCount) {
    GymPropAnims* gym = MakeStation<GymPropAnims>(false);
    // A second animation under the same station, so one arrival reaches both kinds.
    JakuziPropAnims* jakuzi = world.CreateObject("More", &station->transform())->AddComponent<JakuziPropAnims>();
    GameObject* water = world.CreateObject("Water", &station->transform());
    jakuzi->_waterTransform.reset(&water->transform());
    Run(0.05f);
    EXPECT_FALSE(gym->toggledOn);       // no StartInternal
    EXPECT_TRUE(water->activeSelf());   // not hidden either
    Arrive();                           // and a customer alone changes nothing
    EXPECT_TRUE(water->activeSelf());
}

TEST_F(PropAnimsTest, SunbedTowelRollsOutAndIsPutBack) {
    SunbedPropAnims* bed = MakeStation<SunbedPropAnims>();
    GameObject* towel = world.CreateObject("Towel", &station->transform());
    // The test hides the towel itself, so its later appearance can only come from the animation.
    towel->SetActive(false);
    bed->bedTowel.reset(towel);
    bed->bedTowelInitialTransform.reset(Pose(Vec3{0, 1, 0}, Vec3{1, 1, 1}));
    bed->bedTowelRestTransform.reset(Pose(Vec3{0, 0.3f, 1.5f}, Vec3{1, 1, 1}));
    bed->towelAnimCurve = AnimationCurve::Linear(0, 0, 1, 1);
    Run(0.05f);
    Prop* item = MakeProp(1);
    visualizer->ItemAddAnimFinished.Invoke(item);
    // The item alone is not enough; the towel appears on the arrival, and the item's own part is
    // hidden in the same call so that the two are not seen together.
    EXPECT_FALSE(towel->activeSelf());
    Arrive();
    EXPECT_TRUE(towel->activeSelf());
    EXPECT_FALSE(item->Children()[0]->gameObject().activeSelf());
    Run(0.9f);
    EXPECT_LT(Distance(towel->transform(), *bed->bedTowelRestTransform), 1e-4f);
    // Removing the item undoes both changes: the towel is hidden and the item's part is shown
    // again.
    visualizer->ItemRemoved.Invoke(item, 0);
    EXPECT_FALSE(towel->activeSelf());
    EXPECT_TRUE(item->Children()[0]->gameObject().activeSelf());
}

TEST_F(PropAnimsTest, TablePunchesFoodAndReturnsToSize) {
    TablePropAnims* table = MakeStation<TablePropAnims>();
    (void)table;
    Run(0.05f);
    Prop* food = MakeProp(0);
    visualizer->ItemAddAnimFinished.Invoke(food);
    Run(0.1f);
    // At 0.1 s the food is squeezed below full size, and by 0.4 s it must be back at 1.
    EXPECT_LT(food->transform().localScale().x, 1.f);
    Run(0.3f);
    EXPECT_NEAR(food->transform().localScale().x, 1.f, 1e-4f);
    Destroy(&food->gameObject());  // gone with a punch running is harmless
    visualizer->ItemAddAnimFinished.Invoke(MakeProp(0));
    // The new item's punch has just started and the item outlives the station, so the remaining
    // frames check that the animation ends cleanly without its owner.
    Destroy(station);
    Run(0.5f);
}

}  // namespace
