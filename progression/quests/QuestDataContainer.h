#pragma once
// The stored quest record: named counters and today's daily quests, saved as JSON under "QuestData".
#include <string>
#include <vector>

struct QuestDataContainer {
    std::string key;
    int intValue = 0;
    std::string questId;  // "" for a global counter, else the quest the counter belongs to
};

struct AllQuestDataContainers {
    std::vector<std::string> dailyQuests;  // today's daily quest ids
    std::vector<QuestDataContainer> containers;
};
