#include "items/ItemFlow.h"

#include "items/StackingConfig.h"
#include "platform/runtime/Layers.h"

namespace {
template <class T>
struct Slot {
    T* ptr = nullptr;
    std::weak_ptr<engine::LifeToken> owner;
    T* get() const {
        auto t = owner.lock();
        return t && t->object ? ptr : nullptr;
    }
    void set(T* p, const engine::Object* o) {
        ptr = p;
        owner = o ? o->lifeToken() : std::shared_ptr<engine::LifeToken>();
    }
};
Slot<IItemFlowHost>& hostSlot() { static Slot<IItemFlowHost> s; return s; }
Slot<IInterstitialPacing>& pacingSlot() { static Slot<IInterstitialPacing> s; return s; }
}  // namespace

void ItemFlow::SetHost(IItemFlowHost* host, const engine::Object* owner) { hostSlot().set(host, owner); }
IItemFlowHost* ItemFlow::Host() { return hostSlot().get(); }
void ItemFlow::SetInterstitialPacing(IInterstitialPacing* pacing, const engine::Object* owner) { pacingSlot().set(pacing, owner); }
IInterstitialPacing* ItemFlow::InterstitialPacing() { return pacingSlot().get(); }

StackingConfig& ItemFlow::DefaultStacking() {
    static StackingConfig config;
    return config;
}

StackingConfig& ItemFlow::Stacking() {
    if (auto h = Host())
        if (auto c = h->GetStackingConfig()) return *c;
    return DefaultStacking();
}

int ItemFlow::PlayerLayer() {
    if (auto h = Host()) return h->GetPlayerLayer();
    return engine::LayerMask::NameToLayer("Player");
}

void ItemFlow::PlaySound(ItemSound sound) {
    if (auto h = Host()) h->PlayItemSound(sound);
}

void ItemFlow::Haptic(engine::HapticImpulse impulse) { engine::Haptics::Instance().Play(impulse); }
