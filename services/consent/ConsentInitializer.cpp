/*
 * Decides whether to show the pre-permission popup before the consent module finalizes. InitStep
 * either finishes at once or calls ShowPopup, which records the showing and starts a delayed
 * opening; the answer handlers then store the choice and finish. The paths meet in Finish, whose
 * FinalizeInit lets GAInitializer and AdjustInitializer go on.
 */
#include "services/consent/ConsentInitializer.h"

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Saturating.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "services/core/PelkCore.h"

namespace pelk {

using engine::Format;
using engine::Log;
using engine::PlayerPrefs;

void ConsentInitializer::InitStep() {
    // A repeated start removes the popup of the previous one, so that two do not exist together.
    if (_prePermissionPopup) {
        engine::Destroy(&_prePermissionPopup->gameObject());
        _prePermissionPopup.reset();
    }
    const int accepted = PlayerPrefs::GetInt(PrePopupAcceptKey, 0);
    const int count = PlayerPrefs::GetInt(PrePopupShowCountKey, 0);
    Log::Info(Format::Compose("[PELK][CONSENT] Checking consent. isPrePopupAccepted: {0}", accepted));

    // Without the application configuration the switch is unset.
    const PelkCore* core = PelkCore::Instance();
    const PelkAppConfiguration* config = core ? core->Configuration() : nullptr;
    // A stored 0 stands for a refusal as well as for no answer, so after either the popup can come
    // back.
    if (accepted == 0 && config && config->ShowPrePermissionPopup()) {
        Log::Info(Format::Compose("[PELK][CONSENT] Checking show count. count: {0}, max: {1}", count, PrePopupMaxCount));
        // The showing that raises the stored count to PrePopupMaxCount is the last one.
        if (count < PrePopupMaxCount) {
            bool show = true;
            if (PlayerPrefs::HasKey(PrePopupShowDateKey)) {
                engine::DateTime shownAt;
                // An unreadable date leaves show true; ShowPopup then overwrites it with the
                // current time.
                if (!engine::DateTime::TryParse(PlayerPrefs::GetString(PrePopupShowDateKey, ""), shownAt))
                    Log::Warning("[PELK][CONSENT] Saved date for the pre permission popup is corrupted.");
                else if (shownAt.Day() == engine::DateTime::Now().Day())
                    show = false;
            }
            if (show) {
                ShowPopup(count);
                // The module is not finished yet: the answer handlers call Finish.
                return;
            }
        }
    }
    Finish();
}

void ConsentInitializer::ShowPopup(int count) {
    // Checked before anything is saved, so a missing template uses up no showing and the module
    // still finishes.
    if (!_prePopupTemplate) {
        Log::Error("[PELK][CONSENT] The consent module has no pre-permission popup template; the popup is skipped.");
        Finish();
        return;
    }
    // Date and count are recorded before the popup opens, so a showing counts even if the game
    // ends without an answer.
    PlayerPrefs::SetString(PrePopupShowDateKey, engine::DateTime::Now().ToString());
    PlayerPrefs::SetInt(PrePopupShowCountKey, engine::SaturatingIncrement(count));
    // Committed now, not at the next periodic save: a game killed meanwhile must not show it again today.
    PlayerPrefs::Save();
    // Under the module, so the popup survives the scene change that follows the boot.
    _prePermissionPopup = engine::Instantiate(*_prePopupTemplate, &transform());
    StartRoutine(OpenPopupAfterDelay());
}

engine::Routine ConsentInitializer::OpenPopupAfterDelay() {
    Log::Info(Format::Compose("[CONSENT] waiting {0} seconds for prepopup.", PrePopupOpenDelay));
    co_await engine::WaitForSecondsRealtime(PrePopupOpenDelay);
    Log::Info("[PELK][CONSENT] Opening pre-permission popup.");
    // Held from here until one of the answer handlers releases it.
    _popupFreeze.Hold();
    if (PrePermissionPopup* popup = _prePermissionPopup.get())
        popup->Open(PopupOpenDuration, [this] { OnAnswerNo(); }, [this] { OnAnswerYes(); });
}

void ConsentInitializer::OnAnswerNo() {
    Log::Info("[CONSENT] OPT-OUT");
    PlayerPrefs::SetInt(PrePopupAcceptKey, 0);
    PlayerPrefs::Save();
    // The freeze is still held during Finish; OnAnswerYes releases it first.
    Finish();
    _popupFreeze.Release();
}

void ConsentInitializer::OnAnswerYes() {
    _popupFreeze.Release();
    Log::Info("[CONSENT] OPT-IN");
    PlayerPrefs::SetInt(PrePopupAcceptKey, 1);
    PlayerPrefs::Save();  // an accepted answer never brings the popup back, even after a kill
    Finish();
}

// The status is Incompatible whichever way led here; the popup's answer is stored only in
// PlayerPrefs. Both fields are set before _initialized fires, so its listeners already find the
// final values.
void ConsentInitializer::Finish() {
    _attStatus = ATTResponseStatus::Incompatible;
    _preInit = true;
    _initialized.Invoke();
    FinalizeInit();
}

namespace {
const bool consentInitializerRegistered = engine::RegisterComponent<ConsentInitializer, BaseInitializer>("ConsentInitializer", [](auto& t) {
    t.field("_prePopupTemplate", &ConsentInitializer::_prePopupTemplate);
});
}  // namespace

}  // namespace pelk
