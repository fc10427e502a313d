/*
 * Evaluates the text formulas and conditions of quests against the stored counters, and registers
 * the quest types for serialization. Both evaluators work alike: ReplaceCounters writes the
 * current numbers into the text, then the expression engine computes the result. They differ on
 * failure, where a formula yields 0 and a condition counts as met.
 */
#include "progression/quests/Quests.h"

#include <cmath>
#include <limits>

#include "platform/expr/Expression.h"
#include "platform/runtime/Serialize.h"
#include "progression/quests/QuestsController.h"

namespace {

void ReplaceAll(std::string& text, const std::string& key, const std::string& value) {
    if (key.empty()) return;  // an empty key would match everywhere
    size_t pos = 0;
    while ((pos = text.find(key, pos)) != std::string::npos) {
        text.replace(pos, key.size(), value);
        // Continues behind the inserted text, so a value that contains the key cannot be replaced
        // again without end.
        pos += value.size();
    }
}

// The bool exists only so that its initializer runs during static initialization and registers the
// types. The quoted names are the field names of the serialized data, so renaming one changes what
// existing data must contain.
const bool questsRegistered = [] {
    engine::RegisterEnum<QuestRewardType>({{"Money", QuestRewardType::Money}, {"VipRush", QuestRewardType::VipRush}});
    engine::RegisterEnum<QuestState>({{"Unavailable", QuestState::Unavailable},
                                      {"Available", QuestState::Available},
                                      {"Claimable", QuestState::Claimable},
                                      {"Completed", QuestState::Completed}});
    engine::RegisterRecord<QuestDefiniton>("QuestDefiniton", [](auto& t) {
        t.field("id", &QuestDefiniton::id);
        t.field("title", &QuestDefiniton::title);
        t.field("rewardType", &QuestDefiniton::rewardType);
        t.field("rewardAmount", &QuestDefiniton::rewardAmount);
        t.field("formula", &QuestDefiniton::formula);
        t.field("goal", &QuestDefiniton::goal);
        t.field("showProgressBar", &QuestDefiniton::showProgressBar);
        t.field("dependencyCondition", &QuestDefiniton::dependencyCondition);
    });
    // Lists the inherited fields itself, so a field added to the base record needs a line here as
    // well.
    engine::RegisterRecord<DailyQuestDefiniton>("DailyQuestDefiniton", [](auto& t) {
        t.field("id", &DailyQuestDefiniton::id);
        t.field("title", &DailyQuestDefiniton::title);
        t.field("weight", &DailyQuestDefiniton::weight);
        t.field("rewardType", &DailyQuestDefiniton::rewardType);
        t.field("rewardAmount", &DailyQuestDefiniton::rewardAmount);
        t.field("formula", &DailyQuestDefiniton::formula);
        t.field("goal", &DailyQuestDefiniton::goal);
        t.field("showProgressBar", &DailyQuestDefiniton::showProgressBar);
        t.field("dependencyCondition", &DailyQuestDefiniton::dependencyCondition);
    });
    engine::RegisterRecord<QuestsContainer>("QuestsContainer", [](auto& t) {
        t.field("Achievements", &QuestsContainer::Achievements);
        t.field("dailyQuestPerDay", &QuestsContainer::dailyQuestPerDay);
        t.field("Daily", &QuestsContainer::Daily);
    });
    engine::RegisterAsset<Quests>("Quests", [](auto& t) { t.field("questsContainer", &Quests::questsContainer); });
    return true;
}();

}  // namespace

// Uses global counters and those of the given quest. With a global counter "wins" at 5, "wins >=
// 3" becomes "5 >= 3". A name that has no stored counter stays in the text as it is.
std::string Quests::ReplaceCounters(const std::string& text, const std::string& questId) {
    std::string out = text;
    for (const QuestDataContainer& c : QuestsController::QuestData().containers)
        if (c.questId.empty() || c.questId == questId) ReplaceAll(out, c.key, std::to_string(c.intValue));
    return out;
}

int Quests::GetIntResult(const std::string& formula, const std::string& questId) {
    if (formula.empty()) return 0;
    engine::ExprResult r = engine::Expression::EvaluateNumber(ReplaceCounters(formula, questId));
    if (!r.ok) return 0;
    // Truncation of a value an int cannot hold (a division by zero, a huge product) is undefined: give 0.
    double v = std::trunc(r.value);
    // The finite test is needed for NaN, which both range comparisons would let through.
    if (!std::isfinite(v) || v < static_cast<double>(std::numeric_limits<int>::min()) ||
        v > static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(v);
}

bool Quests::parseCondition(const std::string& condition, const std::string& questId) {
    if (condition.empty()) return true;
    engine::LogicResult r = engine::Expression::EvaluateLogic(ReplaceCounters(condition, questId));
    // A condition that cannot be evaluated does not hold the quest back.
    if (!r.ok) return true;
    return r.value;
}
