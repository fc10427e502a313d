/*
 * Steers the player each frame and turns stored upgrade levels into what the player can do. Update
 * converts the joystick's delta into a direction, hands it to the movement component and then
 * checks for a fall. LoadState fills the level list from PlayerPrefs, ReadBaseValues stores the
 * base speed and capacity, and UpdateStats combines the two; a changed level or base has no effect
 * on speed, capacity or the stacking multiplier until UpdateStats runs. Stack events subscribed in
 * Start drive the carrying animation, and Awake publishes values for the headless summary.
 */
#include "characters/player/PlayerController.h"

#include <cmath>

#include "platform/graphics/Material.h"

#include "characters/Character.h"
#include "characters/player/PlayerMovementSystem.h"
#include "core/audio/PelkAudioSource.h"
#include "core/gamemanager/GameManager.h"
#include "core/upgrades/PlayerConfig.h"
#include "core/upgrades/UpgradeConfig.h"
#include "core/utils/GameEventHandler.h"
#include "items/InventoryBase.h"
#include "items/InventoryStack.h"
#include "items/ProgressIndicator.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/input/DynamicJoystick.h"
#include "platform/math/Quat.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Saturating.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
// The level list and the two bases are not listed here, because LoadState and ReadBaseValues fill
// them at run time.
const bool playerControllerRegistered = RegisterComponent<PlayerController, Component>("PlayerController", [](auto& t) {
    t.field("_joystick", &PlayerController::_joystick);
    t.field("_character", &PlayerController::_character);
    t.field("_stackVisualizer", &PlayerController::_stackVisualizer);
    t.field("_characterInventory", &PlayerController::_characterInventory);
    t.field("_tutorialDirectionArrow", &PlayerController::_tutorialDirectionArrow);
    t.field("_tutorialDirectionArrowRenderer", &PlayerController::_tutorialDirectionArrowRenderer);
    t.field("_tutorialArrowFloat", &PlayerController::_tutorialArrowFloat);
    t.field("_progressIndicator", &PlayerController::_progressIndicator);
    t.field("_upgradeIcon", &PlayerController::_upgradeIcon);
    t.field("_stackParentOverride", &PlayerController::_stackParentOverride);
    t.field("_tutorialTarget", &PlayerController::_tutorialTarget);
    t.field("stackingSpeedMultiplier", &PlayerController::stackingSpeedMultiplier);
    t.field("_tutorialArrowOn", &PlayerController::_tutorialArrowOn);
});

// Height is ignored, so a target on another level still counts as near: (3, 9, 4) is 5 away from
// the origin.
float controllerGroundDistance(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }

// An upgrade whose Id is "speed" is stored under "InfoDesk_speed". Changing the storage key or an
// Id orphans the levels already stored, which then read as 0.
std::string upgradeKey(const PlayerController& p, const UpgradeConfig& u) { return p.StorageKey() + "_" + u.Data().Id; }
}  // namespace

void PlayerController::Awake() { RegisterSummary(); }

void PlayerController::Start() {
    _movementSystem.reset(GetComponent<PlayerMovementSystem>());
    LoadState();
    // Both ids are filled before the stack's events are subscribed, because the handlers pass them
    // to the animator and they are 0 until now.
    _carryingId = Animator::StringToHash("Carrying");
    _carryWeightId = Animator::StringToHash("CarryWeight");
    if (InventoryStack* stack = _stackVisualizer.get()) {
        Listen(stack->ItemAdded, [this](Prop* p, int n) { OnItemAdded(p, n); });
        Listen(stack->ItemRemoved, [this](Prop* p, int n) { OnItemRemoved(p, n); });
    }
    // This only stores the bases; they reach the movement and the inventory at the next
    // UpdateStats. Until this point the built-in defaults of 4 and 5 stand in.
    ReadBaseValues();
    if (ProgressIndicator* indicator = _progressIndicator.get()) indicator->SetIcon(_upgradeIcon);
    if (InventoryStack* stack = _stackVisualizer.get()) {
        stack->SetPlayerInventory();
        if (_stackParentOverride) stack->MoveStackParent(_stackParentOverride.get());
    }
}

