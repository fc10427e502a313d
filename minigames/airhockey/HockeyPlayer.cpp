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
    // The same layer bit as the drag itself: the layer's number taken as a mask would test other layers.
    Vec3 p;
    if (CastPointer(screenPoint, 10.f, p)) followingRayVector = p;
    _pressPosition = _hasTarget ? _target : (rb ? rb->position() : transform().position());
}

void HockeyPlayer::ResetDrag(Vec3 at) {
    followingRayVector = RayVector;
    _pressPosition = at;
    _hasTarget = false;
}

void HockeyPlayer::Move(Vec3 screenPoint) {
    Vec3 hitPoint;
    if (!CastPointer(screenPoint, 100.f, hitPoint)) return;
    RayVector = hitPoint;
    // The mallet's place is where it stood at the press plus the finger's travel since: one to one, so
    // it reaches whatever the finger reaches within the player's half and no travel is lost.
    const Vec3 offset = hitPoint - followingRayVector;
    Log::Info(Format::Compose("Mallet offset: ({0}, {1}, {2})", offset.x, offset.y, offset.z));
    if (_frameCounter >= dontMoveForFrames) {
        _target = {Between(_pressPosition.x + offset.x, -xClamp, xClamp), _pressPosition.y,
                   Between(_pressPosition.z + offset.z, zClampMin, zClampMax)};
        _hasTarget = true;
    }
    ++_frameCounter;
}

void HockeyPlayer::FixedUpdate() {
    if (!_hasTarget) return;
    // Each physics step goes at most followSpeed's share of the way: a jump of the finger longer than the
    // mallet and the puck together would carry the mallet through the puck between two steps.
    const Vec3 cur = rb ? rb->position() : transform().position();
    Vec3 step = _target - cur;
    const float most = followSpeed * Time::fixedDeltaTime();
    const float length = step.magnitude();
    if (length > most && length > 0) step = step * (most / length);
    else _hasTarget = false;
    if (rb && rb->isKinematic()) rb->MovePosition(cur + step);
    else transform().setPosition(cur + step);
}
