#pragma once
// The quest catalogue: achievements (kept for good) and the daily quests drawn each launch.
#include <vector>

#include "progression/quests/QuestDefiniton.h"

struct QuestsContainer {
    std::vector<QuestDefiniton> Achievements;
    int dailyQuestPerDay = 0;
    std::vector<DailyQuestDefiniton> Daily;
};
