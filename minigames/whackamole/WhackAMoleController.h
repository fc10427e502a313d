#pragma once
// The whack-a-mole board's manager: waves of moles rise, a tap on a raised mole scores, a tap on a lid
// is a mistake, and the third mistake ends the run. Every end pays whackedMoles x 5 into the visit's
// winnings before the offer; one continue per run (one mistake left, the score kept).
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/Easing.h"
#include "platform/ui/Text.h"

class LightController;
class Mole;
class MusicPlayer;

class WhackAMoleController : public engine::Component {
public:
    static constexpr const char* SCORE_KEY = "High Score";
    static constexpr const char* RetryPlacement = "whackamole_retry";
    static constexpr int PayPerMole = 5;

    std::vector<engine::Ref<Mole>> moles;
    float moleTimer = 1;
    engine::Ref<engine::GameObject> whackerPrefab;
    engine::Ref<engine::GameObject> trashParent;
    engine::Ref<engine::Text> whackedMolesText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> highScoreText;
    engine::Ref<engine::Text> MistakeText;
    engine::Ref<engine::GameObject> endScreen;
    float difficultyRaiseTime = 5;
    float whackSwingTime = 0.2f;
    engine::Ease whackEase = engine::Ease::OutQuad;
    float whackAngle = 50;
    engine::Ref<::LightController> LightController;
    engine::Ref<MusicPlayer> musicPlayer;

    float speedMultiplier = 1;
    int FakeoutChance = 15;
    int _randomMoleCount = 0;
    int whackedMoles = 0;
    int mistakeCount = 0;
    float _speedTime = 0;
    float _difficultyTime = 0;
    std::vector<Mole*> _unActiveMoles;
    bool _isGameOn = false;
    bool _startOnce = false;
    bool _isRewardedShown = false;

    static int HighScore();
    static void SetHighScore(int value);
    // "X", "XX", "XXX" for 1 to 3 mistakes, empty otherwise.
    static std::string MistakeMarks(int mistakes);
    // Moles in the next wave: 1 while the bound is 2 or less, else 1 to bound - 1.
    static int WaveSize(int randomMoleCount);

    void StartGame();
    void RestartScene();
    void ContinueGame();
    void FinishGame();
    void RewardedButtonClickedHandler(bool success);
    void NoThanksButtonClickedHandler();
    // A tap at this screen point (pixels, y from the bottom), as the frame reads it.
    void TapAt(engine::Vec3 screenPoint);
    void SwingHammer(engine::Vec3 molePosition);
    // A mole neither up nor recovering, drawn from the free ones in list order; none when all are busy.
    Mole* PickFreeMole();

    void Start() override;
    void Update() override;

private:
    engine::Routine WaveRoutine();
    void Mistake(Mole& mole);
    void RefreshMistakeText();
    void ShowStartPanel();
};
