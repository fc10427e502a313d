// A seated customer who turns VIP (a VIP day reaches every customer of its venue) keeps its seat: the new look
// takes the pose and the place the old look had, in each venue's own way, and the looks it hides stand
// in their rig again, ready for a later switch. Nothing of sitting down runs twice (patience, logs).
#include <cmath>
#include <string>

#include "characters/customers/GymCustomerController.h"
#include "characters/customers/SpaCustomerController.h"
#include "mall/venues/TemplateVenueFixture.h"
#include "mall/venues/gym/Gym.h"
#include "mall/venues/gym/WorkoutZone.h"
#include "mall/venues/spa/Spa.h"
#include "mall/venues/spa/SpaTherapyZone.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Resources.h"

using namespace engine;
using namespace venues_test;

namespace {

constexpr float kSitDrop = 0.3f;  // a table's customer sits this far below its seat
constexpr float kNear = 1e-4f;

// Where a seated look's model is.
enum class ModelPlace {
    BelowSeat,  // lowered to the seat's height less the drop, in line with the customer
    InRig,      // where the rig holds it (the body itself was put at the seat)
    OnSeat,     // on the station's seat, turned its way
};

Animator* AnimatorOf(GameObject& avatar) {
    if (Animator* a = avatar.GetComponent<Animator>()) return a;
    return avatar.GetComponentInChildren<Animator>(true);
}

// An animator's complaint about a parameter ("... is a Bool, not a Trigger"), or a second sitting down.
bool WarnedOrLoggedSitting(const LogCapture& log) {
    for (const LogLine& line : log.lines())
        if (line.text.rfind("Animator '", 0) == 0 || line.text.find("ToggleSitting") != std::string::npos) return true;
    return false;
}

class SeatedVipTest : public TemplateVenueFixture {
public:
    // Each places one customer in its venue and waits until it sits; none when it does not.

    // The restaurant: the fixture's venue and a table, with the shipped customer.
    CustomerController* SeatAtRestaurant() {
        Restaurant* venue = MakeVenue();
        venue->_debugCustomerPrefab.reset(Resources::LoadTemplate("Characters/Customer"));
        venue->SetupShop();
        AddTable(Vec3{0, 0, 3});
        CustomerController* c = venue->AddCustomer(false, nullptr);
        return c && Seat(c) ? c : nullptr;
    }
    CustomerController* SeatAtConcertHall() {
        ConcertHall* hall = PlaceVenue<ConcertHall>("Venues/ConcertHall");
        if (!hall || !TemplateVenueFixture::SetUp(*hall)) return nullptr;
        CustomerController* c = hall->AddCustomer(false, nullptr);
        return c && Seat(c) ? c : nullptr;
    }
    CustomerController* SeatInJakuzi() {
        Spa* spa = PlaceVenue<Spa>("Venues/Spa");
        if (!spa || !TemplateVenueFixture::SetUp(*spa)) return nullptr;
        for (SpaTherapyZone* z : Zones<SpaTherapyZone>())
            if (z->therapyType == TherapyType::Jakuzi) {
                OnlyFree(z);
                break;
            }
        CustomerController* c = spa->AddCustomer(false, nullptr);
        Ref<CustomerController> ref(c);
        return c && StepUntil([&] { return !ref || ref->Sitting(); }) && ref ? c : nullptr;
    }
    CustomerController* WorkOutOnTreadmill() {
        Gym* gym = PlaceVenue<Gym>("Venues/Gym");
        if (!gym || !TemplateVenueFixture::SetUp(*gym)) return nullptr;
        for (WorkoutZone* z : Zones<WorkoutZone>())
            if (z->Workout() == WorkoutType::Treadmill) {
                OnlyFree(z);
                break;
            }
        auto* c = dynamic_cast<GymCustomerController*>(gym->AddCustomer(false, nullptr));
        Ref<GymCustomerController> ref(c);
        return c && StepUntil([&] { return !ref || ref->WorkingOut(); }) && ref ? c : nullptr;
    }

protected:
    SeatedVipTest() { autoSpawn = false; }
    void SetUp() override { Random::InitState(11); }

