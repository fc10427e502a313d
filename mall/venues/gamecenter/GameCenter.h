#pragma once
// The venue whose customers play at its arcade machines: one customer per free machine, paid a fixed
// price per game. Its built stations bring machines only.
#include <vector>

#include "mall/venues/Shop.h"

class ArcadeMachine;
class ArcadeCustomerController;

class GameCenter : public Shop {
public:
    // ---- authored ----
    float _minVipInterval = 0;
    float _maxVipInterval = 0;
    float _rapidVipChance = 0;
    int _customerPrice = 0;

    const std::vector<engine::Ref<ArcadeMachine>>& Arcades() const { return _arcades; }
    bool VipTimerRunning() const { return _vipRoutine.running(); }

    void Start() override;
    void CheckConstructedBuilding(engine::GameObject* building, bool inPlayTime) override;
    AIControllerBase* CreateCustomer(bool vip) override;
    // The price of one game: the venue's sell-price override when above 0, else _customerPrice; plus the
    // bonus, times the VIP multiplier; kept within 0..int max.
    int GamePrice(bool vip) const;

protected:
    std::vector<engine::Ref<ArcadeMachine>> _arcades;

private:
    void PayForGame(ArcadeCustomerController* customer, ArcadeMachine* machine);
    engine::RoutineHandle _vipRoutine;
};
