/*
 * Gives the player tests a small ready world and a way to put players in it. The fixture
 * constructor starts the services first, then sets up the manager and its upgrades, the ground and
 * the camera; a test calls MakePlayer and then Steps to let it start and run. The values chosen
 * here, such as acceleration, maximum speed, capacity and the bonus tables, are the ones the
 * tests' expected numbers are worked out from, so changing one changes those results.
 */
#pragma once
// A player assembled the way the game scene has it (capsule, carrier inventory, stack, rig with an
// animator, movement, controller, joystick) on a solid floor, under a camera, with a game manager
// installed as the instance without starting it, holding the player's upgrade list.
#include <map>
#include <memory>
#include <string>

#include "characters/Character.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerMovementSystem.h"
#include "core/CoreTestSupport.h"
#include "core/gamemanager/GameManager.h"
#include "core/upgrades/PlayerConfig.h"
#include "core/upgrades/UpgradeConfig.h"
#include "items/DynamicInventory.h"
#include "items/InventoryStack.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/camera/Camera.h"
#include "platform/input/DynamicJoystick.h"
#include "platform/input/Input.h"
#include "platform/math/Quat.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Layers.h"

// Writes the static instance directly; null clears it again.
struct GameManagerTestAccess {
    static void Install(GameManager* gm) { GameManager::_instance.reset(gm); }
};

namespace playertest {

// Sixty steps make one second, which is how the tests turn step counts into time.
constexpr float kDt = 1.f / 60.f;

// Bonuses are indexed by level and entry 0 belongs to level 0, so the default maxLevel of 3 goes
// with four entries.
inline std::shared_ptr<UpgradeConfig> MakeUpgrade(const std::string& id, UpgradeType type, std::vector<float> bonuses,
                                                  int maxLevel = 3, bool consumable = false) {
    auto u = std::make_shared<UpgradeConfig>();
    u->_data = UpgradeData(id, maxLevel, std::vector<int>(bonuses.size(), 100), std::move(bonuses), type, consumable,
                           true, false);
    return u;
}

// Borrowed pointers to one player's parts. The world owns the objects, so none of these may be
// used once the root has been destroyed.
struct Player {
    engine::GameObject* root = nullptr;
    PlayerController* controller = nullptr;
    PlayerMovementSystem* movement = nullptr;
    engine::CharacterController* capsule = nullptr;
    DynamicInventory* inventory = nullptr;
    InventoryStack* stack = nullptr;
    Character* character = nullptr;
    engine::Animator* animator = nullptr;
};

class PlayerFixture : public core_test::ServicesFixture {
protected:
    // Remote values are in place before the player reads its bases.
    explicit PlayerFixture(std::map<std::string, std::string> remoteValues = {}) {
        StartServices(std::move(remoteValues));
        engine::GameObject* g = world.CreateObject("GameManager");
        // Switched off before the component is added, so there is no moment at which it could
        // start.
        g->SetActive(false);  // never started: only its fields are read
        gm = g->AddComponent<GameManager>();
        GameManagerTestAccess::Install(gm);
        ItemFlow::SetHost(gm, gm);
        config = std::make_shared<PlayerConfig>();
        // The order matters: tests pick these upgrades by position. Bonuses are fractions added to
        // the base, so 0.25 means a quarter faster, except for StackingSpeed, whose bonus is taken
        // off a multiplier of 1.
        config->_upgrades = {MakeUpgrade("Speed", UpgradeType::Speed, {0, 0.25f, 0.5f, 1.f}),
                             MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 0.5f, 1.f, 2.f}),
                             MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 0.1f, 0.3f, 0.5f})};
        gm->_playerConfig = config;

        engine::GameObject* ground = world.CreateObject("Ground");
        // The box is 1 high and centred at -0.5, so its top is at y = 0, where players stand. It
        // reaches 30 units each way from the origin.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->setSize({60, 1, 60});
        cameraObject = world.CreateObject("Main Camera");
        cameraObject->setTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        TurnCamera(0);
    }
    ~PlayerFixture() override {
        // The stick input and the manager instance outlive a test object, so both are reset here
        // or the next test would begin with a pushed stick or a stale manager.
        engine::InputFeed::Joystick({});
        GameManagerTestAccess::Install(nullptr);
    }

    // The camera pitched down as in the game, turned `yaw` degrees about the up axis.
    void TurnCamera(float yaw) { cameraObject->transform().setRotation(engine::Quat::Euler(50, yaw, 0)); }

    // Builds the player at `at`; it starts on the next step.
    Player MakePlayer(engine::Vec3 at = {}) {
        Player p;
        p.root = world.CreateObject("Player");
        // Kept inactive while it is put together, so its components wake with their references and
        // values already set.
        p.root->SetActive(false);
        p.root->setLayer(engine::LayerMask::NameToLayer("Player"));
        p.root->transform().setPosition(at);
        p.capsule = p.root->AddComponent<engine::CharacterController>();
        p.capsule->setRadius(0.4f);
        p.capsule->setHeight(1.8f);
        // Half of the height of 1.8, which puts the capsule's lower end at the root's own
        // position, so a root at y = 0 stands on the ground.
        p.capsule->setCenter({0, 0.9f, 0});
        p.inventory = p.root->AddComponent<DynamicInventory>();
        p.inventory->SetCapacity(nullptr, 5);
        p.stack = p.root->AddComponent<InventoryStack>();
        engine::GameObject* avatar = world.CreateObject("Avatar", &p.root->transform());
        p.animator = avatar->AddComponent<engine::Animator>();
        p.character = p.root->AddComponent<Character>();
        p.character->animator.reset(p.animator);
        p.character->_availableAvatars.emplace_back(avatar);
        p.movement = p.root->AddComponent<PlayerMovementSystem>();
        p.movement->_character.reset(p.character);
        // With these two values full speed takes 4 / 40 = 0.1 seconds, or six steps.
        p.movement->_acceleration = 40;
        p.movement->_maxSpeed = 4;
        p.controller = p.root->AddComponent<PlayerController>();
        p.controller->_character.reset(p.character);
        p.controller->_stackVisualizer.reset(p.stack);
        p.controller->_characterInventory.reset(p.inventory);
        // Created for the first player and shared by later ones, so a test can make several
        // players without piling up joysticks.
        if (!joystick) joystick = world.CreateObject("Joystick")->AddComponent<engine::DynamicJoystick>();
        p.controller->_joystick.reset(joystick);
        // The manager must know its player before activation, since that is when the components
        // begin to run.
        gm->_player.reset(p.root);
        p.root->SetActive(true);
        return p;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step(kDt);
    }

    GameManager* gm = nullptr;
    // Shared with the manager, so a test that edits the list here changes what the manager and the
    // player read.
    std::shared_ptr<PlayerConfig> config;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    // Null until the first MakePlayer.
    engine::DynamicJoystick* joystick = nullptr;
};

// Ground-plane distance.
inline float Flat(engine::Vec3 a, engine::Vec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace playertest
