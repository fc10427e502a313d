/*
 * Runs one template in two roles: the window a player opens through show, and the start-up cover
 * that PrepareAppearFade puts up and Disappear fades away. Each role has its own static reference,
 * and both are built by Create. Closing, a completed switch and the cover's fade all end in
 * Finish, which destroys the object; OnDestroy handles other ends and clears the statics. The flag
 * _adsSuspended marks a resume still owed, while _closing and _switching keep closing and
 * switching from overlapping.
 */
#include "ui/floors/FloorsControllerUI.h"

#include <functional>
#include <memory>
#include <string>

#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GameManagerLinks.h"
#include "core/gamemanager/WindowAds.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PersistentCall.h"
#include "ui/common/OpenWindows.h"
#include "platform/ui/UiTweens.h"
#include "ui/floors/FloorItemUI.h"

using namespace engine;

Ref<FloorsControllerUI> FloorsControllerUI::_instance;
Ref<FloorsControllerUI> FloorsControllerUI::_cover;

namespace {

constexpr Vec2 kPanelHidden{0, -2000};
constexpr float kPanelDuration = 0.3f;
constexpr float kFadeDuration = 0.5f;

// The game manager reaches the start-up cover through its link.
struct FloorsWindowLink : IManagedFloorsWindow {
    void PrepareAppearFade() override { FloorsControllerUI::PrepareAppearFade(); }
    void Disappear() override {
        if (FloorsControllerUI* cover = FloorsControllerUI::Cover()) cover->Disappear();
        // No cover to fade (its template is missing): interstitials must still come back.
        else WindowAds::Resume();
    }
};

const bool floorsControllerUIRegistered = [] {
    RegisterComponent<FloorsControllerUI, Component>("FloorsControllerUI", [](auto& t) {
        t.field("closeButtons", &FloorsControllerUI::closeButtons);
        t.field("bgr", &FloorsControllerUI::bgr);
        t.field("fadeImage", &FloorsControllerUI::fadeImage);
        t.field("youAreHere", &FloorsControllerUI::youAreHere);
    });
    UiActions::Register<FloorsControllerUI>("FloorsControllerUI", "hideClass", &FloorsControllerUI::hideClass);
    UiActions::Register<FloorsControllerUI, int>("FloorsControllerUI", "SwitchFloor", &FloorsControllerUI::SwitchFloor);
    // Static storage keeps the link valid after this lambda returns, since its address is handed
    // out on the next line.
    static FloorsWindowLink link;
    GameManagerLinks::SetFloorsWindow(&link, nullptr);
    return true;
}();

// Writes the whole colour, so the image's own tint is replaced by white.
void SetFade(Image& image, float alpha) { image.color = Color(1, 1, 1, alpha); }

}  // namespace

FloorsControllerUI* FloorsControllerUI::Create() {
    GameObject* tpl = Resources::LoadTemplate(TemplatePath);
    if (!tpl) {
        Log::Error(std::string("No floors window template \"") + TemplatePath + "\"");
        return nullptr;
    }
    GameManager* gm = GameManager::Instance();
    // Parented to the game manager rather than left in the active floor's scene, whose unloading
    // would take the window, and its running SwitchRoutine, along in mid-switch.
    GameObject* go = World::Get().Instantiate(*tpl, gm ? &gm->transform() : nullptr);
    go->transform().SetAsLastSibling();
    go->setName("FloorsControllerUI");
    FloorsControllerUI* window = go->GetComponent<FloorsControllerUI>();
    if (!window) {
        Log::Error(std::string("The template \"") + TemplatePath + "\" has no FloorsControllerUI");
        Destroy(go);
    }
    return window;
}

void FloorsControllerUI::show() {
    // Only a player's window counts here; a start-up cover lives in _cover and does not block
    // opening.
    if (_instance) return;
    FloorsControllerUI* window = Create();
    if (!window) return;
    _instance.reset(window);
    window->Open();
    ui::OpenWindows::Opened(window->gameObject());
    // Records that this window owes a resume for the Suspend that follows; Finish or OnDestroy
    // pays it.
    window->_adsSuspended = true;
    WindowAds::Suspend();
}

void FloorsControllerUI::Open() {
    int index = 0;
    // A row's place in the list becomes its floor index, so the template's row order must match
    // the floor list: the third row is floor 2.
    for (FloorItemUI* row : Rows()) row->init(this, index++);
    if (RectTransform* panel = bgr.get()) {
        // The tween starts from wherever the panel is, so it must first be put at y = -2000 to
        // slide up to 0.
        panel->setAnchoredPosition(kPanelHidden);
        engine::DOAnchorPos(*panel, {0, 0}, kPanelDuration).SetEase(Ease::OutBack).SetLink(this);
    }
}

std::vector<FloorItemUI*> FloorsControllerUI::Rows() const { return GetComponentsInChildren<FloorItemUI>(true); }

// Acts on the open window only: the cover is not touched, and a window opened later starts with
// its buttons as authored.
void FloorsControllerUI::LockPopup(bool locked) {
    FloorsControllerUI* window = _instance.get();
    if (!window) return;
    for (const Ref<GameObject>& button : window->closeButtons)
        if (GameObject* b = button.get()) b->SetActive(!locked);
}

