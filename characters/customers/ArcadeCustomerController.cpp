/*
 * Runs an arcade visit through three states. AssignArcade stores the callbacks, reserves the
 * machine and starts the walk; OnArrivedTarget starts PlayRoutine at the machine and, once the
 * customer is leaving, passes it to the shop for disposal. PlayRoutine links the two arrivals: it
 * waits out the game, runs the finish callback and sends the customer to the exit.
 */
#include "characters/customers/ArcadeCustomerController.h"

#include "mall/venues/Shop.h"
#include "mall/venues/gamecenter/ArcadeMachine.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool arcadeCustomerControllerRegistered = RegisterComponent<ArcadeCustomerController, AIControllerBase>("ArcadeCustomerController");
}  // namespace

void ArcadeCustomerController::AssignArcade(Shop* owner, ArcadeMachine* machine, std::function<void()> onArrive,
                                            std::function<void()> onFinish) {
    _owner.reset(owner);
    _targetMachine.reset(machine);
    _arriveCallback = std::move(onArrive);
    _finishCallback = std::move(onFinish);
    _state = CustomerState::MovingToMachine;
    // Without a machine the callbacks and state are still stored, but no walk starts and nothing
    // is reserved.
    if (!machine) return;
    if (_movementSystem) _movementSystem->SetMovementTarget(machine->NpcSlot());
    machine->ToggleReserve(true);
}

void ArcadeCustomerController::OnArrivedTarget() {
    switch (_state) {
        case CustomerState::Leaving:
            if (auto* venue = dynamic_cast<Shop*>(_owner.get())) venue->DisposeCustomer(this);
            break;
        case CustomerState::MovingToMachine: {
            _state = CustomerState::Playing;
            StartRoutine(PlayRoutine());
            // The copy keeps the function alive while it runs, even if the callback assigns new
            // callbacks to this customer.
            std::function<void()> callback = _arriveCallback;
            if (callback) callback();
            break;
        }
        case CustomerState::Playing: break;
    }
}

Routine ArcadeCustomerController::PlayRoutine() {
    ArcadeMachine* machine = _targetMachine.get();
    Animator* animator = _character ? _character->Animator() : nullptr;
    if (machine && animator && !machine->AnimationTriggerString().empty()) animator->SetTrigger(machine->AnimationTriggerString());
    if (Transform* slot = machine ? machine->NpcSlot() : nullptr) {
        if (_movementSystem) _movementSystem->WarpTo(slot->position());
        else transform().setPosition(slot->position());
        transform().setRotation(slot->rotation());
    }
    Shop* venue = dynamic_cast<Shop*>(_owner.get());
    // A customer rush does not shorten a game.
    const float duration = venue && venue->Config() ? venue->Config()->CustomerConsumeDuration() : 0.f;
    co_await WaitForSeconds(duration);
    // Set before the callback, which may destroy this customer: from here on OnDestroyInternal
    // leaves the machine's reservation as it is.
    _finished = true;
    Ref<ArcadeCustomerController> self(this);
    std::function<void()> finish = _finishCallback;
    if (finish) finish();
    if (!self) co_return;
    _state = CustomerState::Leaving;
    // Looked up again, since the venue may have gone during the wait or the callback.
    venue = dynamic_cast<Shop*>(_owner.get());
    Transform* exit = venue ? venue->CustomerSpawnPoint() : nullptr;
    if (_movementSystem) _movementSystem->SetMovementTarget(exit ? exit : &transform());
}

void ArcadeCustomerController::OnDestroyInternal() {
    // A customer gone before its game ended frees its machine, or no one could ever play there again.
    if (!_finished)
        if (ArcadeMachine* machine = _targetMachine.get()) machine->ToggleReserve(false);
}
