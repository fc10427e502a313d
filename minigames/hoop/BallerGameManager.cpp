/*
 * Runs a hoop-throwing game against a clock. Update turns a drag into _shootDirection and draws
 * its arc; letting go calls Throw, which launches the ball in hand and schedules the next one. The
 * ball reports back through ScoredRoutine or Missed, which change the score, the clean streak, the
 * hoop's place and the wind. EndGame stops play and leads to an offer of more time or to the
 * payout, after which the start button runs RestartScene. Input needs both _isGameStarted, set
 * after the first start, and _isPlaying, which EndGame clears.
 */
#include "minigames/hoop/BallerGameManager.h"

#include "minigames/framework/EndOffer.h"
#include "minigames/framework/MinigameMoney.h"
#include "minigames/framework/MinigameScenes.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartAction.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/hoop/Ball.h"
#include "minigames/hoop/HoopThrow.h"
#include "minigames/hoop/Timer.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/vendors/Haptics.h"

using namespace engine;

namespace {
const bool ballerGameManagerRegistered = [] {
    RegisterComponent<BallerGameManager, Component>("BallerGameManager", [](auto& t) {
        t.field("ballPrefab", &BallerGameManager::ballPrefab);
        t.field("ballInHandTransform", &BallerGameManager::ballInHandTransform);
        t.field("shootMagnitude", &BallerGameManager::shootMagnitude);
        t.field("trajectoryPrefab", &BallerGameManager::trajectoryPrefab);
        t.field("trajectoryParent", &BallerGameManager::trajectoryParent);
        t.field("trajectoryStartPoint", &BallerGameManager::trajectoryStartPoint);
        t.field("trajectoryTimeSlice", &BallerGameManager::trajectoryTimeSlice);
        t.field("trajectoryDotCount", &BallerGameManager::trajectoryDotCount);
        t.field("hoop", &BallerGameManager::hoop);
        t.field("hoopXMin", &BallerGameManager::hoopXMin);
        t.field("hoopXMax", &BallerGameManager::hoopXMax);
        t.field("hoopYMin", &BallerGameManager::hoopYMin);
        t.field("hoopYMax", &BallerGameManager::hoopYMax);
        t.field("cleanSprites", &BallerGameManager::cleanSprites);
        t.field("fireFxs", &BallerGameManager::fireFxs);
        t.field("textFX", &BallerGameManager::textFX);
        t.field("scoreText", &BallerGameManager::scoreText);
        t.field("scoreUIText", &BallerGameManager::scoreUIText);
        t.field("highScoreText", &BallerGameManager::highScoreText);
        t.field("playerTransform", &BallerGameManager::playerTransform);
        t.field("playerAnimator", &BallerGameManager::playerAnimator);
        t.field("playerJumpY", &BallerGameManager::playerJumpY);
        t.field("playerStandY", &BallerGameManager::playerStandY);
        t.field("timer", &BallerGameManager::timer);
        t.field("leftWind", &BallerGameManager::leftWind);
        t.field("rightWind", &BallerGameManager::rightWind);
    });
    MinigameScenes::RegisterManagerType("BallerGameManager");
    return true;
}();

void SetAlpha(GameObject* go, float alpha) {
    if (!go) return;
    for (Shape* s : go->GetComponentsInChildren<Shape>(true)) s->color.a = alpha;
}
void SetAllActive(const std::vector<Ref<GameObject>>& list, bool on) {
    for (const auto& g : list)
        if (g) g->SetActive(on);
}
// The second half of the jump: half a second down to playerStandY, and only then is IsJumping
// cleared, so the figure is in its jump for about a second. The manager is held by Ref and checked
// again in the callback, since it may be gone when the tween ends.
void Land(Ref<BallerGameManager> self) {
    if (!self || !self->playerTransform) return;
    DOMoveY(*self->playerTransform, self->playerStandY, 0.5f).OnComplete([self] {
        if (self && self->playerAnimator) self->playerAnimator->SetBool("IsJumping", false);
    });
}
}  // namespace

int BallerGameManager::HighScore() { return PlayerPrefs::GetInt(HighScoreKey, 0); }
void BallerGameManager::SetHighScore(int value) { PlayerPrefs::SetInt(HighScoreKey, value); }

void BallerGameManager::Awake() {
    instance = Ref<BallerGameManager>(this);
    Application::SetTargetFrameRate(60);
}