void FloorsControllerUI::hideClass() {
    if (_switching || _closing) return;
    _closing = true;
    if (RectTransform* panel = bgr.get()) {
        // The opening slide may still be running, and both tweens would then write the same
        // anchored position.
        Tweens::Kill(panel);
        engine::DOAnchorPos(*panel, kPanelHidden, kPanelDuration).SetEase(Ease::InBack).SetLink(this).OnComplete([this] {
            Finish();
        });
    } else {
        Finish();
    }
}

void FloorsControllerUI::SwitchFloor(int index) {
    // One switch at a time; a click while the window closes or switches is ignored.
    if (_switching || _closing) return;
    // Set before the routine starts, so a second click in the same frame is already refused.
    _switching = true;
    StartRoutine(SwitchRoutine(index));
}

// Every operand of a co_await is a named local: g++ 12 destroys some temporaries of a co_await
// expression twice (a lambda turned into a std::function, a tween handle).
Routine FloorsControllerUI::SwitchRoutine(int index) {
    Image* fade = fadeImage.get();
    if (fade) {
        SetFade(*fade, 0);
        fade->gameObject().SetActive(true);
        // The image is fully opaque before the content is hidden and the floor changes, which
        // keeps both out of sight.
        Tween fadeOut = engine::DOFade(*fade, 1, kFadeDuration).SetLink(this);
        co_await WaitForTween(fadeOut);
    }
    // The panel's parent is hidden, not just the panel, so the fade image has to sit outside that
    // parent to stay on screen.
    Transform* contentT = bgr ? bgr->transform().parent() : nullptr;
    // Held by Ref across the floor switch below: the window's content may not outlive it.
    const Ref<GameObject> content(contentT ? &contentT->gameObject() : nullptr);
    if (content) content->SetActive(false);

    // Shared with the callback, so a late call still writes to live memory if this routine has
    // ended by then. A callback that fires inside SwitchFloor itself is not lost either: the flag
    // is already true when the wait begins.
    auto calledBack = std::make_shared<bool>(false);
    std::function<void()> onSwitched = [calledBack] { *calledBack = true; };
    bool started = false;
    if (GameManager* gm = GameManager::Instance()) started = gm->SwitchFloor(index, 0, onSwitched);
    std::function<bool()> switched = [calledBack] { return *calledBack; };
    // A refused switch is not waited for, as its callback might never come. Without a game
    // manager, started stays false and the refusal path below is taken.
    if (started) co_await WaitUntil(switched);

    // Fetched from the Ref again after each wait, since the image may have been destroyed in the
    // meantime.
    if ((fade = fadeImage.get())) {
        Tween fadeIn = engine::DOFade(*fade, 0, kFadeDuration).SetLink(this);
        co_await WaitForTween(fadeIn);
        if ((fade = fadeImage.get())) fade->gameObject().SetActive(false);
    }
    if (!started) {
        // Refused: the window comes back as it was, ready for another choice.
        Log::Warning("[FLOORS] The floors window could not switch to floor " + std::to_string(index));
        if (content) content->SetActive(true);
        // Lets the rows and the close button respond again. The flag _adsSuspended stays set,
        // because the window is still open.
        _switching = false;
        co_return;
    }
    // _switching is left set, so clicks are refused until the object is gone.
    Finish();
}

FloorsControllerUI* FloorsControllerUI::PrepareAppearFade() {
    // A repeated call returns the existing cover as it is, even if it is already fading out.
    if (_cover) return _cover.get();
    FloorsControllerUI* window = Create();
    if (!window) return nullptr;
    _cover.reset(window);
    // Whatever the cover does, its end brings interstitials back.
    window->_adsSuspended = true;
    // The cover shows only the fade image; Open is never run on it here, so its rows are not
    // filled in.
    if (RectTransform* panel = window->bgr.get()) panel->gameObject().SetActive(false);
    if (Image* fade = window->fadeImage.get()) {
        SetFade(*fade, 1);
        fade->gameObject().SetActive(true);
    }
    return window;
}

void FloorsControllerUI::Disappear() {
    // A second call must not start another fade, which would run Finish twice.
    if (_closing) return;
    _closing = true;
    Image* fade = fadeImage.get();
    if (!fade) {
        Finish();
        return;
    }
    engine::DOFade(*fade, 0, kFadeDuration).SetLink(this).OnComplete([this] {
        if (RectTransform* panel = bgr.get()) panel->gameObject().SetActive(false);
        Finish();
    });
}

void FloorsControllerUI::Finish() {
    if (_adsSuspended) {
        // Cleared before the object is destroyed, so that OnDestroy does not resume a second time.
        _adsSuspended = false;
        WindowAds::Resume();
    }
    Destroy(&gameObject());
}

void FloorsControllerUI::OnDestroy() {
    // Destroyed some other way (a restart): interstitials must not stay off for good.
    if (_adsSuspended) {
        _adsSuspended = false;
        WindowAds::Resume();
    }
    // For a cover, which was never reported as opened, this finds no entry of its own to remove.
    ui::OpenWindows::Closed(gameObject());
    // Each static is cleared only if it points to this object, so the end of a cover leaves the
    // player's window registered, and the other way round.
    if (_instance.get() == this) _instance.reset();
    if (_cover.get() == this) _cover.reset();
}
