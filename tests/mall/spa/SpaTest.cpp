// The shipped spa on a small floor: its therapy places, a service that starts when the item came
// first, pay at the end of a treatment (halved by a rush), the swim and rest at the pool, the pool
// taking the player's stack, a spa that goes leaving its pool quiet and the player on dry land, and a
// spa destroyed mid-treatment and mid-swim.
#include "characters/customers/SpaCustomerController.h"
#include "items/ResourceDispenser.h"
#include "items/TriggerProxy.h"
#include "mall/venues/TemplateVenueFixture.h"
#include "mall/venues/spa/Spa.h"
#include "mall/venues/spa/SpaTally.h"
#include "mall/venues/spa/SpaTherapyZone.h"
#include "platform/runtime/SceneManager.h"

using namespace engine;
using namespace venues_test;

namespace {

class SpaTest : public TemplateVenueFixture {
protected:
    void SetUp() override {
        spa = PlaceVenue<Spa>("Venues/Spa");
        ASSERT_NE(spa, nullptr);
        ASSERT_TRUE(TemplateVenueFixture::SetUp(*spa));
    }
    SpaTherapyZone* ZoneOf(TherapyType type, int nth = 0) {
        for (SpaTherapyZone* z : Zones<SpaTherapyZone>())
            if (z->therapyType == type && nth-- == 0) return z;
        return nullptr;
    }
    SpaCustomerController* SendTo(SpaTherapyZone* zone) {
        OnlyFree(zone);
        return dynamic_cast<SpaCustomerController*>(spa->AddCustomer(false, nullptr));
    }
    void Stock(SpaTherapyZone* zone) {
        InventoryBase* inventory = zone->Deposit()->Inventory();
        inventory->SetCapacity(zone->ForceResourceRequirement(), 1);
        inventory->AddResource(nullptr, zone->ForceResourceRequirement(), 1);
    }
    float Duration() const { return spa->Config()->CustomerConsumeDuration(); }
    static int ConsumeTriggers(const Animator& animator) {
        int n = 0;
        for (const AnimatorRecordEntry& e : animator.record())
            n += e.kind == AnimatorRecordKind::Trigger && e.name == "Consume" && e.value > 0 ? 1 : 0;
        return n;
    }
    size_t Paid() const { return GameManagerTestAccess::Earnings(*gm).size(); }