void BallerGameManager::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void BallerGameManager::Start() {
    if (trajectoryPrefab)
        for (int i = 0; i < trajectoryDotCount; ++i) {
            GameObject* dot = Instantiate(*trajectoryPrefab, trajectoryParent.get());
            if (!dot) continue;
            // Both lists get an entry for each dot, even one without a Shape, so that index i
            // means the same dot in both when DrawArc walks them.
            _trajectoryPoints.emplace_back(dot);
            _trajectorySpriteRenderers.emplace_back(dot->GetComponentInChildren<Shape>(true));
        }
    HideArc();
    InstantiateBall();
    // Needs the ball made just above. Its gravity scale is kept for DrawArc, so that the drawn arc
    // bends as the ball's flight does.
    if (_ballOnHand && _ballOnHand->rigidBody) _gravityScale = _ballOnHand->rigidBody->gravityScale();
    StartPanel::show(HighScore(), FirstTitle);
    SetStartAction(this, &BallerGameManager::StartGame);
}

void BallerGameManager::StartGame() {
    StartPanel::StartButtonClicked = nullptr;
    StartRoutine(StartGameAfter(0.5f));
}

// Update ignores input until the delay is over, so the press on the start button cannot begin an
// aim.
Routine BallerGameManager::StartGameAfter(float delay) {
    co_await WaitForSeconds(delay);
    _isGameStarted = true;
}

void BallerGameManager::InstantiateBall() {
    if (!ballPrefab) return;
    Transform* hand = ballInHandTransform.get();
    GameObject* go = Instantiate(*ballPrefab, hand ? hand->position() : Vec3{}, Quat::identity(), transform().parent());
    Ball* ball = go ? go->GetComponent<Ball>() : nullptr;
    if (!ball) return;
    _ballOnHand.reset(ball);
    _ballInstantiated = true;
}

// Gives the player the next ball some time after a throw; until then _ballInstantiated stays false
// and a release throws nothing.
Routine BallerGameManager::InstantiateBallAfter(float delay) {
    co_await WaitForSeconds(delay);
    InstantiateBall();
}

// The ball is held by Ref because it may already be gone when the delay ends.
Routine BallerGameManager::DestroyBallAfter(float delay, Ref<GameObject> ball) {
    co_await WaitForSeconds(delay);
    if (ball) Destroy(ball.get());
}

// Adds a part for where the press began, a fixed upward 5 and the drag. With a start of {500,
// 200}, a drag of {0, 100} and a shootMagnitude of 0.02 this is {3.5, 1.4} + {0, 5} + {0, 2} =
// {3.5, 8.4}.
Vec2 BallerGameManager::ShootDirection(Vec2 start, Vec2 now) const {
    return start / 2000.f * 14.f + Vec2{0, 5} + (now - start) * shootMagnitude;
}

void BallerGameManager::Update() {
    if (!_isGameStarted || !_isPlaying) return;
    const Vec3 mouse = Input::mousePosition();
    const Vec2 touch{mouse.x, mouse.y};
    if (Input::GetMouseButtonDown(0)) {
        Log::Info("ICERDEYIM");
        // Aiming starts only with a press seen during play, so a release whose press came earlier,
        // on a panel for example, throws nothing.
        _aiming = true;
        _clickStartPosition = touch;
        startOffsetVector = touch / 2000.f;
    }
    // Handled before the aim is updated, so the throw uses the direction of the last frame that
    // was still aiming, the one whose arc was on screen.
    if (Input::GetMouseButtonUp(0)) {
        if (_aiming && _ballInstantiated) Throw();
        HideArc();
        _aiming = false;
    }
    if (_aiming) {
        // The same sum as ShootDirection, with the press point's share taken from
        // startOffsetVector, which was stored when the button went down.
        _shootDirection = startOffsetVector * 14.f + Vec2{0, 5} + (touch - _clickStartPosition) * shootMagnitude;
        DrawArc();
    }
}

Vec2 BallerGameManager::Wind(Vec2 velocity) const { return HoopThrow::Wind(velocity, isWindLeft, windPowerDice); }

void BallerGameManager::Throw() {
    Ball* ball = _ballOnHand.get();
    // The hand is emptied first, so the same ball cannot be thrown twice.
    _ballOnHand = {};
    _ballInstantiated = false;
    if (!ball) return;
    Rigidbody2D* body = ball->rigidBody.get();
    if (trajectoryStartPoint) {
        const Vec3 p = trajectoryStartPoint->position();
        // The arc is drawn from trajectoryStartPoint, so the ball is moved there before its
        // launch; its own z is kept.
        ball->transform().setPosition({p.x, p.y, ball->transform().position().z});
    }
    if (body) {
        body->setBodyType(RigidbodyType2D::Dynamic);
        // From 25 points on the wind alters the launch velocity, while DrawArc goes on showing the
        // direction without it.
        body->setVelocity(_score >= 25 ? Wind(_shootDirection) : _shootDirection);
        body->AddTorque(Random::Range(-100.f, 100.f));
    }
    JumpFigure();
    // The next ball comes after 1 second and this one is destroyed after 5, so several thrown
    // balls can be in the scene at once.
    StartRoutine(InstantiateBallAfter(1.f));
    StartRoutine(DestroyBallAfter(5.f, Ref<GameObject>(&ball->gameObject())));
}

