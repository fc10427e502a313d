/*
 * Registers itself as the host that item code asks for settings and sounds, then fills the prop
 * pool.
 */
#include "items/demo/ItemsDemoHost.h"

#include "items/PropPool.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool itemsDemoHostRegistered = RegisterComponent<ItemsDemoHost, Component>("ItemsDemoHost", [](auto& t) {
    t.field("_stackingConfig", &ItemsDemoHost::_stackingConfig);
    t.field("_itemTypes", &ItemsDemoHost::_itemTypes);
    t.field("_prewarm", &ItemsDemoHost::_prewarm, engine::FieldRange{0, 1000});
    t.field("_player", &ItemsDemoHost::_player);
});
}  // namespace

void ItemsDemoHost::Awake() {
    ItemFlow::SetHost(this, this);
    PropPool::Initialize();
    // Types are added only after Initialize, all with the same _prewarm number.
    for (auto& type : _itemTypes) PropPool::AddNewProp(type, _prewarm);
    Ref<ItemsDemoHost> self(this);
    world().SetSummaryValue("items.served", [self] { return self ? std::to_string(self->served) : ""; });
}

// The player object's own layer wins; the layer named Player is the fallback while no object is
// set.
int ItemsDemoHost::GetPlayerLayer() { return _player ? _player->layer() : LayerMask::NameToLayer("Player"); }

void ItemsDemoHost::PlayItemSound(ItemSound sound) {
    // Counted before the source is looked up, so the tally grows even when there is no AudioSource
    // to play the sound.
    ++served;
    if (auto source = GetComponent<AudioSource>())
        source->PlayOneShot(sound == ItemSound::ShelfDrop ? "ShelfDropSound" : "FoodServeSound");
}
