#pragma once
// The info desk of a floor: the way to the player's upgrades and to the two paid boosts. When it is
// created it shows the HUD's info-desk, customer-rush and VIP-day buttons once (after the tutorial, when
// one runs). The buttons' actions belong to the game manager, not to the desk, so they keep working
// after the desk's floor is gone and a new desk never stacks a second set.
#include "core/floors/MallParts.h"
#include "platform/runtime/Routine.h"

class InfoDesk : public MallInfoDesk {
public:
    static constexpr float ToggleDuration = 0.4f;

    void Start() override;
    // The game manager's player upgrade window.
    void OpenUpgradeUI();

private:
    engine::Routine CheckNotificationsHud();
};
