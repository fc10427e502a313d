// Money bags and collectibles placed by the game manager: where they land, which venue has one out,
// the bag's reward and the answers to their prompts.
#include <cmath>
#include <vector>

#include "core/audio/PelkAudioSource.h"
#include "core/floors/Mall.h"
#include "core/floors/MallParts.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "core/gamemanager/PickupSpotSearch.h"
#include "core/utils/ClampToInt.h"
#include "core/wallet/IRewardedOffer.h"
#include "core/wallet/ShopPayout.h"
#include "items/MoneyBag.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Saturating.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/vendors/Haptics.h"
#include "core/gamemanager/GameManagerAnalytics.h"
#include "core/gamemanager/GameManagerRemote.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
// Length of the hop in seconds. FindSpot keeps a spot claimed for this long plus 0.1, so that the
// claim covers MoveToSpot's flight to it.
constexpr float kHopDuration = 0.75f;
constexpr float kMaxMultiplier = 5.f;

using gamemanager::LogAnalytics;
using gamemanager::remote;

// A remote float used in arithmetic: a non-finite value gives the default, with a warning.
float FiniteRemote(const char* key, float fallback) {
    const float value = remote().GetFloat(key, fallback);
    if (std::isfinite(value)) return value;
    Log::Warning(Format::Compose("[PICKUPS] {0} is not a number; using {1}", key, fallback));
    return fallback;
}

// Sets body and transform together, so PositionOf and readers of the transform agree at once. The
// velocity is cleared on each call, otherwise speed gathered between two frames would pull the
// pickup off its path.
void Teleport(Collectible& pickup, Vec3 position) {
    if (Rigidbody* body = pickup.Rigidbody()) {
        body->setPosition(position);
        body->setVelocity(Vec3{});
    }
    pickup.transform().setPosition(position);
}

Vec3 PositionOf(const Collectible& pickup) {
    if (const Rigidbody* body = pickup.Rigidbody()) return body->position();
    return pickup.transform().position();
}
}  // namespace

float GameManager::MoneyBagMultiplierIncrement() { return FiniteRemote("MoneyBagRewardCoefficientIncrement", 0.5f); }

// Both products in single precision, as the coefficients are authored (and as the upgrade prices are).
int GameManager::MultipliedBagReward(float multiplier, int reward) { return CeiledProduct(multiplier, reward); }

// Coefficient times past customer earnings over the configured track, but at least 100: with a
// coefficient of 1 and earnings of 40 the product 40 becomes 100. Without a global config the
// track is 0.
int GameManager::CalculateMoneyBagReward() {
    const float k = FiniteRemote("MoneyBagRewardCoefficient", 1.f);
    const float track = _globalConfig ? _globalConfig->EarningTrackDuration() : 0.f;
    const int earnings = CalculatePastEarnings(track, EarningType::Customer, -1);
    return std::max(100, TruncatedProduct(k, earnings));
}

// ---- finding a spot ---------------------------------------------------------------------------------