// A remote base that would make the player run backwards, stand for ever or carry a negative pile is
// a configuration slip: the default is kept and the slip is named.
void PlayerController::ReadBaseValues() {
    pelk::IRemoteConfigManager* remote = pelk::PelkCore::RemoteConfigManager();
    const float speed = remote ? remote->GetFloat("PlayerBaseSpeed", DefaultBaseSpeed) : DefaultBaseSpeed;
    // The finite test is needed beside the sign test: NaN compares false with everything, so
    // "speed < 0" alone would let it through.
    if (!std::isfinite(speed) || speed < 0.f) {
        Log::Warning("[PLAYER] Remote \"PlayerBaseSpeed\" " + Format::ToText(speed) + " is not a usable speed; using " +
                     Format::ToText(DefaultBaseSpeed));
        _baseSpeed = DefaultBaseSpeed;
    } else {
        _baseSpeed = speed;
    }
    const int stacking = remote ? remote->GetInt("PlayerBaseCapacity", DefaultBaseStacking) : DefaultBaseStacking;
    if (stacking < 0) {
        Log::Warning("[PLAYER] Remote \"PlayerBaseCapacity\" " + Format::ToText(stacking) +
                     " is not a usable capacity; using " + Format::ToText(DefaultBaseStacking));
        _baseStacking = DefaultBaseStacking;
    } else {
        _baseStacking = stacking;
    }
}

void PlayerController::Update() {
    PlayerMovementSystem* movement = Movement();
    if (movement) {
        // Without a joystick the direction is zero, so the player stops instead of running on in
        // the last direction.
        const Vec3 direction = _joystick ? GetNormalizedDelta(_joystick->Direction(), Camera::main()) : Vec3{};
        // Written before Move, which reads _direction in the same call.
        movement->_direction = direction;
        movement->Move();
    }
    // Checked after the move, so a drop below the limit during this frame's move is handled in the
    // same frame.
    ReturnToSpawnIfFallen();
    if (_tutorialArrowOn) UpdateTutorialArrow();
}

Vec3 PlayerController::GetNormalizedDelta(Vec2 delta, const Camera* camera) {
    // The stick's up axis becomes world z; the ground plane is x and z.
    Vec3 v{delta.x, 0, delta.y};
    if (camera) {
        const Vec3 forward = camera->transform().forward();
        // Signed yaw from world forward to the camera's flattened forward. A camera looking straight
        // down has no yaw; rounding must not turn it into a half turn.
        if (forward.x * forward.x + forward.z * forward.z > 1e-10f) {
            // A camera looking along +x has forward (1, 0, 0), so atan2(1, 0) gives a yaw of 90
            // degrees, and pushing the stick up walks the player along +x. The factor turns
            // radians into degrees.
            const float yaw = std::atan2(forward.x, forward.z) * 57.29577951308232f;
            v = Quat::AngleAxis(yaw, Vec3::up()) * v;
        }
    }
    // Only the stick's direction survives, not how far it is pushed: (0, 0.3) and (0, 1) give the
    // same result. The zero test avoids normalizing a vector that has no length.
    return v.sqrMagnitude() > 0.f ? v.normalized() : Vec3{};
}

void PlayerController::UpdateTutorialArrow() {
    Transform* arrow = _tutorialDirectionArrow.get();
    if (!arrow) return;
    const float d = controllerGroundDistance(_tutorialTarget, transform().position());
    // Within 1 unit on the ground the arrow is hidden, and it comes back once the player is
    // farther away. Between 1 and 2 units it is shown with its bobbing factor at 0; beyond that
    // the factor is an eighth of the distance, capped at 1, so 4 units give 0.5 and 8 or more give
    // 1.
    if (d > 1.f) {
        if (_tutorialArrowFloat)
            if (auto* motion = _tutorialArrowFloat->GetComponent<IManagedFloatingMotion>())
                motion->SetMagnitudeFactor(d <= 2.f ? 0.f : std::min(1.f, d * 0.125f));
        arrow->LookAt(_tutorialTarget, Vec3::up());
        arrow->gameObject().SetActive(true);
    } else {
        arrow->gameObject().SetActive(false);
    }
}

// ---- persistence ----

void PlayerController::SaveState() {
    // Levels set through SetLevelForUpgrade live only in the list until this runs.
    for (const UpgradeLevel& entry : _upgradeMap)
        if (entry.upgrade) PlayerPrefs::SetInt(upgradeKey(*this, *entry.upgrade), entry.level);
}

// The game never stores a level below zero; one found there would keep the upgrade from ever being
// bought (no price below level 0), so it reads as 0 and is named.
int PlayerController::StoredLevel(const std::string& key) {
    const int level = PlayerPrefs::GetInt(key, 0);
    if (level >= 0) return level;
    Log::Warning(Format::Compose("[PLAYER] {0}: stored level {1} is below zero, using 0", key, level));
    return 0;
}

