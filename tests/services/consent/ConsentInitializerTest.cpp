/*
 * Plays launches of the service root with a consent module, a hand-set clock and stored
 * preferences, and checks when the permission popup appears, how it is answered and what is
 * remembered. At launch the module either finishes at once or creates the popup and stays
 * unfinished until the popup has been answered and has closed. The show count, the show date and
 * the answer live in the preferences, which outlast a world, so launching again with the same
 * preferences acts as the next start of the game. Templates, switches and preferences must
 * therefore be set before Launch, after which the tests step frames, press or tap. Most tests use
 * a bare popup built here, and the last two use the authored one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/input/Input.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SqlitePreferences.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/vendors/RemoteConfigBackend.h"
#include "services/consent/ConsentInitializer.h"
#include "services/consent/PrePermissionPopup.h"
#include "services/core/CoreTestModules.h"
#include "services/core/PelkCore.h"
#include "services/core/ServicesTestSupport.h"

using namespace engine;
using namespace pelk;
using namespace services_test;

namespace {

// The base time for the launches. The stored show date is expected to be this local time written
// month first, 03/10/2024 18:30:00.
const DateTime kMarch10(2024, 3, 10, 18, 30, 0, DateTimeKind::Local);
// Fine enough to stop partway through the 0.25 s opening and the 0.165 s closing animation.
constexpr float kDt = 0.01f;

// A bare canvas popup with straight-line curves, so the timing checks can read the scale as progress.
const char* kPopupTemplate = R"({"name": "PrePermissionPopup",
  "components": [{"type": "RectTransform"}, {"type": "GraphicRaycaster"}, {"type": "Canvas"},
                 {"type": "PrePermissionPopup", "_animParent": "anim", "_noButton": "no", "_yesButton": "yes",
                  "_text": "text", "_tmpText": "rich", "_openAnim": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
                  "_closeAnim": {"keys": [[0, 1, -1, -1], [1, 0, -1, -1]]}}],
  "children": [{"name": "Anim", "id": "anim", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]}],
                "children": [
      {"name": "No", "id": "no", "components": [{"type": "RectTransform", "anchoredPosition": [-150, -100]},
                                                {"type": "Image"}, {"type": "Button", "interactable": false}]},
      {"name": "Yes", "id": "yes", "components": [{"type": "RectTransform", "anchoredPosition": [150, -100]},
                                                  {"type": "Image"}, {"type": "Button", "interactable": false}]},
      {"name": "Text", "id": "text", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Authored"}]},
      {"name": "Rich", "id": "rich", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "<b>Authored</b>"}]}]}]})";

// A file that cannot be opened gives an empty string and no error, so a wrong path shows up only
// later, when the popup does not load.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// None means that no button is pressed, either because no popup is expected or because the game is
// killed while it is up.
enum class Answer { None, No, Yes };

class ConsentTest : public ::testing::Test {
protected:
    // Preferences, sprites, remote settings and the clock are all static state, so each is put
    // back to a known value here, whatever ran before.
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        SpriteLibrary::Clear();
        RemoteConfigBackend::DefaultSettings() = {};
        clock = std::make_shared<ManualClock>(kMarch10, TimeSpan::FromHours(1));
        Clock::SetCurrent(clock);
        SetSwitch(true);
        res.Write("Popups/PrePermissionPopup", kPopupTemplate);
        res.Write("Initializers/ConsentInitializer",
                  R"({"components": [{"type": "ConsentInitializer", "_prePopupTemplate": "res:Popups/PrePermissionPopup"}]})");
        // This module depends on the consent module, so its being finalized shows that consent has
        // let the modules waiting for it go on.
        res.Write("Initializers/GA",
                  ModuleTemplate("ScriptedModule", "GameAnalyticsWrapper", R"(["ConsentInitializer"])", true));
    }
    // The world goes first, while the clock and preferences its objects may use are still in
    // place.
    void TearDown() override {
        world.reset();
        Clock::SetCurrent(nullptr);
        PlayerPrefs::SetStore(nullptr);
        SpriteLibrary::Clear();
        Screen::RestoreDefaults();
    }
    // The game's own popup and its sprites in place of the bare one.
    void UseAuthoredPopup() {
        // The authored popup is written over the bare one at the same path, so the consent
        // module's template reference stays as it is. The atlas comes along because the popup's
        // images take their sprites from it.
        const std::string resources = std::string(GORVENNA_ASSETS_DIR) + "/resources/";
        res.Write("Popups/PrePermissionPopup", ReadFile(resources + "PelkPopups/PrePermissionPopup.json"));
        res.Write("SpriteAtlases/PelkPopups", ReadFile(resources + "SpriteAtlases/PelkPopups.json"));
    }
    // Takes effect at the next launch, since the module decides about the popup while it starts.
    void SetSwitch(bool on) {
        res.Write("PelkConfigs/AppConfiguration", std::string(R"({"type": "PelkAppConfiguration", "_showPrePermissionPopup": )") +
                                                      (on ? "true" : "false") + "}");
    }
    // The old world is destroyed before the clock moves, so nothing in it sees the new time.
    // Preferences are left alone, which is what makes this a relaunch and not a first start. The
    // result is null when the active consent manager is of another type.
    ConsentInitializer* Launch(DateTime localNow) {
        world.reset();
        clock->Set(localNow);
        world = std::make_unique<World>();
        world->CreateObject("PelkCore")->AddComponent<PelkCore>();
        return dynamic_cast<ConsentInitializer*>(PelkCore::ConsentManager());
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed float. Ten steps of 0.01 can add up to
        // slightly less than 0.1, and without the margin Run(0.1f) would then take an eleventh
        // step.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) world->Step(kDt);
    }
    // A press and a release at a screen point, one frame each, as a finger would.
    void Tap(Vec2 p) {
        // The frame between press and release lets the UI handle them separately. A tap therefore
        // costs 0.02 s, which counts in the timing of the tests below.
        InputFeed::PointerDown(p);
        world->Step(kDt);
        InputFeed::PointerUp(p);
        world->Step(kDt);
    }
    static Vec2 CentreOf(Button& b) { return b.GetComponent<RectTransform>()->screenRect().center(); }
    // Runs the popup through to the answer; false when it never became answerable.
    bool AnswerPopup(ConsentInitializer& consent, Answer answer) {
        // Covers the one-second wait and the 0.25 s opening animation, with 0.05 s to spare.
        Run(1.3f);
        PrePermissionPopup* popup = consent.OpenPopup();
        if (!popup || !popup->ButtonsInteractable()) return false;
        if (answer == Answer::No) popup->PressNo();
        if (answer == Answer::Yes) popup->PressYes();
        // Longer than the 0.165 s closing animation, so the popup is gone and the module has
        // finished on return. With Answer::None nothing was pressed and the popup is still up.
        Run(0.3f);
        return true;
    }

    TempResources res;
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<World> world;
};

// One start of the game within a story. The answer is used only when the popup is expected, and
// countAfter is the stored show count at the end of the step.
struct LaunchStep {
    const char* what;
    DateTime when;  // local
    bool shown;
    Answer answer;
    int countAfter;
};

}  // namespace

TEST_F(ConsentTest, ThePopupShowsAtMostTwiceNeverTwiceOnOneDayOfTheMonthAndNeverAfterYes) {
    // Each story isolates one rule. Refusals stop at two showings, even on a new day. After a yes,
    // the next day shows nothing although the count is only 1. In the last story April 10 shares
    // its day number with March 10 and so counts as the same day, and the popup returns on April
    // 11.
    const std::vector<std::pair<const char*, std::vector<LaunchStep>>> stories = {
        {"refusals",
         {{"first launch", kMarch10, true, Answer::No, 1},
          {"same day, later", kMarch10.AddHours(3), false, Answer::None, 1},
          {"next day", kMarch10.AddDays(1), true, Answer::No, 2},
          {"a third day", kMarch10.AddDays(5), false, Answer::None, 2}}},
        {"acceptance",
         {{"first launch", kMarch10, true, Answer::Yes, 1},
          {"next day", kMarch10.AddDays(1), false, Answer::None, 1}}},
        {"a month later",
         {{"first launch", kMarch10, true, Answer::No, 1},
          {"same day of the next month", kMarch10.AddMonths(1), false, Answer::None, 1},
          {"the day after that", kMarch10.AddMonths(1).AddDays(1), true, Answer::No, 2}}},
    };
    for (const auto& [story, steps] : stories) {
        // Cleared once per story and not per step, because each step relies on what the earlier
        // ones stored.
        PlayerPrefs::SetStore(nullptr);
        for (const auto& s : steps) {
            LogCapture log;
            ConsentInitializer* consent = Launch(s.when);
            ASSERT_NE(consent, nullptr);
            const std::string where = std::string(story) + ", " + s.what;
            // The popup object exists right after the launch, still shrunk and waiting to open, so
            // this tells whether a showing was decided, not whether anything is visible yet.
            EXPECT_EQ(consent->OpenPopup() != nullptr, s.shown) << where;
            if (s.shown) {
                EXPECT_FALSE(consent->IsInitalized()) << where;
                // While the answer is pending the status already reads Authorized, so it means
                // nothing until IsInitalized() is true.
                EXPECT_EQ(consent->ATTStatus(), ATTResponseStatus::Authorized) << where;
                EXPECT_TRUE(AnswerPopup(*consent, s.answer)) << where;
                EXPECT_TRUE(log.contains(s.answer == Answer::Yes ? "[CONSENT] OPT-IN" : "[CONSENT] OPT-OUT")) << where;
                EXPECT_EQ(PlayerPrefs::GetInt(ConsentInitializer::PrePopupAcceptKey), s.answer == Answer::Yes ? 1 : 0);
                EXPECT_EQ(consent->OpenPopup(), nullptr) << where;
            }
            EXPECT_TRUE(consent->IsInitalized()) << where;
            // The final status is Incompatible after a yes as well as after a no. The player's
            // choice shows only in the stored accept key and in the log.
            EXPECT_EQ(consent->ATTStatus(), ATTResponseStatus::Incompatible) << where;
            EXPECT_FALSE(TrackingConsentGranted(consent)) << where;
            EXPECT_TRUE(PelkCore::Instance()->IsModuleFinalized(PelkModuleKey::GameAnalyticsWrapper)) << where;
            // A launch that shows nothing must leave the count as it was.
            EXPECT_EQ(PlayerPrefs::GetInt(ConsentInitializer::PrePopupShowCountKey), s.countAfter) << where;
        }
    }
}

// The showing and the answer are on disk as soon as they happen: a game killed straight after (no
// periodic save, no quit) comes back knowing both.
TEST_F(ConsentTest, TheShowingAndTheAnswerSurviveAKill) {
    struct Case {
        const char* what;
        Answer answer;      // given before the kill; None: killed while the popup is up
        DateTime relaunch;  // local
        int accepted;       // -1: never answered
    };
    // The relaunch times are chosen so that one stored value decides each case. A minute later,
    // the saved date is what blocks the popup. A day later, date and count (1 of 2) would both
    // allow it, so only the saved yes can block it.
    const Case cases[] = {{"killed while the popup is up", Answer::None, kMarch10.AddMinutes(1), -1},
                          {"killed straight after a yes", Answer::Yes, kMarch10.AddDays(1), 1}};
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("gorvenna-consent-kill-" + std::to_string(::getpid()) + ".sqlite");
    for (const Case& c : cases) {
        // A file left by the case before, or by an aborted run, would make this something other
        // than a first launch.
        std::filesystem::remove(file);
        PlayerPrefs::SetStore(std::make_shared<SqlitePreferences>(file));
        ConsentInitializer* consent = Launch(kMarch10);
        ASSERT_NE(consent->OpenPopup(), nullptr) << c.what;
        if (c.answer != Answer::None) {
            ASSERT_TRUE(AnswerPopup(*consent, c.answer)) << c.what;
        }
        // The kill: the store goes without a save, and the next launch reads what the file holds.
        world.reset();
        PlayerPrefs::SetStore(std::make_shared<SqlitePreferences>(file));
        consent = Launch(c.relaunch);
        EXPECT_EQ(consent->OpenPopup(), nullptr) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt(ConsentInitializer::PrePopupShowCountKey), 1) << c.what;
        // Still the time of the first launch: a relaunch that shows nothing must not overwrite the
        // date.
        EXPECT_EQ(PlayerPrefs::GetString(ConsentInitializer::PrePopupShowDateKey), "03/10/2024 18:30:00") << c.what;
        // The -1 is what comes back when the key is missing, which keeps "never answered" apart
        // from a stored refusal, 0.
        EXPECT_EQ(PlayerPrefs::GetInt(ConsentInitializer::PrePopupAcceptKey, -1), c.accepted) << c.what;
    }
    // The world and the store are let go first, so that nothing is using the file when it is
    // deleted.
    world.reset();
    PlayerPrefs::SetStore(nullptr);
    std::filesystem::remove(file);
}

TEST_F(ConsentTest, ThePopupOpensAfterOneRealSecondWithTheGameFrozenAndRestoresTheTimeScale) {
    LogCapture log;
    ConsentInitializer* consent = Launch(kMarch10);
    // A value other than 1 serves two checks. At half speed a wait in game time would take two
    // real seconds, so opening by 1.05 s proves the wait uses real time. Later, finding 0.5 again
    // proves that the earlier scale is restored and not simply set to 1.
    Time::setTimeScale(0.5f);
    EXPECT_EQ(LinesStartingWith(log, "[PELK][CONSENT]"),
              (std::vector<std::string>{"[PELK][CONSENT] Checking consent. isPrePopupAccepted: 0",
                                        "[PELK][CONSENT] Checking show count. count: 0, max: 2"}));
    EXPECT_TRUE(log.contains("[CONSENT] waiting 1 seconds for prepopup."));
    // The date is stored at launch, a full second before the popup opens, so a game closed during
    // the wait has still used up the showing.
    EXPECT_EQ(PlayerPrefs::GetString(ConsentInitializer::PrePopupShowDateKey), "03/10/2024 18:30:00");
    PrePermissionPopup* popup = consent->OpenPopup();
    ASSERT_NE(popup, nullptr);
    Transform* anim = popup->_animParent.get();
    // The popup destroys itself later on, and this reference then reads as null, where the plain
    // pointer would dangle.
    Ref<Transform> animRef(anim);
    EXPECT_EQ(anim->localScale(), (Vec3{0, 0, 0}));

    // Stops just short of the one-second wait. The next 0.1 s goes past it, so the opening must
    // fall between 0.95 s and 1.05 s.
    Run(0.95f);
    EXPECT_FALSE(log.contains("[PELK][CONSENT] Opening pre-permission popup."));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    Run(0.1f);
    EXPECT_TRUE(log.contains("[PELK][CONSENT] Opening pre-permission popup."));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_FALSE(popup->ButtonsInteractable());
    popup->PressYes();  // not bound yet: ignored
    EXPECT_FALSE(consent->IsInitalized());

    Run(0.12f);  // halfway through the 0.25 s open animation, in real time while frozen
    // With the straight-line curve the scale equals the share of the animation already played. The
    // wide band leaves room for the exact frame of the opening, while an animation driven by game
    // time would still be at 0.
    EXPECT_GT(anim->localScale().x, 0.2f);
    EXPECT_LT(anim->localScale().x, 0.8f);
    // At least 0.32 s have now passed since the opening, more than the 0.25 s the animation takes.
    Run(0.2f);
    EXPECT_FLOAT_EQ(anim->localScale().x, 1.f);
    EXPECT_TRUE(popup->ButtonsInteractable());
    EXPECT_TRUE(popup->_noButton->interactable);
    EXPECT_TRUE(popup->_yesButton->interactable);
    // Logged once for each finished animation: one now, and a second after closing.
    EXPECT_EQ(log.count("Callback called"), 1);

    popup->PressNo();
    // The buttons are switched off at the press itself and not at the end of closing, so a second
    // press cannot change the answer.
    EXPECT_FALSE(popup->ButtonsInteractable());
    EXPECT_FALSE(popup->_noButton->interactable);
    EXPECT_FALSE(popup->_yesButton->interactable);
    EXPECT_FALSE(consent->IsInitalized());  // the close animation plays first (0.165 s)
    // 0.1 s is short of the 0.165 s closing time; the 0.1 s after it goes past, and only then does
    // the module finish.
    Run(0.1f);
    EXPECT_FALSE(consent->IsInitalized());
    EXPECT_LT(anim->localScale().x, 1.f);
    Run(0.1f);
    EXPECT_TRUE(consent->IsInitalized());
    EXPECT_EQ(animRef.get(), nullptr);  // the popup removed itself once closed
    EXPECT_EQ(log.count("Callback called"), 2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    world->Step(kDt);
    EXPECT_EQ(consent->OpenPopup(), nullptr);
    EXPECT_EQ(world->Find("PrePermissionPopup"), nullptr);
}

TEST_F(ConsentTest, WithoutTheSwitchOrTheConfigurationThePopupNeverShows) {
    // The first round turns the switch off, the second removes the configuration altogether, which
    // must count as off too.
    for (bool removeConfig : {false, true}) {
        PlayerPrefs::SetStore(nullptr);
        if (removeConfig) res.Remove("PelkConfigs/AppConfiguration");
        else SetSwitch(false);
        LogCapture log;
        ConsentInitializer* consent = Launch(kMarch10);
        EXPECT_TRUE(consent->IsInitalized());
        EXPECT_EQ(consent->OpenPopup(), nullptr);
        // The module stops before it looks at the count, so nothing about a showing is stored
        // either.
        EXPECT_FALSE(log.containsSubstring("Checking show count"));
        EXPECT_FALSE(PlayerPrefs::HasKey(ConsentInitializer::PrePopupShowCountKey));
    }
}

TEST_F(ConsentTest, ACorruptedShowDateWarnsAndShowsThePopupAgain) {
    // One earlier showing is below the limit of two, so the saved date alone decides. A date that
    // cannot be read must not block the popup: the module warns, shows it and stores a good date,
    // and the count goes from 1 to 2.
    PlayerPrefs::SetInt(ConsentInitializer::PrePopupShowCountKey, 1);
    PlayerPrefs::SetString(ConsentInitializer::PrePopupShowDateKey, "the tenth");
    LogCapture log;
    ConsentInitializer* consent = Launch(kMarch10);
    EXPECT_TRUE(HasLine(log, LogLevel::Warning, "[PELK][CONSENT] Saved date for the pre permission popup is corrupted."));
    EXPECT_NE(consent->OpenPopup(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetString(ConsentInitializer::PrePopupShowDateKey), "03/10/2024 18:30:00");
    EXPECT_EQ(PlayerPrefs::GetInt(ConsentInitializer::PrePopupShowCountKey), 2);
}

TEST_F(ConsentTest, TheRemoteContentReplacesBothLabelsOnceRemoteConfigurationIsReady) {
    struct Case {
        const char* remote;  // "PrePermissionContent", or null when the key is not set
        const char* text;
        const char* rich;
    };
    // An empty remote value and a key that is not set both keep the authored labels. A real value
    // replaces both, and the rich label then holds exactly the remote text, without the authored
    // bold tags.
    for (const Case& c : {Case{"Allow tracking?", "Allow tracking?", "Allow tracking?"},
                          Case{"", "Authored", "<b>Authored</b>"}, Case{nullptr, "Authored", "<b>Authored</b>"}}) {
        PlayerPrefs::SetStore(nullptr);
        const std::string settings = c.remote ? std::string(R"({"PrePermissionContent": ")") + c.remote + "\"}" : "{}";
        // The backend has to hold the value before the launch, because remote configuration is
        // fetched while the modules start.
        ASSERT_EQ(RemoteConfigBackend::ConfigureFromJson(settings), "");
        res.Write("Initializers/Firebase", ModuleTemplate("ScriptedModule", "FirebaseWrapper", "[]", true));
        res.Write("Initializers/RemoteConfigManager", R"({"components": [{"type": "RemoteConfigManager"}]})");
        ConsentInitializer* consent = Launch(kMarch10);
        ASSERT_NE(consent->OpenPopup(), nullptr);
        Run(1.05f);  // remote configuration has activated by now
        ASSERT_TRUE(PelkCore::RemoteConfigManager()->IsInitalized());
        PrePermissionPopup* popup = consent->OpenPopup();
        const std::string where = c.remote ? c.remote : "(unset)";
        EXPECT_EQ(popup->_text->text, c.text) << where;
        EXPECT_EQ(popup->_tmpText->text, c.rich) << where;
    }
    // These defaults are static and outlast the world, so they are put back for whatever runs
    // next.
    RemoteConfigBackend::DefaultSettings() = {};
}

// Goes through real pointer input, so hit testing and the buttons' own state are covered as well
// as the popup's logic. Taps come at four moments: while waiting, while growing, once open and
// while closing. Only the one on the chosen button once open may count.
TEST_F(ConsentTest, TheAuthoredPopupIsAnsweredByTappingItsButtonsOnceItHasOpened) {
    for (Answer answer : {Answer::No, Answer::Yes}) {
        const char* where = answer == Answer::Yes ? "yes" : "no";
        PlayerPrefs::SetStore(nullptr);
        UseAuthoredPopup();
        LogCapture log;
        ConsentInitializer* consent = Launch(kMarch10);
        PrePermissionPopup* popup = consent->OpenPopup();
        ASSERT_NE(popup, nullptr) << where;
        Button* no = popup->_noButton.get();
        Button* yes = popup->_yesButton.get();
        ASSERT_TRUE(no && yes) << where;
        Button* chosen = answer == Answer::Yes ? yes : no;
        Button* other = answer == Answer::Yes ? no : yes;
        // Reads as null once the popup has destroyed itself, which is checked at the end.
        Ref<PrePermissionPopup> popupRef(popup);

        // Waiting to open: shrunk to nothing, and neither button takes presses.
        world->Step(kDt);
        EXPECT_FALSE(no->interactable || yes->interactable) << where;
        Tap(CentreOf(*chosen));

        Run(1.08f);  // opened about 0.08 s ago, still growing
        ASSERT_TRUE(log.contains("[PELK][CONSENT] Opening pre-permission popup.")) << where;
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.f) << where;
        EXPECT_GT(popup->_animParent->localScale().x, 0.f) << where;
        EXPECT_FALSE(chosen->interactable) << where;
        Tap(CentreOf(*chosen));  // a real box now, but not answerable yet
        EXPECT_FALSE(popup->ButtonsInteractable()) << where;

        // Adding up the steps and taps, 1.38 s have now run since launch, past the 1 s wait and
        // the 0.25 s animation.
        Run(0.25f);
        EXPECT_FLOAT_EQ(popup->_animParent->localScale().x, 1.f) << where;
        EXPECT_TRUE(no->interactable && yes->interactable) << where;
        // Exactly one listener on each button: a second would handle the same tap twice.
        EXPECT_EQ(no->onClick.Count(), 1u) << where;
        EXPECT_EQ(yes->onClick.Count(), 1u) << where;
        Tap({10, 10});  // the dim beside the panel
        EXPECT_TRUE(popup->ButtonsInteractable()) << where;
        EXPECT_FALSE(log.containsSubstring("[CONSENT] OPT-")) << where;

        // The tap takes 0.02 s of the 0.165 s closing time, so the popup is still closing during
        // the next checks and during the tap on the other button.
        Tap(CentreOf(*chosen));
        EXPECT_FALSE(no->interactable || yes->interactable) << where;
        EXPECT_FALSE(consent->IsInitalized()) << where;  // closing first
        Tap(CentreOf(*other));  // too late: the other answer is ignored while closing
        Run(0.3f);

        // Counts instead of a plain search, so an answer logged twice, or both answers logged,
        // would fail.
        EXPECT_EQ(log.count("[CONSENT] OPT-IN"), answer == Answer::Yes ? 1 : 0) << where;
        EXPECT_EQ(log.count("[CONSENT] OPT-OUT"), answer == Answer::No ? 1 : 0) << where;
        EXPECT_EQ(PlayerPrefs::GetInt(ConsentInitializer::PrePopupAcceptKey, -1), answer == Answer::Yes ? 1 : 0) << where;
        EXPECT_TRUE(consent->IsInitalized()) << where;
        EXPECT_EQ(consent->ATTStatus(), ATTResponseStatus::Incompatible) << where;
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f) << where;
        EXPECT_EQ(popupRef.get(), nullptr) << where;
        EXPECT_EQ(log.count("Callback called"), 2) << where;
    }
}

TEST_F(ConsentTest, TheAuthoredPopupDimsTheWholeScreenUnderARoundedPanelWithTwoButtons) {
    // Set before the launch, so the popup is laid out at this size. The fixture restores the
    // default afterwards.
    Screen::SetResolution(1080, 2340, false);
    UseAuthoredPopup();
    ConsentInitializer* consent = Launch(kMarch10);
    // Past the end of the opening at about 1.25 s. Measured earlier, the panel would still be
    // scaled down and its rectangles too small.
    Run(1.4f);
    PrePermissionPopup* popup = consent->OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->ButtonsInteractable());

    // Bottom first: the dim over the whole screen, see-through, then the panel.
    UiDrawList list = world->system<CanvasSystem>().BuildDrawList();
    // Fatal, because the first two entries are read below.
    ASSERT_GE(list.size(), 2u);
    const Rect dim = list.front().screenRect;
    EXPECT_NEAR(dim.width, 1080.f, 0.5f);
    EXPECT_NEAR(dim.height, 2340.f, 0.5f);
    // The alpha must be strong enough to dim the game, yet below 1 so that it still shows through.
    EXPECT_GT(list.front().color.a, 0.3f);
    EXPECT_LT(list.front().color.a, 1.f);
    auto* panel = popup->_animParent->GetComponent<Image>();
    ASSERT_NE(panel, nullptr);
    // The panel comes directly after the dim, so nothing is drawn between them.
    EXPECT_EQ(list[1].graphic, panel);
    ASSERT_NE(panel->spriteDef(), nullptr);
    EXPECT_EQ(panel->spriteDef()->shape, SpriteShape::RoundedRect);

    const Rect pr = panel->GetComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(pr.xMin() >= 0 && pr.xMax() <= 1080 && pr.yMin() >= 0 && pr.yMax() <= 2340);
    EXPECT_FALSE(popup->_text->text.empty());
    const Rect content = popup->_text->GetComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(pr.Contains(content.center()));
    Rect buttons[2];
    int i = 0;
    // No comes first and yes second, and the comparison after the loop relies on that order.
    for (Button* b : {popup->_noButton.get(), popup->_yesButton.get()}) {
        const Rect r = b->GetComponent<RectTransform>()->screenRect();
        EXPECT_TRUE(r.xMin() >= pr.xMin() && r.xMax() <= pr.xMax() && r.yMin() >= pr.yMin() && r.yMax() <= pr.yMax())
            << b->gameObject().name();
        // Y grows upwards here, so a button lies below the text when its top edge is under the
        // text's bottom edge. One unit of overlap is tolerated.
        EXPECT_LT(r.yMax(), content.yMin() + 1) << b->gameObject().name();  // under the content
        auto* image = b->GetComponent<Image>();
        ASSERT_NE(image->spriteDef(), nullptr);
        EXPECT_EQ(image->spriteDef()->shape, SpriteShape::RoundedRect);
        // The caption is found by the child name "Label", so renaming that object in the authored
        // popup breaks this check.
        Transform* label = b->transform().Find("Label");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->GetComponent<Text>()->text.empty());
        buttons[i++] = r;
    }
    EXPECT_LT(buttons[0].xMax(), buttons[1].xMin());  // side by side, no on the left
}
