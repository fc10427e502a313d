#pragma once
// The floating label of an idle box: "赚得:" with the amount out of the cap while it fills, "满了" with a
// heartbeat once full, and a zoom while the player stands in the box's zone.
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

class IdleShop;
namespace engine {
class Text;
}

class IdleShopIndicator : public engine::Component {
public:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Text> _earningsText;
    engine::Ref<engine::Transform> _indicatorParent;
    float _zoomInScale = 2;
    engine::Ref<IdleShop> _shop;
    engine::RoutineHandle heartBeatRoutine;
    bool isAnimating = false;

    void SetIdleShop(IdleShop* shop);
    void ToggleZoom(bool on);
    void Update() override;

private:
    engine::Routine HeartBeat();
    const void* ZoomTweenId() const { return &_zoomInScale; }  // identity of the zoom tween
};
