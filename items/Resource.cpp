/*
 * Lets a player pick up a loose item by touching it, and builds such items from their type's
 * template. The isPicked flag guards the pickup.
 */
#include "items/Resource.h"

#include "items/ItemFlow.h"
#include "items/ResourceInventorySystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/physics/Collider.h"

using namespace engine;

namespace {
const bool resourceRegistered = RegisterComponent<Resource, Component>("Resource", [](auto& t) {
    t.field("config", &Resource::config);
    t.field("isPicked", &Resource::isPicked);
});
}  // namespace

void Resource::OnTriggerEnter(Collider& other) {
    if (isPicked) return;
    GameObject& g = other.gameObject();
    if (!g.GetComponent<IPlayerCarrier>()) return;
    auto grid = g.GetComponent<ResourceInventorySystem>();
    // The flag is set only when the grid accepts the item, so a refused one can be tried again on
    // the next contact.
    if (grid && grid->AddToInventory(this)) isPicked = true;
}

Resource* Resource::Create(const ResourceConfigPtr& type, Vec3 position, Quat rotation) {
    if (!type || !type->itemTemplate) return nullptr;
    GameObject* g = World::Get().Instantiate(*type->itemTemplate, position, rotation);
    if (!g) return nullptr;
    Resource* r = g->GetComponent<Resource>();
    // A template may already carry the component; adding a second would split the item's state.
    if (!r) r = g->AddComponent<Resource>();
    r->config = type;
    return r;
}
