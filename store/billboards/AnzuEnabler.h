#pragma once
// Switches the mall's billboard ads on when remote configuration allows it ("AnzuEnabled"). The
// billboard objects sit inactive in the scene; on start the enabler checks the switch once the
// remote values are in (at once when they already are), and activates them all. Nothing switches
// them off again: a change of the remote switch takes effect at the next start.
//
// It also reports "billboards.active" (billboard ad textures active in the world) and
// "billboards.playing" (those that have received an ad) in the headless run's summary.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

class AnzuEnabler : public engine::Component {
public:
    void Awake() override;
    void Start() override;

    // Authored: the billboard objects, inactive in the scene.
    std::vector<engine::Ref<engine::GameObject>> _anzuObjects;

private:
    void Check();
};
