/*
 * Turns short offer and section specs into catalogue JSON, runs a real store controller over it
 * and reads back what its window shows. The JSON goes through ShopConfig::FromJson, so the parser
 * takes part in these tests. The constructor supplies the templates first, because StartStore
 * loads the window template from them. The lookup helpers walk from the current controller through
 * its window and first page to the sections and tiles on each call, so they follow a rebuild,
 * while a pointer that a test keeps may not outlive one. Offers used and rotations picked are kept
 * in PlayerPrefs, which lets RestartStore carry them over to a new controller.
 */
#pragma once
// A world with the service doubles, the store's authored templates and icons, and a store controller
// built in code over a catalogue given as JSON. Steps advance the manual wall clock with real time.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/RectTransform.h"
#include "store/ShopController.h"
#include "store/ShopOfferUI.h"
#include "store/ShopPageUI.h"
#include "store/ShopSectionUI.h"
#include "store/ShopUI.h"
#include "tests/core/CoreTestSupport.h"

namespace shop_test {

using namespace shop;

// An offer record as catalogue JSON.
struct OfferSpec {
    // Tests name these fields in braces, and designated initializers must follow the order of
    // declaration, so reordering the fields breaks the callers.
    std::string id;
    bool limited = false;
    bool free = false;
    float duration = 0;
    std::vector<std::pair<std::string, bool>> items = {{"item-cash", false}};  // (ItemID, IsLimited)
    std::string prefab = "OfferTile";

    // Texts are joined in without escaping, so ids and prefab names must hold no quotes or
    // backslashes. The id doubles as the name, for items as well, and std::to_string writes a
    // duration of 2 as 2.000000.
    std::string Json() const {
        std::string list;
        for (auto& [item, itemLimited] : items)
            list += std::string(list.empty() ? "" : ",") + R"({"ItemName":")" + item + R"(","ItemID":")" + item +
                    R"(","SpriteName":"ShopIconCash","IsLimited":)" + (itemLimited ? "true" : "false") + R"(,"Amount":1})";
        return R"({"OfferName":")" + id + R"(","OfferID":")" + id + R"(","PrefabName":")" + prefab +
               R"(","SpriteName":"ShopIconCash","IsLimited":)" + (limited ? "true" : "false") +
               R"(,"IsFree":)" + (free ? "true" : "false") + R"(,"OfferDuration":)" + std::to_string(duration) +
               R"(,"AllItems":[)" + list + "]}";
    }
};

// Filled by position as {name, offers, max, rotation}: {"Daily", offers, 2, 3600} shows two offers
// for an hour. The order of the fields is therefore part of what the tests rely on.
struct SectionSpec {
    std::string name;
    std::vector<OfferSpec> offers;
    // At -1 neither limit applies: the section shows all offers still to be had, with no
    // countdown.
    int max = -1;
    float rotation = -1;

    std::string Json() const {
        std::string list;
        for (auto& o : offers) list += (list.empty() ? "" : ",") + o.Json();
        return R"({"SectionName":")" + name + R"(","Layout":"Horizontal","PrefabName":"ShopSection","RotationDuration":)" +
               std::to_string(rotation) + R"(,"MaxItemPerRotation":)" + std::to_string(max) + R"(,"AllOffers":[)" + list + "]}";
    }
};

// Puts all sections on a single page, which is why Section() looks only at the first page of the
// window.
inline std::string CatalogueJson(const std::vector<SectionSpec>& sections) {
    std::string list;
    for (auto& s : sections) list += (list.empty() ? "" : ",") + s.Json();
    return R"({"AllPages":[{"PageName":"Main","PrefabName":"ShopPage","Layout":"Vertical","AllSections":[)" + list + "]}]}";
}

class ShopFixture : public core_test::ServicesFixture {
protected:
    ShopFixture() {
        for (const char* path : {"Shop/ShopWindow", "PagePrefabs/ShopPage", "PageSectionPrefabs/ShopSection",
                                 "OfferPrefabs/OfferTile", "OfferPrefabs/TimedOfferTile", "IconSprites/ShopIcons",
                                 "IconSprites/ShopPanels"})
            resources.Write(path, ReadShipped(path));
    }
    // Runs before the base fixture is torn down, so the services are still there while the
    // controller goes. The step gives the destruction its frame.
    ~ShopFixture() override {
        if (storeObject) engine::Destroy(storeObject.get());
        world.Step(1.f / 60.f);
    }

