/*
 * Opens the store and completes when ShopClosed fires; the handler is added before the store opens
 * so that no close is missed, and disconnects itself so that later closes do not touch the step.
 */
#include "progression/tutorial/steps/ShopTutorial.h"

#include "platform/runtime/Serialize.h"
#include "store/ShopController.h"

using namespace engine;

namespace {
const bool shopTutorialRegistered = RegisterComponent<ShopTutorial, TutorialStep>("ShopTutorial", [](auto& t) {
    t.field("_forceOpenPopup", &ShopTutorial::_forceOpenPopup);
});
}  // namespace

void ShopTutorial::StartStep() {
    Ref<ShopTutorial> self(this);
    _closed = shop::ShopController::ShopClosed.Add(*this, [self] {
        if (ShopTutorial* s = self.get()) {
            s->_closed.Disconnect();
            s->_completed = true;
        }
    });
    shop::ShopController::OpenShop(true);
}

void ShopTutorial::ResetStep() {
    TutorialStep::ResetStep();
    _closed.Disconnect();
}
