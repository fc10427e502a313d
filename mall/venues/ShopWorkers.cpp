// The venue's workers: hiring at the posts, the hire-me worker and the workers' posts.
#include "characters/npc/AIControllerBase.h"
#include "core/gamemanager/GameManager.h"
#include "mall/venues/Shop.h"
#include "mall/venues/VenueSeams.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"
#include "platform/runtime/Log.h"

using namespace engine;

namespace {
constexpr float kInterstitialPauseAfterHire = 15.f;
constexpr float kSpawnParticleDelay = 0.5f;
}  // namespace

// Every check comes before the venue changes, so a false return leaves the worker list and the
// post table as they were. With four posts and two workers the index is 3, the last post; with
// three workers it is 4, out of range, and the hire is refused.
bool Shop::AddWorker() {
    // Worker n stands at post n + 1; a venue holds at most one worker fewer than it has posts.
    const size_t postIndex = _workers.size() + 1;
    Transform* post = postIndex < _workerPosts.size() ? _workerPosts[postIndex].get() : nullptr;
    if (!_debugWorkerPrefab || !post) {
        Log::Warning(Format::Compose("[VENUES] {0} cannot hire worker {1}: {2}", _id, static_cast<int>(postIndex),
                                     !_debugWorkerPrefab ? "no worker template" : "no free worker post"));
        return false;
    }
    GameObject* object = SpawnUnderVenue(*_debugWorkerPrefab, post->position(), post->rotation());
    AIControllerBase* worker = object ? object->GetComponent<AIControllerBase>() : nullptr;
    if (!worker) {
        Log::Warning("[VENUES] " + _id + ": the worker template has no NPC controller");
        // Without a controller the spawned object would stay in the venue with nothing tracking
        // it.
        if (object) Destroy(object);
        return false;
    }
    GameManager* gm = GameManager::Instance();
    if (gm) {
        gm->WorkerHired = true;
        gm->ToggleInterstitials(kInterstitialPauseAfterHire, true);
    }
    _workers.emplace_back(worker);
    // The post is recorded before Setup, so GetIdleWorkerPost can already answer for this worker
    // during that call.
    _workerPostDictionary[worker].reset(post);
    worker->Setup(this, true);
    StartRoutine(SpawnParticleAfter(Ref<AIControllerBase>(worker), kSpawnParticleDelay));
    return true;
}

// Takes the Ref by value because the worker may be gone when the wait ends; then, or if it has no
// IHiredWorker, no effect plays.
Routine Shop::SpawnParticleAfter(Ref<AIControllerBase> worker, float delay) {
    co_await WaitForSeconds(delay);
    if (auto* hired = worker ? dynamic_cast<IHiredWorker*>(worker.get()) : nullptr) hired->PlaySpawnParticle();
}

// The flag makes repeated calls do nothing.
void Shop::HireExtraWorker() {
    if (_extraWorkerBought) return;
    _extraWorkerBought = true;
    AddWorker();
}

// An index outside the list gives null, so callers must check the result.
AIControllerBase* Shop::GetWorker(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _workers.size()) return nullptr;
    return _workers[static_cast<size_t>(index)].get();
}

// Uses find, so asking about an unknown worker adds no entry and gives null.
Transform* Shop::GetIdleWorkerPost(const AIControllerBase* worker) const {
    auto it = _workerPostDictionary.find(worker);
    return it == _workerPostDictionary.end() ? nullptr : it->second.get();
}
