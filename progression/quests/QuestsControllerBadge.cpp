/*
 * Shows the claimable count on the badge and shakes the button above it, or hides the badge at 0.
 * The badge and button are found by walking up from the text.
 */
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"
#include "progression/quests/QuestsController.h"

using namespace engine;

namespace {
const bool questsControllerBadgeRegistered = RegisterComponent<QuestsController, Component>("QuestsController", [](auto& t) {
    t.field("calloutText", &QuestsController::calloutText);
});
}  // namespace

void QuestsController::SetCallOut(int value) {
    Text* text = calloutText.get();
    Transform* badge = text ? text->transform().parent() : nullptr;
    if (value != 0) {
        if (badge) badge->gameObject().SetActive(true);
        if (text) text->text = std::to_string(value);
        if (Transform* button = badge ? badge->parent() : nullptr) {
            // The button may be gone before the shake ends, so the callback looks it up again. The
            // reset clears any leftover tilt.
            Ref<Transform> target(button);
            DOShakeRotation(*button, 0.5f, Vec3{0, 0, 20}, 60, 90, true).OnComplete([target] {
                if (Transform* t = target.get()) t->setLocalRotation(Quat::identity());
            });
        }
    } else if (badge) {
        badge->gameObject().SetActive(false);
    }
    // Stored even without a badge, since CheckClaimableCount compares against it.
    currentClaimableCount = value;
}
