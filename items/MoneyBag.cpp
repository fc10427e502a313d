#include "items/MoneyBag.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool moneyBagRegistered = RegisterComponent<MoneyBag, Collectible>("MoneyBag", [](auto& t) {
    t.field("_skins", &MoneyBag::_skins);
});
}  // namespace

void MoneyBag::SetPredefinedReward(int amount, bool forceFreeClaim, float multiplier) {
    _predefinedRewardAmount = amount;
    _forceFreeClaim = forceFreeClaim;
    _multiplier = multiplier;
    _hasPredefinedReward = true;
    SwitchSkin(GetMoneyBagIndex(multiplier));
}

void MoneyBag::SwitchSkin(int index) {
    if (_skins.empty()) return;
    _skinIndex = std::clamp(index, 0, static_cast<int>(_skins.size()) - 1);
    for (size_t i = 0; i < _skins.size(); ++i)
        if (GameObject* skin = _skins[i].get()) skin->SetActive(static_cast<int>(i) == _skinIndex);
    if (GameObject* skin = _skins[static_cast<size_t>(_skinIndex)].get())
        _animator.reset(skin->GetComponentInChildren<Animator>(true));
}

int MoneyBag::GetMoneyBagIndex(float multiplier) {
    if (multiplier > 3.5f) return 2;
    if (multiplier > 1.5f) return 1;
    return 0;
}
