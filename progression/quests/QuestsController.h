#pragma once
// The quest store: named integer counters and claims, kept as one JSON record under "QuestData", and the
// claimable-count badge on the HUD's quests button. The store is static state shared by every caller; the
// component (the latest one created is `Instance`) only drives the badge and opens the quests window.
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "progression/quests/QuestDataContainer.h"
#include "progression/quests/Quests.h"

namespace engine {
class Text;
}

class QuestsController : public engine::Component {
public:
    static constexpr const char* QuestDataKey = "QuestData";

    static QuestsController* Instance() { return _instance.get(); }

    // The stored record, read on first use; a stored record rolls the daily quests when it is read.
    static AllQuestDataContainers& QuestData();
    // A copy of the catalogue asset "Quests", made on first use (empty when there is none).
    static Quests& Data();

    // Sets the first counter with this key (whatever quest it belongs to), or adds a global one; saves.
    static void SetData(const std::string& key, int value);
    // Adds to the counter of that key of every available achievement and daily quest; saves.
    static void AddData(const std::string& key, int value);
    // The daily roll: wipes the daily quests' counters and claims and draws today's list.
    static void ResetDailyQuests();
    static void SaveAllData();

    // Forgets the loaded record and catalogue, so the next use reads them again (a new launch, in tests).
    static void Unload();

    // Opens the quests window; set by the window's code (nothing happens while unset).
    static inline std::function<void()> ShowQuestsWindow;

    void CheckClaimableCount();
    void SetCallOut(int value);
    void OnClick();

    void Awake() override;

    // Authored: the badge text (its parent is the badge, the badge's parent the quests button).
    engine::Ref<engine::Text> calloutText;
    int currentClaimableCount = 0;

private:
    static void RecountIfInstance();

    static engine::Ref<QuestsController> _instance;
    static std::unique_ptr<AllQuestDataContainers> _questData;
    static std::shared_ptr<Quests> _data;
};
