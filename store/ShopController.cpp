/*
 * Decides which offers can be obtained, records those that are, and tells listeners what was
 * obtained. Start makes the controller current, and Initialize loads the ledger, the scene
 * catalogue, the templates and a remote catalogue if there is one, then derives the ownership
 * sets. TryGettingOffer checks an offer against that state, updates ledger and sets together,
 * raises PurchaseAttemptEvent and rebuilds an open window. Much of the state is static and
 * outlives a controller, so OnDestroy must reset the flags for the next one.
 */
#include "store/ShopController.h"

#include <algorithm>

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/ui/SpriteAtlas.h"
#include "services/core/PelkCore.h"
#include "store/ShopOfferUI.h"
#include "store/ShopSectionUI.h"
#include "store/ShopUI.h"

using engine::Log;

namespace shop {

engine::Ref<ShopController> ShopController::_instance;
bool ShopController::_open = false;
bool ShopController::_promptsHeld = false;
bool ShopController::_initialized = false;
int ShopController::_windowsBuilt = 0;
ShopData ShopController::_data;
std::shared_ptr<ShopConfig> ShopController::_sceneCatalogue;
std::shared_ptr<ShopConfig> ShopController::_remoteCatalogue;
// The values point into the records of _sceneCatalogue and _remoteCatalogue, which keep them
// alive; replacing a catalogue without clearing this map would leave dangling pointers.
std::unordered_map<std::string, const ShopOfferConfig*> ShopController::_offerMap;
std::vector<std::string> ShopController::_blacklist;
// Both ownership sets are derived from the ledger for quick lookup and are not stored themselves.
std::unordered_set<std::string> ShopController::_ownedOffers;
std::unordered_set<std::string> ShopController::_ownedItems;
ShopController::PrefabMap ShopController::_pagePrefabs;
ShopController::PrefabMap ShopController::_sectionPrefabs;
ShopController::PrefabMap ShopController::_offerPrefabs;
std::unordered_map<std::string, std::string> ShopController::_icons;
OwnedEvent<ShopController, const ShopOfferConfig&, const std::vector<ShopItemConfig>&, bool>
    ShopController::PurchaseAttemptEvent;
OwnedEvent<ShopController> ShopController::ShopClosed;

namespace {

std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    // Empty parts are kept: "a;;b" gives "a", "" and "b". Only a wholly empty text gives no parts.
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

pelk::IRemoteConfigManager* Remote() { return pelk::PelkCore::RemoteConfigManager(); }

}  // namespace

ShopController* ShopController::instance() { return _instance.get(); }

engine::GameObject* ShopController::Find(const PrefabMap& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
}

std::string ShopController::Icon(const std::string& name) {
    auto it = _icons.find(name);
    return it == _icons.end() ? std::string() : it->second;
}

void ShopController::Start() {
    _instance.reset(this);
    GameManagerLinks::SetStore(this, this);
    // The manager woke before the store existed: it grants from now on.
    if (GameManager* gm = GameManager::Instance()) gm->SubscribeStoreGrants();
    CloseShop(false);
    Initialize();
    PublishSummary();
}

void ShopController::OnDestroy() {
    // A newer controller may already have taken over; the old one must then leave the shared state
    // alone.
    if (_instance.get() != this) return;
    // The window dies with the scene: the next controller starts from a closed, uninitialized store. A
    // closing slide that was running never finishes, so its hold is let go here.
    _instance.reset();
    if (_promptsHeld) HoldMallPrompts(false);
    _open = false;
    _initialized = false;
}

void ShopController::Initialize() {
    _initialized = false;
    pelk::IRemoteConfigManager* remote = Remote();
    _blacklist = SplitKeepingEmpty(remote ? remote->GetString("BlacklistedIAPProducts", "") : std::string(), ';');
    _data.Load();

    // The map is emptied before the catalogues it points into are released.
    _offerMap.clear();
    _remoteCatalogue.reset();
    _sceneCatalogue = shopConfig;
    if (_sceneCatalogue) AddOffersOf(*_sceneCatalogue);

    LoadTemplates();
    ApplyRemoteCatalogue();
    // This runs after the remote catalogue has joined the map, because ledger entries for offers
    // found only there could not be resolved earlier.
    RebuildOwnership();

    // A window that is still open was built before this reload.
    if (_open) CloseShop(false);
    _initialized = true;
}

// emplace leaves an existing entry alone, so the first offer with an id wins. The stored addresses
// hold only while the catalogue's vectors are not changed.
void ShopController::AddOffersOf(const ShopConfig& catalogue) {
    for (const ShopPageConfig& page : catalogue.AllPages)
        for (const ShopPageSectionConfig& section : page.AllSections)
            for (const ShopOfferConfig& offer : section.AllOffers) _offerMap.emplace(offer.OfferID, &offer);
}

void ShopController::LoadTemplates() {
    auto load = [](PrefabMap& map, const char* folder) {
        // Clearing first keeps a repeated Initialize from reporting the same templates as
        // duplicates.
        map.clear();
        for (engine::GameObject* t : engine::Resources::LoadAllTemplates(folder)) {
            if (!map.emplace(t->name(), engine::Ref<engine::GameObject>(t)).second)
                Log::Warning(std::string("[SHOP] Two templates named \"") + t->name() + "\" in " + folder + "; the first is used");
        }
    };
    load(_pagePrefabs, "PagePrefabs");
    load(_sectionPrefabs, "PageSectionPrefabs");
    load(_offerPrefabs, "OfferPrefabs");
    _icons.clear();
    for (const auto& atlas : engine::Resources::LoadAll<engine::SpriteAtlas>("IconSprites")) {
        engine::SpriteLibrary::Add(atlas);
        for (const engine::SpriteDef& sprite : atlas->sprites)
            if (!_icons.emplace(sprite.name, sprite.name).second)
                Log::Warning("[SHOP] Two icons named \"" + sprite.name + "\" in IconSprites; the first is used");
    }
}

// A malformed text is refused like the other remote overrides: the shipped catalogue stays and the
// store finishes starting. Offers that only the remote catalogue holds join the offer map, after the
// scene's (the first offer of an id still wins), so their ledger entries resolve.
void ShopController::ApplyRemoteCatalogue() {
    pelk::IRemoteConfigManager* remote = Remote();
    const std::string text = remote ? remote->GetString("ShopConfigValues", "") : std::string();
    if (text.empty()) return;
    std::string error;
    std::shared_ptr<ShopConfig> config = ShopConfig::FromJson(text, error);
    if (!config) {
        Log::Warning(engine::Format::Compose("[PELK][SHOP] Broken shop config: \"{0}\". Exception: {1}",
                                             engine::LogExcerpt(text), engine::LogExcerpt(error)));
        return;
    }
    // The static reference keeps the parsed records alive for _offerMap even if this controller
    // and its shopConfig go away.
    _remoteCatalogue = config;
    shopConfig = config;
    AddOffersOf(*config);
    Log::Info("[PELK][SHOP] Shop config overridden!");
}

void ShopController::Remember(const std::string& offerID) {
    const ShopOfferConfig* offer = GetOffer(offerID);
    // An id that no loaded catalogue holds is skipped, so its ledger entry confers no ownership.
    if (!offer) return;
    _ownedOffers.insert(offer->OfferID);
    for (const ShopItemConfig& item : offer->AllItems) _ownedItems.insert(item.ItemID);
}

void ShopController::RebuildOwnership() {
    _ownedOffers.clear();
    _ownedItems.clear();
    for (const TransactionData& t : _data.container().allTransactions) Remember(t.OfferID);
}

const ShopOfferConfig* ShopController::GetOffer(const std::string& offerID) {
    // The pointer is good only until the next Initialize replaces the catalogues.
    auto it = _offerMap.find(offerID);
    return it == _offerMap.end() ? nullptr : it->second;
}

bool ShopController::DoesAccountContainsOffer(const ShopOfferConfig& offer) { return _ownedOffers.contains(offer.OfferID); }

bool ShopController::DoesAccountContainsItem(const ShopItemConfig& item) { return _ownedItems.contains(item.ItemID); }

std::vector<Transaction> ShopController::GetAllTransactions() { return _data.GetAllTransactions(&ShopController::GetOffer); }

std::vector<ShopItemConfig> ShopController::GetAvailableItems(const ShopOfferConfig& offer) {
    std::vector<ShopItemConfig> items;
    // Only items marked limited can drop out. If an offer holds an owned limited hat and unlimited
    // coins, the coins alone remain.
    for (const ShopItemConfig& item : offer.AllItems)
        if (!item.IsLimited || !DoesAccountContainsItem(item)) items.push_back(item.CloneConfig());
    return items;
}

bool ShopController::IsOfferAvailable(const ShopOfferConfig& offer) {
    if (offer.IsLimited && DoesAccountContainsOffer(offer)) return false;
    // An offer whose items have all dropped out, or that never had any, is not available.
    if (GetAvailableItems(offer).empty()) return false;
    // Its place after the ownership tests matters: the first call stamps the deadline, so an offer
    // rejected above does not start its clock.
    if (offer.OfferDuration > 0 && offer.IsLimitedTimeFinished()) return false;
    return std::find(_blacklist.begin(), _blacklist.end(), offer.OfferID) == _blacklist.end();
}

void ShopController::RaiseAttempt(const ShopOfferConfig& offer, const std::vector<ShopItemConfig>& items, bool result) {
    // Listeners get references to a local copy, valid only during the call; one that needs the
    // offer later must copy it.
    const ShopOfferConfig copy = offer.CloneConfig();
    PurchaseAttemptEvent.Invoke(copy, items, result);
}

bool ShopController::TryGettingOffer(const ShopOfferConfig& offer) {
    // A taken free offer stays taken until its section's next rotation clears the flag.
    if (!IsOfferAvailable(offer) || (offer.IsFree && offer.IsUsed())) {
        // Refusals are announced too, with no items and a false result.
        RaiseAttempt(offer, {}, false);
        return false;
    }
    // The tile's own record may die with a rebuild that a listener starts: work on a copy.
    const ShopOfferConfig obtained = offer.CloneConfig();
    // The items are picked before Remember runs; afterwards the limited ones would count as owned
    // and be left out of the grant.
    const std::vector<ShopItemConfig> items = GetAvailableItems(obtained);
    _data.AddTransaction(obtained.OfferID);
    // The sets are updated before the event is raised, so a listener that tries the same limited
    // offer again is already refused.
    Remember(obtained.OfferID);
    // The flag is set for offers that are not free as well, though only free ones are tested
    // against it above.
    obtained.SetIsUsed(true);
    RaiseAttempt(obtained, items, true);
    // One commit for the ledger entry and everything its grant wrote.
    engine::PlayerPrefs::Save();
    if (_open) ReBuildShop();
    return true;
}

bool ShopController::TryGettingOffer(const std::string& offerID) {
    // An unknown id returns false without raising the event.
    const ShopOfferConfig* offer = GetOffer(offerID);
    return offer ? TryGettingOffer(*offer) : false;
}

void ShopController::PublishSummary() {
    engine::World& w = world();
    // These callbacks capture nothing and read static state, so they do not depend on this
    // controller staying alive.
    w.SetSummaryValue("store.initialized", [] { return engine::Format::ToText(_initialized); });
    w.SetSummaryValue("store.open", [] { return engine::Format::ToText(_open); });
    w.SetSummaryValue("store.windows", [] { return engine::Format::ToText(ShopUI::LiveCount()); });
    w.SetSummaryValue("store.ledger", [] { return engine::Format::ToText(static_cast<int>(_data.Count())); });
    w.SetSummaryValue("store.tiles", [] { return engine::Format::ToText(ShopOfferUI::LiveCount()); });
    w.SetSummaryValue("store.rotations", [] { return engine::Format::ToText(ShopSectionUI::RotationCount()); });
}

namespace {
const bool shopControllerRegistered = engine::RegisterComponent<ShopController, engine::Component>("ShopController", [](auto& t) {
    t.field("bgrImage", &ShopController::bgrImage);
    t.field("shopPrefab", &ShopController::shopPrefab);
    t.field("shopConfig", &ShopController::shopConfig);
});
}  // namespace

}  // namespace shop
