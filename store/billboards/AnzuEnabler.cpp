/*
 * Start either runs Check at once or leaves it to a one-time callback on the remote configuration,
 * so the switch is read after the values are in. Check then activates the listed objects.
 * Separately, Awake registers two summary values that scan the world's ad textures and do not
 * depend on the switch.
 */
#include "store/billboards/AnzuEnabler.h"

#include <string>

#include "platform/runtime/Format.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/vendors/BillboardAdSdk.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
const bool anzuEnablerRegistered = RegisterComponent<AnzuEnabler, Component>("AnzuEnabler", [](auto& t) {
    t.field("_anzuObjects", &AnzuEnabler::_anzuObjects);
});

// Each texture adds 0 or 1, and one under an inactive parent adds 0. Without a current world the
// answer is "0".
std::string CountTextures(bool playingOnly) {
    World* w = World::Current();
    if (!w) return "0";
    int n = 0;
    for (BillboardAdTexture* t : w->FindObjectsOfType<BillboardAdTexture>(true))
        n += t->gameObject().activeInHierarchy() && (!playingOnly || t->playing());
    return Format::ToText(n);
}
}  // namespace

void AnzuEnabler::Awake() {
    // Functions are handed over instead of numbers, so the count is made when the value is asked
    // for.
    world().SetSummaryValue("billboards.active", [] { return CountTextures(false); });
    world().SetSummaryValue("billboards.playing", [] { return CountTextures(true); });
}

void AnzuEnabler::Start() {
    pelk::IRemoteConfigManager* remote = pelk::PelkCore::RemoteConfigManager();
    if (remote->IsInitalized()) {
        Check();
        return;
    }
    // Once; the enabler may be gone (its floor unloaded) by the time the values come.
    Ref<AnzuEnabler> self(this);
    remote->Initialized().AddOnce([self] {
        if (self) self->Check();
    });
}

void AnzuEnabler::Check() {
    if (!pelk::PelkCore::RemoteConfigManager()->GetBool("AnzuEnabled", false)) return;
    for (auto& o : _anzuObjects)
        if (GameObject* g = o.get()) g->SetActive(true);
}
