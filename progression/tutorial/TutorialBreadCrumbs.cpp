/*
 * Lays a trail of dots on the ground between the player and the target, or a venue door on the
 * way. While toggled on, one routine picks the far end five times a second and another moves a
 * pulse position, and Update re-lays the dots from the player's current place using both. Dots are
 * pooled: `_cursor` counts those used in the current pass, and the rest are hidden rather than
 * destroyed.
 */
#include "progression/tutorial/TutorialBreadCrumbs.h"

#include <algorithm>
#include <cmath>

#include "core/floors/Mall.h"
#include "core/gamemanager/GameManager.h"
#include "mall/venues/Shop.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool tutorialBreadCrumbsRegistered = RegisterComponent<TutorialBreadCrumbs, Component>("TutorialBreadCrumbs", [](auto& t) {
    t.field("_nodeDistance", &TutorialBreadCrumbs::_nodeDistance);
    t.field("_nodeScales", &TutorialBreadCrumbs::_nodeScales);
    t.field("_scaleDownThreshold", &TutorialBreadCrumbs::_scaleDownThreshold);
    t.field("_scaleFallOffCurve", &TutorialBreadCrumbs::_scaleFallOffCurve);
    t.field("_breadCrumbPrefab", &TutorialBreadCrumbs::_breadCrumbPrefab);
    t.field("pulseDuration", &TutorialBreadCrumbs::pulseDuration);
    t.field("pulseInterval", &TutorialBreadCrumbs::pulseInterval);
    t.field("_pulseScalePunch", &TutorialBreadCrumbs::_pulseScalePunch);
    t.field("_stepSize", &TutorialBreadCrumbs::_stepSize);
});

float GroundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

GameObject* PlayerObject() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Player() : nullptr;
}
}  // namespace

void TutorialBreadCrumbs::Start() {
    MakeParent();
    world().SetSummaryValue("tutorial.crumbs", [self = Ref<TutorialBreadCrumbs>(this)] {
        return std::to_string(self ? self->VisibleDots() : 0);
    });
    // Where the trail leads from where the player stands now ("x,y,z": the target, or a door on the
    // way) while it shows, else empty.
    world().SetSummaryValue("tutorial.trail", [self = Ref<TutorialBreadCrumbs>(this)] {
        GameObject* player = PlayerObject();
        if (!self || !self->_running || !player) return std::string();
        const Vec3 p = self->FindCorners(player->transform().position()).second;
        return Format::FormatFixed(p.x, 2) + "," + Format::FormatFixed(p.y, 2) + "," + Format::FormatFixed(p.z, 2);
    });
}

// Made on demand, and made again if the object has been destroyed.
GameObject* TutorialBreadCrumbs::MakeParent() {
    if (!_parent) _parent.reset(world().CreateObject("Breadcrumb Parent"));
    return _parent.get();
}

// Repeating the current state does nothing, so routines are not started twice. Switching off also
// forgets the passed door, so the next trail judges the way afresh.
void TutorialBreadCrumbs::Toggle(bool on) {
    if (on && !_running) {
        _running = true;
        _breadcrumbUpdateRoutine = StartRoutine(TrailRoutine());
        _pulseRoutine = StartRoutine(PulseRoutine());
    } else if (!on && _running) {
        _running = false;
        StopRoutine(_breadcrumbUpdateRoutine);
        StopRoutine(_pulseRoutine);
        _corners.reset();
        _passedDoor.reset();
        _passedFor.reset();
        _cursor = 0;
        for (const Ref<GameObject>& dot : _breadCrumbs)
            if (dot) dot->SetActive(false);
    }
}

