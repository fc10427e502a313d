#include "minigames/airhockey/HockeyPlayer.h"

#include <algorithm>

#include "minigames/airhockey/AirHockeyController.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {
const bool hockeyPlayerRegistered = RegisterComponent<HockeyPlayer, Component>("HockeyPlayer", [](auto& t) {
    t.field("xClamp", &HockeyPlayer::xClamp);
    t.field("zClampMin", &HockeyPlayer::zClampMin);
    t.field("zClampMax", &HockeyPlayer::zClampMax);
    t.field("isDynamic", &HockeyPlayer::isDynamic);
    t.field("lerpConstant", &HockeyPlayer::lerpConstant);
    t.field("dontMoveForFrames", &HockeyPlayer::dontMoveForFrames);
    t.field("followSpeed", &HockeyPlayer::followSpeed);
    t.field("rb", &HockeyPlayer::rb);
});
// Held within lo..hi; reversed authored bounds do not make it undefined (std::clamp would be).
float Between(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

void HockeyPlayer::Awake() {
    _raycastLayer = LayerMask::GetMask({RayCastLayerName});
    if (!rb) rb.reset(GetComponent<Rigidbody>());
}

void HockeyPlayer::Update() {
    AirHockeyController* game = AirHockeyController::instance.get();
    if (!game || !game->isGameStarted) return;
    if (_isMoving) Move(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) {
        SetFirstPoint(Input::mousePosition());
        _isMoving = true;
    }
    if (Input::GetMouseButtonUp(0)) {
        _isMoving = false;
        _frameCounter = 0;
    }
}

bool HockeyPlayer::CastPointer(Vec3 screenPoint, float maxDistance, Vec3& hitPoint) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit, maxDistance, _raycastLayer)) return false;
    hitPoint = hit.point;
    return true;
}

void HockeyPlayer::SetFirstPoint(Vec3 screenPoint) {
    // On the "RayCast" layer's own bit, as the drag casts. The layer's number taken as a mask (13:
    // Default, Ignore Raycast and layer 3) misses the plane and takes the mallet or a wall under the
    // finger instead, or keeps an old drag's point: the mallet then runs off by the distance between
    // the two, up or down too.
    Vec3 p;
    if (CastPointer(screenPoint, 10.f, p)) followingRayVector = p;
}

void HockeyPlayer::PlacedAt(Vec3 at) {
    _hasTarget = false;
    // A move handed to the physics step this frame must not carry it back.
    if (rb && rb->isKinematic()) rb->MovePosition(at);
}

Vec3 HockeyPlayer::Place() const {
    if (_hasTarget) return _target;
    return rb ? rb->position() : transform().position();
}

void HockeyPlayer::Move(Vec3 screenPoint) {
    Vec3 hitPoint;
    if (!CastPointer(screenPoint, 100.f, hitPoint)) return;
    if (isDynamic) followingRayVector = Vec3::Lerp(followingRayVector, hitPoint, lerpConstant);  // share held to 0..1
    RayVector = hitPoint;
    const Vec3 offset = hitPoint - followingRayVector;
    Log::Info(Format::Compose("Mallet offset: ({0}, {1}, {2})", offset.x, offset.y, offset.z));
    if (_frameCounter >= dontMoveForFrames) {
        const Vec3 cur = Place();
        _target = {Between(cur.x + offset.x, -xClamp, xClamp), cur.y + offset.y,
                   Between(cur.z + offset.z, zClampMin, zClampMax)};
        _hasTarget = true;
    }
    ++_frameCounter;
}

void HockeyPlayer::FixedUpdate() {
    if (!_hasTarget) return;
    // Each physics step goes at most followSpeed's share of the way: a jump longer than the mallet and
    // the puck together would pass through the puck between two steps.
    const Vec3 cur = rb ? rb->position() : transform().position();
    Vec3 step = _target - cur;
    const float most = followSpeed * Time::fixedDeltaTime();
    const float length = step.magnitude();
    if (length > most && length > 0) step = step * (most / length);
    else _hasTarget = false;
    if (rb && rb->isKinematic()) rb->MovePosition(cur + step);
    else transform().setPosition(cur + step);
}
