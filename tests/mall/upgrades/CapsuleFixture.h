#pragma once
// The upgrade tests' game with the player as the game scene has it: a 0.4 m capsule on a floor, so that
// zones see the player through the physics world's contacts, as in play.
#include <map>
#include <string>

#include "platform/physics/CharacterController.h"
#include "tests/mall/upgrades/UpgradeFixture.h"

namespace upgrades_test {

class CapsuleTest : public UpgradeTest {
protected:
    // The player as the game scene has it: a 0.4 m capsule (the fixture's box collider off), on a floor.
    void Begin(std::map<std::string, std::string> remoteValues = {}) {
        StartWithPlayer(std::move(remoteValues));
        playerCollider->setEnabled(false);
        capsule = player->AddComponent<engine::CharacterController>();
        capsule->setRadius(0.4f);
        capsule->setHeight(1.8f);
        capsule->setCenter({0, 0.9f, 0});
        engine::GameObject* ground = world.CreateObject("Ground");
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->setSize({40, 1, 40});
        box->setCenter({0, -0.5f, 0});
        SetCash(1000);
        Run(0.1f);
    }
    void PlaceAt(engine::Vec3 at) {
        player->transform().setPosition(at);
        Run(0.2f);
    }
    ContructionSite* Site(int price = 100) {
        ContructionSite* site = MakeSite("Stall", price);
        site->GetComponent<engine::BoxCollider>()->setSize({2.4f, 2, 2.4f});
        site->GetComponent<engine::BoxCollider>()->setCenter({0, 1, 0});
        site->Initialize("m");
        return site;
    }
    engine::CharacterController* capsule = nullptr;
    const engine::Vec3 kOnSite{2, 0, 3};  // MakeSite's place
    const engine::Vec3 kAway{10, 0, 10};
};

}  // namespace upgrades_test