void PlayerController::LoadState() {
    // The list is built aside and then replaces the old one whole, so levels changed since the
    // last SaveState are dropped. Without a config the list ends up empty.
    std::vector<UpgradeLevel> map;
    if (PlayerConfig* config = _config())
        for (const auto& upgrade : config->Upgrades()) {
            // Empty slots in the configured list are skipped, so LoadState puts no null upgrade
            // into the map.
            if (!upgrade) continue;
            bool seen = false;
            // An upgrade listed twice gets one entry, at its first position; two entries would
            // share a single storage key and could disagree about the level.
            for (const UpgradeLevel& e : map) seen = seen || e.upgrade == upgrade;
            if (!seen) map.push_back({upgrade, StoredLevel(upgradeKey(*this, *upgrade))});
        }
    _upgradeMap = std::move(map);
}

// ---- upgrades ----

PlayerController::UpgradeLevel* PlayerController::FindLevel(const UpgradeConfig* upgrade) {
    // The returned pointer points into the vector, so it must not be kept across a LoadState,
    // which replaces that vector.
    for (UpgradeLevel& e : _upgradeMap)
        if (upgrade && e.upgrade.get() == upgrade) return &e;
    return nullptr;
}

int PlayerController::GetLevelForUpgrade(const UpgradeConfig* upgrade) const {
    // Upgrades are matched by identity, not by Id. Null or an upgrade outside the list reads as
    // level 0, the same as one not bought yet.
    for (const UpgradeLevel& e : _upgradeMap)
        if (upgrade && e.upgrade.get() == upgrade) return e.level;
    return 0;
}

void PlayerController::SetLevelForUpgrade(const UpgradeConfig* upgrade, int level) {
    // An upgrade that is not in the list is ignored; no entry is added for it.
    if (UpgradeLevel* e = FindLevel(upgrade)) e->level = level;
}

// Each statistic is recomputed from its base, never from its current value, so repeated calls do
// not pile up bonuses. A base speed of 4 with a bonus of 0.25 gives 4 * 1.25 = 5; a base capacity
// of 5 with a bonus of 0.5 gives 7.5, floored to 7. A statistic whose upgrade or target component
// is absent keeps its old value.
void PlayerController::UpdateStats() {
    PlayerConfig* config = _config();
    if (!config) return;
    if (UpgradeConfig* speed = config->GetUpgradeConfigByType(UpgradeType::Speed))
        if (PlayerMovementSystem* movement = Movement())
            movement->SetMaxSpeed(_baseSpeed * (1.f + speed->GetBonus(GetLevelForUpgrade(speed))));
    // The remote base times the bonus can pass the int range (a base of 2147483647 is already past it as a
    // float): the capacity stops at the top rather than wrapping to a negative one.
    if (UpgradeConfig* stacking = config->GetUpgradeConfigByType(UpgradeType::Stacking))
        if (InventoryBase* inventory = _characterInventory.get())
            inventory->SetCapacity(nullptr, SaturatingCast<int>(std::floor(
                                                (1.f + stacking->GetBonus(GetLevelForUpgrade(stacking))) * _baseStacking)));
    // Here the bonus is subtracted, so a larger one makes the multiplier smaller: 0.25 gives 0.75.
    if (UpgradeConfig* stackingSpeed = config->GetUpgradeConfigByType(UpgradeType::StackingSpeed))
        stackingSpeedMultiplier = 1.f - stackingSpeed->GetBonus(GetLevelForUpgrade(stackingSpeed));
}

// ---- inventory and carrying ----

void PlayerController::ClearInventory(bool animate) {
    // The inventory holds the counted items and the stack the visible ones, so both are emptied to
    // keep them in agreement.
    if (InventoryBase* inventory = _characterInventory.get()) inventory->ResetInventory(false);
    if (InventoryStack* stack = _stackVisualizer.get()) stack->ClearItems(animate, false);
    if (animate) ItemFlow::Haptic(HapticImpulse::Medium);
}

void PlayerController::OnItemAdded(Prop*, int) {
    if (GameManager* gm = GameManager::Instance())
        if (PelkAudioSource* fx = gm->PelkAudioSourceFx()) fx->playOneShot(gm->StackingSound);
    if (Animator* a = _character ? _character->Animator() : nullptr) {
        a->SetBool(_carryingId, true);
        a->SetFloat(_carryWeightId, 1.f);
    }
}

