/*
 * Derives a quest's state from the shared counters rather than storing it in the quest.
 */
#include "progression/quests/QuestDefiniton.h"

#include <algorithm>

#include "progression/quests/Quests.h"
#include "progression/quests/QuestsController.h"

int QuestDefiniton::progress() const { return Quests::GetIntResult(formula, id); }

bool QuestDefiniton::isClaimed() const {
    for (const QuestDataContainer& c : QuestsController::QuestData().containers)
        if (c.key == id && c.intValue == 1) return true;
    return false;
}

void QuestDefiniton::setClaimed(bool claimed) const {
    if (!claimed) return;
    auto& list = QuestsController::QuestData().containers;
    // Matches the owning quest, not the key, so other quests' counters stay.
    std::erase_if(list, [&](const QuestDataContainer& c) { return c.questId == id; });
    QuestsController::SetData(id, 1);
}

QuestState QuestDefiniton::GetState() const {
    // Tested first because claiming wipes the quest's own counters, after which progress may fall
    // below the goal again.
    if (isClaimed()) return QuestState::Completed;
    if (!Quests::parseCondition(dependencyCondition, id)) return QuestState::Unavailable;
    if (progress() < goal) return QuestState::Available;
    return QuestState::Claimable;
}

bool QuestDefiniton::IsVisible() const { return !isClaimed() && Quests::parseCondition(dependencyCondition, id); }