void BallerGameManager::JumpFigure() {
    if (playerAnimator) playerAnimator->SetBool("IsJumping", true);
    if (!playerTransform) return;
    // The tween can outlast the manager, so its callback gets a Ref rather than this.
    Ref<BallerGameManager> self(this);
    DOMoveY(*playerTransform, playerJumpY, 0.5f).OnComplete([self] { Land(self); });
}

void BallerGameManager::DrawArc() {
    const float g = Physics2D::gravity().y * _gravityScale;
    const Vec3 start = trajectoryStartPoint ? trajectoryStartPoint->position() : Vec3{};
    for (size_t i = 0; i < _trajectoryPoints.size(); ++i) {
        GameObject* dot = _trajectoryPoints[i].get();
        if (!dot) continue;
        // Dots are spaced evenly in time, not in distance: with a slice of 0.1, dot 3 shows where
        // the ball is 0.3 seconds after launch. Dots therefore lie closer together where the ball
        // is slower.
        const float t = static_cast<float>(i) * trajectoryTimeSlice;
        const bool shown = HoopThrow::ArcDotShown(_shootDirection, g, t, trajectoryTimeSlice);
        dot->SetActive(shown);
        if (!shown) continue;
        const Vec2 p = HoopThrow::ArcPoint({start.x, start.y}, _shootDirection, g, t);
        dot->transform().setPosition({p.x, p.y, dot->transform().position().z});
        if (Shape* s = _trajectorySpriteRenderers[i].get())
            s->color.a = HoopThrow::ArcDotAlpha(static_cast<int>(i), trajectoryDotCount);
    }
}

void BallerGameManager::HideArc() { SetAllActive(_trajectoryPoints, false); }

Routine BallerGameManager::ScoredRoutine(bool isClean) {
    // A ball still in the air when the clock ran out lands after the whistle: it must not feed the
    // clock under the offer panel or add to a score already shown.
    if (!_isPlaying) co_return;
    int points = 1;
    if (isClean) {
        Log::Info("Clean");
        // The streak is read before this basket is added to it, so the first three clean baskets
        // in a row give 3 points each and the fourth and later ones 5.
        points = _cleanCounter < 3 ? 3 : 5;
        // The clock gains the same amount as the score; a rim basket adds no time.
        if (timer) timer->addTime(points);
        _score = MinigameMoney::Add(_score, points);
        ShowScore();
        const int before = _cleanCounter++;
        // Each of the first three clean baskets lights one more marker, and the third also starts
        // the fire effects. After that both are already on, so they are left alone and the effects
        // are not restarted.
        if (before < 3) {
            for (int i = 0; i < static_cast<int>(cleanSprites.size()); ++i)
                if (GameObject* marker = cleanSprites[static_cast<size_t>(i)].get()) marker->SetActive(i < _cleanCounter);
            if (_cleanCounter == 3)
                for (auto& fx : fireFxs)
                    if (fx) fx->Play();
        }
    } else {
        _score = MinigameMoney::Add(_score, 1);
        ShowScore();
        // A rim basket still scores its single point but breaks the clean streak.
        EndStreak();
    }
    if (textFX) {
        // The words must be changed before the effect is played, because each showing clones the
        // text as it then stands.
        textFX->OverrideText("+" + Format::ToText(points));
        textFX->PlayEffect();
    }
    // The hoop stays where it was hit for a second before it moves. The score is read after that
    // wait, and from 25 points each basket also rolls a new wind.
    co_await WaitForSeconds(1.f);
    MoveHoop();
    if (_score > 24) WindRandomizer();
}

void BallerGameManager::Scored(bool isClean) { StartRoutine(ScoredRoutine(isClean)); }

// A miss costs neither points nor time, only the clean streak.
void BallerGameManager::Missed() {
    Log::Info("MISSED");
    Haptics::Instance().Failure();
    EndStreak();
}

