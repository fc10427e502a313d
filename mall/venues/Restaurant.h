#pragma once
// A venue that seats each customer at a table (a drop zone), takes one order per table and keeps a
// limit on its VIP customers. Spa, gym and concert hall are kinds of it.
#include <map>
#include <set>

#include "mall/venues/Shop.h"

class CustomerController;

class Restaurant : public Shop {
public:
    // ---- authored ----
    float _maxVipPerTable = 0;
    float _minVipInterval = 0;
    float _maxVipInterval = 0;
    float _rapidVipChance = 0;

    int VipCount() const { return _vipCount; }
    // ceil(VIPs per table x tables).
    int MaxVipCount() const;
    const std::map<const DropZone*, ResourceConfigPtr>& Orders() const { return _orders; }
    bool VipTimerRunning() const { return _vipRoutine.running(); }

    void Start() override;
    void SetupShop() override;
    int MaxCustomerCount() override;
    // The spawn loop's and VIP timer's slot: a VIP day makes every new customer a VIP.
    AIControllerBase* CreateCustomer(bool vip) override;
    // Creates a customer for a free table, ordering `forceResource` when given; none without a table,
    // an item kind or the template.
    virtual CustomerController* CreateCustomer(bool vip, const ResourceConfigPtr& forceResource);
    using Shop::AddCustomer;
    // The tutorial's forced serve: a customer ordering that kind joins the venue's customers.
    CustomerController* AddCustomer(bool vip, const ResourceConfigPtr& forceResource);

    virtual void CustomerArrivalCallback(DropZone* zone, const ResourceConfigPtr& kind, CustomerController* customer);
    virtual void CustomerFinishCallback(DropZone* zone, const ResourceConfigPtr& kind, CustomerController* customer);
    virtual DropZone* PickDropZone(bool vip);
    virtual bool CheckDropZone(DropZone* zone);
    virtual void PreCustomerAssign(DropZone* zone, const ResourceConfigPtr& kind, bool isVip);
    // The item-choice rule: the zone's forced kind, else an unordered kind while tables are short.
    ResourceConfigPtr GetNextResource(DropZone* zone);
    // A leaving customer: a VIP this venue counted lowers the count (never below 0); others change nothing.
    void ReleaseVip(const AIControllerBase* customer);

protected:
    bool HasOrder(const DropZone* zone) const { return _orders.contains(zone); }
    void DropOrder(const DropZone* zone) { _orders.erase(zone); }

    int _vipCount = 0;
    std::map<const DropZone*, ResourceConfigPtr> _orders;

private:
    engine::Routine VipTimer();
    void OnCustomerFinished(engine::Ref<DropZone> zone, ResourceConfigPtr kind, engine::Ref<CustomerController> customer);

    // The VIPs counted in _vipCount: only they lower it when they leave.
    std::set<const AIControllerBase*> _countedVips;
    engine::RoutineHandle _vipRoutine;
};
