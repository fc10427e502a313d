/*
 * Registers the item type asset and its enums with the serializer, so that item data can be loaded
 * by field and value name.
 */
#include "items/ResourceConfig.h"

#include "platform/runtime/Serialize.h"

namespace {
// Runs during static initialisation. The && short-circuits, so ConsumeType is registered only if
// the first call returned true.
const bool enumsRegistered =
    engine::RegisterEnum<ResourceTypeEnum>({{"shelfResource", ResourceTypeEnum::shelfResource},
                                            {"tableResource", ResourceTypeEnum::tableResource}}) &&
    engine::RegisterEnum<ConsumeType>({{"Edible", ConsumeType::Edible},
                                       {"Beverage", ConsumeType::Beverage},
                                       {"Hop", ConsumeType::Hop},
                                       {"Stretch", ConsumeType::Stretch},
                                       {"Lift", ConsumeType::Lift}});

// These strings are the names used in the data, so renaming one breaks existing assets.
const bool resourceConfigRegistered = engine::RegisterAsset<ResourceConfig>("ResourceConfig", [](auto& t) {
    t.field("resourceName", &ResourceConfig::resourceName);
    t.field("itemTemplate", &ResourceConfig::itemTemplate);
    t.field("icon", &ResourceConfig::icon);
    t.field("global", &ResourceConfig::global);
    t.field("cashPrice", &ResourceConfig::cashPrice);
    t.field("resourceType", &ResourceConfig::resourceType);
    t.field("consumeType", &ResourceConfig::consumeType);
});
}  // namespace
