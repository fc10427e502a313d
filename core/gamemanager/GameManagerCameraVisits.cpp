// Camera visits: queued pans to points or follows of targets, played one after another while the
// player is held still, and the glide back to the player after the last one.
#include "core/gamemanager/GameManager.h"

#include <memory>

#include "platform/anim/AnimationCurve.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
constexpr float kPanDuration = 0.5f;
constexpr float kIgnoreDistance = 3.f;

// Built outside the routine: a closure made inside a co_await expression is not safe with this compiler.
// A pivot freed on the way ends the wait too: a tween whose target dies is dropped without a word.
detail::WaitAwaiter WaitForPan(const std::shared_ptr<bool>& flag, const Ref<GameObject>& pivot) {
    return WaitUntil([flag, pivot] { return *flag || !pivot; });
}
}  // namespace

// ---- the follow-camera rig ------------------------------------------------------------------------

Camera* GameManager::OverlayCamera() const { return _overlayCamera ? _overlayCamera->GetComponent<Camera>() : nullptr; }
Camera* GameManager::MainCamera() const { return _mainCamera ? _mainCamera->GetComponent<Camera>() : nullptr; }

namespace {
VirtualCamera* rigOn(const Ref<GameObject>& object) { return object ? object->GetComponent<VirtualCamera>() : nullptr; }
}  // namespace

FramingTransposer* GameManager::PlayerCamTransposer() const {
    VirtualCamera* rig = rigOn(_virtualCam);
    return rig ? rig->framingTransposer() : nullptr;
}

Transform* GameManager::CameraFollowTarget() const {
    VirtualCamera* rig = rigOn(_virtualCam);
    return rig ? rig->follow.get() : nullptr;
}

void GameManager::SetCameraFollowTarget(Transform* target) {
    if (VirtualCamera* rig = rigOn(_virtualCam)) rig->follow.reset(target);
}

bool GameManager::CameraFollowPoint(Vec3& out) const {
    Transform* t = CameraFollowTarget();
    if (!t) return false;
    out = t->position();
    return true;
}

float GameManager::CameraDistance() const {
    FramingTransposer* f = PlayerCamTransposer();
    return f ? f->cameraDistance : 0.f;
}

void GameManager::SetCameraDistance(float distance) {
    if (FramingTransposer* f = PlayerCamTransposer()) f->cameraDistance = distance;
}

// ---- queueing -------------------------------------------------------------------------------------

void GameManager::CameraCheckout(Vec3 point, float delay, std::optional<float> duration, std::optional<float> zoom,
                                 std::function<void()> finishCallback, std::function<void()> arriveCallback) {
    Vec3 followed;
    if (CameraFollowPoint(followed) && Vec3::Distance(point, followed) <= kIgnoreDistance) return;
    CameraCheckoutEntry e;
    e.Position = point;
    e.Delay = delay;
    e.Duration = duration;
    e.ZoomAmount = zoom;
    e.FinishCallback = std::move(finishCallback);
    e.ArriveCallback = std::move(arriveCallback);
    checkOutList.push_back(std::move(e));
}

void GameManager::CameraCheckout(Transform& target, float delay, std::optional<float> duration, std::optional<float> zoom,
                                 std::function<void()> finishCallback, std::function<void()> arriveCallback) {
    CameraCheckoutEntry e;
    e.Target.reset(&target);
    e.hasTarget = true;
    e.Position = target.position();
    e.Delay = delay;
    e.Duration = duration;
    e.ZoomAmount = zoom;
    e.FinishCallback = std::move(finishCallback);
    e.ArriveCallback = std::move(arriveCallback);
    checkOutList.push_back(std::move(e));
}

// ---- playing --------------------------------------------------------------------------------------

Routine GameManager::FollowTransform(Ref<Transform> source, Ref<Transform> target, float moveDuration,
                                     float followDuration, std::function<void()> finishCallback,
                                     std::function<void()> arriveCallback) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const Vec3 start = source ? source->position() : Vec3{};
    float elapsed = 0.f;
    // A target destroyed on the way ends the follow at once, without arriving.
    while (elapsed < moveDuration) {
        if (!source || !target) {
            if (finishCallback) finishCallback();
            co_return;
        }
        const float k = Mathf::Clamp01(curve.Evaluate(elapsed / moveDuration));
        source->setPosition(start + (target->position() - start) * k);
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    if (source && target) {
        source->setPosition(target->position());
        if (arriveCallback) arriveCallback();
        float followed = 0.f;
        while (followed < followDuration) {
            co_await NextFrame();
            if (!source || !target) break;
            followed += Time::deltaTime();
            source->setPosition(target->position());
        }
    }
    if (finishCallback) finishCallback();
}

Routine GameManager::CameraVisits() {
    while (true) {
        co_await EndOfFrame();
        EndGlideWithoutPivot();
        // One visit per nested routine: its locals end with it.
        if (!checkOutList.empty()) co_await PlayNextVisit();
    }
}

