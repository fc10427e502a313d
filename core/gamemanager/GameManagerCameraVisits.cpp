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
detail::WaitAwaiter WaitForFlag(const std::shared_ptr<bool>& flag) {
    return WaitUntil([flag] { return *flag; });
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
        // One visit per nested routine: its locals end with it.
        if (!checkOutList.empty()) co_await PlayNextVisit();
    }
}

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

        GameObject* pivot = world().CreateObject("CameraCheckoutPivot");
        pivot->transform().setPosition(start);
        SetCameraFollowTarget(&pivot->transform());
        // The previous visit's pivot has been followed until now; this one takes over.
        for (auto& old : _visitPivots)
            if (old) Destroy(old.get());
        _visitPivots.clear();
        _visitPivots.emplace_back(pivot);

        auto panComplete = std::make_shared<bool>(false);
        if (entry.hasTarget) {
            if (!entry.Target) {
                *panComplete = true;  // gone before its visit: nothing to follow
            } else {
                StartRoutine(FollowTransform(Ref<Transform>(&pivot->transform()), entry.Target, kPanDuration,
                                             entry.Duration.value_or(0.f), [panComplete] { *panComplete = true; },
                                             entry.ArriveCallback));
            }
        } else {
            auto arrive = entry.ArriveCallback;
            DOMove(pivot->transform(), entry.Position, kPanDuration)
                .SetDelay(entry.Delay)
                .SetLink(this)
                .OnComplete([panComplete, arrive] {
                    *panComplete = true;
                    if (arrive) arrive();
                })
                .OnKill([panComplete] { *panComplete = true; });
        }

        SetCameraDistance(entry.ZoomAmount ? _defaultCameraDistance * *entry.ZoomAmount : _defaultCameraDistance);

        co_await WaitForFlag(panComplete);
        if (entry.Duration && !entry.hasTarget) co_await WaitForSeconds(*entry.Duration);

        if (!checkOutList.empty()) {
            // More visits wait: the camera stays on this pivot until the next one takes over.
            _previousVisitPoint = entry.Position;
            if (entry.FinishCallback) entry.FinishCallback();
            co_return;
        }

        SetCameraDistance(_defaultCameraDistance);
        const Vec3 home = _player ? _player->transform().position() : start;
        _visitPivots.clear();
        _returningPivot.reset(pivot);
        Ref<GameManager> self(this);
        Ref<GameObject> pivotRef(pivot);
        auto finish = entry.FinishCallback;
        DOMove(pivot->transform(), home, kPanDuration).SetLink(this).OnComplete([self, pivotRef, finish] {
            if (!self) return;
            if (pivotRef) Destroy(pivotRef.get());
            if (self->_returningPivot == pivotRef) self->_returningPivot.reset();
            self->SetCameraFollowTarget(self->_player ? &self->_player->transform() : nullptr);
            if (IManagedPlayer* p = self->PlayerLink()) p->ToggleMovement(true, self.get(), false);
            self->_firstVisitOfRun = true;
            if (finish) finish();
        });
    }
}
