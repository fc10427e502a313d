#include "ui/quests/QuestItem.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/gamemanager/CurrentGame.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/PersistentCall.h"
#include "platform/vendors/Haptics.h"
#include "progression/quests/QuestsController.h"
#include "ui/common/FillRatio.h"
#include "ui/quests/QuestsCanvas.h"

using namespace engine;

namespace {

constexpr float kRowScaleDuration = 0.3f;

const bool questItemRegistered = [] {
    RegisterComponent<QuestItem, Component>("QuestItem", [](auto& t) {
        t.field("titleText", &QuestItem::titleText);
        t.field("progressText", &QuestItem::progressText);
        t.field("rewardText", &QuestItem::rewardText);
        t.field("progressBar", &QuestItem::progressBar);
        t.field("claimButton", &QuestItem::claimButton);
        t.field("selfRect", &QuestItem::selfRect);
        t.field("showText", &QuestItem::showText);
        t.field("rewardImage", &QuestItem::rewardImage);
    });
    RegisterComponent<DailyQuestItem, QuestItem>("DailyQuestItem");
    UiActions::Register<QuestItem>("QuestItem", "OnClaimClick", &QuestItem::OnClaimClick);
    UiActions::Register<QuestItem>("DailyQuestItem", "OnClaimClick", &QuestItem::OnClaimClick);
    return true;
}();

}  // namespace

void QuestItem::init(QuestsCanvas* window, const QuestDefiniton& quest) {
    owner.reset(window);
    definition = quest;
    rewardRewardType = quest.rewardType;

    Image* bar = progressBar.get();
    if (bar) {
        if (Transform* barObject = bar->transform().parent()) barObject->gameObject().SetActive(quest.showProgressBar);
        bar->fillAmount = 0;
    }
    const int progress = quest.progress();
    if (Text* t = titleText.get()) t->text = quest.title;
    if (Text* t = rewardText.get()) t->text = std::to_string(quest.rewardAmount);
    if (Text* t = progressText.get()) t->text = std::to_string(progress) + " / " + std::to_string(quest.goal);
    if (bar) bar->fillAmount = ui::FillRatio(progress, quest.goal);
    if (Button* b = claimButton.get()) b->gameObject().SetActive(quest.GetState() == QuestState::Claimable);

    transform().setLocalScale({0, 0, 0});
    DOScale(transform(), 1.f, kRowScaleDuration).SetUpdate(true).SetLink(this);
}

void QuestItem::OnClaimClick() {
    // The button stays live while the row shrinks away: only the first click on a claimable quest counts.
    if (_claimed || definition.GetState() != QuestState::Claimable) return;
    _claimed = true;
    if (Button* b = claimButton.get()) b->interactable = false;

    Haptics::Instance().Success();
    definition.setClaimed(true);
    if (QuestsController* quests = QuestsController::Instance()) quests->CheckClaimableCount();
    PayReward();

    Ref<QuestsCanvas> window = owner;
    DOScale(transform(), 0.f, kRowScaleDuration).SetUpdate(true).SetLink(this).OnComplete([window] {
        if (QuestsCanvas* w = window.get()) w->Refresh();
    });
}

void QuestItem::PayReward() const {
    if (definition.rewardAmount <= 0) return;
    switch (definition.rewardType) {
        case QuestRewardType::Money:
            if (GameManager* gm = GameManager::Instance()) {
                GameObject* player = gm->Player();
                Vec3 at = player ? player->transform().position() + Vec3::up() * 2.f : Vec3{};
                gm->EarnMoney(definition.rewardAmount, EarningType::Bonus, at, 0.f);
            }
            break;
        case QuestRewardType::VipRush: {
            // 64-bit sum, clamped: a stored count near the top never wraps.
            const long long tickets = static_cast<long long>(CurrentGame::vipDayTicket()) + definition.rewardAmount;
            CurrentGame::setVipDayTicket(static_cast<int>(std::min<long long>(tickets, INT32_MAX)));
            // The HUD's VIP badge shows the new count at once, as any ticket grant does.
            GameManager* gm = GameManager::Instance();
            GameObject* hud = gm ? gm->NotificationHUD() : nullptr;
            if (auto* notifications = hud ? hud->GetComponent<IManagedNotificationsHUD>() : nullptr)
                notifications->UpdateTicketBadges();
            break;
        }
    }
}
