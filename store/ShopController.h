#pragma once
// The store's controller, a component of the game scene with static state: it builds the catalogue's
// lookup tables, keeps the ledger of obtained offers, decides which offers are available, obtains them
// (the player is entitled to every offer: obtaining an available one is the purchase) and opens and
// closes the window.
//
// The window is built once and rebuilt on every later opening and after every obtained offer: the old
// window is destroyed and its replacement built at the end of the frame. There is at most one pending
// build and one window; a build still pending when the store closes does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/gamemanager/GameManagerLinks.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/Tween.h"
#include "store/OwnedEvent.h"
#include "store/ShopConfig.h"
#include "store/ShopData.h"

namespace shop {

class ShopUI;

class ShopController : public engine::Component, public IManagedStore {
public:
    // Authored.
    engine::Ref<engine::GameObject> bgrImage;    // the dark background behind the window
    engine::Ref<engine::GameObject> shopPrefab;  // the window template (carries a ShopUI)
    std::shared_ptr<ShopConfig> shopConfig;      // the catalogue; "ShopConfigValues" replaces it
    engine::Ref<ShopUI> shopUI;                  // the built window, or none

    static constexpr const char* UsedSuffix = "_IsUsed";
    static constexpr float SlideDuration = 0.3f;
    static constexpr float HiddenY = -2000.f;

    // ---- static state ----
    static ShopController* instance();
    static bool IsOpen() { return _open; }
    static bool Initialized() { return _initialized; }
    static const ShopData& data() { return _data; }
    static const std::unordered_map<std::string, const ShopOfferConfig*>& OfferMap() { return _offerMap; }
    static const std::vector<std::string>& BlacklistedProductIDs() { return _blacklist; }
    static engine::GameObject* PagePrefab(const std::string& name) { return Find(_pagePrefabs, name); }
    static engine::GameObject* SectionPrefab(const std::string& name) { return Find(_sectionPrefabs, name); }
    static engine::GameObject* OfferPrefab(const std::string& name) { return Find(_offerPrefabs, name); }
    // The icon's sprite name when ShopIconMap knows it, else empty.
    static std::string Icon(const std::string& name);

    // (offer copy, granted item copies, result): raised once per attempt, before the call goes on.
    static OwnedEvent<ShopController, const ShopOfferConfig&, const std::vector<ShopItemConfig>&, bool> PurchaseAttemptEvent;
    static OwnedEvent<ShopController> ShopClosed;

    // ---- operations ----
    static void OpenShop(bool animate);
    static void CloseShop(bool animate);
    // Rebuilds the window when open.
    static void ReBuildShop();
    // Obtains the offer when it is available; false (event with no items, nothing recorded) otherwise.
    static bool TryGettingOffer(const ShopOfferConfig& offer);
    // The same for GetOffer(offerID); an unknown id does nothing and answers false.
    static bool TryGettingOffer(const std::string& offerID);
    static const ShopOfferConfig* GetOffer(const std::string& offerID);
    static bool IsOfferAvailable(const ShopOfferConfig& offer);
    static std::vector<ShopItemConfig> GetAvailableItems(const ShopOfferConfig& offer);
    static bool DoesAccountContainsOffer(const ShopOfferConfig& offer);
    static bool DoesAccountContainsItem(const ShopItemConfig& item);
    static std::vector<Transaction> GetAllTransactions();

    // Counters for the headless summary.
    static int BuiltWindows() { return _windowsBuilt; }

    void OpenStore(bool animate) override { OpenShop(animate); }
    void SubscribePurchases(const engine::Object& owner, StorePurchaseHandler handler) override;
    void Start() override;
    void OnDestroy() override;

private:
    using PrefabMap = std::unordered_map<std::string, engine::Ref<engine::GameObject>>;
    // How a window that is about to be shown appears.
    enum class Show { Keep, Place, Slide };

    static engine::GameObject* Find(const PrefabMap& map, const std::string& name);
    static void HoldMallPrompts(bool held);
    void Initialize();
    void LoadTemplates();
    void ApplyRemoteCatalogue();
    static void AddOffersOf(const ShopConfig& catalogue);
    static void Remember(const std::string& offerID);
    static void RebuildOwnership();

    void BuildWindow(Show show);
    ShopUI* CreateWindow();
    engine::Routine BuildAtEndOfFrame(float scroll);
    void ShowWindow(Show show);
    void FinishClose();
    void KillSlide();
    void PublishSummary();

    static void RaiseAttempt(const ShopOfferConfig& offer, const std::vector<ShopItemConfig>& items, bool result);

    engine::RoutineHandle _pendingBuild;
    Show _pendingShow = Show::Keep;
    engine::Tween _slide;

    static engine::Ref<ShopController> _instance;
    static bool _open;
    // The reward prompts are held for the window: from its opening until its close has finished, a
    // closing slide included.
    static bool _promptsHeld;
    static bool _initialized;
    static int _windowsBuilt;
    static ShopData _data;
    // The catalogues the map points into, kept alive with it.
    static std::shared_ptr<ShopConfig> _sceneCatalogue;
    static std::shared_ptr<ShopConfig> _remoteCatalogue;
    static std::unordered_map<std::string, const ShopOfferConfig*> _offerMap;
    static std::vector<std::string> _blacklist;
    // Offer and item ids owned through resolved ledger entries, so availability never walks the ledger.
    static std::unordered_set<std::string> _ownedOffers;
    static std::unordered_set<std::string> _ownedItems;
    static PrefabMap _pagePrefabs, _sectionPrefabs, _offerPrefabs;
    static std::unordered_map<std::string, std::string> _icons;
};

}  // namespace shop