// Resets the counter together with the markers and fire effects that display it, so the three stay
// in step. Besides misses and rim baskets, Continue and RestartScene use it to begin without a
// streak.
void BallerGameManager::EndStreak() {
    _cleanCounter = 0;
    SetAllActive(cleanSprites, false);
    for (auto& fx : fireFxs)
        if (fx) fx->Stop();
}

void BallerGameManager::MoveHoop() {
    GameObject* h = hoop.get();
    if (!h) return;
    // Any speed left on the body would carry the hoop away from its new place.
    if (Rigidbody2D* body = h->GetComponent<Rigidbody2D>()) body->setVelocity({0, 0});
    const float x = Random::Range(hoopXMin, hoopXMax);
    const float y = Random::Range(hoopYMin, hoopYMax);
    // Only x and y are random, within the authored limits; z is kept so the hoop stays at its
    // depth.
    h->transform().setPosition({x, y, h->transform().position().z});
}

void BallerGameManager::WindRandomizer() {
    // Integer ranges leave out their upper bound, so the direction is 0 or 1 and the power 0 to 3.
    windDirectionDice = Random::Range(0, 2);
    windPowerDice = Random::Range(0, 4);
    isWindLeft = windDirectionDice == 0;
    // The indicators shown are the list opposite to the flag's name.
    const auto& shown = isWindLeft ? rightWind : leftWind;
    // The other side's indicators may still be on from an earlier roll, so they are switched off
    // before this side is shown.
    SetAllActive(isWindLeft ? leftWind : rightWind, false);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) continue;
        shown[i]->SetActive(true);
        // Indicators up to the power's index are solid and the rest faint: a power of 1 gives two
        // solid ones, and a power of 0 still gives one.
        SetAlpha(shown[i].get(), static_cast<int>(i) <= windPowerDice ? 1.f : 0.25f);
    }
}

void BallerGameManager::HideWind() {
    SetAllActive(leftWind, false);
    SetAllActive(rightWind, false);
}

void BallerGameManager::ShowScore() {
    if (scoreText) scoreText->text = Format::ToText(_score);
}

void BallerGameManager::EndGame() {
    // Cleared before anything else, so Update takes no more input and a ball landing later adds
    // nothing to the score shown below.
    _isPlaying = false;
    // An aim held through the whistle leaves no arc over the panels.
    _aiming = false;
    HideArc();
    if (scoreUIText) scoreUIText->text = Format::Compose("分: {0}", _score);
    // The record is written only here, at the end of play, and only when it is beaten; an equal
    // score leaves it and its text alone.
    if (_score > HighScore()) {
        SetHighScore(_score);
        if (highScoreText) highScoreText->text = Format::Compose("最高分: {0}", _score);
    }
    if (_isRewardedShown) {
        NoThanksButtonClickedHandler();
        return;
    }
    _isRewardedShown = true;
    OpenEndOffer(this, "没时间了 !", "延长 30 秒?", RetryPlacement);
}

void BallerGameManager::RewardedButtonClickedHandler(bool watched) {
    // Not watching the ad through is treated like declining it: the score is paid out and the
    // start panel returns.
    if (!watched) {
        NoThanksButtonClickedHandler();
        return;
    }
    ClearEndOfferSlots();
    Continue();
}

// Goes on with the same score and 30 on the clock, but without the clean streak and with the hoop
// in a new place.
void BallerGameManager::Continue() {
    _isPlaying = true;
    if (timer) timer->SetTime(30);
    ShowScore();
    EndStreak();
    MoveHoop();
    // Above 24 points the wind last rolled still acts on throws, so its indicators stay.
    if (_score <= 24) HideWind();
}

void BallerGameManager::NoThanksButtonClickedHandler() {
    ClearEndOfferSlots();
    // Each point is worth one coin, added to what the minigames have already earned.
    MinigamesManager::MoneyEarned = MinigameMoney::Add(MinigamesManager::MoneyEarned, _score);
    BackToStartPanel();
}

void BallerGameManager::BackToStartPanel() {
    StartPanel::show(HighScore(), MinigamesManager::gamePrettyName);
    SetStartAction(this, &BallerGameManager::RestartScene);
}

// Play resumes at once: _isGameStarted has stayed true since the first start, so setting
// _isPlaying is enough for Update to take input again.
void BallerGameManager::RestartScene() {
    StartPanel::StartButtonClicked = nullptr;
    _isPlaying = true;
    if (timer) timer->SetTime(60);
    _score = 0;
    ShowScore();
    EndStreak();
    MoveHoop();
    // With the score back at 0 no throw is affected by wind, so its indicators go whatever was
    // last rolled.
    HideWind();
}
