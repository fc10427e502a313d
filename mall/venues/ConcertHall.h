#pragma once
// A restaurant kind whose tables are multi-seat rows with VIP seats; a used seat keeps its order
// until a worker or the player cleans it. Its extra-money upgrade adds band tiers on the stage.
#include <map>
#include <vector>

#include "mall/venues/Restaurant.h"

class MultipleDropZone;

class ConcertHall : public Restaurant {
public:
    engine::Ref<engine::Transform> stageTransform;
    std::vector<engine::Ref<engine::GameObject>> bandUpgradeTiers;  // tier i shows from level i + 1

    void SetupShop() override;
    int MaxCustomerCount() override;
    DropZone* PickDropZone(bool vip) override;
    void UpgradeSuccessInternal(UpgradeConfig& upgradeConfig, int currentLevel) override;
    void CustomerArrivalCallback(DropZone* zone, const ResourceConfigPtr& kind, CustomerController* customer) override;
    void CustomerFinishCallback(DropZone* zone, const ResourceConfigPtr& kind, CustomerController* customer) override;

    bool AwaitingCleaning(const MultipleDropZone* seat) const { return _cleaningWaits.contains(seat); }
    bool AwaitingPopupClose() const { return _closeConnection.connected(); }

private:
    void OnSeatCleaned(MultipleDropZone* seat);
    void VisitStage(int level);
    void ShowTier(int level);

    // At most one wait per seat and one for the popup's closing, each cut when this hall goes.
    std::map<const MultipleDropZone*, engine::Connection> _cleaningWaits;
    engine::Connection _closeConnection;
};