// With the player in venue A and the target in B, this gives A's door, then B's door once the
// player is outside, then nothing once he is in B. Both standing outside compare as two nulls, so
// no door is needed; the same holds without a mall.
std::optional<Vec3> TutorialBreadCrumbs::DoorOnTheWay(Vec3 player) const {
    GameManager* gm = GameManager::Instance();
    Mall* mall = gm ? gm->CurrentMall() : nullptr;
    // Venues are told apart on the ground plane, both points at one height above the player's feet: a
    // pickup resting a little below the floor, or a site's raised label, lies in the venue it stands in.
    const float probe = player.y + GroundProbeHeight;
    MallShop* targetShop = mall ? mall->GetShopByPosition(Vec3{Target.x, probe, Target.z}) : nullptr;
    MallShop* playerShop = mall ? mall->GetShopByPosition(Vec3{player.x, probe, player.z}) : nullptr;
    if (targetShop == playerShop) return std::nullopt;
    // Lead a player inside the wrong venue out of it, and one outside to the target venue's door.
    auto* door = dynamic_cast<Shop*>(playerShop ? playerShop : targetShop);
    // A venue that is not a Shop offers no door here, so the trail leads straight to the target.
    if (!door) return std::nullopt;
    return door->ExitPoint();
}

// Changes no state, because the summary reader calls it too; passed doors are recorded in
// UpdateCorners. The pair is the player's end first and the far end second.
std::pair<Vec3, Vec3> TutorialBreadCrumbs::FindCorners(Vec3 player) const {
    const std::optional<Vec3> door = DoorOnTheWay(player);
    // A door the player stands in or has been through is behind him: the trail goes on to the target
    // (a venue's door may lie outside its box, or inside it, so the player's venue alone cannot tell).
    if (!door || GroundDistance(*door, player) < DoorReach || (_passedDoor && GroundDistance(*_passedDoor, *door) < 0.01f))
        return {player, Target};
    return {player, *door};
}

void TutorialBreadCrumbs::UpdateCorners() {
    if (GameObject* player = PlayerObject()) {
        const Vec3 at = player->transform().position();
        // A new target starts the way to it afresh.
        if (!_passedFor || GroundDistance(*_passedFor, Target) > 0.01f) {
            _passedDoor.reset();
            _passedFor = Target;
        }
        // Recorded before FindCorners, which reads it. Only the latest door is remembered, so
        // reaching the target venue's door replaces the one the player left by.
        if (const std::optional<Vec3> door = DoorOnTheWay(at); door && GroundDistance(*door, at) < DoorReach) _passedDoor = door;
        auto [near, far] = FindCorners(at);
        SetCorners(near, far);
    }
}

Routine TutorialBreadCrumbs::TrailRoutine() {
    while (true) {
        UpdateCorners();
        auto period = WaitForSeconds(0.2f);
        co_await period;
    }
}

// The pulse position is a fraction of the trail, 1 at the player and 0 at the far end, so the
// pulse runs towards the target. With a duration of 1 and an interval of 3 it reaches 0 after one
// second, then runs on below 0, off the trail, which makes the pause before the next pulse. An
// interval shorter than the duration cuts the sweep short.
Routine TutorialBreadCrumbs::PulseRoutine() {
    // A sweep time of 0 or less would divide by zero: the trail then shows without a pulse.
    _pulseOn = pulseDuration > 0;
    if (!_pulseOn) co_return;
    float elapsed = 0;
    _pulseCursor = 1;
    while (true) {
        auto frame = NextFrame();
        co_await frame;
        elapsed += Time::deltaTime();
        if (elapsed < pulseInterval) {
            _pulseCursor = 1 - elapsed / pulseDuration;
        } else {
            elapsed = 0;
            _pulseCursor = 1;
        }
    }
}

void TutorialBreadCrumbs::Update() {
    if (!_running || !_corners) return;
    if (GameObject* player = PlayerObject()) PlaceDots(player->transform().position());
}

// A distance of 0 would pile dots on the far end up to the cap. The warning is given once because
// this is asked on each frame the trail is laid.
float TutorialBreadCrumbs::NodeDistance() {
    if (_nodeDistance > 0) return _nodeDistance;
    if (!_warnedDistance) {
        Log::Warning("[TUTORIAL] Breadcrumb node distance " + std::to_string(_nodeDistance) + " is not positive; using 0.2");
        _warnedDistance = true;
    }
    return FallbackNodeDistance;
}

