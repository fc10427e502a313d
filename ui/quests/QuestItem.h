#pragma once
// One row of the quests window: an achievement (QuestItem) or a daily quest (DailyQuestItem). It shows
// the quest's title, reward and progress and, while the quest is claimable, its claim button. A claim
// is taken once: it records the quest as claimed and shrinks the row away before the window lists its
// tab again. The reward is shown, not paid: daily quests come round again at every launch, so a paying
// claim would pay the same quest over and over.
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/quests/QuestDefiniton.h"

class QuestsCanvas;

class QuestItem : public engine::Component {
public:
    virtual void init(QuestsCanvas* owner, const QuestDefiniton& definition);
    void OnClaimClick();

    // Whether this row has taken its claim.
    bool Claimed() const { return _claimed; }

    // Authored.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Transform> selfRect;
    engine::Ref<engine::GameObject> showText;
    engine::Ref<engine::Image> rewardImage;
    // The reward's icon by reward type (Money, VipRush), the store's own: a ticket must not read as coins.
    std::vector<std::string> rewardIcons;
    // Set up by init.
    engine::Ref<QuestsCanvas> owner;
    QuestDefiniton definition;
    QuestRewardType rewardRewardType = QuestRewardType::Money;

private:
    void ShowRewardIcon(QuestRewardType type);
    bool _claimed = false;
};

class DailyQuestItem : public QuestItem {};
