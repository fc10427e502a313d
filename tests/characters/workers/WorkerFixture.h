/*
 * Builds a restaurant with workers who can fetch, serve and clean while a test steps the world.
 * MakeWorkerVenue comes first, since it prepares the zones, the worker prefab and the posts and
 * then runs the shop setup; tables and hired workers are added to the result. Hire also prepares
 * the animator record that Triggered searches later. The prop and worker templates are detached
 * objects owned by the fixture, while the configs and the venue just refer to them.
 */
#pragma once
// The restaurant of the venue tests with what workers need on top: zones with trigger volumes (a worker
// is served only while physics sees it inside), item kinds with props, worker posts and a worker
// template built in code (kinematic body on "NPC", inventory, stack, animator, agent, controller).
#include <algorithm>
#include <memory>
#include <string>

#include "characters/workers/WorkerControllerV2.h"
#include "characters/workers/WorkerTally.h"
#include "items/DynamicInventory.h"
#include "items/InventoryStack.h"
#include "items/Prop.h"
#include "mall/venues/VenueFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/ProjectLayers.h"
#include "support/ZoneVolume.h"

namespace workers_test {

using namespace venues_test;

// The standing time a seat's cleaning area asks for.
struct TestCleaningArea : engine::Component, ICleaningArea {
    // Tests change this through the fixture's cleaning pointer, and the value is read when the
    // area is asked for it, so it can be set after the seat has been added.
    float duration = 1.f;
    float ForceOpenAfter() const override { return duration; }
};

class WorkerFixture : public VenueFixture {
protected:
    WorkerFixture() : VenueFixture({{"ShowTutorial", "false"}, {"LeavingRestaurantCustomers", "false"}}) {
        // With automatic spawning off, a test decides when a worker is hired. The restart test
        // turns it on again to see the venue hire by itself.
        autoSpawn = false;
        tea = MakeKind("Tea", 3);
        for (const ResourceConfigPtr& kind : {burger, tea}) GivePropTemplate(kind);
    }

    // A restaurant offering `kinds` (burger and tea by default), set up, with posts and the worker template.
    template <class Controller = WorkerControllerV2>
    Restaurant* MakeWorkerVenue(std::vector<ResourceConfigPtr> kinds = {}) {
        // An empty list stands for the default pair, so a venue with no kinds at all cannot be
        // requested here.
        if (kinds.empty()) kinds = {burger, tea};
        Restaurant* venue = MakeVenue("FirstMall", kinds);
        for (SupplyZone* zone : venue->gameObject().GetComponentsInChildren<SupplyZone>(true))
            testsupport::AddZoneVolume(*zone, 1.5f);
        // The prefab and the posts are set before SetupShop, so the setup runs on a complete
        // venue.
        venue->_debugWorkerPrefab.reset(WorkerTemplate<Controller>());
        AddPosts(4);
        venue->SetupShop();
        return venue;
    }

    template <class Z = DropZone>
    Z* AddServedTable(engine::Vec3 at) {
        Z* zone = AddTable<Z>(at);
        testsupport::AddZoneVolume(*zone, 2.f);
        // The branch is resolved at compile time because _cleaningArea is used just for
        // MultipleDropZone. The cleaning pointer is overwritten by each such seat, so it refers to
        // the last one added.
        if constexpr (std::is_same_v<Z, MultipleDropZone>) {
            engine::GameObject* area = world.CreateObject("CleaningArea", &zone->transform());
            cleaning = area->AddComponent<TestCleaningArea>();
            zone->_cleaningArea.reset(area);
        }
        return zone;
    }

    // The new worker is looked up at the last index. The result is null when the venue refuses to
    // hire, and also when the worker is of the older class, so tests of that class call AddWorker
    // themselves.
    WorkerControllerV2* Hire() {
        if (!restaurant->AddWorker()) return nullptr;
        auto* w = dynamic_cast<WorkerControllerV2*>(restaurant->GetWorker(restaurant->WorkerNumber() - 1));
        if (w) AnimatorOf(*w)->recordCapacity = 256;  // Triggered reads it
        return w;
    }

    static engine::Animator* AnimatorOf(WorkerController& w) { return w.Character()->Animator(); }
    // This searches the whole record kept so far, so it answers whether the trigger was fired at
    // some time, not whether it is active now.
    static bool Triggered(WorkerController& w, const std::string& name) {
        const auto& record = AnimatorOf(w)->record();
        return std::any_of(record.begin(), record.end(), [&](const engine::AnimatorRecordEntry& e) {
            return e.kind == engine::AnimatorRecordKind::Trigger && e.name == name;
        });
    }
    // One inactive item is enough. An empty stack answers false, so a test has to put a prop on
    // the stack before it can see anything hidden.
    static bool ItemsHidden(WorkerController& w) {
        for (const ItemEntry& e : w.InventoryVisualizer()->Items())
            if (e.obj && !e.obj->gameObject().activeSelf()) return true;
        return false;
    }

    ResourceConfigPtr tea;
    TestCleaningArea* cleaning = nullptr;

private:
    void GivePropTemplate(const ResourceConfigPtr& kind) {
        // The vector owns the template and the config receives a raw pointer to it, so the fixture
        // must keep it for as long as the kind is used.
        propTemplates.push_back(engine::GameObject::CreateDetached(kind->resourceName + "Prop", nullptr));
        propTemplates.back()->AddComponent<Prop>();
        kind->itemTemplate.reset(propTemplates.back().get());
        PropPool::AddNewProp(kind, 0);
    }

    // The controller class is a parameter, so the same body can carry the current worker or the
    // older task-list one.
    template <class Controller>
    engine::GameObject* WorkerTemplate() {
        using namespace engine;
        workerTemplate = GameObject::CreateDetached("Worker", nullptr);
        GameObject* w = workerTemplate.get();
        w->setLayer(testsupport::ProjectLayer("NPC"));
        auto* agent = w->AddComponent<NavMeshAgent>();
        agent->speed = 4;
        w->AddComponent<SphereCollider>()->setRadius(0.3f);
        w->AddComponent<Rigidbody>()->setIsKinematic(true);
        auto* inventory = w->AddComponent<DynamicInventory>();
        auto* stack = w->AddComponent<InventoryStack>();
        // The anchor and the avatar are children of the template but are owned by templateParts.
        // The stack and the character point to them.
        templateParts.push_back(GameObject::CreateDetached("Anchor", &w->transform()));
        stack->_stackParent.reset(&templateParts.back()->transform());
        templateParts.push_back(GameObject::CreateDetached("Avatar", &w->transform()));
        GameObject* avatar = templateParts.back().get();
        auto* animator = avatar->AddComponent<Animator>();
        auto* character = w->AddComponent<Character>();
        character->_availableAvatars.emplace_back(avatar);
        character->animator.reset(animator);
        auto* movement = w->AddComponent<AIMovementSystem>();
        movement->_character.reset(character);
        movement->_agent.reset(agent);
        movement->_maxSpeed = 4;
        movement->_acceleration = 20;
        auto* controller = w->AddComponent<Controller>();
        // The controller's references are filled in by hand, so a component added to the worker
        // also has to be connected here if the controller uses it.
        controller->_inventory.reset(inventory);
        controller->_character.reset(character);
        controller->_movementSystem.reset(movement);
        controller->_stackVisualizer.reset(stack);
        return w;
    }

    std::vector<std::unique_ptr<engine::GameObject>> propTemplates;
};

}  // namespace workers_test