Routine GameManager::FindSpot(Vec3 position, std::function<void(bool, Vec3)> callback) {
    // Tries one ring around the position per frame and reports through the callback: true with a
    // free spot, or false with the original position when there is no mall, the rings run out or
    // the mall changes.
    Mall* mall = CurrentMall();
    if (!mall) {
        callback(false, position);
        co_return;
    }
    const Ref<Mall> searched(mall);
    std::optional<Bounds> venueBox;
    if (MallShop* venue = mall->GetShopByPosition(position))
        if (BoxCollider* box = venue->GetComponent<BoxCollider>()) venueBox = box->bounds();
    // Without a global config the search uses 50 tries and a radius of 0.65. Configured values are
    // corrected too: a count below 1 becomes 1, and a negative or non-finite radius goes back to
    // 0.65, while 0 is let through.
    int tries = _globalConfig ? _globalConfig->CollectibleObjectSearchTryCount : 50;
    if (tries < 1) {
        Log::Warning(Format::Compose("[PICKUPS] CollectibleObjectSearchTryCount {0} counts as 1", tries));
        tries = 1;
    }
    float radius = _globalConfig ? _globalConfig->CollectibleObjectSearchRadius : 0.65f;
    if (!std::isfinite(radius) || radius < 0) radius = 0.65f;
    const int obstacles = LayerMask::GetMask({"MoneyBagObstacle"});

    for (int ring = 0; ring < MaxSpotSearchRings; ++ring) {
        // The floor changed under the search: its mall's spots mean nothing now.
        if (!searched || CurrentMall() != searched.get()) break;
        // Read again for each ring, since frames pass between them. A spot claimed at time 10 is
        // held until 10.85, so its claim is dropped by a ring tried at 10.9.
        const float now = Time::time();
        std::erase_if(_claimedSpots, [now](const ClaimedSpot& c) { return c.until < now; });
        std::vector<Vec3> claimed;
        for (const ClaimedSpot& c : _claimedSpots) claimed.push_back(c.at);
        Vec3 found;
        if (pickups::SearchRing(position, ring, tries, radius, venueBox, obstacles, claimed, found)) {
            // Claimed at once: the pickup lands there only after its hop.
            _claimedSpots.push_back({found, now + kHopDuration + 0.1f});
            callback(true, found);
            co_return;
        }
        // Spreads the search over frames; the mall may change in the pause, so the check at the
        // top of the loop runs before the next ring.
        co_await NextFrame();
    }
    Log::Warning(Format::Compose("[PICKUPS] No free spot near ({0:F1}, {1:F1}, {2:F1})", position.x, position.y,
                                 position.z));
    callback(false, position);
}

Routine GameManager::MoveToSpot(Ref<Collectible> pickup, Vec3 target) {
    if (!pickup) co_return;
    const Vec3 start = PositionOf(*pickup);
    float t = 0.f;
    while (true) {
        // Looked up in each frame, as the pickup can be destroyed during the pause between two
        // steps.
        Collectible* c = pickup.get();
        if (!c) co_return;
        if (t >= kHopDuration) {
            Teleport(*c, target);
            co_return;
        }
        const float k = std::clamp(t / kHopDuration, 0.f, 1.f);
        Vec3 at = start + (target - start) * k;
        // A half sine over the straight line: 0 at both ends and 2 units up halfway, at t = 0.375.
        at.y += 2.f * std::sin(3.14159265f * t / kHopDuration);
        Teleport(*c, at);
        co_await NextFrame();
        t += Time::deltaTime();
    }
}

// The pickup must already be in the world. With a spot it hops there over several frames; without
// one its body gets a single push and physics decides where it lands, and a pickup without a body
// stays put.
void GameManager::PlacePickup(Collectible& pickup, bool found, Vec3 spot) {
    if (found) {
        StartRoutine(MoveToSpot(Ref<Collectible>(&pickup), spot));
        return;
    }
    if (Rigidbody* body = pickup.Rigidbody()) body->AddForce(ShopPayout::ExplosionVector(3.f, 1.2f), ForceMode::VelocityChange);
}

// ---- owners -----------------------------------------------------------------------------------------

void GameManager::RememberOwner(Collectible& pickup, MallShop* owner, bool moneyBag) {
    PickupOwner entry;
    entry.pickup.reset(&pickup);
    entry.venue.reset(owner);
    // The plain pointer stays usable as a key when the venue has been destroyed and the Ref reads
    // null; ForgetOwner needs it to clear the venue from its set.
    entry.key = owner;
    (moneyBag ? _moneyBagOwners : _collectableOwners)[&pickup] = entry;
    if (owner) (moneyBag ? _shopsWithMoneyBags : _shopsWithCollectables).insert(owner);
    // However the pickup goes (its floor unloaded with it, say), its venue is free again.
    pickup.Gone.AddOwned(this, [this](Collectible& gone) { ForgetOwner(&gone); });
}

