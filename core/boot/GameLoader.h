#pragma once
// The boot scene's splash: loads the game scene in the background while the logo animates, and
// lets it activate once remote configuration is ready, or after a time-out.
#include <memory>

#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"

namespace engine {
class Image;
}

class GameLoader : public engine::Component {
public:
    static constexpr float kRemoteConfigTimeout = 5.f;

    engine::Ref<engine::Image> _logo;
    engine::AnimationCurve _alphaCurve;
    engine::AnimationCurve _scaleCurve;
    float _scaleAmount = 0.2f;
    float _splashDuration = 2.f;

    void Start() override;
    void OnDestroy() override;

    bool remoteInitialized() const { return _remoteInitialized; }
    const std::shared_ptr<engine::AsyncOperation>& sceneLoadOp() const { return _sceneLoadOp; }

private:
    engine::Routine Timeout(float timeout);
    void ActivateScene();
    void RemoveRemoteHandler();
    // The logo keeps its colour and takes this alpha.
    void SetLogoAlpha(float alpha);

    engine::RoutineHandle _timeoutRoutine;
    bool _remoteInitialized = false;
    std::shared_ptr<engine::AsyncOperation> _sceneLoadOp;
    engine::Connection _remoteHandler;
};
