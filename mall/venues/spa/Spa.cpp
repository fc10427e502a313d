#include "mall/venues/spa/Spa.h"

#include "characters/Character.h"
#include "characters/customers/SpaCustomerController.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerMovementSystem.h"
#include "core/gamemanager/GameManager.h"
#include "items/InventoryBase.h"
#include "items/InventoryStack.h"
#include "items/ItemFlow.h"
#include "items/Prop.h"
#include "items/ProgressIndicator.h"
#include "items/ResourceDeposit.h"
#include "items/TriggerProxy.h"
#include "mall/venues/spa/SpaTally.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

const bool spaRegistered = RegisterComponent<Spa, Restaurant>(
    "Spa", [](auto& t) { t.field("_poolProxy", &Spa::_poolProxy); });

void SetPlayerSwimming(PlayerController& player, bool on) {
    if (PlayerMovementSystem* movement = player.Movement()) movement->ToggleSwimming(on);
}

}  // namespace

void Spa::Awake() {
    Restaurant::Awake();
    SpaTally::Get();  // publishes its summary value with the first spa
}

void Spa::SetupShop() {
    if (_setup) return;
    Restaurant::SetupShop();
    if (TriggerProxy* pool = _poolProxy.get()) {
        _poolEnter.Disconnect();
        _poolExit.Disconnect();
        _poolEnter = Listen(pool->TriggerEnter, [this](Collider& other) { OnPoolEnter(other); });
        _poolExit = Listen(pool->TriggerExit, [this](Collider& other) { OnPoolExit(other); });
    }
}

void Spa::OnPoolEnter(Collider& other) {
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    if (!player) return;
    _playerInPool = true;
    SetPlayerSwimming(*player, true);
    // The water takes everything the player carries, one light impulse per item.
    InventoryStack* stack = player->_stackVisualizer.get();
    InventoryBase* inventory = player->CharacerInventory();
    while (stack && stack->ItemCount() > 0) {
        Prop* dropped = stack->DropItem();
        ItemFlow::Haptic(HapticImpulse::Light);
        if (dropped && dropped->Config && inventory) inventory->ReduceResource(dropped->Config, 1);
    }
}

void Spa::OnPoolExit(Collider& other) {
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    if (!player) return;
    _playerInPool = false;
    SetPlayerSwimming(*player, false);
}

void Spa::OnDestroy() {
    Restaurant::OnDestroy();
    _poolEnter.Disconnect();
    _poolExit.Disconnect();
    // The pool goes with its spa: whatever still listens to it is dropped, and the player walks on dry
    // land again whether or not he was in this pool (a floor switch, a restart).
    if (TriggerProxy* pool = _poolProxy.get()) {
        pool->TriggerEnter.Clear();
        pool->TriggerExit.Clear();
    }
    _playerInPool = false;
    GameManager* gm = GameManager::Instance();
    GameObject* playerObject = gm ? gm->Player() : nullptr;
    if (PlayerController* player = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr)
        SetPlayerSwimming(*player, false);
}

void Spa::CustomerArrivalCallback(DropZone* zone, const ResourceConfigPtr& kind, CustomerController* customer) {
    Restaurant::CustomerArrivalCallback(zone, kind, customer);
    ResourceDeposit* deposit = zone ? zone->Deposit() : nullptr;
    InventoryBase* inventory = deposit ? deposit->Inventory() : nullptr;
    if (!inventory || !kind || inventory->GetAmount(kind) < 1) return;
    if (ProgressIndicator* indicator = deposit->GetProgressIndicator()) indicator->ToggleIndicator(false);
    if (!customer) return;
    // Every arrival at a stocked place plays the treatment's start, a swimmer's at the pool edge and
    // at its sunbed too: the place keeps its item until the customer leaves.
    if (Animator* animator = customer->Character() ? customer->Character()->Animator() : nullptr)
        animator->SetTrigger("Consume");
    // The item came before the customer: its satisfied event has passed, so the service starts here,
    // once.
    if (!customer->Consuming()) customer->OnDropZoneRequirementsSatisfied(zone, kind);
}
