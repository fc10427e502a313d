#pragma once
// One hole of the skee-ball board: its points, and the two bonuses it may carry for a while (an extra
// ball, a multiplier step), each shown by a marker over the hole.
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

class SkeeBallPointTrigger : public engine::Component {
public:
    int Point = 0;
    bool extraBallEnabled = false;
    bool multiplierEnabled = false;
    engine::Ref<engine::GameObject> extraBall;
    engine::Ref<engine::GameObject> multiplier;

    void SetExtraBall(bool on);
    void SetMultiplier(bool on);
    void ClearBonuses();
};
