/*
 * Slides a panel of floor buttons in and out, with two flags deciding which calls count. A show
 * runs only from the fully hidden state, and a switch or a hide only while the panel is up and not
 * yet leaving. Player movement and the open-window entry change when a show starts and are handed
 * back once the slide-out completes.
 */
#include "ui/floors/TempFloorUI.h"

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PersistentCall.h"
#include "ui/common/OpenWindows.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {

constexpr float kSlideIn = 0.4f;
constexpr float kSlideOut = 0.3f;
constexpr float kSlideDistance = 500.f;

const bool tempFloorUIRegistered = [] {
    RegisterComponent<TempFloorUI, Component>("TempFloorUI", [](auto& t) {
        t.field("insideRect", &TempFloorUI::insideRect);
        t.field("closeButton", &TempFloorUI::closeButton);
    });
    UiActions::Register<TempFloorUI>("TempFloorUI", "showClass", &TempFloorUI::showClass);
    UiActions::Register<TempFloorUI>("TempFloorUI", "hideClass", &TempFloorUI::hideClass);
    UiActions::Register<TempFloorUI, int>("TempFloorUI", "SwitchFloor", &TempFloorUI::SwitchFloor);
    return true;
}();

}  // namespace

void TempFloorUI::ToggleMovement(bool on) {
    // Without a game manager, a player or its link this does nothing, and the panel still slides.
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    if (auto* link = player ? player->GetComponent<IManagedPlayer>() : nullptr)
        link->ToggleMovement(on, insideRect.get(), false);
}

void TempFloorUI::showClass() {
    RectTransform* panel = insideRect.get();
    // Shown already: remembering the place again would take a point of the slide for the resting place.
    if (!panel || _shown) return;
    _shown = true;
    _hiding = false;
    panel->gameObject().SetActive(true);
    ui::OpenWindows::Opened(gameObject());
    ToggleMovement(false);
    _initialAnchoredPosition = panel->anchoredPosition();
    const Vec2 rest = _initialAnchoredPosition;
    // A panel resting at y 20 starts from y 520.
    panel->setAnchoredPosition(rest + Vec2{0, kSlideDistance});
    engine::DOAnchorPos(*panel, rest, kSlideIn).SetEase(Ease::OutBack).SetLink(this).OnComplete([this, rest] {
        if (RectTransform* p = insideRect.get()) p->setAnchoredPosition(rest);
    });
}

void TempFloorUI::SwitchFloor(int index) {
    // A second tap during the slide-out switches nothing.
    if (!_shown || _hiding) return;
    if (GameManager* gm = GameManager::Instance()) gm->SwitchFloor(index, 0, nullptr);
    hideClass();
}

void TempFloorUI::hideClass() {
    RectTransform* panel = insideRect.get();
    if (!panel || !_shown || _hiding) return;
    _hiding = true;
    // A slide-in still running would pull the panel back towards its rest.
    Tweens::Kill(panel);
    // The target is y -500 itself, not 500 below the resting place.
    engine::DOAnchorPosY(*panel, -kSlideDistance, kSlideOut).SetEase(Ease::InBack).SetUpdate(true).SetLink(this).OnComplete([this] {
        RectTransform* p = insideRect.get();
        if (p) p->gameObject().SetActive(false);
        ToggleMovement(true);
        // The next showClass reads the resting place from the panel, so it must be back by then.
        if (p) p->setAnchoredPosition(_initialAnchoredPosition);
        ui::OpenWindows::Closed(gameObject());
        _shown = false;
        _hiding = false;
    });
}
