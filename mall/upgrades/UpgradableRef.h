#pragma once
// A weak hold on an upgrade owner: venues and idle boxes go with their floor while a popup may still
// show them, so the popup and its slots reach the owner through this and find none once it is gone.
// An owner that is not a scene object (a plain test double) is taken as living.
#include <memory>

#include "core/upgrades/IUpgradable.h"
#include "platform/runtime/Object.h"

class UpgradableRef {
public:
    UpgradableRef() = default;
    explicit UpgradableRef(IUpgradable* owner) : owner_(owner) {
        if (const auto* object = dynamic_cast<const engine::Object*>(owner)) token_ = object->lifeToken();
    }
    IUpgradable* get() const { return token_ && !token_->object ? nullptr : owner_; }
    bool same(const IUpgradable* other) const { return owner_ == other; }

private:
    IUpgradable* owner_ = nullptr;
    std::shared_ptr<engine::LifeToken> token_;
};
