/*
 * Reports the state of the floors and the current mall to the run summary, and lets a debug key
 * step through the floor list. Awake registers the summary values whether or not the key is
 * enabled; Update acts only when it is. Both look up the game manager at the moment of use, so
 * neither holds a pointer to it.
 */
#include "core/floors/FloorDebugKeys.h"

#include <string>

#include "core/floors/FloorConfig.h"
#include "core/floors/Mall.h"
#include "core/floors/MallParts.h"
#include "core/gamemanager/GameManager.h"
#include "platform/input/Input.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool floorDebugKeysRegistered = RegisterComponent<FloorDebugKeys, Component>("FloorDebugKeys");

// Null both without a game manager and when the manager has no floor list.
FloorConfig* Floors() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->floors() : nullptr;
}
}  // namespace

void FloorDebugKeys::Awake() {
    World& w = world();
    w.SetSummaryValue("floors.active", [] {
        GameManager* gm = GameManager::Instance();
        return gm ? Format::ToText(gm->activeFloorIndex()) : std::string();
    });
    // The index is tested first because Item throws for one outside the list.
    w.SetSummaryValue("floors.activeScene", [] {
        GameManager* gm = GameManager::Instance();
        FloorConfig* floors = Floors();
        if (!gm || !floors || gm->activeFloorIndex() < 0 || gm->activeFloorIndex() >= floors->Count()) return std::string();
        return floors->Item(gm->activeFloorIndex()).sceneName;
    });
    w.SetSummaryValue("floors.loaded", [] {
        int loaded = 0;
        if (FloorConfig* floors = Floors())
            for (const GameManager::FloorEntry& f : floors->floors) loaded += f.IsLoaded();
        return Format::ToText(loaded);
    });
    w.SetSummaryValue("floors.mall", [] {
        GameManager* gm = GameManager::Instance();
        const Mall* mall = gm ? gm->CurrentMall() : nullptr;
        return mall ? mall->Id() : std::string();
    });
    // The current mall's own sites in set-up order, each as id:built, id:shown or id:hidden.
    w.SetSummaryValue("floors.sites", [] {
        GameManager* gm = GameManager::Instance();
        const Mall* mall = gm ? gm->CurrentMall() : nullptr;
        std::string text;
        if (mall)
            for (const Ref<MallConstructionSite>& site : mall->ConstructionSites()) {
                // Refs to destroyed sites are skipped before the separator is added, so they leave
                // no stray comma.
                if (!site) continue;
                if (!text.empty()) text += ",";
                text += site->Id() + (site->Constructed() ? ":built" : site->Toggled() ? ":shown" : ":hidden");
            }
        return text;
    });
}

// With three floors, active floor 0 gives 1 and active floor 2 gives (2 + 1) % 3 = 0. The empty
// list is ruled out first, since the modulo would divide by zero. With a single floor the result
// is that same floor.
int FloorDebugKeys::NextFloorIndex() {
    GameManager* gm = GameManager::Instance();
    FloorConfig* floors = Floors();
    if (!gm || !floors || floors->Count() == 0) return -1;
    return (gm->activeFloorIndex() + 1) % floors->Count();
}

void FloorDebugKeys::Update() {
    if (!enabled || !Input::GetKeyDown(KeyCode::F)) return;
    GameManager* gm = GameManager::Instance();
    const int next = NextFloorIndex();
    // A switch is asked for only once the game manager has finished initializing.
    if (!gm || !gm->initialized() || next < 0) return;
    Log::Info(Format::Compose("[FLOORS] Debug switch to floor {0}", next));
    gm->SwitchFloor(next, 0, [] {});
}
