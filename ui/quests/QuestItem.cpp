/*
 * Fills a quest row from its definition and takes its claim. The window calls init once the row is
 * made; it copies the quest, sets the texts, bar, icon and claim button, and grows the row from
 * nothing. OnClaimClick, registered as a UI action, records the claim, shrinks the row and then
 * has the window refresh, which replaces the row itself.
 */
#include "ui/quests/QuestItem.h"

#include <string>

#include "platform/runtime/Log.h"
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
        t.field("rewardIcons", &QuestItem::rewardIcons);
    });
    RegisterComponent<DailyQuestItem, QuestItem>("DailyQuestItem");
    UiActions::Register<QuestItem>("QuestItem", "OnClaimClick", &QuestItem::OnClaimClick);
    // The daily row shares the base handler, but the action is registered under its own component
    // name too.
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
        // The bar's parent is switched, so whatever surrounds the fill goes with it.
        if (Transform* barObject = bar->transform().parent()) barObject->gameObject().SetActive(quest.showProgressBar);
        bar->fillAmount = 0;
    }
    const int progress = quest.progress();
    if (Text* t = titleText.get()) t->text = quest.title;
    if (Text* t = rewardText.get()) t->text = std::to_string(quest.rewardAmount);
    ShowRewardIcon(quest.rewardType);
    if (Text* t = progressText.get()) t->text = std::to_string(progress) + " / " + std::to_string(quest.goal);
    if (bar) bar->fillAmount = ui::FillRatio(progress, quest.goal);
    if (Button* b = claimButton.get()) b->gameObject().SetActive(quest.GetState() == QuestState::Claimable);

    transform().setLocalScale({0, 0, 0});
    // Runs on real time, since the window holds the game frozen while rows appear.
    DOScale(transform(), 1.f, kRowScaleDuration).SetUpdate(true).SetLink(this);
}

void QuestItem::ShowRewardIcon(QuestRewardType type) {
    Image* icon = rewardImage.get();
    if (!icon) return;
    // A negative value would turn into a huge index here, so the one bound check below covers both
    // ends.
    const size_t index = static_cast<size_t>(type);
    if (index < rewardIcons.size() && !rewardIcons[index].empty()) {
        icon->sprite = rewardIcons[index];
        return;
    }
    // The template's own picture stays: a wrong icon would misread the reward, a plain one only hides it.
    Log::Warning("[QUESTS] " + gameObject().name() + " has no reward icon for reward type " + std::to_string(index));
}

void QuestItem::OnClaimClick() {
    // The button stays live while the row shrinks away: only the first click on a claimable quest counts.
    if (_claimed || definition.GetState() != QuestState::Claimable) return;
    _claimed = true;
    if (Button* b = claimButton.get()) b->interactable = false;

    Haptics::Instance().Success();
    // Recorded before the recount, so that CheckClaimableCount runs with this claim already made.
    definition.setClaimed(true);
    if (QuestsController* quests = QuestsController::Instance()) quests->CheckClaimableCount();

    Ref<QuestsCanvas> window = owner;
    // The callback keeps only a reference to the window, which may be gone by then; Refresh
    // destroys this row, so nothing of the row is used after it.
    DOScale(transform(), 0.f, kRowScaleDuration).SetUpdate(true).SetLink(this).OnComplete([window] {
        if (QuestsCanvas* w = window.get()) w->Refresh();
    });
}