// Both maps are tried, as the caller passes just the pickup. The answer handlers call this and
// Gone can call it again later; the second call finds no entry and changes nothing.
void GameManager::ForgetOwner(const Collectible* pickup) {
    if (auto it = _moneyBagOwners.find(pickup); it != _moneyBagOwners.end()) {
        if (it->second.key) _shopsWithMoneyBags.erase(it->second.key);
        _moneyBagOwners.erase(it);
    }
    if (auto it = _collectableOwners.find(pickup); it != _collectableOwners.end()) {
        if (it->second.key) _shopsWithCollectables.erase(it->second.key);
        _collectableOwners.erase(it);
    }
}

// ---- money bags ---------------------------------------------------------------------------------------

void GameManager::SpawnMoneyBag(Vec3 position, MallShop* owner, std::function<void(MoneyBag*)> callback, bool forced) {
    // A venue holds one bag at a time. The test is made here and again in place, because the
    // search between them can take several frames.
    if (HasMoneyBagOut(owner)) return;
    if (!forced) {
        const double interval = FiniteRemote("MinMoneyBagInterval", 60.f);
        if ((DateTime::Now() - _lastMoneyBagTimer).TotalSeconds() < interval) return;
    }
    const Ref<MallShop> venue(owner);
    // Tells a bag that never had a venue from one whose venue has been destroyed; in both cases
    // the Ref is null.
    const bool owned = owner != nullptr;
    Ref<GameManager> self(this);
    auto place = [self, venue, owned, position, callback](bool found, Vec3 spot) {
        GameManager* gm = self.get();
        // A venue that went during the search, or got a bag meanwhile, drops nothing.
        if (!gm || (owned && (!venue || gm->HasMoneyBagOut(venue.get())))) return;
        if (!gm->_vipMoneyBag) {
            Log::Warning("[PICKUPS] No money bag template");
            return;
        }
        GameObject* object = Instantiate(*gm->_vipMoneyBag, position, Quat::identity());
        MoneyBag* bag = object ? object->GetComponent<MoneyBag>() : nullptr;
        if (!bag) {
            Log::Warning("[PICKUPS] The money bag template has no MoneyBag");
            if (object) Destroy(object);
            return;
        }
        Log::Info("Spawn bag");
        gm->ListenToMoneyBag(*bag);
        // A base reward of 100 at multiplier 1.5 gives 150. The flag is false here and true for
        // bought bags, whose amount PlaceStoreBag sets.
        bag->SetPredefinedReward(MultipliedBagReward(gm->_moneyBagMultiplier, gm->CalculateMoneyBagReward()), false,
                                 gm->_moneyBagMultiplier);
        gm->RememberOwner(*bag, venue.get(), true);
        gm->PlacePickup(*bag, found, spot);
        bag->SpawnAnimation();
        // Restarted for forced bags as well, so a bought bag puts off the next ordinary one.
        gm->_lastMoneyBagTimer = DateTime::Now();
        // Last, so the caller can overwrite what was set above; PlaceStoreBag replaces the reward
        // this way.
        if (callback) callback(bag);
    };
    StartRoutine(FindSpot(position, place));
}

// Both listeners are tied to this manager, which is the key OnMoneyBagCollected removes them by.
// Called again for a bag whose prompt was closed without an answer.
void GameManager::ListenToMoneyBag(MoneyBag& bag) {
    bag.Collected.AddOwned(this, [this](Collectible& c) { OnMoneyBagCollected(c); });
    bag.Expired.AddOwned(this, [this](Collectible& c) { OnMoneyBagExpired(c); });
}