// The pivot lives in the active floor's scene, so a floor switch can free it during any wait, and a
// followed target can go too: the routine holds both by Ref and checks them after every wait. A visit
// that has lost either ends its run and gives the camera back to the player.
Routine GameManager::PlayNextVisit() {
    {
        CameraCheckoutEntry entry = std::move(checkOutList.front());
        checkOutList.pop_front();

        // A visit queued while the camera glides back after a run takes over from where the glide is;
        // the glide is completed at once, so its visit's finish callback still runs.
        bool resumed = false;
        Vec3 start;
        if (_returningPivot) {
            start = _returningPivot->transform().position();
            resumed = true;
            Tweens::Kill(&_returningPivot->transform(), true);
        }
        if (IManagedPlayer* player = PlayerLink()) player->ToggleMovement(false, this, false);
        if (!resumed) start = _firstVisitOfRun && _player ? _player->transform().position() : _previousVisitPoint;
        _firstVisitOfRun = false;

        const Ref<GameObject> pivot(world().CreateObject("CameraCheckoutPivot"));
        pivot->transform().setPosition(start);
        SetCameraFollowTarget(&pivot->transform());
        // The previous visit's pivot has been followed until now; this one takes over.
        for (auto& old : _visitPivots)
            if (old) Destroy(old.get());
        _visitPivots.clear();
        _visitPivots.push_back(pivot);

        const auto panComplete = std::make_shared<bool>(false);
        StartVisitPan(entry, pivot->transform(), panComplete);
        SetCameraDistance(entry.ZoomAmount ? _defaultCameraDistance * *entry.ZoomAmount : _defaultCameraDistance);

        co_await WaitForPan(panComplete, pivot);
        if (pivot && entry.Duration && !entry.hasTarget) co_await WaitForSeconds(*entry.Duration);

        if (!pivot || (entry.hasTarget && !entry.Target)) {
            EndVisitRun(pivot, entry.FinishCallback);
            co_return;
        }

        if (!checkOutList.empty()) {
            // More visits wait: the camera stays on this pivot until the next one takes over.
            _previousVisitPoint = entry.Position;
            if (entry.FinishCallback) entry.FinishCallback();
            co_return;
        }

        _visitPivots.clear();
        GlidePivotHome(pivot, entry.FinishCallback);
    }
}

void GameManager::StartVisitPan(const CameraCheckoutEntry& entry, Transform& pivot, std::shared_ptr<bool> panComplete) {
    if (entry.hasTarget) {
        if (!entry.Target) {
            *panComplete = true;  // gone before its visit: nothing to follow
            return;
        }
        StartRoutine(FollowTransform(Ref<Transform>(&pivot), entry.Target, kPanDuration, entry.Duration.value_or(0.f),
                                     [panComplete] { *panComplete = true; }, entry.ArriveCallback));
        return;
    }
    auto arrive = entry.ArriveCallback;
    // A kill ends the wait too; a pivot freed under the tween drops it silently, which the wait catches.
    DOMove(pivot, entry.Position, kPanDuration)
        .SetDelay(entry.Delay)
        .SetLink(this)
        .OnComplete([panComplete, arrive] {
            *panComplete = true;
            if (arrive) arrive();
        })
        .OnKill([panComplete] { *panComplete = true; });
}

// The glide back after the last visit of a run. Completed or cut off (the pivot freed with its floor),
// it ends the run once.
void GameManager::GlidePivotHome(const Ref<GameObject>& pivot, std::function<void()> finish) {
    SetCameraDistance(_defaultCameraDistance);
    const Vec3 home = _player ? _player->transform().position() : pivot->transform().position();
    _returningPivot = pivot;
    Ref<GameManager> self(this);
    auto ended = std::make_shared<bool>(false);
    auto end = [self, pivot, finish = std::move(finish), ended] {
        if (*ended || !self) return;
        *ended = true;
        self->_glideEnd = nullptr;
        self->EndVisitRun(pivot, finish);
    };
    _glideEnd = end;
    DOMove(pivot->transform(), home, kPanDuration).SetLink(this).OnComplete(end).OnKill(end);
}

// A tween whose pivot is freed is dropped silently, so the visit loop ends that glide's run itself.
void GameManager::EndGlideWithoutPivot() {
    if (!_glideEnd || _returningPivot) return;
    std::function<void()> end = std::move(_glideEnd);
    _glideEnd = nullptr;
    end();
}

void GameManager::EndVisitRun(const Ref<GameObject>& pivot, const std::function<void()>& finish) {
    if (pivot) Destroy(pivot.get());
    if (!_returningPivot || _returningPivot == pivot) _returningPivot.reset();
    SetCameraDistance(_defaultCameraDistance);
    SetCameraFollowTarget(_player ? &_player->transform() : nullptr);
    if (IManagedPlayer* p = PlayerLink()) p->ToggleMovement(true, this, false);
    _firstVisitOfRun = true;
    if (finish) finish();
}
