#pragma once
// The cash counter, which follows the wallet and shakes when a purchase fails for lack of cash, and the
// customer counter of floor 0's mall, refreshed every half second of game time (it keeps its last value
// while floor 0 is not loaded).
#include "core/gamemanager/GameManagerLinks.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class HUDController : public engine::Component, public IManagedHUD {
public:
    static constexpr float kCustomerPeriod = 0.5f;
    // The shake: the panel's anchored X goes to each of these in turn, one move every kShakeStep seconds.
    static constexpr float kShakeXs[4] = {-40, -8, -40, -8};
    static constexpr float kShakeStep = 0.1f;

    engine::Ref<engine::RectTransform> _moneyUI;
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::Text> _customerText;

    // Writes GameManager::Cash as a plain decimal integer.
    void UpdateCashText() override;
    void ShakeCash();

    void Awake() override;
    void OnEnable() override;

private:
    void Follow();
    engine::Routine CountCustomers();

    bool _following = false;
    engine::RoutineHandle _counter;
};
