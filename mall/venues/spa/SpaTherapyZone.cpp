/*
 * Tells whether a therapy place holds its forced item and whether a worker should bring one. Both
 * answers are read from the deposit's inventory on each call.
 */
#include "mall/venues/spa/SpaTherapyZone.h"

#include "items/InventoryBase.h"
#include "items/ResourceDeposit.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool therapyTypeRegistered = RegisterEnum<TherapyType>(
    {{"Jakuzi", TherapyType::Jakuzi}, {"Massage", TherapyType::Massage}, {"Swim", TherapyType::Swim}});
const bool spaTherapyZoneRegistered = RegisterComponent<SpaTherapyZone, DropZone>("SpaTherapyZone", [](auto& t) {
    t.field("therapyType", &SpaTherapyZone::therapyType);
    t.field("sunbedOverrideTransform", &SpaTherapyZone::sunbedOverrideTransform);
});
}  // namespace

bool SpaTherapyZone::HoldsItem() const {
    ResourceDeposit* deposit = Deposit();
    InventoryBase* inventory = deposit ? deposit->Inventory() : nullptr;
    return inventory && _forceResourceRequirement && inventory->GetAmount(_forceResourceRequirement) > 0;
}

// Checks more than !HoldsItem, which is also true without a deposit, inventory or kind; such a
// place could never be stocked and must not offer work.
bool SpaTherapyZone::HasJobs() const {
    ResourceDeposit* deposit = Deposit();
    return deposit && deposit->Inventory() && _forceResourceRequirement && !HoldsItem();
}

// The caller's choice is ignored, so even a soft reset is passed on as a hard one.
void SpaTherapyZone::ResetRequirements(bool) { DropZone::ResetRequirements(true); }