void TutorialBreadCrumbs::PlaceDot(Vec3 point, Vec3 player) {
    if (_cursor >= MaxDots) return;
    const size_t index = static_cast<size_t>(_cursor);
    // An empty slot means its dot was destroyed: the new dot takes the same index, which keeps
    // `_breadCrumbs` and `_baseScales` aligned.
    if (index >= _breadCrumbs.size() || !_breadCrumbs[index]) {
        GameObject* parent = MakeParent();
        GameObject* dot = _breadCrumbPrefab ? world().Instantiate(*_breadCrumbPrefab, &parent->transform())
                                            : world().CreateObject("Breadcrumb", &parent->transform());
        if (index >= _breadCrumbs.size()) _breadCrumbs.emplace_back(dot);
        else _breadCrumbs[index].reset(dot);
        _baseScales.resize(_breadCrumbs.size());
    }
    GameObject& dot = *_breadCrumbs[index];
    ++_cursor;
    dot.SetActive(true);
    dot.transform().setPosition(point);
    float scale = _nodeScales;
    const float d = GroundDistance(point, player);
    // Dots shrink near the player. With a threshold of 2, a node scale of 0.5 and no curve, a dot
    // 1 away gets t = 0.5 and a scale of 0.25.
    if (_scaleDownThreshold > 0 && d < _scaleDownThreshold) {
        const float t = d / _scaleDownThreshold;
        const float falloff = _scaleFallOffCurve.length() > 0 ? _scaleFallOffCurve.Evaluate(t) : t;
        scale = Mathf::Lerp(0.f, _nodeScales, falloff);
    }
    // The unpulsed scale is kept apart so that the pulse multiplies it afresh each frame.
    _baseScales[index] = Vec3{scale, scale, scale};
    dot.transform().setLocalScale(_baseScales[index]);
}

// Dots are laid from the far end towards the player, so walking straight along the trail leaves
// the middle ones in place. A length of 1 with a step of 0.3 gives dots at 0, 0.3, 0.6 and 0.9,
// plus one at the player.
void TutorialBreadCrumbs::PlaceDots(Vec3 player) {
    if (!_corners) return;
    _corners->first = player;
    _cursor = 0;
    const Vec3 far = _corners->second;
    const float length = GroundDistance(far, player);
    const float step = NodeDistance();
    const Vec3 direction = Vec3{player.x - far.x, 0, player.z - far.z}.normalized();
    PlaceDot(far, player);
    // One place below the cap is left for the player's own dot. At length 0 the body never runs,
    // so the division by length is not reached.
    for (int k = 1; k * step < length && _cursor < MaxDots - 1; ++k) {
        Vec3 p = far + direction * (k * step);
        p.y = Mathf::Lerp(far.y, player.y, k * step / length);
        PlaceDot(p, player);
    }
    PlaceDot(player, player);
    // Hides the dots left over from a longer trail.
    for (size_t k = static_cast<size_t>(_cursor); k < _breadCrumbs.size(); ++k)
        if (_breadCrumbs[k]) _breadCrumbs[k]->SetActive(false);

    if (!_pulseOn || _cursor <= 0) return;
    const float n = static_cast<float>(_cursor);
    // The pulse's half-width as a fraction of the trail: 10 dots and a step size of 2 give 0.2.
    // With the pulse at 0.5, dot 5 gets the full punch, dot 4 is halfway back to its own scale and
    // dot 2 is untouched. A width of 0 or less skips every dot before the division.
    const float width = _stepSize / n;
    for (int k = 0; k < _cursor; ++k) {
        const float f = std::fabs(static_cast<float>(k) / n - _pulseCursor);
        if (f >= width) continue;
        const float s = Mathf::Lerp(_pulseScalePunch, 1.f, f / width);
        const Vec3 base = _baseScales[static_cast<size_t>(k)];
        _breadCrumbs[static_cast<size_t>(k)]->transform().setLocalScale(Vec3{base.x * s, _nodeScales, base.z * s});
    }
}
