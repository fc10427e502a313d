#pragma once
// The consent module. On this platform it always ends with the tracking status Incompatible; before
// that it may show, at most twice and never twice on the same day of the month, a popup asking the
// player to allow tracking (when the application configuration switches it on). The answer is only
// remembered, so that the popup stops appearing once accepted. The module finishes when the popup is
// answered, or at once when it is not shown.
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/FreezeHold.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "services/consent/PrePermissionPopup.h"
#include "services/contracts/IConsentManager.h"
#include "services/core/BaseInitializer.h"

namespace pelk {

class ConsentInitializer : public BaseInitializer, public IConsentManager {
public:
    static constexpr const char* ConsentResultKey = "pelk-consent-result";  // not used
    static constexpr const char* PrePopupAcceptKey = "pelk-prepopup-accepted";
    static constexpr const char* PrePopupShowCountKey = "pelk-prepopup-show-count";
    static constexpr const char* PrePopupShowDateKey = "pelk-prepopup-show-date";
    static constexpr float PrePopupOpenDelay = 1.0f;
    static constexpr int PrePopupMaxCount = 2;
    static constexpr float PopupOpenDuration = 0.25f;

    PelkModuleKey ModuleKey() const override { return PelkModuleKey::ConsentInitializer; }
    std::vector<PelkModuleKey> ModuleDependencies() const override { return {}; }

    ManagerInitializationEvent& Initialized() override { return _initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return _preInit; }
    ATTResponseStatus ATTStatus() const override { return _attStatus; }

    // Raised by platforms with a system tracking prompt; never on this one.
    engine::Event<ATTResponseStatus> ATTResponse;

    // The open popup, or null.
    PrePermissionPopup* OpenPopup() const { return _prePermissionPopup.get(); }

    // Authored: the popup template.
    engine::Ref<PrePermissionPopup> _prePopupTemplate;

protected:
    void InitStep() override;

private:
    void ShowPopup(int count);
    engine::Routine OpenPopupAfterDelay();
    void OnAnswerNo();
    void OnAnswerYes();
    void Finish();

    ManagerInitializationEvent _initialized;
    ATTResponseStatus _attStatus = ATTResponseStatus::Authorized;
    bool _preInit = false;
    engine::Ref<PrePermissionPopup> _prePermissionPopup;
    engine::FreezeHold _popupFreeze{"consent popup"};  // the game waits for the answer
};

}  // namespace pelk
