// The character rig and the NPC base: avatars, trail, carrying, VIP looks, leaving drops, emojis.
#include <gtest/gtest.h>

#include "NpcTestSupport.h"
#include "items/InventoryStack.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Resources.h"
#include "characters/npc/EmojiEffect.h"

using namespace engine;
using namespace npctest;

namespace {

// ---- the rig ----

struct SwitchCase {
    const char* name;
    // Argument for SwitchAvatar; the three looks are 0 to 2, so 3 and -1 lie just outside the
    // range.
    int index;
    int missingEntry;  // -1: none missing
    int expectedIndex;
};

// Look 0 is shown at the start, and a refused switch must leave it that way. The switch needs both
// ends: with the entry of look 0 missing, asking for the existing look 1 changes nothing either.
TEST(CharacterTest, SwitchAvatarChangesOnlyToAnExistingOtherLook) {
    const std::vector<SwitchCase> cases = {
        {"to look 2", 2, -1, 2},
        {"the look shown", 0, -1, 0},
        {"past the end", 3, -1, 0},
        {"negative", -1, -1, 0},
        {"missing target entry", 1, 1, 0},
        {"missing current entry", 1, 0, 0},
    };
    World world;
    for (const auto& c : cases) {
        GameObject* g = GameObject::Create(c.name);
        g->SetActive(false);  // authored first, as a template is
        std::vector<GameObject*> avatars;
        auto* character = g->AddComponent<Character>();
        for (int i = 0; i < 3; ++i) {
            GameObject* a = GameObject::Create("Avatar", &g->transform());
            a->AddComponent<Animator>();
            a->SetActive(i == 0);
            avatars.push_back(a);
            // A missing entry is null in the list only. The avatar object itself still exists as a
            // child, so its active flag can be checked for every case.
            character->_availableAvatars.emplace_back(i == c.missingEntry ? nullptr : a);
        }
        g->SetActive(true);
        world.Step(1.f / 60);
        Animator* before = character->Animator();
        // Marks the animator of the look shown first. If the switch to look 2 succeeds, 0.4 must
        // turn up on that look's animator; there is nothing to mark when the current entry is
        // missing.
        if (before) before->speed = 0.4f;
        character->SwitchAvatar(c.index);
        EXPECT_EQ(character->CurrentAvatarIndex(), c.expectedIndex) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(avatars[i]->activeSelf(), i == c.expectedIndex) << c.name << " avatar " << i;
        Animator* shown = avatars[c.expectedIndex]->GetComponent<Animator>();
        // With entry 0 missing, the expected look is the one without an entry, so no animator is
        // compared for that case.
        if (c.missingEntry != 0) {
            EXPECT_EQ(character->Animator(), shown) << c.name;
            EXPECT_FLOAT_EQ(shown->speed, 0.4f) << c.name << ": the playback speed goes with the look";
        }
    }
}

TEST(CharacterTest, TheTrailShowsOnlyUntilTheFirstRushBonusIsClaimed) {
    // Keeps the claim flag in memory for this test. The store is reset at the end so that the flag
    // does not carry over to later tests.
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    World world;
    GameObject* g = GameObject::Create("Rig");
    auto* character = g->AddComponent<Character>();
    character->ToggleWalkingParticles(true);  // no trail: nothing happens
    GameObject* trailObject = GameObject::Create("Trail", &g->transform());
    auto* trail = trailObject->AddComponent<ParticleSystem>();
    // Without this the trail could start on its own, and isPlaying would say nothing about the
    // toggle.
    trail->playOnAwake = false;
    character->_walkParticles.reset(trail);
    world.Step(1.f / 60);

    character->ToggleWalkingParticles(true);
    EXPECT_TRUE(trail->isPlaying());
    character->ToggleWalkingParticles(false);
    EXPECT_FALSE(trail->isEmitting());
    // The claim is stored between two calls on the same character, so the switch has to look the
    // flag up on each call instead of remembering it from the start.
    PlayerPrefs::SetInt("CustomerRush_Free_Claim", 1);
    character->ToggleWalkingParticles(true);
    EXPECT_FALSE(trail->isEmitting());
    PlayerPrefs::SetStore(nullptr);
}

// ---- the NPC base ----

class NpcBaseTest : public NpcFixture {
protected:
    // Lets a derived fixture pass remote values on; with the default empty map the tests run on
    // the built-in defaults.
    explicit NpcBaseTest(std::map<std::string, std::string> remote = {}) : NpcFixture(std::move(remote)) {}
};

TEST_F(NpcBaseTest, SetupTakesTheVenuesWorkerStatsOnlyWhenAsked) {
    GameObject* venueObject = world.CreateObject("Venue");
    auto* venue = venueObject->AddComponent<TestVenue>();
    venue->workerSpeed = 4.5f;
    venue->workerStack = 7;
    for (bool updateStats : {false, true}) {
        Npc n = MakeNpc({0, 0, 0}, 2.f);
        // A starting capacity that differs from the venue's 7, so that both outcomes can be told
        // apart: 3 stays without the update, 7 replaces it with one.
        n.inventory->SetCapacity(nullptr, 3);
        Step();
        // Character sits on the NPC's root, so this switches the whole NPC off. Setup has to
        // switch it on again, with or without new stats.
        n.character->gameObject().SetActive(false);
        n.controller->Setup(venue, updateStats);
        EXPECT_TRUE(n.root->activeSelf());
        EXPECT_EQ(n.controller->Owner(), venue);
        EXPECT_FLOAT_EQ(n.movement->MaxSpeed(), updateStats ? 4.5f : 2.f);
        EXPECT_FLOAT_EQ(n.agent->speed, updateStats ? 4.5f : 2.f);
        EXPECT_EQ(n.inventory->Capacity(), updateStats ? 7 : 3);
    }
}

TEST_F(NpcBaseTest, CarryingStaysOnUntilTheLastItemLeaves) {
    Npc n = MakeNpc({0, 0, 0});
    GameObject* stackObject = GameObject::Create("Stack", &n.root->transform());
    auto* stack = stackObject->AddComponent<InventoryStack>();
    // Assigned before the first step, so the controller finds the stack when it starts and can
    // listen to its events.
    n.controller->_stackVisualizer.reset(stack);
    Step();
    Animator* a = n.animator();
    // The events are raised by hand, without real items; the second argument is the number of
    // items held after the change. Going 1, 2, 1 keeps Carrying on, and only the removal that
    // reports 0 switches it and CarryWeight off.
    stack->ItemAdded.Invoke(nullptr, 1);
    stack->ItemAdded.Invoke(nullptr, 2);
    EXPECT_TRUE(a->GetBool("Carrying"));
    EXPECT_FLOAT_EQ(a->GetFloat("CarryWeight"), 1.f);
    stack->ItemRemoved.Invoke(nullptr, 1);
    EXPECT_TRUE(a->GetBool("Carrying"));
    EXPECT_FLOAT_EQ(a->GetFloat("CarryWeight"), 1.f);
    stack->ItemRemoved.Invoke(nullptr, 0);
    EXPECT_FALSE(a->GetBool("Carrying"));
    EXPECT_FLOAT_EQ(a->GetFloat("CarryWeight"), 0.f);
}

TEST_F(NpcBaseTest, SetVIPShowsAVipLookAndOnlyWhenAskedTheShineAndBadge) {
    std::set<int> looks;
    for (bool withBadge : {true, false}) {
        // The look is drawn at random, so a dozen seeds are tried for each badge setting. The
        // seeds are fixed, which makes the set of looks collected over the 24 rounds the same on
        // every run.
        for (int seed = 0; seed < 12; ++seed) {
            Random::InitState(seed);
            Npc n = MakeNpc({0, 0, 0});
            GameObject* shine = GameObject::Create("Shine", &n.root->transform());
            shine->SetActive(false);
            GameObject* badgeObject = GameObject::Create("Badge", &n.root->transform());
            auto* badge = badgeObject->AddComponent<ProgressIndicator>();
            GameObject* skinObject = GameObject::Create("Skin", &n.root->transform());
            auto* skin = skinObject->AddComponent<ParticleSystem>();
            skin->playOnAwake = false;
            n.controller->_vipShineParticle.reset(shine);
            n.controller->_vipIndicator.reset(badge);
            n.controller->_vipIndicatorSprite = "Icons/VIP";
            n.controller->_switchSkinParticle.reset(skin);
            Step();
            n.controller->SetVIP(withBadge);
            EXPECT_TRUE(n.controller->IsVIP());
            const int look = n.character->CurrentAvatarIndex();
            // Index 0 is the ordinary look and must not be chosen for a VIP; 1 and 2 are the two
            // VIP looks.
            EXPECT_TRUE(look == 1 || look == 2) << look;
            looks.insert(look);
            EXPECT_EQ(n.character->Animator(), n.avatars[look]->GetComponent<Animator>());
            EXPECT_TRUE(skin->isPlaying());
            EXPECT_EQ(shine->activeSelf(), withBadge);
            EXPECT_EQ(badge->Shown(), withBadge);
            EXPECT_EQ(badge->RequirementMode(), withBadge);
            EXPECT_EQ(badge->Icon(), withBadge ? "Icons/VIP" : "");
            if (withBadge) {
                // Hiding happens within the call itself: no frame is stepped before the shine and
                // badge are checked.
                n.controller->LeaveShop(nullptr, {});
                EXPECT_FALSE(shine->activeSelf()) << "hidden on leaving";
                EXPECT_FALSE(badge->Shown());
            }
            // Each round builds its own NPC under the same name, so the old one is removed, and a
            // frame stepped, before the next is made.
            world.Destroy(n.root);
            Step();
        }
    }
    EXPECT_EQ(looks, (std::set<int>{1, 2})) << "both VIP looks occur";
}

TEST_F(NpcBaseTest, LeaveShopResetsTheAnimatorWalksToTheTargetAndCallsBackOnArrival) {
    Npc n = MakeNpc({0, 0, 0});
    GameObject* exit = world.CreateObject("Exit");
    exit->transform().setPosition({6, 0, -4});
    Step();
    int called = 0;
    n.controller->LeaveShop(&exit->transform(), [&] { ++called; });
    EXPECT_TRUE(n.animator()->GetBool("Reset"));
    EXPECT_TRUE(n.controller->drops.empty()) << "an ordinary customer drops nothing";
    // Moves the exit after the call to show that the position is read once, when leaving begins.
    // The walk still ends at the first spot, (6, 0, -4).
    exit->transform().setPosition({-6, 0, 4});  // not followed
    ASSERT_TRUE(StepUntil([&] { return called > 0; }));
    EXPECT_LT(navtest::Dist2D(n.root->transform().position(), {6, 0, -4}), 0.05f);

    // Without a target it leaves where it stands and arrives there.
    n.controller->LeaveShop(nullptr, [&] { ++called; });
    // The counter is already 1 from the first leaving, so this waits for the second callback. Two
    // seconds suffice because no distance has to be walked.
    ASSERT_TRUE(StepUntil([&] { return called > 1; }, 2.f));
}

TEST_F(NpcBaseTest, DestroyedByItsOwnLeavingCallback) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    int called = 0;
    // The callback is run by the controller's OnArrivedTarget, which is itself called from the
    // movement's arrival event. The NPC is thus destroyed while calls on two of its components are
    // still under way.
    n.controller->LeaveShop(nullptr, [&] {
        ++called;
        world.Destroy(n.root);
    });
    ASSERT_TRUE(StepUntil([&] { return called > 0; }, 2.f));
    Run(0.5f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(GameObject::Find("Npc"), nullptr);
}

// ---- the VIP's leaving drop ----

struct DropCase {
    const char* name;
    const char* percentage;  // remote "MoneyBagDropPercentage"; null: absent (0.75)
    int shopsPurchased;
    bool vip;
    // A value of -1 means the exact number is not fixed, as with the default share, where bags and
    // collectibles both have to occur.
    int bags, collectibles;  // out of 40 leavings
};

class LeavingDropTest : public NpcFixture, public ::testing::WithParamInterface<DropCase> {
protected:
    // The remote values must be known while the base fixture is being constructed, since it starts
    // the services with them. That is why they come from a static function and the test parameter.
    LeavingDropTest() : NpcFixture(Remote(GetParam())) {}
    static std::map<std::string, std::string> Remote(const DropCase& c) {
        if (!c.percentage) return {};
        return {{"MoneyBagDropPercentage", c.percentage}};
    }
};

TEST_P(LeavingDropTest, DropsFollowTheVenueCountAndTheRemoteShare) {
    const DropCase& c = GetParam();
    // Set before the leavings, because the venue count outranks the remote share: with one venue
    // even a share of 0 yields nothing but bags.
    GameManager::SetShopsPurchased(c.shopsPurchased);
    Random::InitState(7);
    Npc n = MakeNpc({0, 0, 0});
    Step();
    // VIP status alone decides about drops, so the badge is left out.
    if (c.vip) n.controller->SetVIP(false);
    // One NPC leaves 40 times with no frame between. The drops are counted right afterwards, so
    // they have to be made when leaving begins and not on arrival.
    for (int i = 0; i < 40; ++i) n.controller->LeaveShop(nullptr, {});
    int bags = 0, collectibles = 0;
    std::set<CollectibleType> types;
    for (const Drop& d : n.controller->drops) {
        if (d.moneyBag) ++bags;
        else {
            ++collectibles;
            types.insert(d.type);
        }
    }
    if (c.bags >= 0) {
        EXPECT_EQ(bags, c.bags);
    }
    if (c.collectibles >= 0) {
        EXPECT_EQ(collectibles, c.collectibles);
    } else {
        EXPECT_GT(collectibles, 0);
        EXPECT_GT(bags, 0);
    }
    // Compares by the enum's order, so moving the collectible kinds around in the enum changes
    // what this range accepts.
    for (CollectibleType t : types) EXPECT_TRUE(t >= CollectibleType::VIPDay && t <= CollectibleType::FillShelves);
    // Checked only where all 40 drops are collectibles, which gives enough draws for the four
    // kinds to appear.
    if (c.collectibles == 40) {
        EXPECT_EQ(types.size(), 4u) << "every collectible kind is drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingDropTest,
    ::testing::Values(DropCase{"one venue always a bag", "0", 1, true, 40, 0},
                      DropCase{"share of one always a bag", "1", 3, true, 40, 0},
                      DropCase{"share above one always a bag", "2.5", 3, true, 40, 0},
                      DropCase{"share zero always a collectible", "0", 2, true, 0, 40},
                      DropCase{"default share mixes", nullptr, 2, true, -1, -1},
                      DropCase{"not a VIP drops nothing", "0", 3, false, 0, 0}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in the names of parameterized tests, so they become
        // underscores. The results must also be unique, which the case names have to ensure.
        std::string s = info.param.name;
        for (char& ch : s) if (ch == ' ') ch = '_';
        return s;
    });

// ---- emojis ----

class EmojiTest : public NpcFixture {
protected:
    // The camera stands outside the floor at z = -20, so an NPC near the origin is in view while
    // one at z = -25 is behind it.
    EmojiTest() {
        GameObject* cam = world.CreateObject("MainCamera");
        cam->transform().setPosition({0, 3, -20});
        cam->AddComponent<Camera>();
        gm->_mainCamera.reset(cam);
    }
    // The detached template belongs to the fixture's list, and the caller gets a plain pointer to
    // it. The pointer stays valid as the list grows, since the list moves the owners and not the
    // objects.
    GameObject* Template(const char* name) {
        templates.push_back(GameObject::CreateDetached(name, nullptr));
        return templates.back().get();
    }
    // Finds effects as children of the character whose names start with "Fx". The avatars are
    // children too and are left out by that prefix, so templates in these tests need it.
    std::vector<GameObject*> Effects(Npc& n) {
        std::vector<GameObject*> out;
        for (Transform* c : n.character->transform().children())
            if (c->gameObject().name().rfind("Fx", 0) == 0) out.push_back(&c->gameObject());
        return out;
    }
    std::vector<std::unique_ptr<GameObject>> templates;
};

TEST_F(EmojiTest, EffectsAppearAboveVisibleCharactersFromTheirOwnList) {
    gm->EmojiFXPrefabs = {Ref<GameObject>(Template("FxHappyA")), Ref<GameObject>(Template("FxHappyB")),
                          Ref<GameObject>(Template("FxHappyC"))};
    gm->AngryEmojiFXPrefabs = {Ref<GameObject>(Template("FxAngry"))};
    Npc n = MakeNpc({2, 0, 3});
    Step();
    std::set<std::string> happyNames;
    // Drawn evenly from three templates, 20 effects would miss one of them with a chance of about
    // 3 x (2/3)^20, or 0.0009.
    for (int i = 0; i < 20; ++i) {
        n.controller->ShootHappyEmojis();
        // The newest effect is taken to be the last child, which also requires that the call has
        // just created one.
        GameObject* fx = Effects(n).back();
        happyNames.insert(fx->name());
        // Two units above the character's position, in world space: an NPC at (2, 0, 3) gets its
        // effect at (2, 2, 3).
        EXPECT_LT(Vec3::Distance(fx->transform().position(), Vec3{2, 2, 3}), 1e-3f);
        EXPECT_EQ(fx->transform().localScale(), Vec3::one());
    }
    EXPECT_EQ(happyNames.size(), 3u);
    for (int i = 0; i < 5; ++i) n.controller->ShootAngryEmoji();
    int angry = 0;
    for (GameObject* fx : Effects(n)) {
        if (fx->name().rfind("FxAngry", 0) != 0) continue;
        ++angry;
        EXPECT_EQ(fx->transform().localScale(), Vec3::one() * 0.75f);
        EXPECT_LT(Vec3::Distance(fx->transform().position(), Vec3{2, 2, 3}), 1e-3f);
    }
    // The happy list has three entries and the angry list one, so an index drawn for the happy
    // list could point past the end of the angry one.
    EXPECT_EQ(angry, 5) << "the shorter angry list is drawn from its own entries";
}

TEST_F(EmojiTest, NoEffectForAnUnseenCharacterOrAnEmptyList) {
    gm->EmojiFXPrefabs = {Ref<GameObject>(Template("FxHappy"))};
    Npc hidden = MakeNpc({0, 0, -25}, 3.f, "Behind");  // behind the camera
    Npc seen = MakeNpc({0, 0, 0}, 3.f, "Seen");
    Step();
    hidden.controller->ShootHappyEmojis();
    EXPECT_TRUE(Effects(hidden).empty());
    seen.controller->ShootAngryEmoji();  // empty angry list
    EXPECT_TRUE(Effects(seen).empty());
    EXPECT_TRUE(log.containsSubstring("no emoji effect templates"));
    // Removed last, because the check on the empty list before it needs a character that the
    // camera can see.
    gm->_mainCamera.reset(nullptr);
    seen.controller->ShootHappyEmojis();  // no main camera
    EXPECT_TRUE(Effects(seen).empty());
}

TEST_F(NpcBaseTest, ShowCustomerTimersFollowsTheRemoteSwitchAtEveryRead) {
    EXPECT_TRUE(AIControllerBase::_showCustomerTimers());
    // Changes the running remote double between two reads with no restart, so a value cached at
    // the first read would fail.
    remote->values["ShowCustomerTimers"] = "false";
    EXPECT_FALSE(AIControllerBase::_showCustomerTimers());
}

}  // namespace

namespace {

TEST(EmojiTemplatesTest, TheAuthoredEffectsPlayOnceAndRemoveThemselves) {
    World world;
    // Loads the authored templates instead of building them in code, so this also guards the
    // resources: each needs a particle system that does not loop and an EmojiEffect.
    for (const char* path : {"FX/EmojiHappy", "FX/EmojiAngry"}) {
        GameObject* tmpl = Resources::LoadTemplate(path);
        ASSERT_TRUE(tmpl) << path;
        ASSERT_TRUE(tmpl->GetComponent<ParticleSystem>()) << path;
        EXPECT_FALSE(tmpl->GetComponent<ParticleSystem>()->main.loop) << path;
        ASSERT_TRUE(tmpl->GetComponent<EmojiEffect>()) << path;
        GameObject* parent = world.CreateObject("Customer");
        GameObject* fx = world.Instantiate(*tmpl, &parent->transform());
        // Turns false once the object is destroyed; the plain pointer could not be tested for
        // that.
        Ref<GameObject> alive(fx);
        world.Run(1.f);
        EXPECT_TRUE(alive) << path;
        // The effect must last beyond the first second and be gone by the end of this one, so its
        // lifetime lies between one and two seconds.
        world.Run(1.f);
        EXPECT_FALSE(alive) << path << " is gone after its lifetime";
    }
}

}  // namespace
