#pragma once
// The self-service venue: shoppers take items from its shelves and pay at its registers. Its shelves
// come with built stations; shelves of one kind share one capacity label.
#include <vector>

#include "mall/venues/Shop.h"

class CashRegister;
class Shelf;

class Market : public Shop {
public:
    // ---- authored ----
    float _minVipInterval = 0;
    float _maxVipInterval = 0;
    float _rapidVipChance = 0;

    const std::vector<engine::Ref<CashRegister>>& CashRegisters() const { return _cashRegisters; }
    const std::vector<engine::Ref<Shelf>>& Shelves() const { return _shelves; }
    bool VipTimerRunning() const { return _vipRoutine.running(); }

    void Start() override;
    void FillAllShelves(bool randomize) override;
    // Three customers per available kind, doubled during a customer rush.
    int MaxCustomerCount() override;
    void CheckConstructionSites(engine::Transform& parent) override;
    void CheckConstructedBuilding(engine::GameObject* building, bool inPlayTime) override;
    AIControllerBase* CreateCustomer(bool vip) override;

    // Of the drop zones' shelves holding `kind`, the one whose dispenser stock holds the most; none without.
    Shelf* GetShelfForResource(const ResourceConfigPtr& kind) const;
    // The register with the shortest queue, the first of a tie; none without registers.
    CashRegister* GetCashRegister() const;

protected:
    std::vector<engine::Ref<CashRegister>> _cashRegisters;
    std::vector<engine::Ref<Shelf>> _shelves;

private:
    void ListRegister(CashRegister& reg);
    void ShareCapacityLabel(const ResourceConfigPtr& kind);
    engine::RoutineHandle _vipRoutine;
};
