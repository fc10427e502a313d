/*
 * Drives the puck's side of the match: Update keeps its speed bounded, frees it when it stands
 * still and counts down its replacement timer, while the contact callbacks turn what it touched
 * into goals, kicks and changes to the opponent's tracking. The manager holds the tuning and
 * decides about scores and new pucks. Once retired, a puck does none of this.
 */
#include "minigames/airhockey/Puck.h"

#include "minigames/airhockey/AirHockeyController.h"
#include "minigames/airhockey/HockeyAI.h"
#include "minigames/airhockey/HockeyPlayer.h"
#include "minigames/airhockey/TableParts.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {
const bool puckRegistered = RegisterComponent<Puck, Component>("Puck");
}  // namespace

// One branch runs per call, so a second excess waits for the next frame: with limit 7, (9, 0, -10)
// becomes (9, 0, -7), then (7, 0, -7). The y part is left alone.
Vec3 Puck::ClampVelocity(Vec3 v, float limit) {
    if (v.z > limit) v.z = limit;
    else if (v.z < -limit) v.z = -limit;
    else if (v.x > limit) v.x = limit;
    else if (v.x < -limit) v.x = -limit;
    return v;
}

void Puck::Awake() {
    if (!_rb) _rb.reset(GetComponent<Rigidbody>());
    // The puck glides on the table: it neither lifts off nor tips over.
    if (Rigidbody* rb = _rb.get()) rb->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
}

Vec3 Puck::GetVelocity() const {
    Rigidbody* rb = _rb.get();
    return rb ? rb->velocity() : Vec3{};
}

void Puck::Update() {
    AirHockeyController* game = airHockeyController.get();
    Rigidbody* rb = _rb.get();
    if (!game || !rb || _retired) return;
    // The physics lets a resting body fall asleep, and a moving mallet (kinematic) does not wake it: a
    // puck that sleeps would let the mallet pass through it. On an air table it is always live.
    if (rb->IsSleeping()) rb->WakeUp();
    const Vec3 v = rb->velocity();
    const Vec3 clamped = ClampVelocity(v, game->velocityClamp);
    if (clamped != v) rb->setVelocity(clamped);
    // Only a puck exactly at rest, and already touched by a mallet, is pushed, so a fresh one
    // stays on its spawn point. The opponent must be strictly nearer than the player; the force
    // grows with its distance, 2 units at stuckPower 100 giving 200.
    if (clamped == Vec3{} && isGameStarted) {
        GameObject* ai = game->bluePlayer.get();
        GameObject* red = game->redPlayer.get();
        const Vec3 p = transform().position();
        if (ai && red) {
            const Vec3 toAi = ai->transform().position() - p;
            if (toAi.magnitude() < (red->transform().position() - p).magnitude()) rb->AddForce(toAi * game->stuckPower);
        }
    }
    _bugTimer -= Time::deltaTime();
    if (_bugTimer <= 0) game->GameAreaBreachChecker();
}

void Puck::OnTriggerEnter(Collider& other) {
    AirHockeyController* game = airHockeyController.get();
    if (!game || _retired) return;
    if (Goal* goal = other.GetComponent<Goal>()) {
        if (ParticleSystem* fx = goal->goalParticle.get()) fx->Play();
        game->Goal(goal->teamColor);
        return;
    }
    if (other.GetComponent<BugWall>()) {
        _bugTimer = BugTime;
        return;
    }
    if (other.GetComponent<KillWall>()) game->GameAreaBreachChecker();
}

void Puck::OnCollisionEnter(const Collision& c) {
    AirHockeyController* game = airHockeyController.get();
    Rigidbody* rb = _rb.get();
    if (!game || !rb || _retired || !c.gameObject) return;
    HockeyAI* ai = game->GetAI();
    const Vec3 p = transform().position();
    if (c.gameObject->GetComponent<HockeyAI>()) {
        if (GameObject* target = game->GoalRed.get()) {
            const float strength = ai ? ai->hitStrenght : 10.f;
            // The direction is not normalised, so a hit farther from the goal kicks harder: 4
            // units away at strength 10 adds 40, which the next Update starts to clamp.
            // VelocityChange leaves the puck's mass out of it.
            rb->AddForce((target->transform().position() - p) * strength, ForceMode::VelocityChange);
        }
        // The contact ends a charge early and sends the mallet back to its guarding depth.
        if (ai) ai->SetPuckTracking(true);
        isGameStarted = true;
    } else if (c.gameObject->GetComponent<HockeyPlayer>()) {
        if (ai) ai->RandomizeZ();
        isGameStarted = true;
    } else if (c.gameObject->GetComponent<Bumper>()) {
        if (ai) {
            ai->SetPuckTracking(true);
            rb->AddForce((p - c.gameObject->transform().position()) * ai->hitStrenght, ForceMode::VelocityChange);
        }
    }
}
