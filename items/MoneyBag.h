#pragma once
// The money bag: a pickup that pays cash. Its look (one skin of three) follows the multiplier its
// reward was set with.
#include <optional>
#include <vector>

#include "items/Collectible.h"
#include "platform/runtime/GameObject.h"

class MoneyBag : public Collectible {
public:
    // Authored: one object per look.
    std::vector<engine::Ref<engine::GameObject>> _skins;

    bool HasPredefinedReward() const { return _hasPredefinedReward; }
    int PredefinedRewardAmount() const { return _predefinedRewardAmount; }
    bool ForceFreeClaim() const { return _forceFreeClaim; }
    float Multiplier() const { return _multiplier; }
    int SkinIndex() const { return _skinIndex; }

    void SetPredefinedReward(int amount, bool forceFreeClaim, float multiplier);
    // Shows only that skin (clamped to the skins there are) and takes its animator.
    void SwitchSkin(int index);
    // 2 above 3.5, 1 above 1.5, else 0.
    static int GetMoneyBagIndex(float multiplier);

    std::optional<int> MoneyBagIndex() const override { return GetMoneyBagIndex(_multiplier); }

protected:
    bool Ages() const override { return !_hasPredefinedReward; }

private:
    bool _hasPredefinedReward = false;
    int _predefinedRewardAmount = 0;
    bool _forceFreeClaim = false;
    float _multiplier = 1.f;
    int _skinIndex = 0;
};
