#pragma once
// The world object at a venue's first worker post that offers one extra worker for a rewarded
// advertisement. The venue places it and names itself the owner.
#include "mall/venues/VenueSeams.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class Shop;

class HireMeWorker : public engine::Component, public IHireMeWorker {
public:
    // Set by the venue when it places the object.
    engine::Ref<Shop> owner;

    void SetOwner(Shop* venue) override { owner.reset(venue); }
    // Opens the game manager's hire-me prompt (placement "HireMe", nothing to collect, the player
    // locked); a granted answer hires the owner's extra worker and removes this object for good.
    void TriggerPopup();
    // The answer of the prompt; anything but a grant leaves the object where it is.
    void OnPopupAnswer(bool granted);
};
