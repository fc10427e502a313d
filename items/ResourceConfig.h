#pragma once
// One item type. Item types are told apart by asset identity: two configs are the same type only when they
// are the same loaded asset (the resource cache hands out one object per path).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Asset.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

enum class ResourceTypeEnum { shelfResource = 0, tableResource = 1 };
enum class ConsumeType { Edible = 0, Beverage = 1, Hop = 2, Stretch = 3, Lift = 4 };

class ResourceConfig : public engine::Asset {
public:
    std::string resourceName;
    engine::Ref<engine::GameObject> itemTemplate;  // the visible item the prop pool instantiates
    std::string icon;                              // sprite path shown on widgets and labels
    bool global = false;
    int32_t cashPrice = 0;
    ResourceTypeEnum resourceType = ResourceTypeEnum::shelfResource;
    ConsumeType consumeType = ConsumeType::Edible;
};

using ResourceConfigPtr = std::shared_ptr<ResourceConfig>;
