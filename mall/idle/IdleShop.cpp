/*
 * Runs an idle cash box from set-up to collection. Setup restores the saved balance, adds what
 * built up while the game was closed and subscribes to the zone; after that Update fills the box
 * and a player's entry pays it out through GameManager. These paths all work on the fractional
 * _accumulated, and IdleTally is handed the new value after each change in play. Upgrade levels
 * sit in _upgradeMap, keyed by config pointer, and reach the cap and the offline rate through
 * BonusOf.
 */
#include "mall/idle/IdleShop.h"

#include <cmath>

#include "characters/player/PlayerController.h"
#include "core/audio/PelkAudioSource.h"
#include "core/audio/PelkSounds.h"
#include "core/floors/PriceConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/upgrades/IUpgradePopup.h"
#include "items/ItemFlow.h"
#include "mall/idle/IdleFill.h"
#include "mall/idle/IdleShopIndicator.h"
#include "mall/idle/IdleTally.h"
#include "mall/upgrades/UpgradeArea.h"
#include "mall/upgrades/UpgradePopup.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/ui/PersistentCall.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

// Registration happens during static initialisation, as a side effect of setting this constant.
// The balance and the upgrade levels are not registered as fields because LoadState supplies them.
// OpenUpgradeUI is registered by name so that scene files can bind to it.
const bool idleShopRegistered = [] {
    RegisterComponent<IdleShop, Component>("IdleShop", [](auto& t) {
        t.field("_id", &IdleShop::_id);
        t.field("_indicator", &IdleShop::_indicator);
        t.field("_interactionZone", &IdleShop::_interactionZone);
        t.field("_upgradePopup", &IdleShop::_upgradePopup);
        t.field("_upgradePopupName", &IdleShop::_upgradePopupName);
        t.field("_config", &IdleShop::_config);
        t.field("_mainIcon", &IdleShop::_mainIcon);
    });
    RegisterComponent<SimplifiedIdleShop, IdleShop>("SimplifiedIdleShop", [](auto& t) {
        t.field("_generationRate", &SimplifiedIdleShop::_generationRate);
        t.field("_maxCash", &SimplifiedIdleShop::_maxCash);
    });
    UiActions::Register<IdleShop>("IdleShop", "OpenUpgradeUI", &IdleShop::OpenUpgradeUI);
    return true;
}();

}  // namespace

// The whole-number view of the balance; the indicator compares it with MaxCash to tell whether the
// box is full.
int IdleShop::Amount() const { return idle_fill::Amount(_accumulated); }

// ---- set-up and saving ----

void IdleShop::Setup() {
    // Loading comes first so that the tally at the end receives the restored balance. The call is
    // virtual, so a SimplifiedIdleShop runs its own version here.
    LoadState();
    if (IdleShopIndicator* indicator = _indicator.get()) indicator->SetIdleShop(this);
    // A second set-up (a site completing again, a mall set up anew) must not collect twice per entry.
    for (Connection& c : _zoneConnections) c.Disconnect();
    _zoneConnections.clear();
    if (UpgradeArea* zone = _interactionZone.get()) {
        _zoneConnections.push_back(Listen(zone->PlayerEnter, [this](PlayerController* p) { OnPlayerEnter(p); }));
        _zoneConnections.push_back(Listen(zone->PlayerExit, [this](PlayerController* p) { OnPlayerExit(p); }));
    }
    IdleTally::Get().SetGold(_id, _accumulated);
}

void IdleShop::LoadState() {
    const std::string key = StorageKey();
    const std::string savedDate = PlayerPrefs::GetString(LastSavedDateKey(), "");
    _accumulated = idle_fill::Stored(PlayerPrefs::GetFloat(AccumulatedCashKey(), 0.f));
    // The levels must be in the map before the offline step below, because GenerationRate and
    // MaxCash read them. Clearing first keeps a repeated load from mixing in old levels, and a
    // negative stored level becomes 0.
    _upgradeMap.clear();
    if (_config)
        for (const auto& u : _config->Upgrades())
            if (u) _upgradeMap[u.get()] = std::max(0, PlayerPrefs::GetInt(key + "_" + u->Data().Id, 0));
    // Without a date there is no elapsed time to credit, so the stored balance stands as it is.
    if (savedDate.empty()) return;
    DateTime saved;
    if (!DateTime::TryParseBinaryText(savedDate, saved)) {
        Log::Warning(Format::Compose("[IDLE] {0}: unreadable save date \"{1}\"; no offline filling", key,
                                     engine::LogExcerpt(savedDate)));
        return;
    }
    const double elapsed = (DateTime::Now() - saved).TotalSeconds();
    _accumulated = idle_fill::Offline(_accumulated, elapsed, GenerationRate(), MaxCash());
    Log::Info(Format::Compose("Candy shop started with: {0} dollars.", _accumulated));
}

// Balance and date are written together because the next load adds the time since that date to
// that balance. A newer balance with an older date would credit the same seconds twice.
void IdleShop::SaveState() {
    PlayerPrefs::SetFloat(AccumulatedCashKey(), _accumulated);
    PlayerPrefs::SetString(LastSavedDateKey(), DateTime::Now().ToBinaryText());
    const std::string key = StorageKey();
    for (const auto& [upgrade, level] : _upgradeMap) PlayerPrefs::SetInt(key + "_" + upgrade->Data().Id, level);
}

