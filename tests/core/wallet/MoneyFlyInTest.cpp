/*
 * Checks how a payment made with EarnMoney turns into banknotes that fly to the counter anchor and
 * return to the prop pool. StartWithCamera loads the note items and sets the manager's camera,
 * prefab and anchor; the tests then pay, run frames and look at the pool's props and the
 * ShopPayout on them. One test drives a single note through Setup without paying, and the last
 * checks the launch vector with no fixture at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/wallet/FloatingMoney.h"
#include "core/wallet/ShopPayout.h"
#include "items/Prop.h"
#include "items/PropPool.h"
#include "items/ResourceConfig.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/Resources.h"
#include "platform/vendors/Haptics.h"
#include "tests/core/wallet/WalletFixture.h"

using namespace engine;

namespace {

// The wallet fixture with a main camera over the origin, the shipped banknote item and the counter anchor.
class MoneyFlyInTest : public wallet_test::WalletTest {
protected:
    // Call this first in a test: Start creates gm and config, which the lines after it fill. The
    // assets directory has to be set before the first Load. A failed assertion on money ends this
    // helper alone, not the test that called it.
    void StartWithCamera(ShopPayoutAnimationStyle style = ShopPayoutAnimationStyle::Full) {
        Start();
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        money = Resources::Load<ResourceConfig>("Items/Money");
        ASSERT_TRUE(money);
        gm->_moneyResource = money;
        gm->_moneySpriteResource = Resources::Load<ResourceConfig>("Items/MoneySprite");
        gm->_floatingMoneyUIPrefab.reset(Resources::LoadTemplate("UI/FloatingMoney"));
        GameObject* cam = world.CreateObject("MainCamera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform().setPosition(Vec3{0, 10, -10});
        cam->transform().LookAt(Vec3{0, 0, 0});
        gm->_mainCamera.reset(cam);
        counter = world.CreateObject("MoneyFloatPos");
        counter->transform().setPosition(Vec3{0, 8, 4});
        gm->_moneyFloatPos.reset(&counter->transform());
        config->MoneyAnimStyle = style;
        // Haptics is a shared instance, so impulses counted in an earlier test would otherwise add
        // to this one's.
        Haptics::Instance().Reset();
    }
    std::vector<Prop*> NotesInUse(const ResourceConfig* kind) {
        std::vector<Prop*> out;
        for (Prop* p : PropPool::PropsOf(kind))
            if (p->InUse) out.push_back(p);
        return out;
    }

    ResourceConfigPtr money;
    GameObject* counter = nullptr;
};

TEST_F(MoneyFlyInTest, NotesFlyToTheCounterAndGoBackToThePool) {
    StartWithCamera();
    gm->EarnMoney(1000, EarningType::VIP, Vec3{0, 0, 0}, 0.f);
    EXPECT_EQ(gm->Cash(), 1000);
    EXPECT_EQ(world.FindObjectsOfType<FloatingMoney>().size(), 1u);
    EXPECT_EQ(Haptics::Instance().Count(HapticImpulse::Medium), 1);

    // 15 notes of 66 and the rest of 10, about one a frame at 60 frames a second.
    Run(16.f / 60.f);
    std::vector<Prop*> flying = NotesInUse(money.get());
    ASSERT_EQ(flying.size(), 16u);
    // The division drops 10 of the 1000, as 15 x 66 = 990, so the sum fails if the rest is not
    // sent as a note of its own.
    int sum = 0;
    for (Prop* p : flying) {
        ShopPayout* note = p->GetComponent<ShopPayout>();
        ASSERT_NE(note, nullptr);
        sum += note->_bankNoteValue;
        EXPECT_TRUE(note->_trailRenderer->emitting) << "Full draws every trail";
    }
    EXPECT_EQ(sum, 1000);

    Run(1.f);
    EXPECT_TRUE(NotesInUse(money.get()).empty()) << "every note is back in the pool";
    // A released note stays where its flight ended, so the anchor's exact position is expected,
    // with no tolerance.
    for (Prop* p : PropPool::PropsOf(money.get())) EXPECT_EQ(p->transform().position(), (Vec3{0, 8, 4}));
}

TEST_F(MoneyFlyInTest, SpriteStyleUsesTheFlatNoteAndPlainCustomersNoHaptic) {
    StartWithCamera(ShopPayoutAnimationStyle::Sprite);
    gm->EarnMoney(5, EarningType::Customer, Vec3{0, 0, 0}, 0.f);
    Step();
    EXPECT_EQ(Haptics::Instance().Count(HapticImpulse::Medium), 0);
    EXPECT_TRUE(NotesInUse(money.get()).empty());
    // Lerp(1, 3, 4/9) = 1.9: one note carrying all 5.
    std::vector<Prop*> notes = NotesInUse(gm->_moneySpriteResource.get());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->GetComponent<ShopPayout>()->_bankNoteValue, 5);
}

TEST_F(MoneyFlyInTest, PartialStyleTrailsOnlySmallCounts) {
    StartWithCamera(ShopPayoutAnimationStyle::Partial);
    gm->EarnMoney(50, EarningType::Customer, Vec3{0, 0, 0}, 0.f);  // 5 notes: at most 10, trails on
    Run(0.2f);
    for (Prop* p : NotesInUse(money.get())) EXPECT_TRUE(p->GetComponent<ShopPayout>()->_trailRenderer->emitting);
}

TEST_F(MoneyFlyInTest, ANoteWhoseTargetGoesIsReleasedAtOnce) {
    StartWithCamera();
    PropPool::AddNewProp(money, 1);
    Prop* prop = PropPool::GetProp(money);
    ASSERT_NE(prop, nullptr);
    GameObject* target = world.CreateObject("Target");
    target->transform().setPosition(Vec3{5, 5, 5});
    ShopPayout* note = prop->GetComponent<ShopPayout>();
    note->Setup(7, Vec3{0, 0, 0}, &target->transform(), false, 0.f, 0.5f);  // no burst
    EXPECT_FALSE(note->_trailRenderer->emitting);
    Step();
    EXPECT_TRUE(prop->InUse);
    // The target goes while the note is still in use, which leaves the flight without an end
    // point. The note must then both go back to the pool and stop flying.
    Destroy(target);
    Run(0.1f);
    EXPECT_FALSE(prop->InUse);
    EXPECT_FALSE(note->flying());
}

TEST(ShopPayoutTest, ExplosionVectorPointsUpward) {
    for (int i = 0; i < 200; ++i) {
        // With these arguments the horizontal length is at most 3, so its square is at most 9, and
        // the height is at most 3 x 1.2 = 3.6. The small excess in the limits allows for float
        // rounding.
        const Vec3 v = ShopPayout::ExplosionVector(3.f, 1.2f);
        EXPECT_GE(v.y, 0.f);
        const float flat = v.x * v.x + v.z * v.z;
        EXPECT_LE(flat, 9.001f);
        EXPECT_LE(v.y, 3.6001f);
    }
}

}  // namespace
