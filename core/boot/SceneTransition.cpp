/*
 * Covers a scene change with a full fade. The static calls each instantiate a fresh copy of the
 * fade template and run one transition on it, and the copy destroys itself at the end. Both fades
 * drive one alpha value, which is written to the image at every step.
 */
#include "core/boot/SceneTransition.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {
const bool sceneTransitionRegistered = RegisterComponent<SceneTransition, Component>("SceneTransition", [](auto& t) {
    t.field("image", &SceneTransition::image);
    t.field("tweenDuration", &SceneTransition::tweenDuration);
});
}  // namespace

SceneTransition* SceneTransition::create() {
    GameObject* original = Resources::LoadTemplate(TemplatePath);
    if (!original) {
        Log::Error(std::string("[SCENE] No scene-fade template \"") + TemplatePath + "\"");
        return nullptr;
    }
    GameObject* copy = Instantiate(*original);
    copy->setName("CanvasSceneTransition");
    // The copy must outlive the scene it was made in, because its routine still has to fade out
    // after the new scene replaces the old one.
    DontDestroyOnLoad(*copy);
    return copy->GetComponent<SceneTransition>();
}

void SceneTransition::hide() {
    if (SceneTransition* t = create()) t->hideClass();
}

void SceneTransition::load(const std::string& sceneName, float delay) {
    if (SceneTransition* t = create()) t->loadClass(sceneName, delay);
}

void SceneTransition::reload(float delay) {
    Scene* active = World::Get().scenes().GetActiveScene();
    if (!active) return;
    const std::string name = active->name();
    if (SceneTransition* t = create()) t->loadClass(name, delay);
}

void SceneTransition::loadClass(const std::string& sceneName, float delay) { StartRoutine(LoadRoutine(sceneName, delay)); }

void SceneTransition::setAlpha(float alpha) {
    _alpha = alpha;
    ApplyAlpha();
}

// Fades run on real time.
Tween SceneTransition::fadeTo(float alpha) {
    // The fade starts from the current alpha, so callers wanting a fixed start set it first, as
    // showClass does.
    return Tweens::To(this, [this] { return _alpha; }, [this](float a) { setAlpha(a); }, alpha, tweenDuration)
        .SetUpdate(true);
}

void SceneTransition::showClass(std::function<void()> callback) {
    setAlpha(0.f);
    fadeTo(1.f).OnComplete([callback] {
        if (callback) callback();
    });
}

void SceneTransition::hideClass(std::function<void()> callback) {
    Ref<GameObject> self(&gameObject());
    fadeTo(0.f).OnComplete([self, callback] {
        if (callback) callback();
        // The callback runs first and may already have destroyed the object, hence the check.
        if (self) Destroy(self.get());
    });
}

// The name is taken by value because the routine outlives the call: reload passes a local string
// that is gone by the time the load begins.
Routine SceneTransition::LoadRoutine(std::string sceneName, float delay) {
    setAlpha(0.f);
    co_await WaitForSeconds(delay);
    // Loading starts only once the screen is fully covered, and the cover lifts only after the
    // load has finished and one more frame has ended.
    co_await WaitForTween(fadeTo(1.f));
    std::shared_ptr<AsyncOperation> op = world().scenes().LoadSceneAsync(sceneName, LoadSceneMode::Single);
    co_await WaitFor(op);
    co_await EndOfFrame();
    co_await WaitForTween(fadeTo(0.f));
    Destroy(&gameObject());
}

void SceneTransition::ApplyAlpha() {
    // Red, green and blue are forced to 1, so a tint set on the image is lost.
    if (image) image->color = Color(1, 1, 1, _alpha);
}
