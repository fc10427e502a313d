#pragma once
// One quest of the catalogue: a goal over the quest counters. Daily quests add a weight for the daily draw.
#include <string>

enum class QuestRewardType { Money = 0, VipRush = 1 };

enum class QuestState { Unavailable = 0, Available = 1, Claimable = 2, Completed = 3 };

struct QuestDefiniton {
    std::string id;     // unique; also the name of the counter that reads 1 once the quest is claimed
    std::string title;
    QuestRewardType rewardType = QuestRewardType::Money;
    int rewardAmount = 0;
    std::string formula;  // progress
    int goal = 0;
    bool showProgressBar = true;
    std::string dependencyCondition;  // must hold for the quest to be available; empty: always

    int progress() const;
    bool isClaimed() const;
    // Claiming: true wipes the quest's own counters and sets the counter named by its id to 1; false does nothing.
    void setClaimed(bool claimed) const;
    QuestState GetState() const;
    bool IsVisible() const;
};

struct DailyQuestDefiniton : QuestDefiniton {
    int weight = 1;  // lots in the daily draw
};