void GameManager::OnMoneyBagCollected(Collectible& collected) {
    auto* bag = dynamic_cast<MoneyBag*>(&collected);
    if (!bag) return;
    // While the prompt waits or is open the bag must neither be collected again nor expire, so
    // both listeners go and the timer is paused below.
    bag->Collected.Remove(this);
    bag->Expired.Remove(this);
    if (PelkAudioSource* fx = PelkAudioSourceFx()) fx->playOneShot(moneyBagSound);
    bag->PauseTimer();

    const bool preset = bag->HasPredefinedReward();
    const int reward = preset ? bag->PredefinedRewardAmount() : MultipliedBagReward(_moneyBagMultiplier, CalculateMoneyBagReward());
    // Changes only the figure in the prompt: during double income a reward of 300 that is not
    // preset is shown as 600, while 300 goes on to EarnMoney. The product is taken in 64 bits so
    // that a large reward is clamped instead of overflowing.
    const int shown = !preset && _doubleIncome ? ClampToInt(int64_t{reward} * 2) : reward;
    const bool forcedFree = bag->ForceFreeClaim();
    // The first claim is free until MB_Free_Claim is stored; a bag that forces a free claim does
    // not use that up.
    const bool freeClaim = forcedFree || PlayerPrefs::GetInt("MB_Free_Claim", 0) == 0;

    const Ref<MoneyBag> ref(bag);
    // Taken now: the bag may go with its floor while the prompt is open, and its answer still counts.
    const uint64_t owed = _storeBags.IdOf(*bag);
    const Vec3 origin = bag->transform().position();
    const bool lockPlayer = remote().GetBool("LockPlayerInMoneyBagUI", false);
    Ref<GameManager> self(this);
    // In its turn: the bag may have gone by then (with its floor), and is read only when the prompt opens.
    _mallPrompts.Enqueue([self, ref, owed, reward, shown, preset, freeClaim, forcedFree, origin,
                          lockPlayer](std::function<void()> closed) {
        GameManager* gm = self.get();
        if (!gm) return closed();
        IRewardedOffer* popup = gm->PromptOn(gm->_moneyBagPopup);
        MoneyBag* bag = ref.get();
        // No prompt or no bag counts as result 0, closed without an answer, so a surviving bag can
        // be collected again and a bought one stays owed.
        if (!popup || !bag) {
            if (!popup) Log::Warning("[PICKUPS] No money bag prompt");
            closed();
            gm->OnMoneyBagAnswer(ref, owed, reward, preset, freeClaim, 0);
            return;
        }
        popup->ShowPrompt(shown, "money_bag_rewarded", bag, freeClaim,
                          [self, ref, owed, reward, preset, freeClaim, forcedFree, closed](int result) {
                              closed();
                              GameManager* gm = self.get();
                              if (!gm) return;
                              if (result > 0 && !forcedFree) PlayerPrefs::SetInt("MB_Free_Claim", 1);
                              gm->OnMoneyBagAnswer(ref, owed, reward, preset, freeClaim, result);
                          },
                          lockPlayer, origin);
    });
}

void GameManager::OnMoneyBagAnswer(Ref<MoneyBag> ref, uint64_t owed, int reward, bool preset, bool freeClaim,
                                   int result) {
    // The result decides: above 0 the bag is paid, 0 means the prompt was closed, below 0 it was
    // refused. The bag itself may be gone by now; reward and owed id were taken at collection and
    // do not need it.
    MoneyBag* bag = ref.get();
    if (result == 0) {
        // Closed without an answer: the bag can be collected again; its timer stays paused.
        if (bag && !bag->despawning()) {
            bag->ResetCollected();
            ListenToMoneyBag(*bag);
        }
        return;
    }
    const pelk::EventParameters amount{{"amount", std::to_string(reward)}};
    if (result > 0) {
        Log::Info(Format::Compose("赚得: {0}", reward));
        // With the bag gone the two offsets of 2 cancel out and the money appears at
        // AbovePlayer().
        const Vec3 at = (bag ? bag->transform().position() : AbovePlayer() - Vec3::up() * 2.f) + Vec3::up() * 2.f;
        EarnMoney(reward, preset ? EarningType::MoneyBag | EarningType::IAPCash : EarningType::MoneyBag, at, 0.f);
        Haptics::Instance().Success();
        LogAnalytics(std::string("MoneyBagCollected_") + (freeClaim ? "Free" : "Rewarded"), amount);
        _moneyBagMultiplier = 1.f;
    } else {
        LogAnalytics("MoneyBagRejected", amount);
        // A refusal raises the multiplier for later bags: with the default step 0.5 it goes 1,
        // 1.5, 2 and so on, reaching 5 after eight refusals and staying there. The lower bound
        // keeps a negative remote step from taking it below 1.
        _moneyBagMultiplier = std::clamp(_moneyBagMultiplier + MoneyBagMultiplierIncrement(), 1.f, kMaxMultiplier);
    }
    // Paid or refused, a bought bag is owed no more, whether or not it is still in the world; a copy
    // placed again meanwhile goes too.
    if (MoneyBag* copy = _storeBags.Strike(owed); copy && copy != bag) {
        // Reached only for a copy other than the bag itself, which the block below removes, so no
        // bag is despawned twice here.
        ForgetOwner(copy);
        copy->Despawn();
    }
    if (bag) {
        ForgetOwner(bag);
        bag->Despawn();
    }
    // A bought bag taken makes room for one still waiting.
    if (owed != 0) PlaceStoredBags();
}

