/*
 * Holds every quest counter in one lazily loaded record and writes the whole record back as JSON
 * after each change made here. SetData, AddData and ResetDailyQuests follow one path: fetch the
 * record through QuestData, change its entries, save, then have the live component, if there is
 * one, recount its badge. Quest states and conditions read this same record, so each change has to
 * be in it before anything is evaluated. The catalogue is a separate cached copy and is only read
 * here.
 */
#include "progression/quests/QuestsController.h"

#include <algorithm>

#include "core/floors/QuestFormulaLink.h"
#include "core/gamemanager/GameManagerLinks.h"
#include "core/utils/ShuffleIList.h"
#include "platform/runtime/AssetError.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/World.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"

engine::Ref<QuestsController> QuestsController::_instance;
std::unique_ptr<AllQuestDataContainers> QuestsController::_questData;
std::shared_ptr<Quests> QuestsController::_data;

namespace {

// These names become the keys of the saved JSON, so renaming one would cut off the values already
// stored under the old name.
const bool questsControllerRegistered = [] {
    engine::RegisterRecord<QuestDataContainer>("QuestDataContainer", [](auto& t) {
        t.field("key", &QuestDataContainer::key);
        t.field("intValue", &QuestDataContainer::intValue);
        t.field("questId", &QuestDataContainer::questId);
    });
    engine::RegisterRecord<AllQuestDataContainers>("AllQuestDataContainers", [](auto& t) {
        t.field("dailyQuests", &AllQuestDataContainers::dailyQuests);
        t.field("containers", &AllQuestDataContainers::containers);
    });
    return true;
}();

// A weight is a count of lots in the bag: an absurd one would only cost memory.
constexpr int kMaxDailyWeight = 1000;

// The game manager and the floors reach the quest store through their links.
struct QuestCounterLink : IManagedQuestCounters {
    void SetData(const std::string& key, int value) override { QuestsController::SetData(key, value); }
};

// Runs during static initialisation. The link is a function-local static, so the pointer handed
// over stays valid for the rest of the run.
const bool linked = [] {
    static QuestCounterLink link;
    GameManagerLinks::SetQuestCounters(&link, nullptr);
    QuestFormulaLink::Set(&Quests::GetIntResult);
    return true;
}();

}  // namespace

// The empty record is assigned before anything else, because ResetDailyQuests calls QuestData
// again: that inner call must return at the first line instead of loading a second time. A damaged
// text also goes on to the roll, whose save then replaces it in the preferences.
AllQuestDataContainers& QuestsController::QuestData() {
    if (_questData) return *_questData;
    _questData = std::make_unique<AllQuestDataContainers>();
    // With nothing stored the record stays empty, and neither a roll nor a save happens here.
    if (!engine::PlayerPrefs::HasKey(QuestDataKey)) return *_questData;
    std::string text = engine::PlayerPrefs::GetString(QuestDataKey);
    try {
        *_questData = engine::FromJson<AllQuestDataContainers>(text, QuestDataKey);
    } catch (const engine::AssetError& e) {
        // A damaged record cannot be mended: start over rather than lose every later save.
        engine::Log::Warning("Quest data could not be read, starting anew: " + engine::LogExcerpt(e.what()));
        *_questData = AllQuestDataContainers{};
    }
    // The record is in place before the roll, which reads it through the quests' conditions.
    ResetDailyQuests();
    return *_questData;
}

// A missing asset is cached as an empty catalogue too, so the load is not tried again until
// Unload.
Quests& QuestsController::Data() {
    if (_data) return *_data;
    _data = std::make_shared<Quests>();
    if (auto asset = engine::Resources::Load<Quests>("Quests")) _data->questsContainer = asset->questsContainer;
    return *_data;
}

// Nothing is saved here: changes made directly through the reference from QuestData are lost
// unless SaveAllData ran first. References obtained earlier from QuestData or Data dangle
// afterwards.
void QuestsController::Unload() {
    _questData.reset();
    _data.reset();
}

void QuestsController::SetData(const std::string& key, int value) {
    auto& list = QuestData().containers;
    auto it = std::find_if(list.begin(), list.end(), [&](const QuestDataContainer& c) { return c.key == key; });
    if (it != list.end()) it->intValue = value;
    else list.push_back(QuestDataContainer{key, value, ""});
    SaveAllData();
    RecountIfInstance();
}