// Replaces the base load entirely: no stored balance or level is read, so a second Setup keeps the
// balance in memory. The venue is looked for on the direct parent, and the cap set in the scene
// gives way only to an override above 0.
void SimplifiedIdleShop::LoadState() {
    Transform* parent = transform().parent();
    const MallShop* venue = parent ? parent->gameObject().GetComponent<MallShop>() : nullptr;
    if (const ShopOverride* shop = GameManager::GetShopPriceOverride(venue); shop && shop->IdleToyMaxCashOverride() > 0)
        _maxCash = shop->IdleToyMaxCashOverride();
}

// ---- upgrades ----

void IdleShop::Upgrade(UpgradeType type) {
    UpgradeConfig* upgrade = GetUpgrade(type);
    if (!upgrade) return;
    // The subscript creates a level of 0 for an upgrade not yet in the map, and the reference
    // raises it in place. At MaxLevel the call changes nothing. The new level reaches storage with
    // the next SaveState.
    int& level = _upgradeMap[upgrade];
    if (level < upgrade->Data().MaxLevel) ++level;
}

UpgradeConfig* IdleShop::GetUpgrade(UpgradeType type) const { return _config ? _config->GetUpgradeConfigByType(type) : nullptr; }

int IdleShop::GetUpgradeLevel(UpgradeType type) const {
    // GetUpgrade may return null, but LoadState and Upgrade never insert a null key, so an unknown
    // type or an absent config ends up as level 0.
    auto it = _upgradeMap.find(GetUpgrade(type));
    return it == _upgradeMap.end() ? 0 : it->second;
}

std::vector<UpgradeConfig*> IdleShop::GetUpgrades() const {
    std::vector<UpgradeConfig*> out;
    if (_config)
        for (const auto& u : _config->Upgrades()) out.push_back(u.get());
    return out;
}

GameObject* IdleShop::GetUpgradePopup() const {
    // The direct reference wins; the search by name runs only when it yields nothing.
    if (GameObject* popup = _upgradePopup.get()) return popup;
    return UpgradePopup::FindNamed(world(), _upgradePopupName);
}

void IdleShop::OpenUpgradeUI() {
    GameObject* popupObject = GetUpgradePopup();
    if (auto* popup = popupObject ? popupObject->GetComponent<IUpgradePopup>() : nullptr) popup->showClass(*this);
}

float IdleShop::BonusOf(UpgradeType type) const {
    UpgradeConfig* upgrade = GetUpgrade(type);
    // A factor of 1 leaves the base value as it is when the config has no such upgrade. An upgrade
    // at level 0 still takes its factor from GetBonus(0).
    return upgrade ? upgrade->GetBonus(GetUpgradeLevel(type)) : 1.f;
}

// Worked out anew on each call, so a bought capacity level counts from the next Update. Without a
// config the base cap is 0.
int IdleShop::MaxCash() const { return idle_fill::Cap(BonusOf(UpgradeType::IdleShopCapacity), _config ? _config->MaxCash() : 0); }

float IdleShop::GenerationRate() const {
    // A bonus of 1.5 on a configured rate of 4 gives 6. Update does not use this rate: filling in
    // play is given just the balance, the frame time and the cap.
    return BonusOf(UpgradeType::IdleShopGeneration) * static_cast<float>(_config ? _config->GenerationRate() : 0);
}

// ---- filling and collecting ----

void IdleShop::Update() {
    _accumulated = idle_fill::InPlay(_accumulated, Time::deltaTime(), MaxCash());
    IdleTally::Get().SetGold(_id, _accumulated);
}

void IdleShop::OnPlayerEnter(PlayerController* player) {
    const int amount = idle_fill::Collect(_accumulated);
    IdleTally::Get().SetGold(_id, _accumulated);
    // An empty box gives no haptic, sound, event or payment, though the label below still zooms
    // in. Sound and analytics have their own null checks, so the lack of either does not hold up
    // the payment.
    if (amount > 0) {
        HapticImpulse impulse;
        if (idle_fill::HapticFor(amount, impulse)) ItemFlow::Haptic(impulse);
        GameManager* gm = GameManager::Instance();
        if (PelkSounds::fxState() && gm)
            if (PelkAudioSource* fx = gm->PelkAudioSourceFx()) fx->playOneShot(gm->IdleShopCashSound);
        if (pelk::IAnalyticsManager* analytics = pelk::PelkCore::AnalyticsManager())
            analytics->LogEvent(pelk::PelkAnalyticsEvent("Idle_" + _id + "_Collected", 0,
                                                         pelk::EventParameters{{"amount", Format::ToText(amount)}}));
        IdleTally::Get().AddCollected(amount);
        if (gm) {
            // The earning is placed 2 units above the player, or above the box when no player is
            // passed. The amount handed over is the plain one, without the doubling that the
            // indicator shows.
            const Vec3 at = (player ? player->transform().position() : transform().position()) + Vec3{0, 2, 0};
            gm->EarnMoney(amount, EarningType::IdleShop, at, 0.f);
        }
    }
    if (IdleShopIndicator* indicator = _indicator.get()) indicator->ToggleZoom(true);
}

void IdleShop::OnPlayerExit(PlayerController*) {
    if (IdleShopIndicator* indicator = _indicator.get()) indicator->ToggleZoom(false);
}
