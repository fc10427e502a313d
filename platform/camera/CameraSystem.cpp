/*
 * Keeps one world's lists of enabled cameras, brains and virtual cameras, and steps the brains
 * after LateUpdate. Components join and leave in their OnEnable and OnDisable. The lists hold
 * plain pointers, so a component must be removed before it is destroyed.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<T*>& v, T& x) {
    if (std::find(v.begin(), v.end(), &x) == v.end()) v.push_back(&x);
}
}  // namespace

void CameraSystem::Add(Camera& c) { AddOnce(cameras_, c); }
void CameraSystem::Remove(Camera& c) { std::erase(cameras_, &c); }
void CameraSystem::Add(CameraBrain& b) { AddOnce(brains_, b); }
void CameraSystem::Remove(CameraBrain& b) { std::erase(brains_, &b); }
void CameraSystem::Add(VirtualCamera& v) { AddOnce(virtualCameras_, v); }
void CameraSystem::Remove(VirtualCamera& v) { std::erase(virtualCameras_, &v); }

void CameraSystem::OnLateUpdate() {
    TimeState& t = world().time();
    // Looping over a copy lets an update add or remove brains; the lookup in the live list comes
    // before the pointer is used.
    std::vector<CameraBrain*> brains = brains_;
    for (CameraBrain* b : brains)
        if (std::find(brains_.begin(), brains_.end(), b) != brains_.end() && b->isActiveAndEnabled())
            b->ManualUpdate(b->ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace engine