    // The path is relative to the resources directory and has no extension. A file that cannot be
    // opened gives an empty string and no failure at this point.
    static std::string ReadShipped(const std::string& path) {
        std::ifstream in(std::string(GORVENNA_ASSETS_DIR) + "/resources/" + path + ".json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Starts the services (once) and a controller over the catalogue; it initializes on the next step.
    ShopController& StartStore(const std::string& catalogue, std::map<std::string, std::string> remoteValues = {}) {
        // On a later call the services are already running, so the new remote values are merged
        // into them and keys not named keep their old values.
        if (!core) StartServices(std::move(remoteValues));
        else for (auto& [k, v] : remoteValues) remote->values[k] = v;
        std::string error;
        // A parse error is reported with EXPECT because ASSERT needs a function that returns void;
        // the set-up then goes on.
        auto config = shop::ShopConfig::FromJson(catalogue, error);
        EXPECT_TRUE(config) << error;
        engine::GameObject* go = world.CreateObject("ShopCanvas");
        engine::RectTransform::Ensure(*go).setSizeDelta({1080, 1920});
        // Parented before any window is built, so the background is the canvas's first child,
        // where WindowTest looks for it.
        engine::GameObject* bgr = world.CreateObject("Background");
        bgr->transform().SetParent(&go->transform());
        bgr->SetActive(false);
        auto* controller = go->AddComponent<ShopController>();
        controller->bgrImage = bgr;
        controller->shopPrefab = engine::Resources::LoadTemplate("Shop/ShopWindow");
        controller->shopConfig = config;
        storeObject = go;
        // The prefab, catalogue and background must be set by now, since the controller
        // initializes during this step. Callers get a store that is ready to open.
        Step();
        return *controller;
    }
    ShopController& StartStore(const std::vector<SectionSpec>& sections, std::map<std::string, std::string> remoteValues = {}) {
        return StartStore(CatalogueJson(sections), std::move(remoteValues));
    }
    // The controller dies with its scene; a new one starts over the same preferences.
    ShopController& RestartStore(const std::vector<SectionSpec>& sections) {
        // The old controller is gone before the new one is made, so the two never share the static
        // ShopController::instance().
        engine::Destroy(storeObject.get());
        Step();
        return StartStore(sections);
    }

    ShopUI* Window() { return ShopController::instance() ? ShopController::instance()->shopUI.get() : nullptr; }
    // Null stands for no window, no page or an index past the end, so a test can check that a
    // section is absent.
    ShopSectionUI* Section(size_t index) {
        ShopUI* w = Window();
        if (!w || w->allPages.empty() || !w->allPages[0]) return nullptr;
        auto& sections = w->allPages[0]->allSections;
        return index < sections.size() ? sections[index].get() : nullptr;
    }
    // Tiles that are gone are skipped. An empty list can mean a missing section as well as one
    // without tiles.
    std::vector<std::string> ShownIds(size_t section) {
        std::vector<std::string> ids;
        if (ShopSectionUI* s = Section(section))
            for (auto& tile : s->allOffers)
                if (tile) ids.push_back(tile->Config.OfferID);
        return ids;
    }
    std::string Summary(const std::string& key) { return world.SummaryValues()[key]; }
    const ShopOfferConfig& Offer(const std::string& id) {
        const ShopOfferConfig* o = ShopController::GetOffer(id);
        EXPECT_NE(o, nullptr) << id;
        return *o;
    }

    engine::Ref<engine::GameObject> storeObject;
};

// Records every purchase attempt, owned by an object of its own so it can be destroyed.
struct AttemptLog {
    // The offer and items are copies and stay readable after the catalogue has gone; the address
    // is a bare pointer that keeps nothing alive.
    struct Attempt {
        ShopOfferConfig offer;
        std::vector<ShopItemConfig> items;
        bool result;
        const ShopOfferConfig* address;
    };
    std::vector<Attempt> attempts;
};

}  // namespace shop_test