// Each quest gets its own entry for the key. With two available quests, adding 3 to a new key
// stores two entries of 3, and adding 3 again makes both 6. SetData with that key would then
// change only the first of them.
void QuestsController::AddData(const std::string& key, int value) {
    auto addTo = [&](const QuestDefiniton& quest) {
        if (quest.GetState() != QuestState::Available) return;
        auto& list = QuestData().containers;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const QuestDataContainer& c) { return c.key == key && c.questId == quest.id; });
        if (it != list.end()) it->intValue += value;
        else list.push_back(QuestDataContainer{key, value, quest.id});
    };
    // Copies: a quest's state reads the store, which this loop grows.
    const QuestsContainer catalogue = Data().questsContainer;
    for (const QuestDefiniton& q : catalogue.Achievements) addTo(q);
    for (const DailyQuestDefiniton& q : catalogue.Daily) addTo(q);
    // Saved and recounted once after both loops, not once per quest.
    SaveAllData();
    RecountIfInstance();
}

// The old list, counters and claims go first, so the visibility conditions below are judged
// against the wiped store. Entries are matched both by owning quest and by a key equal to the
// quest's id.
void QuestsController::ResetDailyQuests() {
    AllQuestDataContainers& record = QuestData();
    const QuestsContainer& catalogue = Data().questsContainer;
    record.dailyQuests.clear();
    for (const DailyQuestDefiniton& q : catalogue.Daily)
        std::erase_if(record.containers, [&](const QuestDataContainer& c) { return c.questId == q.id || c.key == q.id; });

    std::vector<std::string> bag;
    // Each visible quest enters the bag once per unit of weight: weights 3 and 1 give four lots,
    // three of them for the first quest. A weight of 0 or less adds no lot, so that quest cannot
    // be drawn.
    for (const DailyQuestDefiniton& q : catalogue.Daily) {
        if (!q.IsVisible()) continue;
        int lots = q.weight;
        if (lots > kMaxDailyWeight) {
            engine::Log::Warning("Daily quest " + q.id + " has a weight of " + std::to_string(lots) + "; drawn with " +
                                 std::to_string(kMaxDailyWeight));
            lots = kMaxDailyWeight;
        }
        for (int i = 0; i < lots; ++i) bag.push_back(q.id);
    }
    ShuffleIList::Shuffle(bag);

    const int perDay = catalogue.dailyQuestPerDay;
    // Taking distinct ids in shuffled order makes a weighted draw without repeats: a bag of A, A,
    // B, A, C with two per day yields A and B. Too few visible quests simply give a shorter list.
    for (const std::string& id : bag) {
        // The size is cast to int so that a negative limit compares as negative and ends the draw
        // at once, as 0 does.
        if (static_cast<int>(record.dailyQuests.size()) >= perDay) break;
        if (std::find(record.dailyQuests.begin(), record.dailyQuests.end(), id) != record.dailyQuests.end()) continue;
        record.dailyQuests.push_back(id);
    }
    SaveAllData();
    RecountIfInstance();
}

// Going through QuestData means that a save right after Unload reads the stored record first
// instead of writing an empty one over it.
void QuestsController::SaveAllData() { engine::PlayerPrefs::SetString(QuestDataKey, engine::ToJson(QuestData())); }

void QuestsController::RecountIfInstance() {
    if (QuestsController* c = Instance()) c->CheckClaimableCount();
}

void QuestsController::Awake() {
    _instance.reset(this);
    // The reader captures nothing and looks the instance up at each call, so it follows the latest
    // component and gives 0 when there is none.
    world().SetSummaryValue("quests.badge", [] {
        QuestsController* c = Instance();
        return engine::Format::ToText(c ? c->currentClaimableCount : 0);
    });
}

// Only achievements are counted, not daily quests. SetCallOut runs on a change alone, so its shake
// does not replay after every counter update. The count starts at 0, so a first result of 0 leaves
// the badge as the scene authored it.
void QuestsController::CheckClaimableCount() {
    int count = 0;
    for (const QuestDefiniton& q : Data().questsContainer.Achievements)
        if (q.GetState() == QuestState::Claimable) ++count;
    if (count != currentClaimableCount) SetCallOut(count);
}

void QuestsController::OnClick() {
    if (ShowQuestsWindow) ShowQuestsWindow();
}
