#pragma once
// The quests window: achievements and today's daily quests in two tabs, each row with its progress and,
// when claimable, its claim button. It freezes the game while open (every animation runs on real
// time) and, once per install, points at the first claimable row's claim button over a dimming panel.
// A new window is made for every opening and destroyed on close.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/FreezeHold.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class QuestItem;

class QuestsCanvas : public engine::Component {
public:
    static constexpr const char* TemplatePath = "QuestsCanvas";
    static constexpr const char* TutorialArrowShownKey = "TutorialArrowShown";

    // Creates a window from the template and opens it (none when the template is missing).
    static QuestsCanvas* show();
    // The window open now, or none.
    static QuestsCanvas* Current() { return _current.get(); }

    void SetTab(int index);
    void Refresh() { SetTab(tabIndex); }
    void onCloseClick();

    static bool TutorialArrowShown();
    static void SetTutorialArrowShown(bool shown);

    // The rows listed now, in order.
    std::vector<QuestItem*> Rows() const;
    // Whether the claim hint is up (the button lifted onto the dimming panel).
    bool HintShown() const { return static_cast<bool>(_hintButton); }
    // Whether this opening has started its claim hint (waiting or shown).
    bool HintStarted() const { return _hintStarted; }

    void OnDestroy() override;

    // Authored.
    engine::Ref<engine::Transform> insideBgr;
    engine::Ref<engine::Transform> contents;
    engine::Ref<engine::GameObject> questItemPrefab;
    engine::Ref<engine::GameObject> DailyQuestItemPrefab;
    engine::Ref<engine::GameObject> tabBar;
    std::vector<engine::Ref<engine::Image>> tabImages;  // one per tab, in tab order
    engine::Ref<engine::GameObject> tutorialPanel;
    engine::Ref<engine::RectTransform> arrowRect;
    int tabIndex = 0;

private:
    void Open();
    void StartClaimHint(engine::Button& claimButton);
    engine::Routine ClaimHint(engine::Ref<engine::Button> claimButton);
    void EndHint();

    static engine::Ref<QuestsCanvas> _current;
    // Game time stands still from opening until the window is gone; other freezes may overlap it.
    engine::FreezeHold _freeze{"quests window"};
    bool _closing = false;
    bool _hintStarted = false;
    engine::RoutineHandle _hintRoutine;
    engine::Ref<engine::Button> _hintButton;
    engine::Ref<engine::Transform> _hintButtonParent;
    int _hintButtonSibling = 0;
    engine::Tween _arrowTween;
};
