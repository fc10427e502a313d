#pragma once
// The store's pad in the mall: its trigger wiring calls TriggerShopUI when the player steps on it.
#include "platform/runtime/Component.h"

namespace shop {

class ShopTrigger : public engine::Component {
public:
    // Opens the store (animated) once it has initialized, and reports the opening.
    void TriggerShopUI();
};

}  // namespace shop
