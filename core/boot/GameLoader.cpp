/*
 * Runs the splash and the background scene load side by side. Start subscribes to remote
 * configuration if it is not ready, begins the load with activation held back, and starts the
 * Timeout routine. The handler only sets a flag, which the routine polls, so the scene never
 * activates before the splash has run its length.
 */
#include "core/boot/GameLoader.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"
#include "services/core/PelkCore.h"

using namespace engine;
using pelk::PelkCore;

namespace {
const bool gameLoaderRegistered = RegisterComponent<GameLoader, Component>("GameLoader", [](auto& t) {
    t.field("_logo", &GameLoader::_logo);
    t.field("_alphaCurve", &GameLoader::_alphaCurve);
    t.field("_scaleCurve", &GameLoader::_scaleCurve);
    t.field("_scaleAmount", &GameLoader::_scaleAmount);
    t.field("_splashDuration", &GameLoader::_splashDuration);
});
}  // namespace

void GameLoader::Start() {
    PelkCore* core = PelkCore::Instance();
    _remoteInitialized = core && core->IsModuleFinalized(pelk::PelkModuleKey::RemoteConfigManager);
    if (!_remoteInitialized) {
        // The callback can fire after this object is gone, so it goes through a checked reference.
        Ref<GameLoader> self(this);
        _remoteHandler = PelkCore::RemoteConfigManager()->Initialized().Add([self] {
            if (!self) return;
            self->RemoveRemoteHandler();
            self->_remoteInitialized = true;
        });
    }
    _sceneLoadOp = world().scenes().LoadSceneAsync(1);
    // Without this the scene would switch as soon as it had loaded, cutting the splash short.
    // ActivateScene lifts the hold.
    if (_sceneLoadOp) _sceneLoadOp->allowSceneActivation = false;
    _timeoutRoutine = StartRoutine(Timeout(kRemoteConfigTimeout));
}

void GameLoader::OnDestroy() { RemoveRemoteHandler(); }

void GameLoader::RemoveRemoteHandler() { _remoteHandler.Disconnect(); }

Routine GameLoader::Timeout(float timeout) {
    float elapsed = 0.f;
    SetLogoAlpha(0.f);
    Log::Info("[SPLASH] Starting splash animation.");
    // A duration of 0 skips the loop, so the division below never sees zero.
    while (elapsed < _splashDuration) {
        const float t = elapsed / _splashDuration;
        if (_logo) {
            SetLogoAlpha(_alphaCurve.Evaluate(t));
            // The curve adds to a base scale of 1: a curve value of 0.5 with an amount of 0.2
            // gives 1.1.
            const float s = 1.f + _scaleCurve.Evaluate(t) * _scaleAmount;
            _logo->transform().setLocalScale({s, s, s});
        }
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    Log::Info("[SPLASH] Splash ended.");
    if (_remoteInitialized) {
        Log::Info("[SPLASH] Remote initialized while splash is running.");
        ActivateScene();
        co_return;
    }
    Log::Info(Format::Compose("[SPLASH] Waiting for {0} more seconds.", timeout - elapsed));
    // The time-out includes the splash, as elapsed is not reset: with a 2 second splash and a 5
    // second limit, about 3 seconds remain. A splash longer than the limit leaves no further wait.
    while (elapsed < timeout) {
        if (_remoteInitialized) {
            Log::Info("[SPLASH] Remote conf initialized bypassing timeout.");
            RemoveRemoteHandler();
            ActivateScene();
            co_return;
        }
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    Log::Info("[SPLASH] Remote config timeout. Scene loading");
    PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent("RemoteConfigTimedOut"));
    ActivateScene();
}

void GameLoader::ActivateScene() {
    RemoveRemoteHandler();
    Log::Info("[SPLASH] Activating scene");
    if (_sceneLoadOp) _sceneLoadOp->allowSceneActivation = true;
}

void GameLoader::SetLogoAlpha(float alpha) {
    if (_logo) _logo->color.a = alpha;
}
