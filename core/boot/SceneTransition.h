#pragma once
// A full-screen fade that covers scene loads and can be shown and hidden on its own. Every static
// call makes a fresh copy of the resource template "CanvasSceneTransions", kept across scene loads.
// Fades run on real time, whatever the game's time scale.
#include <functional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
}

class SceneTransition : public engine::Component {
public:
    static constexpr const char* TemplatePath = "CanvasSceneTransions";

    engine::Ref<engine::Image> image;  // the full-screen image that is faded
    float tweenDuration = 0.5f;

    float alpha() const { return _alpha; }

    // A copy of the template named "CanvasSceneTransition"; null when the template is missing.
    static SceneTransition* create();
    static void hide();
    static void load(const std::string& sceneName, float delay);
    // Loads the active scene again.
    static void reload(float delay);

    void loadClass(const std::string& sceneName, float delay);
    // From clear white to opaque, then the callback; the copy stays.
    void showClass(std::function<void()> callback = {});
    // To clear, then the callback, then the copy is destroyed.
    void hideClass(std::function<void()> callback = {});

private:
    engine::Routine LoadRoutine(std::string sceneName, float delay);
    // White at this alpha.
    void setAlpha(float alpha);
    engine::Tween fadeTo(float alpha);
    // Shows the current alpha on the image.
    void ApplyAlpha();
    float _alpha = 0.f;
};
