#pragma once
// The arcade's visits, run from the game scene (it stays while the floors come and go). A visit
// swaps the mall floor for the machine's mini-game scene behind a white fade, lets the game run over
// the shared panels, and on the way out swaps the floor back and pays the visit's winnings once the
// mall is visible again.
//
// A visit is idle -> entering -> in game -> leaving -> idle; Play opens one only from idle and Stop
// closes it once, however many quit buttons are pressed on the way out.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

class MinigamesManager : public engine::Component {
public:
    enum class VisitState { Idle, Entering, InGame, Leaving };
    static constexpr float FadeDuration = 0.3f;

    // ---- scene fields ----
    std::vector<engine::Ref<engine::GameObject>> objectsToHide;
    engine::Ref<engine::Image> fadeImage;
    std::string currentSceneName;
    engine::Ref<engine::GameObject> topPanel;

    // ---- the visit ----
    static inline engine::Ref<MinigamesManager> _instance;
    static inline std::function<void()> OnEndCallback;
    static inline std::string gamePrettyName;
    static inline std::string gameName;
    static inline int MoneyEarned = 0;
    static inline bool _playedMinigame = false;
    // Visits opened and money paid into the wallet by visits, over the run.
    static inline int Visits = 0;
    static inline int64_t TotalPaid = 0;
    // --minigame NAME (with the debugging keys): opened as its machine would once the first floor is up.
    static inline std::string DebugStartGame;

    static VisitState State() { return _state; }
    // Opens a visit; false (with an error line) when the scene is not a playable mini-game or a visit
    // is already under way.
    static bool Play(const std::string& sceneName, const std::string& prettyName, std::function<void()> onEndCallback);
    // Closes the visit (once; later calls in the same visit do nothing).
    static void Stop();
    static void OnStartButtonClicked() { _playedMinigame = true; }
    // Back to no visit, for a restart of the game scene.
    static void ResetVisit();
    // The mall's overlays (HUD, joystick, hints): hidden while a visit or the prize wheel's screen has
    // the view, so none of them shows or takes a press over it.
    static void ShowMallOverlays(bool on);

    void StartGame(const std::string& sceneName);
    void EndGame();
    void OnQuitGameClicked();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StarterCR();
    engine::Routine EndCR();
    engine::Routine DebugStartCR(std::string sceneName);
    engine::Tween FadeTo(float alpha);
    void ShowFade(bool on);
    void SetHiddenObjectsActive(bool on);
    void RegisterSummary();

    static inline VisitState _state = VisitState::Idle;
    engine::RoutineHandle _starter;
    engine::RoutineHandle _ender;
    engine::Tween _fade;
};
