#pragma once
// The gym: a restaurant kind whose tables are workout stations. A customer takes the first free
// station; it records no orders and shows no VIP reserve marker. Its water shelves serve bottles to
// customers after their workout, and every workout earns the price of one item kind.
#include <vector>

#include "mall/venues/Restaurant.h"

class Shelf;

class Gym : public Restaurant {
public:
    ResourceConfigPtr priceResource;

    const ResourceConfigPtr& PriceResource() const { return priceResource; }
    const std::vector<engine::Ref<Shelf>>& Shelves() const { return _shelves; }

    void Awake() override;
    void SetupShop() override;
    int MaxCustomerCount() override;
    void CustomerArrivalCallback(DropZone* zone, const ResourceConfigPtr& kind, CustomerController* customer) override;
    DropZone* PickDropZone(bool vip) override;
    bool CheckDropZone(DropZone* zone) override;
    void PreCustomerAssign(DropZone* zone, const ResourceConfigPtr& kind, bool isVip) override;

    // The nearest shelf (in the ground plane) that holds a unit of its kind, else the nearest one;
    // none when the gym has no shelf.
    Shelf* GetClosestOrFullWaterShelf(engine::Vec3 point) const;

private:
    std::vector<engine::Ref<Shelf>> _shelves;
};
