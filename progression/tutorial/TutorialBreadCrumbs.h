#pragma once
// The dotted trail on the floor from the player toward the tutorial target (or toward the door of the
// venue the player must leave or enter), with a pulse that runs along it from the player.
#include <optional>
#include <utility>
#include <vector>

#include "core/gamemanager/GameManagerLinks.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {
class GameObject;
}

class TutorialBreadCrumbs : public engine::Component, public IManagedBreadCrumbs {
public:
    // More dots than this on one trail are not placed (a very long trail or a tiny node distance).
    static constexpr int MaxDots = 300;
    static constexpr float FallbackNodeDistance = 0.2f;
    // The height above the player's feet at which the trail asks which venue holds a point.
    static constexpr float GroundProbeHeight = 0.5f;
    // Within this ground distance of a door on the way the player is through it.
    static constexpr float DoorReach = 1.f;

    engine::Vec3 Target{};
    float _nodeDistance = 0.2f;
    float _nodeScales = 1;
    float _scaleDownThreshold = 1;
    engine::AnimationCurve _scaleFallOffCurve;
    engine::Ref<engine::GameObject> _breadCrumbPrefab;
    float pulseDuration = 1;
    float pulseInterval = 2;
    float _pulseScalePunch = 1.5f;
    float _stepSize = 2;

    void SetTarget(engine::Vec3 worldPosition) override { Target = worldPosition; }
    void Toggle(bool on) override;

    // The trail's two ends for a player position: the target, or the exit of the venue to leave or enter
    // until the player has reached it.
    std::pair<engine::Vec3, engine::Vec3> FindCorners(engine::Vec3 player) const;
    // Sets the ends directly (what the trail routine does every 0.2 s).
    void SetCorners(engine::Vec3 player, engine::Vec3 far) { _corners = std::make_pair(player, far); }
    // Lays the dots between the ends, the player end moved to this position, and applies the pulse.
    void PlaceDots(engine::Vec3 player);

    bool Running() const { return _running; }
    int VisibleDots() const { return _running ? _cursor : 0; }
    const std::vector<engine::Ref<engine::GameObject>>& Dots() const { return _breadCrumbs; }
    float PulseCursor() const { return _pulseCursor; }
    void SetPulseCursor(float value) { _pulseCursor = value; }

    void Start() override;
    void Update() override;

private:
    engine::Routine TrailRoutine();
    engine::Routine PulseRoutine();
    void UpdateCorners();
    // The exit of the venue to leave or enter on the way to the target, if there is one.
    std::optional<engine::Vec3> DoorOnTheWay(engine::Vec3 player) const;
    void PlaceDot(engine::Vec3 point, engine::Vec3 player);
    float NodeDistance();
    engine::GameObject* MakeParent();

    std::optional<std::pair<engine::Vec3, engine::Vec3>> _corners;
    // The door the player has reached on the way to the target `_passedFor`.
    std::optional<engine::Vec3> _passedDoor, _passedFor;
    std::vector<engine::Ref<engine::GameObject>> _breadCrumbs;
    std::vector<engine::Vec3> _baseScales;
    engine::Ref<engine::GameObject> _parent;
    int _cursor = 0;
    float _pulseCursor = 1;
    bool _pulseOn = false;
    bool _running = false;
    bool _warnedDistance = false;
    engine::RoutineHandle _breadcrumbUpdateRoutine;
    engine::RoutineHandle _pulseRoutine;
};
