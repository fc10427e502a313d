/*
 * Builds the quests window, fills it and takes it down. show hands back a window that is open and
 * not closing, or makes one and runs Open, which freezes the game, registers the window and lists
 * the starting tab through SetTab. SetTab rebuilds the rows from scratch on each tab change or
 * refresh, and may start the one-time claim hint, a routine that lifts a claim button out of its
 * row until EndHint returns it. Closing shrinks the panel, then releases the freeze and destroys
 * the object.
 */
#include "ui/quests/QuestsCanvas.h"

#include <algorithm>
#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PersistentCall.h"
#include "progression/quests/QuestsController.h"
#include "ui/common/GameSceneWindow.h"
#include "ui/common/OpenWindows.h"
#include "platform/ui/UiTweens.h"
#include "ui/quests/QuestItem.h"

using namespace engine;

Ref<QuestsCanvas> QuestsCanvas::_current;

namespace {
const Color kOpenTab{0.91f, 0.66f, 0.2f, 1.f};
const Color kOtherTab{0.55f, 0.48f, 0.35f, 1.f};

constexpr float kQuestsPanelDuration = 0.3f;
constexpr float kHintDelay = 0.5f;
constexpr float kArrowFrom = -100.f;
constexpr float kArrowTo = -200.f;
constexpr float kArrowDuration = 0.4f;

const bool questsCanvasRegistered = [] {
    RegisterComponent<QuestsCanvas, Component>("QuestsCanvas", [](auto& t) {
        t.field("insideBgr", &QuestsCanvas::insideBgr);
        t.field("contents", &QuestsCanvas::contents);
        t.field("questItemPrefab", &QuestsCanvas::questItemPrefab);
        t.field("DailyQuestItemPrefab", &QuestsCanvas::DailyQuestItemPrefab);
        t.field("tabBar", &QuestsCanvas::tabBar);
        t.field("tabImages", &QuestsCanvas::tabImages);
        t.field("tutorialPanel", &QuestsCanvas::tutorialPanel);
        t.field("arrowRect", &QuestsCanvas::arrowRect);
        t.field("tabIndex", &QuestsCanvas::tabIndex);
    });
    UiActions::Register<QuestsCanvas, int>("QuestsCanvas", "SetTab", &QuestsCanvas::SetTab);
    UiActions::Register<QuestsCanvas>("QuestsCanvas", "Refresh", &QuestsCanvas::Refresh);
    UiActions::Register<QuestsCanvas>("QuestsCanvas", "onCloseClick", &QuestsCanvas::onCloseClick);
    // The HUD's quests button opens a window through the quest store.
    QuestsController::ShowQuestsWindow = [] { QuestsCanvas::show(); };
    return true;
}();

}  // namespace

QuestsCanvas* QuestsCanvas::show() {
    // A second opener while the window is up gets that window.
    if (QuestsCanvas* open = _current.get(); open && !open->_closing) return open;
    GameObject* go = ui::InstantiateWindow(TemplatePath, "QuestsCanvas", "quests window");
    if (!go) return nullptr;
    QuestsCanvas* window = go->GetComponent<QuestsCanvas>();
    if (!window) {
        Log::Error(std::string("The template \"") + TemplatePath + "\" has no QuestsCanvas");
        Destroy(go);
        return nullptr;
    }
    window->Open();
    return window;
}

void QuestsCanvas::Open() {
    if (GameObject* panel = tutorialPanel.get()) panel->SetActive(false);
    if (GameObject* arrow = arrowRect ? &arrowRect->gameObject() : nullptr) arrow->SetActive(false);
    if (Transform* panel = insideBgr.get()) {
        panel->setLocalScale(Vec3::one() * 0.9f);
        // Real time is needed: the freeze taken just below would hold a game-time tween at its
        // first scale, 0.9.
        DOScale(*panel, 1.f, kQuestsPanelDuration).SetEase(Ease::OutBack).SetUpdate(true).SetLink(this);
    }

    _freeze.Hold();
    _current.reset(this);

    if (GameObject* tabs = tabBar.get()) tabs->SetActive(!QuestsController::Data().questsContainer.Daily.empty());
    ui::OpenWindows::Opened(gameObject());
    SetTab(tabIndex);
}

void QuestsCanvas::SetTab(int index) {
    // The hint's button is lifted out of its row: it goes home before the rows go.
    EndHint();
    // A hint still in its wait has lifted nothing, so EndHint passes it by; stopped here, it
    // cannot go on to point into the rows destroyed below. _hintStarted stays set, so this opening
    // starts no other.
    StopRoutine(_hintRoutine);

    tabIndex = index;
    // The open tab stands out from the other at a glance.
    for (size_t i = 0; i < tabImages.size(); ++i)
        if (Image* tab = tabImages[i].get()) tab->color = static_cast<int>(i) == index ? kOpenTab : kOtherTab;
    if (Transform* list = contents.get()) {
        for (Transform* child : std::vector<Transform*>(list->children())) Destroy(&child->gameObject());
        // Empties the list at once, whenever the destroyed rows really go, so the new rows and
        // Rows() don't mix with old ones.
        list->DetachChildren();
    }

    const QuestsContainer& catalogue = QuestsController::Data().questsContainer;
    auto addRow = [&](const Ref<GameObject>& prefab, const QuestDefiniton& quest) {
        if (!prefab || !contents) return;
        GameObject* go = world().Instantiate(*prefab, contents.get());
        QuestItem* row = go->GetComponent<QuestItem>();
        if (!row) return;
        row->init(this, quest);
        // The stored flag bars the hint while it is set, _hintStarted for the rest of this
        // opening; the first claimable row with a button gets it.
        if (!TutorialArrowShown() && !_hintStarted && quest.GetState() == QuestState::Claimable && row->claimButton)
            StartClaimHint(*row->claimButton);
    };
    if (index == 0) {
        for (const QuestDefiniton& q : catalogue.Achievements)
            if (q.IsVisible()) addRow(questItemPrefab, q);
    } else if (index == 1) {
        // Rows keep the catalogue's order, not the day's: with a, b, c visible in the catalogue
        // and c, a for today, the list shows a, then c.
        const std::vector<std::string>& today = QuestsController::QuestData().dailyQuests;
        for (const DailyQuestDefiniton& q : catalogue.Daily)
            if (q.IsVisible() && std::find(today.begin(), today.end(), q.id) != today.end())
                addRow(DailyQuestItemPrefab, q);
    }
}

