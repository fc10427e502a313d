#pragma once
// The panel a mini-game opens with and returns to after each run: the title, the high score, start
// and quit. The open game puts its start action into StartButtonClicked; the framework listens to
// StartButtonClicked_ for the whole visit.
#include <functional>

#include "minigames/framework/MinigamePanel.h"
#include "platform/runtime/Event.h"
#include "platform/ui/Button.h"

class StartPanel : public MinigamePanel {
public:
    static constexpr const char* TemplatePath = "StartPanelCanvas";

    // The open game's start or restart action; the action clears the slot itself.
    static inline std::function<void()> StartButtonClicked;
    // Raised before the slot runs.
    static inline engine::Event<> StartButtonClicked_;

    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Button> quitButton;

    static StartPanel* create();
    static StartPanel* show(int highScore, const std::string& gameText);
    void showClass(int highScore, const std::string& text);

    void OnStartGameClicked();
    void OnQuitGameClicked();

    void Awake() override;
};