    // The shown look holds the seated pose at its place; every hidden look stands in its rig.
    static void ExpectSeated(CustomerController& c, const std::string& pose, ModelPlace place) {
        Character& rig = *c.Character();
        Transform* seat = c.TargetDropZone() ? c.TargetDropZone()->NpcSlot() : nullptr;
        ASSERT_NE(seat, nullptr);
        EXPECT_TRUE(c.Sitting());
        for (size_t i = 0; i < rig._availableAvatars.size(); ++i) {
            GameObject* avatar = rig._availableAvatars[i].get();
            ASSERT_NE(avatar, nullptr);
            Animator* animator = AnimatorOf(*avatar);
            ASSERT_NE(animator, nullptr);
            const bool shown = static_cast<int>(i) == rig.CurrentAvatarIndex();
            SCOPED_TRACE(avatar->name() + (shown ? " (shown)" : " (hidden)"));
            EXPECT_EQ(animator->GetBool(pose), shown);
            const Transform& model = animator->transform();
            if (!shown || place == ModelPlace::InRig) {
                EXPECT_LT(model.localPosition().magnitude(), kNear);
            } else if (place == ModelPlace::BelowSeat) {
                EXPECT_NEAR(model.position().y, seat->position().y - kSitDrop, kNear);
                EXPECT_NEAR(model.localPosition().x, 0.f, kNear);
                EXPECT_NEAR(model.localPosition().z, 0.f, kNear);
            } else {
                EXPECT_LT((model.position() - seat->position()).magnitude(), kNear);
            }
        }
    }
};

struct SeatCase {
    const char* name;
    CustomerController* (SeatedVipTest::*seat)();
    const char* pose;  // the animator bool a seated look holds
    ModelPlace place;
};

class SeatedVipCaseTest : public SeatedVipTest, public ::testing::WithParamInterface<SeatCase> {};

// The VIP day turns a VIP again: the switches go 0 -> one VIP look -> the other -> back, so the last one
// shows a look that sat before and was hidden.
TEST_P(SeatedVipCaseTest, EveryNewLookSitsWhereTheOldOneSatWithoutAWarning) {
    const SeatCase& sc = GetParam();
    CustomerController* c = (this->*sc.seat)();
    ASSERT_NE(c, nullptr);
    ExpectSeated(*c, sc.pose, sc.place);
    const int blockersBefore = static_cast<int>(c->MovementSystem()->Blockers().size());
    LogCapture log;
    int switches = 0;
    for (int i = 0; i < 60 && switches < 3; ++i) {
        const int before = c->Character()->CurrentAvatarIndex();
        c->SetVIP(false);
        if (c->Character()->CurrentAvatarIndex() == before) continue;
        ++switches;
        SCOPED_TRACE("switch " + std::to_string(switches));
        ExpectSeated(*c, sc.pose, sc.place);
    }
    EXPECT_EQ(switches, 3);
    EXPECT_TRUE(c->IsVIP());
    EXPECT_EQ(c->State(), CustomerState::OnTable);
    EXPECT_FALSE(WarnedOrLoggedSitting(log)) << testing::PrintToString(log.texts());
    EXPECT_EQ(static_cast<int>(c->MovementSystem()->Blockers().size()), blockersBefore);
    // The animation pass with the new look shown raises nothing either.
    Step(kDt);
    EXPECT_FALSE(WarnedOrLoggedSitting(log)) << testing::PrintToString(log.texts());
}

INSTANTIATE_TEST_SUITE_P(
    Venues, SeatedVipCaseTest,
    ::testing::Values(SeatCase{"RestaurantTable", &SeatedVipTest::SeatAtRestaurant, "Sit", ModelPlace::BelowSeat},
                      SeatCase{"ConcertHallSeat", &SeatedVipTest::SeatAtConcertHall, "Sit", ModelPlace::InRig},
                      SeatCase{"SpaJakuzi", &SeatedVipTest::SeatInJakuzi, "Jakuzi", ModelPlace::InRig},
                      SeatCase{"GymTreadmill", &SeatedVipTest::WorkOutOnTreadmill, "Treadmill", ModelPlace::OnSeat}),
    [](const auto& info) { return std::string(info.param.name); });

// A customer still on its way turns VIP standing, and its new look is the one that sits on arrival; when
// it stands up to leave the look stands with it.
TEST_F(SeatedVipTest, ACustomerOnItsWayTurnsVipStandingAndItsNewLookSitsOnArrival) {
    Restaurant* venue = MakeVenue();
    venue->_debugCustomerPrefab.reset(Resources::LoadTemplate("Characters/Customer"));
    venue->SetupShop();
    DropZone* table = AddTable(Vec3{0, 0, 3});
    CustomerController* c = venue->AddCustomer(false, nullptr);
    ASSERT_NE(c, nullptr);
    Step(kDt);
    ASSERT_EQ(c->State(), CustomerState::MovingToTable);
    LogCapture log;
    c->SetVIP(false);
    Animator* look = c->Character()->Animator();
    ASSERT_NE(c->Character()->CurrentAvatarIndex(), 0);
    EXPECT_FALSE(look->GetBool("Sit"));
    EXPECT_LT(look->transform().localPosition().magnitude(), kNear);
    ASSERT_TRUE(Seat(c));
    ExpectSeated(*c, "Sit", ModelPlace::BelowSeat);
    Ref<CustomerController> ref(c);
    Serve(table, burger);
    ASSERT_TRUE(StepUntil([&] { return !ref || ref->State() == CustomerState::Leaving; }, 5.f));
    ASSERT_TRUE(ref);
    EXPECT_FALSE(look->GetBool("Sit"));
    EXPECT_LT(look->transform().localPosition().magnitude(), kNear);
    EXPECT_FALSE(WarnedOrLoggedSitting(log)) << testing::PrintToString(log.texts());
}

// A VIP day reaches the venue's customers one by one, 0.2 s apart: the seated ones keep sitting in their
// new looks, the one still walking stands, and one who is gone before its turn is left out.
TEST_F(SeatedVipTest, AVipDaySeatsEveryNewLookAndSkipsACustomerGoneBeforeItsTurn) {
    Restaurant* venue = MakeVenue();
    venue->_debugCustomerPrefab.reset(Resources::LoadTemplate("Characters/Customer"));
    venue->SetupShop();
    for (int i = 0; i < 4; ++i) AddTable(Vec3{-6.f + 4.f * i, 0, 3});
    std::vector<CustomerController*> seated;
    for (int i = 0; i < 3; ++i) seated.push_back(venue->AddCustomer(false, nullptr));
    for (CustomerController* c : seated) ASSERT_TRUE(c && Seat(c));
    CustomerController* walking = venue->AddCustomer(false, nullptr);
    ASSERT_NE(walking, nullptr);
    LogCapture log;
    GameManagerTestAccess::SetVIPDay(*gm, true);
    venue->SetAllCustomersVIP();
    Ref<CustomerController> gone(seated[1]);
    Destroy(&seated[1]->gameObject());
    Run(1.f);
    EXPECT_FALSE(gone);
    for (CustomerController* c : {seated[0], seated[2]}) {
        EXPECT_TRUE(c->IsVIP());
        ExpectSeated(*c, "Sit", ModelPlace::BelowSeat);
    }
    ASSERT_TRUE(walking->IsVIP());
    EXPECT_EQ(walking->State(), CustomerState::MovingToTable);
    EXPECT_FALSE(walking->Character()->Animator()->GetBool("Sit"));
    EXPECT_FALSE(WarnedOrLoggedSitting(log)) << testing::PrintToString(log.texts());
}

// With patience on, the switch does not sit the customer down again: its wait ends when it would have.
class SeatedVipPatienceTest : public VenueFixture {
protected:
    SeatedVipPatienceTest() : VenueFixture({{"ShowTutorial", "false"}, {"LeavingRestaurantCustomers", "true"}}) {
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        autoSpawn = false;
    }
};

TEST_F(SeatedVipPatienceTest, TurningVipKeepsTheRunningWait) {
    Restaurant* venue = MakeVenue();
    venue->_debugCustomerPrefab.reset(Resources::LoadTemplate("Characters/Customer"));
    venue->SetupShop();
    AddTable(Vec3{0, 0, 3});
    CustomerController* c = venue->AddCustomer(false, nullptr);
    ASSERT_TRUE(c && Seat(c));
    ASSERT_TRUE(c->Waiting());
    const float limit = config->_customerMaxWaitDuration;
    Run(limit * 0.75f);
    Ref<CustomerController> ref(c);
    for (int i = 0; i < 10 && c->Character()->CurrentAvatarIndex() == 0; ++i) c->SetVIP(false);
    ASSERT_NE(c->Character()->CurrentAvatarIndex(), 0);
    Run(limit * 0.25f + 0.1f);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref->Waiting());
    EXPECT_EQ(ref->State(), CustomerState::Leaving) << "the wait began again with the new look";
}

}  // namespace