// An expired bought bag is struck off like an answered one, but nothing is paid for it. Id 0
// stands for a bag that is not from the store, whose end makes no room for a waiting one.
void GameManager::OnMoneyBagExpired(Collectible& bag) {
    const auto* moneyBag = dynamic_cast<const MoneyBag*>(&bag);
    const uint64_t owed = moneyBag ? _storeBags.IdOf(*moneyBag) : 0;
    _storeBags.Strike(owed);
    ForgetOwner(&bag);
    if (owed != 0) PlaceStoredBags();
}

// ---- bags bought in the store -------------------------------------------------------------------------

void GameManager::PlaceStoreBag(const StoreMoneyBags::Entry& entry) {
    // Marked before the search, which can take several frames in which PlaceStoredBags may be
    // called again.
    _storeBags.MarkPlacing(entry.id);
    Ref<GameManager> self(this);
    // Copied out, as the callback may run after the entry passed in has gone.
    const uint64_t id = entry.id;
    const int reward = entry.reward;
    SpawnMoneyBag(AbovePlayer(), nullptr, [self, id, reward](MoneyBag* bag) {
        GameManager* gm = self.get();
        if (!gm) return;
        if (!bag) {
            gm->_storeBags.PlacementFailed(id);
            return;
        }
        // Replaces the reward that SpawnMoneyBag worked out with the amount kept in the store
        // entry.
        bag->SetPredefinedReward(reward, true, gm->_moneyBagMultiplier);
        // It appears above the player, who collects it by walking to where it lands.
        bag->WaitForFreshEntry();
        gm->_storeBags.Attach(id, *bag, gm->_activeFloorIndex);
    }, true);
}

// Bought bags that are not in the world (just bought, their floor unloaded, or the game restarted) are
// placed near the player once their floor is the active one, up to MaxStoreBagsOut at a time.
void GameManager::PlaceStoredBags() {
    for (const StoreMoneyBags::Entry& entry : _storeBags.Unplaced(_activeFloorIndex, MaxStoreBagsOut))
        PlaceStoreBag(entry);
}

// ---- collectibles -------------------------------------------------------------------------------------

