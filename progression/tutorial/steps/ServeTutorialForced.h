#pragma once
// The scripted first serve: one customer at a restaurant wants the forced item; the player's hands take
// only that item until the step ends, which is when the customer leaves.
#include "items/ResourceConfig.h"
#include "platform/runtime/Object.h"
#include "progression/tutorial/steps/ServeTutorial.h"

class CustomerController;

class ServeTutorialForced : public ServeTutorial {
public:
    ResourceConfigPtr _forcedResource;
    bool _forceVip = false;
    bool _zoomOnCustomer = false;
    bool _forceMoneybag = false;

    void StartStep() override;
    void UpdateStep() override;
    void ExitStep() override;
    void ResetStep() override;

    CustomerController* Customer() const { return _customer.get(); }

protected:
    void OnCustomerReady() override;

private:
    engine::Ref<CustomerController> _customer;
    bool _customerSpawned = false;
};
