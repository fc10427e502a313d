#pragma once
// The debugging floor switcher: a panel of floor buttons that slides in over the mall, holds the
// player still while it is up and switches floors without any fade.
#include "core/gamemanager/GameManagerLinks.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

class TempFloorUI : public engine::Component, public IManagedDebugFloorUI {
public:
    void showClass() override;
    void hideClass();
    void SwitchFloor(int index);

    bool Shown() const { return _shown; }

    // Authored.
    engine::Ref<engine::RectTransform> insideRect;
    engine::Ref<engine::Button> closeButton;
    engine::Vec2 _initialAnchoredPosition{};

private:
    void ToggleMovement(bool on);
    bool _shown = false;
    bool _hiding = false;
};
