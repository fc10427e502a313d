#pragma once
// Older item flow: a building (no data or behaviour of its own), its converter kind, and the unused
// building asset.
#include "items/ResourceConfig.h"
#include "platform/runtime/Asset.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace engine {
class Animator;
}
class Resource;
class ResourceInventorySystem;

class Building : public engine::Component {};

// Takes input items out of one grid inventory, turns each into an output item over the conversion time,
// and puts it into the other.
class ResourceConverter : public Building {
public:
    void Start() override;

    const ResourceConfigPtr& Input() const { return _input; }
    void Input(ResourceConfigPtr v) { _input = std::move(v); }
    const ResourceConfigPtr& Output() const { return _output; }
    void Output(ResourceConfigPtr v) { _output = std::move(v); }
    ResourceInventorySystem* InputInventory() const { return _inputInventory.get(); }
    void InputInventory(ResourceInventorySystem* v) { _inputInventory.reset(v); }
    ResourceInventorySystem* OutputInventory() const { return _outputInventory.get(); }
    void OutputInventory(ResourceInventorySystem* v) { _outputInventory.reset(v); }
    bool IsWorking() const { return isWorking; }
    void IsWorking(bool v) { isWorking = v; }

    engine::Ref<ResourceInventorySystem> _inputInventory;
    engine::Ref<ResourceInventorySystem> _outputInventory;
    ResourceConfigPtr _input;
    ResourceConfigPtr _output;
    engine::Ref<engine::Transform> _productionPoint;
    engine::Ref<engine::Animator> _animator;
    float _conversionDuration = 3.f;
    bool isWorking = false;

private:
    engine::Routine convert();
    void setWorking(bool on);
};

class BuildingConfig : public engine::Asset {
public:
    engine::Ref<engine::GameObject> prefab;
};
