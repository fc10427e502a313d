/*
 * Checks how a character holds one object at a time in its hand and how it throws out a weighted
 * drop. The holding test takes one component through a grab, a refused second grab, a release that
 * falls back to a default object and a release to nothing, so each step relies on the state the
 * one before left. The drop test follows one dropped object through its hop by stepping the world,
 * then tries lists that yield nothing.
 */
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "characters/player/CharacterDropSystem.h"
#include "characters/player/CharacterGrabbingSystem.h"
#include "characters/player/HoldableObject.h"
#include "platform/runtime/Random.h"

using namespace engine;
using namespace playertest;

namespace {
class GrabAndDropTest : public PlayerFixture {};
}  // namespace

TEST_F(GrabAndDropTest, HoldsOneObjectAndLetsGoByItsHoldableRule) {
    GameObject* body = world.CreateObject("Body");
    GameObject* hand = world.CreateObject("Hand", &body->transform());
    auto* grab = body->AddComponent<CharacterGrabbingSystem>();
    grab->hand.reset(&hand->transform());
    GameObject* cup = world.CreateObject("Cup");
    auto* holdable = cup->AddComponent<HoldableObject>();
    holdable->SetCarriedBy(grab);
    GameObject* plain = world.CreateObject("Plain");
    GameObject* tray = world.CreateObject("Tray");
    // The default object brings its own local position, so the release that takes it back needs no
    // placement: the y of 0.2 set here is what the tray shows later.
    grab->defaultObject.GO.reset(tray);
    grab->defaultObject.localPos = {0, 0.2f, 0};

    grab->HoldObject(cup, {0, 0.1f, 0.3f}, {0, 90, 0});
    grab->HoldObject(plain, {}, {});
    EXPECT_TRUE(grab->IsHolding(cup)) << "a second object is refused while one is held";
    EXPECT_EQ(cup->transform().parent(), &hand->transform());
    EXPECT_NEAR(cup->transform().localPosition().z, 0.3f, 1e-5f);

    // True asks for the default object to take the freed place; the later call with false leaves
    // the hand empty.
    grab->ReleaseObject(true);
    EXPECT_EQ(cup->transform().parent(), nullptr);
    EXPECT_TRUE(cup->activeSelf()) << "a holdable that does not hide on release stays shown";
    EXPECT_EQ(holdable->CarriedBy(), nullptr);
    EXPECT_TRUE(grab->IsHolding(tray)) << "the default object is taken back";
    EXPECT_NEAR(tray->transform().localPosition().y, 0.2f, 1e-5f);

    grab->ReleaseObject(false);
    EXPECT_FALSE(tray->activeSelf()) << "an object without HoldableObject is hidden";
    EXPECT_EQ(grab->HoldedObject(), nullptr);
    grab->ReleaseObject(true);
    EXPECT_EQ(grab->HoldedObject(), nullptr) << "nothing held: nothing to release and no default taken";
}

TEST_F(GrabAndDropTest, DropPicksByWeightAndHopsBackToItsHeight) {
    GameObject* body = world.CreateObject("Body");
    body->transform().setPosition({2, 0, 3});
    auto* drop = body->AddComponent<CharacterDropSystem>();
    auto tmpl = GameObject::CreateDetached("Coin", nullptr);
    // The entry with weight 0 must lose to the one with weight 1. The last vector is an offset
    // from the body: (2, 0, 3) plus (1, 0.5, 0) puts the coin at (3, 0.5, 3).
    drop->allDropPossibilities = {{0, nullptr, {}, {}}, {1, Ref<GameObject>(tmpl.get()), {0, 0, 0}, {1, 0.5f, 0}}};
    Random::InitState(4);
    GameObject* coin = drop->Drop();
    ASSERT_NE(coin, nullptr) << "the only weighted entry is chosen";
    EXPECT_NEAR(coin->transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(coin->transform().position().z, 3, 1e-5f);
    Steps(30);
    EXPECT_GT(coin->transform().position().y, 3.f) << "up during the first half second";
    // 70 steps in all, about 1.17 seconds, by which time the hop is over.
    Steps(40);
    EXPECT_NEAR(coin->transform().position().y, 0.5f, 1e-3f) << "back at its created height";

    drop->allDropPossibilities = {{1, nullptr, {}, {}}};
    EXPECT_EQ(drop->Drop(), nullptr) << "an entry without a template drops nothing";
    drop->allDropPossibilities.clear();
    EXPECT_EQ(drop->Drop(), nullptr);
}