void GameManager::SpawnCollectible(CollectibleType type, Vec3 position, MallShop* owner,
                                   std::function<void(Collectible*)> callback, bool exactPosition) {
    if (HasCollectibleOut(owner)) return;
    Ref<GameObject> source;
    switch (type) {
        case CollectibleType::VIPDay: source = _vipCollectible; break;
        case CollectibleType::CustomerRush: source = _rushCollectible; break;
        case CollectibleType::DoubleIncome: source = _doubleIncomeCollectible; break;
        case CollectibleType::FillShelves: source = _fillShelvesCollectible; break;
        default: break;
    }
    if (!source) {
        Log::Warning(Format::Compose("[PICKUPS] No collectible template for {0}", CollectibleTypeName(type)));
        return;
    }
    const Ref<MallShop> venue(owner);
    const bool owned = owner != nullptr;
    Ref<GameManager> self(this);
    auto place = [self, source, venue, owned, callback](bool found, Vec3 spot) {
        GameManager* gm = self.get();
        if (!gm || !source || (owned && (!venue || gm->HasCollectibleOut(venue.get())))) return;
        GameObject* object = Instantiate(*source, spot, Quat::identity());
        Collectible* collectible = object ? object->GetComponent<Collectible>() : nullptr;
        if (!collectible) {
            Log::Warning("[PICKUPS] The collectible template has no Collectible");
            if (object) Destroy(object);
            return;
        }
        collectible->Collected.AddOwned(gm, [gm](Collectible& c) { gm->OnCollectibleCollected(c); });
        // Found or exact: a hop onto the same point; not found: the burst.
        gm->PlacePickup(*collectible, found, spot);
        gm->RememberOwner(*collectible, venue.get(), false);
        if (callback) callback(collectible);
    };
    // An exact position needs no search: place runs, with the callback, before this method
    // returns, and no spot is claimed.
    if (exactPosition) place(true, position);
    else StartRoutine(FindSpot(position, place));
}

void GameManager::OnCollectibleCollected(Collectible& collectible) {
    collectible.Collected.Remove(this);
    // Type and claim are read now because the collectible may be gone when its prompt gets its
    // turn. Each type has its own free claim, and it is the presence of the key that ends it, not
    // its value.
    const CollectibleType type = collectible.Type();
    const bool freeClaim = !PlayerPrefs::HasKey(std::string(CollectibleTypeName(type)) + "_Free_Claim");
    const Ref<Collectible> ref(&collectible);
    Ref<GameManager> self(this);
    _mallPrompts.Enqueue([self, ref, type, freeClaim](std::function<void()> closed) {
        GameManager* gm = self.get();
        if (!gm) return closed();
        IRewardedOffer* popup = gm->PromptOn(gm->_moneyBagPopup);
        Collectible* c = ref.get();
        if (!popup || !c) {
            if (!popup) Log::Warning("[PICKUPS] No collectible prompt");
            closed();
            gm->OnCollectibleAnswer(ref, type, freeClaim, 0);
            return;
        }
        // No cash amount goes with a collectible, so 0 is passed; the player is locked without
        // asking the remote setting, and no origin is given.
        popup->ShowPrompt(0, std::string(CollectibleTypeName(type)) + "_collectible_rewarded", c, freeClaim,
                          [self, ref, type, freeClaim, closed](int result) {
                              closed();
                              if (GameManager* gm = self.get()) gm->OnCollectibleAnswer(ref, type, freeClaim, result);
                          },
                          true, std::nullopt);
    });
}

// Unlike a money bag, a collectible is not offered again: 0 is handled as a refusal, and the
// pickup is despawned whatever the result. Without a global config the timed boosts are started
// with a duration of 0.
void GameManager::OnCollectibleAnswer(Ref<Collectible> ref, CollectibleType type, bool freeClaim, int result) {
    const std::string name = CollectibleTypeName(type);
    const std::string claim = freeClaim ? "Free" : "Rewarded";
    if (result > 0) {
        Haptics::Instance().Success();
        const GlobalConfig* config = _globalConfig.get();
        switch (type) {
            case CollectibleType::VIPDay: ActivateVIPDay(config ? config->VipDayDuration() : 0.f); break;
            case CollectibleType::CustomerRush: ActivateCustomerRush(config ? config->CustomerRushDuration() : 0.f); break;
            // As long as a VIP day.
            case CollectibleType::DoubleIncome: ActivateDoubleIncome(config ? config->VipDayDuration() : 0.f); break;
            case CollectibleType::FillShelves:
                if (Mall* mall = CurrentMall()) mall->FillAllShelves(false);
                break;
            default: break;
        }
        PlayerPrefs::SetInt(name + "_Free_Claim", 1);
        LogAnalytics(name + "Collected_" + claim);
    } else {
        LogAnalytics(name + "Rejected" + claim);
    }
    if (Collectible* c = ref.get()) {
        ForgetOwner(c);
        c->Despawn();
    }
}