void PlayerController::OnItemRemoved(Prop*, int count) {
    // The count is taken as what remains on the stack: the carrying pose ends with the last item,
    // not with the first one removed.
    if (count != 0) return;
    if (Animator* a = _character ? _character->Animator() : nullptr) {
        a->SetBool(_carryingId, false);
        a->SetFloat(_carryWeightId, 0.f);
    }
}

int PlayerController::CarriedCount() const {
    InventoryBase* inventory = _characterInventory.get();
    // Derived from the free space: a capacity of 8 with 5 free means 3 carried. Without an
    // inventory it is 0.
    return inventory ? inventory->Capacity() - inventory->AvailableSpace() : 0;
}

// ---- tutorial arrow ----

void PlayerController::ToggleTutorialArrow(bool on) {
    if (_tutorialDirectionArrow) _tutorialDirectionArrow->gameObject().SetActive(on);
    // The flag has to follow the object's state: while it is on, Update keeps showing or hiding
    // the arrow by distance and would override a plain deactivation.
    _tutorialArrowOn = on;
}

void PlayerController::SetTutorialArrowMaterial(const std::string& material) {
    // Remembered even when no renderer is assigned.
    _tutorialArrowMaterial = material;
    engine::ApplyMaterial(_tutorialDirectionArrowRenderer.get(), material);
}

void PlayerController::ToggleHeartbeatOnTutorialArrows(bool on) {
    if (!_tutorialDirectionArrowRenderer) return;
    if (auto* motion = _tutorialDirectionArrowRenderer->GetComponent<IManagedFloatingMotion>()) motion->SetFollowCurve(on);
}

// ---- movement ----

void PlayerController::ToggleMovement(bool on, const void* blocker, bool force) {
    // The blocker identifies who asked for the change; Move stands still while any blocker is
    // registered.
    if (PlayerMovementSystem* movement = Movement()) movement->Toggle(on, blocker, force);
}

Vec3 PlayerController::Velocity() const {
    // Reads the capsule's own velocity rather than the requested speed; without a movement
    // component or capsule it is zero.
    PlayerMovementSystem* movement = Movement();
    CharacterController* controller = movement ? movement->Controller() : nullptr;
    return controller ? controller->velocity() : Vec3{};
}

// ---- the rest ----

void PlayerController::Setup(DynamicJoystick* joystick) { _joystick.reset(joystick); }

void PlayerController::OnCharacterHPChanged(const HitPointState& state) {
    GameEventHandler::PlayerHitpointChangedEvent().Dispatch(state);
}

InventoryBase* PlayerController::CharacerInventory() const { return _characterInventory.get(); }
ProgressIndicator* PlayerController::GetProgressIndicator() const { return _progressIndicator.get(); }

// Looked up at start; before that (a stats update ahead of the first frame) it is found on the spot.
PlayerMovementSystem* PlayerController::Movement() const {
    // The cached reference is set in Start; the fallback result is not stored, because this method
    // is const.
    if (PlayerMovementSystem* m = _movementSystem.get()) return m;
    return GetComponent<PlayerMovementSystem>();
}

PlayerConfig* PlayerController::_config() const {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->PlayerConfig() : nullptr;
}

// ---- headless summary ----

void PlayerController::RegisterSummary() {
    // The readers run later than this call, so each captures a Ref and tests it, giving an empty
    // text when the player or the needed component is gone.
    Ref<PlayerController> self(this);
    World& w = world();
    w.SetSummaryValue("player.position", [self] {
        if (!self) return std::string();
        const Vec3 p = self->transform().position();
        return Format::FormatFixed(p.x, 2) + "," + Format::FormatFixed(p.y, 2) + "," + Format::FormatFixed(p.z, 2);
    });
    w.SetSummaryValue("player.maxSpeed", [self] {
        PlayerMovementSystem* m = self ? self->Movement() : nullptr;
        return m ? Format::ToText(m->MaxSpeed()) : std::string();
    });
    w.SetSummaryValue("player.capacity", [self] {
        InventoryBase* inv = self ? self->CharacerInventory() : nullptr;
        return inv ? Format::ToText(inv->Capacity()) : std::string();
    });
    w.SetSummaryValue("player.carrying", [self] { return self ? Format::ToText(self->CarriedCount()) : std::string(); });
    w.SetSummaryValue("player.moving", [self] {
        PlayerMovementSystem* m = self ? self->Movement() : nullptr;
        return m ? Format::ToText(m->Moving()) : std::string();
    });
}
