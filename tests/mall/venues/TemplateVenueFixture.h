#pragma once
// A shipped venue template placed on a small floor: the mall (its own set-up off), the venue from
// assets/resources (its own navigation mesh, stations built from free sites), spawn loop and VIP timer
// off so each test places its customers, and a player made the way the game scene has it.
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerMovementSystem.h"
#include "items/DynamicInventory.h"
#include "items/InventoryStack.h"
#include "mall/venues/VenueFixture.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/Resources.h"
#include "platform/vendors/Haptics.h"

namespace venues_test {

// Away from the fixture's own floor, so agents walk the venue's mesh only.
inline const engine::Vec3 kVenueOrigin{40, 0, 0};

class TemplateVenueFixture : public VenueFixture {
protected:
    TemplateVenueFixture() : VenueFixture({{"ShowTutorial", "false"}, {"LeavingRestaurantCustomers", "false"}}) {
        engine::Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        engine::Haptics::Instance().Reset();
    }

    template <class T>
    T* PlaceVenue(const std::string& path, const std::string& mallId = "SecondMall") {
        mallObject = world.CreateObject("Mall");
        mall = mallObject->AddComponent<Mall>();
        mall->_id = mallId;
        mall->setEnabled(false);
        engine::GameObject* tmpl = engine::Resources::LoadTemplate(path);
        if (!tmpl) return nullptr;
        engine::GameObject* g = world.Instantiate(*tmpl, kVenueOrigin, engine::Quat::identity(), &mallObject->transform());
        T* venue = g->GetComponent<T>();
        if (!venue) return nullptr;
        venue->_autoStartCustomerSpawn = false;
        venue->_maxVipPerTable = 0;
        restaurant = venue;
        return venue;
    }

    // Sets the venue up and waits for its mesh.
    bool SetUp(Restaurant& venue) {
        venue.SetupShop();
        return StepUntil([&] { return venue.NavMeshReady(); }, 5.f);
    }

    // Every drop zone but `keep` taken, so the next customer goes there.
    void OnlyFree(DropZone* keep) {
        for (const engine::Ref<DropZone>& z : restaurant->DropPoints())
            if (z && z.get() != keep) z->ToggleReserve(true);
    }

    template <class Z>
    std::vector<Z*> Zones() const {
        std::vector<Z*> out;
        for (const engine::Ref<DropZone>& z : restaurant->DropPoints())
            if (auto* zone = dynamic_cast<Z*>(z.get())) out.push_back(zone);
        return out;
    }

    struct Player {
        engine::GameObject* root = nullptr;
        PlayerController* controller = nullptr;
        DynamicInventory* inventory = nullptr;
        InventoryStack* stack = nullptr;
        engine::Animator* animator = nullptr;
    };
    Player MakePlayer(engine::Vec3 at) {
        using namespace engine;
        Player p;
        p.root = world.CreateObject("Player");
        p.root->SetActive(false);
        p.root->setLayer(LayerMask::NameToLayer("Player"));
        p.root->transform().setPosition(at);
        auto* capsule = p.root->AddComponent<CharacterController>();
        capsule->setRadius(0.4f);
        capsule->setHeight(1.8f);
        capsule->setCenter({0, 0.9f, 0});
        p.inventory = p.root->AddComponent<DynamicInventory>();
        p.inventory->SetCapacity(nullptr, 5);
        p.stack = p.root->AddComponent<InventoryStack>();
        GameObject* avatar = world.CreateObject("Avatar", &p.root->transform());
        p.animator = avatar->AddComponent<Animator>();
        auto* character = p.root->AddComponent<Character>();
        character->animator.reset(p.animator);
        character->_availableAvatars.emplace_back(avatar);
        auto* movement = p.root->AddComponent<PlayerMovementSystem>();
        movement->_character.reset(character);
        movement->_maxSpeed = 4;
        p.controller = p.root->AddComponent<PlayerController>();
        p.controller->_character.reset(character);
        p.controller->_stackVisualizer.reset(p.stack);
        p.controller->_characterInventory.reset(p.inventory);
        gm->_player.reset(p.root);
        p.root->SetActive(true);
        return p;
    }
};

}  // namespace venues_test
