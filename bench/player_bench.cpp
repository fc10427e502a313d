// The player's frame: one joystick read, one camera-relative direction and one capsule move over a
// floor among a few walls. It must allocate nothing; the count is reported per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "characters/Character.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerMovementSystem.h"
#include "items/DynamicInventory.h"
#include "items/InventoryStack.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/input/DynamicJoystick.h"
#include "platform/input/Input.h"
#include "platform/math/Quat.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/World.h"
#include "CountedAllocations.h"

using bench_alloc::allocations;

using namespace engine;

// Builds a small scene in its own World, lets it run for a second, then times the player
// controller's Update alone while the stick turns. The player object gathers the capsule,
// movement, inventory and animator parts, and the controller reaches them through references set
// by hand. The shared allocation counter is read on both sides of the timed loop, so set-up and
// warm-up must stay before the first reading.
static void BM_PlayerFrame(benchmark::State& state) {
    World world;
    GameObject* ground = world.CreateObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({400, 1, 400});
    for (int i = 0; i < 8; ++i) {
        GameObject* wall = world.CreateObject("Wall");
        // Walls stand at x = -24, -18 and so on to 18, with their near faces at z = 5, ahead of a
        // player who starts at the origin.
        wall->transform().setPosition({static_cast<float>(i * 6 - 24), 1, 6});
        wall->AddComponent<BoxCollider>()->setSize({2, 2, 2});
    }
    GameObject* cam = world.CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().setRotation(Quat::Euler(50, 30, 0));

    GameObject* root = world.CreateObject("Player");
    // The player stays inactive until its references are set, so that activation finds a fully
    // wired object.
    root->SetActive(false);
    auto* capsule = root->AddComponent<CharacterController>();
    capsule->setRadius(0.4f);
    capsule->setHeight(1.8f);
    capsule->setCenter({0, 0.9f, 0});
    auto* inventory = root->AddComponent<DynamicInventory>();
    auto* stack = root->AddComponent<InventoryStack>();
    auto* animator = world.CreateObject("Avatar", &root->transform())->AddComponent<Animator>();
    auto* character = root->AddComponent<Character>();
    character->animator.reset(animator);
    auto* movement = root->AddComponent<PlayerMovementSystem>();
    movement->_character.reset(character);
    movement->_acceleration = 40;
    movement->_maxSpeed = 4;
    auto* controller = root->AddComponent<PlayerController>();
    controller->_character.reset(character);
    controller->_stackVisualizer.reset(stack);
    controller->_characterInventory.reset(inventory);
    controller->_joystick.reset(world.CreateObject("Joystick")->AddComponent<DynamicJoystick>());
    root->SetActive(true);
    // A second of frames first: lazily grown buffers (the capsule's contact list) reach their size.
    InputFeed::Joystick({0, 1});
    for (int i = 0; i < 60; ++i) world.Step(1.f / 60.f);

    // Circles the stick so the player turns and slides along walls.
    float angle = 0;
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        // A full turn of the stick takes about 126 iterations (2 pi / 0.05).
        angle += 0.05f;
        InputFeed::Joystick({std::sin(angle), std::cos(angle)});
        // Calling Update directly, not world.Step, keeps the rest of the world's frame out of the
        // time and the count.
        controller->Update();
        ++frames;
    }
    const long allocated = allocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
    // The total is tested, not the average: one allocation in 1,000 frames shows as 0.001 but
    // still fails the run.
    if (allocated != 0) state.SkipWithError("the player's frame allocated");
}
BENCHMARK(BM_PlayerFrame);
