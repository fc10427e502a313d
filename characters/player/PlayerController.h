#pragma once
// The player: the one character steered by the on-screen joystick. It carries a stack of items, keeps
// the levels of its three upgrades (speed, stack size, stacking speed) and turns them into its maximum
// speed, its carrying capacity and how fast stations serve it. The game manager holds it, loads and
// saves it and sells its upgrades under "InfoDesk".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/gamemanager/GameManagerLinks.h"
#include "core/upgrades/IPersistent.h"
#include "items/ItemFlow.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

class Character;
class InventoryBase;
class InventoryStack;
class PlayerConfig;
class PlayerMovementSystem;
class ProgressIndicator;
class Prop;
class UpgradeConfig;
struct HitPointState;
namespace engine {
class Camera;
class DynamicJoystick;
}  // namespace engine

class PlayerController : public engine::Component, public IPersistent, public IManagedPlayer, public IPlayerCarrier {
public:
    static constexpr float DefaultBaseSpeed = 4.f;
    // Below this height the player has left the floor (the ground's edges failed it): it is put back.
    static constexpr float FallLimit = -2.f;
    static constexpr int DefaultBaseStacking = 5;

    // One upgrade of the player's list and its level (0-based), kept in the list's order.
    struct UpgradeLevel {
        std::shared_ptr<UpgradeConfig> upgrade;
        int level = 0;
    };

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- persistence ----
    std::string StorageKey() const override { return "InfoDesk"; }
    void SaveState() override;
    void LoadState() override;

    // ---- upgrades ----
    int GetLevelForUpgrade(const UpgradeConfig* upgrade) const override;
    // Sets the level without saving and without recomputing the statistics.
    void SetLevelForUpgrade(const UpgradeConfig* upgrade, int level) override;
    void UpdateStats() override;
    float StackingSpeedMultiplier() const override { return stackingSpeedMultiplier; }
    const std::vector<UpgradeLevel>& UpgradeMap() const { return _upgradeMap; }

    // ---- inventory ----
    // Empties the carrier inventory and the visible stack; animated, it also gives a medium haptic.
    void ClearInventory(bool animate);
    void ClearInventory() override { ClearInventory(false); }

    // ---- tutorial arrow ----
    void SetTutorialTarget(engine::Vec3 position) override { _tutorialTarget = position; }
    void ToggleTutorialArrow(bool on);
    void SetTutorialArrowMaterial(const std::string& material) override;
    void ToggleHeartbeatOnTutorialArrows(bool on) override;

    // ---- movement, as the game manager sees it ----
    void ToggleMovement(bool on, const void* blocker, bool force) override;
    engine::Vec3 Velocity() const override;

    // The camera-relative ground direction of a stick delta: (x, 0, y) turned by the camera's yaw,
    // normalized (a zero delta stays zero). Without a camera world forward is up on the stick.
    static engine::Vec3 GetNormalizedDelta(engine::Vec2 delta, const engine::Camera* camera);

    void Setup(engine::DynamicJoystick* joystick);
    void OnCharacterDied(Character*) {}
    void OnCharacterHPChanged(const HitPointState& state);

    // ---- properties ----
    InventoryBase* CharacerInventory() const;
    ProgressIndicator* GetProgressIndicator() const;
    PlayerMovementSystem* Movement() const;
    // The game manager's upgrade list; none without a manager.
    PlayerConfig* _config() const;
    float BaseSpeed() const { return _baseSpeed; }
    int BaseStacking() const { return _baseStacking; }
    bool TutorialArrowOn() const { return _tutorialArrowOn; }
    // Items in the carrier inventory.
    int CarriedCount() const;

    // ---- scene fields ----
    engine::Ref<engine::DynamicJoystick> _joystick;
    engine::Ref<Character> _character;
    engine::Ref<InventoryStack> _stackVisualizer;
    engine::Ref<InventoryBase> _characterInventory;
    engine::Ref<engine::Transform> _tutorialDirectionArrow;
    engine::Ref<engine::GameObject> _tutorialDirectionArrowRenderer;
    engine::Ref<engine::GameObject> _tutorialArrowFloat;  // carries the arrow's bobbing motion
    engine::Ref<ProgressIndicator> _progressIndicator;
    std::string _upgradeIcon;
    engine::Ref<engine::Transform> _stackParentOverride;
    engine::Vec3 _tutorialTarget{};
    float stackingSpeedMultiplier = 1.f;
    bool _tutorialArrowOn = false;
    // The arrow renderer's material, as its resource path.
    std::string _tutorialArrowMaterial;

private:
    void ReadBaseValues();
    static int StoredLevel(const std::string& key);
    void OnItemAdded(Prop* prop, int count);
    void OnItemRemoved(Prop* prop, int count);
    void UpdateTutorialArrow();
    void RegisterSummary();
    // Puts a player that fell below FallLimit back at the current floor's spawn point nearest to where
    // it fell.
    void ReturnToSpawnIfFallen();
    UpgradeLevel* FindLevel(const UpgradeConfig* upgrade);

    engine::Ref<PlayerMovementSystem> _movementSystem;
    std::vector<UpgradeLevel> _upgradeMap;
    float _baseSpeed = DefaultBaseSpeed;
    int _baseStacking = DefaultBaseStacking;
    int _carryingId = 0;
    int _carryWeightId = 0;
};