    Spa* spa = nullptr;
};

TEST_F(SpaTest, TheShippedSpaBuildsItsPlacesAndWatchesItsPool) {
    EXPECT_EQ(Zones<SpaTherapyZone>().size(), 4u);
    for (TherapyType type : {TherapyType::Jakuzi, TherapyType::Massage}) ASSERT_NE(ZoneOf(type), nullptr);
    for (int i = 0; i < 2; ++i) {
        SpaTherapyZone* swim = ZoneOf(TherapyType::Swim, i);
        ASSERT_NE(swim, nullptr);
        EXPECT_NE(swim->sunbedOverrideTransform.get(), nullptr);
        EXPECT_TRUE(swim->HasJobs());  // an empty place is work for a worker
    }
    ASSERT_NE(spa->PoolTrigger(), nullptr);
    EXPECT_TRUE(spa->PoolTrigger()->_playerOnly);
    EXPECT_EQ(spa->AvailableResources().size(), 2u);
    EXPECT_EQ(spa->MaxCustomerCount(), 4);
}

// ---- service ----

struct ServiceCase {
    const char* name;
    TherapyType type;
    bool stockedFirst;  // the item is there before the customer
    bool rush;
};

class SpaServiceTest : public SpaTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(SpaServiceTest, PaysOnceWhenTheTreatmentEnds) {
    const ServiceCase& c = GetParam();
    SpaTherapyZone* zone = ZoneOf(c.type);
    ASSERT_NE(zone, nullptr);
    GameManagerTestAccess::SetCustomerRush(*gm, c.rush);
    if (c.stockedFirst) Stock(zone);
    SpaCustomerController* customer = SendTo(zone);
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(StepUntil([&] { return customer->State() == CustomerState::OnTable; }));
    if (!c.stockedFirst) {
        EXPECT_FALSE(customer->Consuming());
        Run(1.f);
        EXPECT_FALSE(customer->Consuming());  // no patience, no service without the item
        Serve(zone, zone->ForceResourceRequirement());
    }
    EXPECT_TRUE(customer->Consuming());
    EXPECT_TRUE(HasLine("[SPA] ToggleSitting: True"));
    EXPECT_EQ(Paid(), 0u);  // the item alone pays nothing
    const float duration = Duration() * (c.rush ? 0.5f : 1.f);
    Run(duration - 0.1f);
    EXPECT_EQ(Paid(), 0u);
    Run(0.2f);
    ASSERT_EQ(Paid(), 1u);
    const auto& earning = GameManagerTestAccess::Earnings(*gm)[0];
    EXPECT_EQ(earning.Amount(), spa->CustomerPay(*zone->ForceResourceRequirement(), false));
    EXPECT_EQ(earning.EarningType(), EarningType::Customer);
    EXPECT_EQ(customer->State(), CustomerState::Leaving);
    EXPECT_FALSE(zone->Reserved());
    EXPECT_FALSE(zone->HoldsItem());
    EXPECT_EQ(SpaTally::Get().treatments(), 1);
    EXPECT_EQ(VenueTally::Get().served(), 1);
    // A late satisfied event of the same place starts nothing again.
    zone->RequirementsSatisfied.Invoke(zone, zone->ForceResourceRequirement());
    Run(duration + 0.5f);
    EXPECT_EQ(Paid(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SpaServiceTest,
    ::testing::Values(ServiceCase{"JakuziStockedFirst", TherapyType::Jakuzi, true, false},
                      ServiceCase{"MassageStockedFirst", TherapyType::Massage, true, false},
                      ServiceCase{"JakuziServedSeated", TherapyType::Jakuzi, false, false},
                      ServiceCase{"MassageServedSeatedInARush", TherapyType::Massage, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the pool ----

struct SwimCase {
    const char* name;
    bool stockedFirst;
    bool rush;
};

class SpaSwimTest : public SpaTest, public ::testing::WithParamInterface<SwimCase> {};

TEST_P(SpaSwimTest, SwimsThenRestsOnItsSunbedThenPaysOnce) {
    SpaTherapyZone* zone = ZoneOf(TherapyType::Swim, 1);
    ASSERT_NE(zone, nullptr);
    GameManagerTestAccess::SetCustomerRush(*gm, GetParam().rush);
    if (GetParam().stockedFirst) Stock(zone);
    SpaCustomerController* customer = SendTo(zone);
    ASSERT_NE(customer, nullptr);
    Animator* animator = customer->Character()->Animator();
    ASSERT_NE(animator, nullptr);
    animator->recordCapacity = 1 << 20;  // the swim sets its speed every frame
    // Each arrival at a place that holds its item plays "Consume": at the place itself when the item
    // came first, then at the pool edge and at the sunbed, where the item still waits.
    const int atThePlace = GetParam().stockedFirst ? 1 : 0;
    ASSERT_TRUE(StepUntil([&] { return customer->State() == CustomerState::OnTable; }));
    EXPECT_EQ(ConsumeTriggers(*animator), atThePlace);
    if (!GetParam().stockedFirst) Serve(zone, zone->ForceResourceRequirement());
    EXPECT_EQ(ConsumeTriggers(*animator), atThePlace) << "a swimmer's service itself plays no treatment";
    ASSERT_TRUE(StepUntil([&] { return customer->Swimming(); }, 10.f));
    EXPECT_FALSE(customer->MovementSystem()->Agent()->enabled());
    EXPECT_EQ(ConsumeTriggers(*animator), atThePlace + 1);
    const Vec3 start = customer->transform().position();
    const float duration = Duration() * (GetParam().rush ? 0.5f : 1.f);
    int swimFrames = 0;
    float farthest = 0;
    while (customer->Swimming() && swimFrames < 1000) {
        Step(kDt);
        ++swimFrames;
        farthest = std::max(farthest, navtest::Dist2D(customer->transform().position(), start));
    }
    EXPECT_FALSE(customer->Swimming());
    EXPECT_GT(farthest, 1.f);  // it really swam away
    EXPECT_GE(swimFrames * kDt, duration - kDt);
    EXPECT_LE(swimFrames * kDt, 2 * duration + 2 * kDt);  // back within its allowance
    EXPECT_LE(navtest::Dist2D(customer->transform().position(), start), 0.5f);
    EXPECT_EQ(Paid(), 0u);
    // The rest: on the sunbed, frozen, unpaid until it ends.
    Transform* sunbed = zone->sunbedOverrideTransform.get();
    ASSERT_TRUE(StepUntil([&] { return customer->Sitting(); }, 5.f));
    EXPECT_EQ(ConsumeTriggers(*animator), atThePlace + 2);
    EXPECT_LE(navtest::Dist2D(customer->transform().position(), sunbed->position()), 0.01f);
    EXPECT_FALSE(customer->MovementSystem()->IsActivated());
    Run(duration - 0.1f);
    EXPECT_EQ(Paid(), 0u);
    ASSERT_TRUE(StepUntil([&] { return Paid() > 0; }, 0.5f));
    EXPECT_EQ(customer->State(), CustomerState::Leaving);
    Run(2.f);
    EXPECT_EQ(Paid(), 1u);
    EXPECT_EQ(SpaTally::Get().treatments(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pool, SpaSwimTest,
                         ::testing::Values(SwimCase{"Served", false, false}, SwimCase{"StockedFirstInARush", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpaTest, ThePoolTakesThePlayersWholeStackAndLeavingItEndsTheSwim) {
    Player player = MakePlayer(kVenueOrigin + Vec3{-8, 0, 2.6});  // at the towel supply
    Step(kDt);
    auto* dispenser = dynamic_cast<ResourceDispenser*>(spa->SupplyPoints()[0]->relocators[0].get());
    ASSERT_NE(dispenser, nullptr);
    for (int i = 0; i < 5; ++i) dispenser->RelocateResource(dispenser->Resource(), dispenser->Inventory(), player.inventory);
    Run(0.5f);
    // A customer's collider in the water changes nothing.
    Collider* other = world.CreateObject("Npc")->AddComponent<BoxCollider>();
    spa->PoolTrigger()->OnTriggerEnter(*other);
    EXPECT_FALSE(spa->PlayerInPool());
    ASSERT_EQ(player.stack->ItemCount(), 5);
    ASSERT_EQ(player.inventory->GetAmount(dispenser->Resource()), 5);
    Haptics::Instance().ClearRecord();

    Collider& body = *player.root->GetComponent<CharacterController>();
    spa->PoolTrigger()->OnTriggerEnter(body);
    ASSERT_TRUE(spa->PlayerInPool());
    EXPECT_TRUE(player.animator->GetBool("Swimming"));
    EXPECT_EQ(player.stack->ItemCount(), 0);
    EXPECT_EQ(player.inventory->GetAmount(dispenser->Resource()), 0);
    EXPECT_EQ(Haptics::Instance().Count(HapticImpulse::Light), 5);

    spa->PoolTrigger()->OnTriggerExit(body);
    EXPECT_FALSE(spa->PlayerInPool());
    EXPECT_FALSE(player.animator->GetBool("Swimming"));
}

// ---- lifetimes ----

// How the spa goes: with its floor (the pool relay goes with it), the spa alone (the relay stays
// behind), from inside a handler of its own pool, or at a restart, with the game scene and the player in
// it while the game manager, kept across loads, stays.
enum class SpaEnd { WithItsFloor, SpaAlone, FromAPoolHandler, AtARestart };

struct GoneCase {
    const char* name;
    bool inPool;
    SpaEnd end;
};

class SpaGoneTest : public SpaTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(SpaGoneTest, LeavesNothingListeningToItsPoolAndNoPlayerSwimming) {
    const GoneCase& c = GetParam();
    Player player = MakePlayer(kVenueOrigin + Vec3{-8, 0, 2.6});
    Step(kDt);
    TriggerProxy* pool = spa->PoolTrigger();
    ASSERT_NE(pool, nullptr);
    Ref<TriggerProxy> poolRef(pool);
    int foreignCalls = 0;
    Connection foreign = pool->TriggerEnter.Add([&](Collider&) { ++foreignCalls; });
    Collider& body = *player.root->GetComponent<CharacterController>();
    if (c.inPool) pool->OnTriggerEnter(body);
    ASSERT_EQ(player.animator->GetBool("Swimming"), c.inPool);
    Ref<Animator> animator(player.animator);
    const int stopsBefore = CountLines("Toggle Swim: False");

    switch (c.end) {
        case SpaEnd::WithItsFloor: Destroy(&spa->gameObject()); break;
        case SpaEnd::SpaAlone: Destroy(spa); break;
        case SpaEnd::FromAPoolHandler: {
            Spa* doomed = spa;
            pool->TriggerEnter.Add([doomed](Collider&) { Destroy(doomed); });
            pool->OnTriggerEnter(body);  // the player jumps in and the spa goes in the same frame
            ASSERT_TRUE(player.animator->GetBool("Swimming"));
            break;
        }
        case SpaEnd::AtARestart:
            DontDestroyOnLoad(gm->gameObject());
            world.scenes().UnloadSceneAsync(world.scenes().GetActiveScene());
            break;
    }
    Step(kDt);
    // The spa goes before the player at a restart: it ends the swim while the player still stands.
    EXPECT_EQ(CountLines("Toggle Swim: False"), stopsBefore + 1) << "the swim is ended once, in the water or not";
    if (animator) EXPECT_FALSE(animator->GetBool("Swimming"));
    else EXPECT_EQ(c.end, SpaEnd::AtARestart) << "only a restart takes the player away";
    EXPECT_FALSE(foreign.connected()) << "nothing listens to the pool any more";
    if (!poolRef) return;  // the relay went with the spa
    EXPECT_EQ(pool->TriggerEnter.Count(), 0u);
    EXPECT_EQ(pool->TriggerExit.Count(), 0u);
    // The relay left behind no longer puts anyone in the water.
    const int calls = foreignCalls;
    pool->OnTriggerEnter(body);
    EXPECT_EQ(foreignCalls, calls);
    EXPECT_FALSE(player.animator->GetBool("Swimming"));
}

INSTANTIATE_TEST_SUITE_P(Ends, SpaGoneTest,
                         ::testing::Values(GoneCase{"InThePoolWithItsFloor", true, SpaEnd::WithItsFloor},
                                           GoneCase{"OnDryLandWithItsFloor", false, SpaEnd::WithItsFloor},
                                           GoneCase{"InThePoolSpaAlone", true, SpaEnd::SpaAlone},
                                           GoneCase{"OnDryLandSpaAlone", false, SpaEnd::SpaAlone},
                                           GoneCase{"AsThePlayerJumpsIn", false, SpaEnd::FromAPoolHandler},
                                           GoneCase{"InThePoolAtARestart", true, SpaEnd::AtARestart}),
                         [](const auto& info) { return std::string(info.param.name); });


TEST_F(SpaTest, ASpaDestroyedMidTreatmentOrMidSwimTakesItsCustomersQuietly) {
    SpaTherapyZone* jakuzi = ZoneOf(TherapyType::Jakuzi);
    SpaTherapyZone* swim = ZoneOf(TherapyType::Swim);
    Stock(jakuzi);
    Stock(swim);
    SpaCustomerController* bather = SendTo(jakuzi);
    for (const Ref<DropZone>& z : spa->DropPoints()) z->ToggleReserve(false);
    jakuzi->ToggleReserve(true);
    SpaCustomerController* swimmer = SendTo(swim);
    ASSERT_NE(bather, nullptr);
    ASSERT_NE(swimmer, nullptr);
    Ref<SpaCustomerController> batherRef(bather), swimmerRef(swimmer);
    ASSERT_TRUE(StepUntil([&] { return bather->Consuming(); }));
    ASSERT_TRUE(StepUntil([&] { return swimmer->Swimming(); }));
    Destroy(&spa->gameObject());
    Run(Duration() * 3);
    EXPECT_FALSE(batherRef);
    EXPECT_FALSE(swimmerRef);
    EXPECT_EQ(Paid(), 0u);
    EXPECT_EQ(SpaTally::Get().treatments(), 0);
}

}  // namespace

// ---- a swimmer's way back ----

struct ReturnCase {
    const char* name;
    float speed;
    float flow;      // the speed blend per frame; 0 keeps a swimmer at full speed, so it circles its start
    float boxHalf;   // obstacle walls this far around its start; 0: open water
};

class SwimReturnTest : public SpaTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(SwimReturnTest, ASwimEndsAtItsStartWithinOneMoreSwimTime) {
    const ReturnCase& c = GetParam();
    const Vec3 start{0, 0, 0};  // on the fixture's own floor, away from the spa
    const int obstacleLayer = LayerMask::NameToLayer("SwimObstacle");
    if (c.boxHalf > 0)
        for (Vec3 side : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
            GameObject* wall = world.CreateObject("Wall");
            wall->setLayer(obstacleLayer);
            wall->transform().setPosition(start + side * c.boxHalf);
            auto* box = wall->AddComponent<BoxCollider>();
            box->setIsTrigger(true);
            box->setSize(side.x != 0 ? Vec3{0.2f, 2, 2 * c.boxHalf + 0.4f} : Vec3{2 * c.boxHalf + 0.4f, 2, 0.2f});
        }
    GameObject* swimmerObject = world.Instantiate(*Resources::LoadTemplate("Characters/SpaCustomer"), start, Quat::identity());
    auto* swimmer = swimmerObject->GetComponent<SpaCustomerController>();
    ASSERT_NE(swimmer, nullptr);
    swimmer->_swimSpeed = c.speed;
    swimmer->_animFlowTransition = c.flow;
    Step(kDt);
    const Vec3 from = swimmer->transform().position();
    constexpr float kSwimTime = 2.f;
    bool ended = false;
    swimmer->StartRoutine(swimmer->SwimRoutine(kSwimTime, [&] { ended = true; }));
    EXPECT_FALSE(swimmer->MovementSystem()->Agent()->enabled());
    int frames = 0;
    while (!ended && frames < 1000) {
        Step(kDt);
        ++frames;
    }
    ASSERT_TRUE(ended);
    EXPECT_GE(frames * kDt, kSwimTime - kDt);
    EXPECT_LE(frames * kDt, 2 * kSwimTime + 2 * kDt);
    EXPECT_LE(navtest::Dist2D(swimmer->transform().position(), from), 0.5f);
    EXPECT_TRUE(swimmer->MovementSystem()->Agent()->enabled());
    EXPECT_FALSE(swimmer->Character()->Animator()->GetBool("ActualSwimming"));
}

INSTANTIATE_TEST_SUITE_P(Swims, SwimReturnTest,
                         ::testing::Values(ReturnCase{"OpenWater", 1.6f, 0.1f, 0}, ReturnCase{"Circling", 14.f, 0.f, 0},
                                           ReturnCase{"BoxedIn", 1.f, 0.1f, 1.4f}),
                         [](const auto& info) { return std::string(info.param.name); });
