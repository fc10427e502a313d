/*
 * Shows the one picture at the requested index, hides the others and switches on the animator at
 * the same index, if there is one.
 */
#include "store/ads/UIImageRenderer.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool uIImageRendererRegistered = RegisterComponent<UIImageRenderer, Component>("UIImageRenderer", [](auto& t) {
    t.field("_gameObjects", &UIImageRenderer::_gameObjects);
    t.field("_animators", &UIImageRenderer::_animators);
    t.field("_camera", &UIImageRenderer::_camera);
});
}  // namespace

void UIImageRenderer::StartRendering(int index) {
    Log::Info(Format::Compose("Rendering: {0}", index));
    for (size_t i = 0; i < _gameObjects.size(); ++i)
        if (GameObject* picture = _gameObjects[i].get()) picture->SetActive(static_cast<int>(i) == index);
    // Checked after the loop, so an index such as -1 still hides the pictures but starts no
    // animator. The two lists may differ in length.
    if (index < 0 || index >= static_cast<int>(_animators.size())) return;
    if (Animator* animator = _animators[static_cast<size_t>(index)].get()) {
        animator->ResetTrigger("Reset");
        animator->setEnabled(true);
    }
}