std::vector<QuestItem*> QuestsCanvas::Rows() const {
    std::vector<QuestItem*> rows;
    if (Transform* list = contents.get())
        for (Transform* child : list->children())
            if (QuestItem* row = child->gameObject().GetComponent<QuestItem>()) rows.push_back(row);
    return rows;
}

void QuestsCanvas::onCloseClick() {
    if (_closing) return;
    _closing = true;
    auto finish = [this] {
        _freeze.Release();
        Destroy(&gameObject());
    };
    if (Transform* panel = insideBgr.get()) {
        // An opening tween still running would pull the scale back towards 1 against the shrink.
        Tweens::Kill(panel);
        DOScale(*panel, 0.f, kQuestsPanelDuration).SetEase(Ease::InBack).SetUpdate(true).SetLink(this).OnComplete(finish);
    } else {
        finish();
    }
}

bool QuestsCanvas::TutorialArrowShown() { return PlayerPrefs::GetInt(TutorialArrowShownKey, 0) == 1; }
void QuestsCanvas::SetTutorialArrowShown(bool shown) { PlayerPrefs::SetInt(TutorialArrowShownKey, shown ? 1 : 0); }

// One hint per opening: a second claimable row would start a second one, and whichever ended first
// would leave the other's button stranded on the hidden panel.
void QuestsCanvas::StartClaimHint(Button& claimButton) {
    // Set here and not in the routine, so that the next claimable row in the same pass already
    // sees it.
    _hintStarted = true;
    _hintRoutine = StartRoutine(ClaimHint(Ref<Button>(&claimButton)));
}

Routine QuestsCanvas::ClaimHint(Ref<Button> claimButton) {
    // Waits on real time because the game is frozen; 0.5 s also outlasts the 0.3 s growth of panel
    // and row, so the button has settled before its position is read.
    co_await WaitForSecondsRealtime(kHintDelay);
    Button* button = claimButton.get();
    GameObject* panel = tutorialPanel.get();
    if (!button || !panel) co_return;

    panel->SetActive(true);
    Transform& t = button->transform();
    // The home place is noted before the move; EndHint needs both the parent and the index to put
    // the button back.
    _hintButtonParent.reset(t.parent());
    _hintButtonSibling = t.GetSiblingIndex();
    t.SetParent(&panel->transform(), true);
    _hintButton.reset(button);
    button->onClick.AddOwned(this, [this] { EndHint(); });

    if (RectTransform* arrow = arrowRect.get()) {
        arrow->transform().setPosition(t.position());
        arrow->gameObject().SetActive(true);
        arrow->transform().SetAsLastSibling();
        if (Transform* image = arrow->transform().GetChild(0)) {
            if (RectTransform* r = image->gameObject().GetComponent<RectTransform>()) {
                r->setAnchoredPosition({r->anchoredPosition().x, kArrowFrom});
                // Only the child image bobs, between -100 and -200, while the arrow itself stays
                // at the button; the loop has no end of its own and runs until EndHint kills it.
                _arrowTween = engine::DOAnchorPosY(*r, kArrowTo, kArrowDuration)
                                  .SetLoops(-1, LoopType::Yoyo)
                                  .SetUpdate(true)
                                  .SetLink(this);
            }
        }
    }
    // Stored only once the hint is up, so one cut short during the wait is offered again at a
    // later opening.
    SetTutorialArrowShown(true);
    _hintRoutine.reset();
}

void QuestsCanvas::EndHint() {
    Button* button = _hintButton.get();
    if (!button) return;
    _hintButton.reset();
    _arrowTween.Kill();
    if (RectTransform* arrow = arrowRect.get()) arrow->gameObject().SetActive(false);
    button->onClick.Remove(this);
    if (Transform* parent = _hintButtonParent.get()) {
        button->transform().SetParent(parent, true);
        button->transform().SetSiblingIndex(_hintButtonSibling);
    } else {
        // Its row is gone: the lifted button goes with it.
        Destroy(&button->gameObject());
    }
    _hintButtonParent.reset();
    if (GameObject* panel = tutorialPanel.get()) panel->SetActive(false);
}

// Also runs after a normal close, where finish has released the hold already, so Release has to
// bear a second call.
void QuestsCanvas::OnDestroy() {
    // Destroyed without closing (a restart, a scene change): the game must not stay frozen.
    _freeze.Release();
    ui::OpenWindows::Closed(gameObject());
    // A newer window may have opened while this one shrank; its entry must stay.
    if (_current.get() == this) _current.reset();
}
